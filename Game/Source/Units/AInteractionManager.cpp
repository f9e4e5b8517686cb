#include "Units/AInteractionManager.h"

#include "Units/AInteractionManagerEvent.h"

using namespace Vorlen;

TDEFINE_CLASS(AInteractionManager, TTask, 0, 1)

TINT32 AInteractionManager::FindLatch(const TPString8& a_rName) const
{
  TArray<Latch>& rLatches = const_cast<TArray<Latch>&>(m_aLatches);
  for (TINT32 i = 0; i < rLatches.Size(); i++)
    if (rLatches.At(i).GetName() == a_rName) return i;
  return -1;
}

AInteractionManager::Latch& AInteractionManager::GetLatch(TINT32 a_iIndex)
{
  TASSERT(a_iIndex >= 0);
  TASSERT(a_iIndex < m_aLatches.Size());
  return m_aLatches.At(a_iIndex);
}

TINT32 AInteractionManager::AddLatch(const TPString8& a_rName)
{
  m_aLatches.Push(Latch(a_rName));
  return m_aLatches.Size() - 1;
}

void AInteractionManager::OnActivitySetLoaded()
{
  AInteractionManagerEvent oEvent(TNULL, AInteractionManagerEvent::TYPE_ACTIVITY_SET_LOADED, 0);
  TGlobalEvent<AInteractionManagerEvent>::Throw(&oEvent);
}

AInteractionSequence* AInteractionManager::AssignInteractionToUnits(AUnit** a_ppUnits, TINT32 a_iCount, const TPString8& a_rInteraction,
                                                                    TUINT32 a_uiOptions)
{
  m_iNumRequests++;
  m_oLastRequest = Request();
  m_oLastRequest.m_iNumUnits = a_iCount;
  for (TINT32 i = 0; a_ppUnits && i < a_iCount && i < 2; i++) m_oLastRequest.m_apUnits[i] = a_ppUnits[i];
  m_oLastRequest.m_strInteraction = a_rInteraction;
  m_oLastRequest.m_uiOptions = a_uiOptions;
  return TNULL;
}
