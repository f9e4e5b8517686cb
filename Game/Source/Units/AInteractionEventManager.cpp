#include "Units/AInteractionEventManager.h"

#include "Units/AInteractionEvent.h"

using namespace Vorlen;

TDEFINE_CLASS(AInteractionEventManager, TTask, 0, 1)

AInteractionEventManager::~AInteractionEventManager()
{
  for (TINT32 i = 0; i < m_aEvents.Size(); i++) m_aEvents[i]->Delete();
}

AInteractionEvent* AInteractionEventManager::TakeFreeEvent(const TClass* a_pClass)
{
  if (!a_pClass || !a_pClass->IsA(&TGetClass(AInteractionEvent)) || a_pClass == &TGetClass(AInteractionEvent)) return TNULL;
  TObject* pObject = const_cast<TClass*>(a_pClass)->CreateObject();
  if (!pObject) return TNULL;
  AInteractionEvent* pEvent = static_cast<AInteractionEvent*>(pObject);
  m_aEvents.Push(pEvent);
  return pEvent;
}
