/*
 * Keeps two lists of events: those it creates and owns, and those others own and merely add.
 * Lookups search both, while the destructor deletes only the first.
 */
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
  // The base class itself is refused too, only classes below it pass.
  if (!a_pClass || !a_pClass->IsA(&TGetClass(AInteractionEvent)) || a_pClass == &TGetClass(AInteractionEvent)) return TNULL;
  TObject* pObject = const_cast<TClass*>(a_pClass)->CreateObject();
  if (!pObject) return TNULL;
  AInteractionEvent* pEvent = static_cast<AInteractionEvent*>(pObject);
  m_aEvents.Push(pEvent);
  return pEvent;
}

void AInteractionEventManager::AddEvent(AInteractionEvent* a_pEvent)
{
  if (a_pEvent) m_aAdded.Push(a_pEvent);
}

void AInteractionEventManager::RemoveEvent(AInteractionEvent* a_pEvent)
{
  for (TINT32 i = 0; i < m_aAdded.Size(); i++)
    if (m_aAdded[i] == a_pEvent)
    {
      // The last entry fills the gap, so order is not kept: removing A from A, B, C leaves C, B.
      m_aAdded[i] = m_aAdded[m_aAdded.Size() - 1];
      m_aAdded.Pop();
      return;
    }
}

AInteractionEvent* AInteractionEventManager::FindEventById(TINT32 a_iId) const
{
  // Owned events win when an id occurs in both lists.
  for (TINT32 i = 0; i < m_aEvents.Size(); i++)
    if (m_aEvents[i]->GetId() == a_iId) return m_aEvents[i];
  for (TINT32 i = 0; i < m_aAdded.Size(); i++)
    if (m_aAdded[i]->GetId() == a_iId) return m_aAdded[i];
  return TNULL;
}
