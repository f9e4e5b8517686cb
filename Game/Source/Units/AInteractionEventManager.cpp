#include "Units/AInteractionEventManager.h"

#include "Units/AInteractionEvent.h"

using namespace Vorlen;

TDEFINE_CLASS(AInteractionEventManager, TTask, 0, 1)

void AInteractionEventManager::AddEvent(AInteractionEvent* a_pEvent)
{
  if (a_pEvent) m_aEvents.Push(a_pEvent);
}

void AInteractionEventManager::RemoveEvent(AInteractionEvent* a_pEvent)
{
  for (TINT32 i = 0; i < m_aEvents.Size(); i++)
    if (m_aEvents[i] == a_pEvent)
    {
      m_aEvents[i] = m_aEvents[m_aEvents.Size() - 1];
      m_aEvents.Pop();
      return;
    }
}

AInteractionEvent* AInteractionEventManager::FindEventById(TINT32 a_iId) const
{
  for (TINT32 i = 0; i < m_aEvents.Size(); i++)
    if (m_aEvents[i]->GetId() == a_iId) return m_aEvents[i];
  return TNULL;
}
