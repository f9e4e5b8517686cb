#include "Units/AInteractionEvent.h"
#include "Units/AInteractionEventManager.h"
#include "Units/AInteractionGiftEvent.h"
#include "Units/AInteractionQuestEvent.h"
#include "Units/AUnit.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AInteractionEvent, TObject, 0, 1)
TDEFINE_CLASS(AInteractionGiftEvent, AInteractionEvent, 0, 1)
TDEFINE_CLASS(AInteractionQuestEvent, AInteractionEvent, 0, 1)
TDEFINE_CLASS(AInteractionEventManager, TTask, 0, 1)

void AInteractionQuestEvent::SetUnit(AUnit* a_pUnit)
{
  m_oUnit = AUnitReference();
  if (a_pUnit) a_pUnit->GetProxyRef(m_oUnit.m_oProxy);
}

void AInteractionQuestEvent::SetUnit(const AUnitReference& a_rReference)
{
  m_oUnit.m_oProxy = a_rReference.m_oProxy;
  m_oUnit.m_pUnitType = a_rReference.m_pUnitType;
  m_oUnit.m_oUnitName = a_rReference.m_oUnitName;
}

AUnit* AInteractionQuestEvent::GetUnit()
{
  return m_oUnit.Resolve();
}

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
