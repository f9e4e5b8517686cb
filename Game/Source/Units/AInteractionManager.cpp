/*
 * Creates, lists and ends interaction sequences, and keeps latches and named values beside them.
 * The assign calls note the request, pick units and push a new sequence that the manager owns from
 * then on; EndSequence is the one way out of the list, for the destructor as well. Listeners learn
 * of changes through a global AInteractionManagerEvent.
 */
#include "Units/AInteractionManager.h"

#include <cstring>

#include "Units/AInteractionComponent.h"
#include "Units/AInteractionManagerEvent.h"
#include "Units/AInteractionSequence.h"
#include "Units/AUnit.h"
#include "Units/AUnitManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AInteractionManager, TTask, 0, 1)

TINT32 AInteractionManager::FindLatch(const TPString8& a_rName) const
{
  // The search changes nothing; the const is cast away only to call At on the array.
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
  // Names are not checked for duplicates: FindLatch returns the first match, so a second latch of
  // the same name is reached only by its index.
  m_aLatches.Push(Latch(a_rName));
  return m_aLatches.Size() - 1;
}

void AInteractionManager::OnActivitySetLoaded()
{
  AInteractionManagerEvent oEvent(TNULL, AInteractionManagerEvent::TYPE_ACTIVITY_SET_LOADED, 0);
  TGlobalEvent<AInteractionManagerEvent>::Throw(&oEvent);
}

// EndSequence takes the entry out of the array, which is what lets this loop finish. The end
// events are still thrown during destruction.
AInteractionManager::~AInteractionManager()
{
  while (m_aSequences.Size() > 0) EndSequence(m_aSequences[m_aSequences.Size() - 1]);
}

void AInteractionManager::Record(AUnit** a_ppUnits, TINT32 a_iCount, const TPString8& a_rInteraction, TUINT32 a_uiOptions)
{
  // Callers record before they test anything, so refused requests count as well.
  m_iNumRequests++;
  m_oLastRequest = Request();
  m_oLastRequest.m_iNumUnits = a_iCount;
  // Only two units fit. A request for five keeps the count 5 but just the first two pointers.
  for (TINT32 i = 0; i < a_iCount && i < 2; i++) m_oLastRequest.m_apUnits[i] = a_ppUnits[i];
  m_oLastRequest.m_strInteraction = a_rInteraction;
  m_oLastRequest.m_uiOptions = a_uiOptions;
}

AInteractionSequence* AInteractionManager::AssignInteraction(AUnit* a_pUnit, const TPString8& a_rInteraction)
{
  Record(&a_pUnit, 1, a_rInteraction, 0);
  if (!a_pUnit || !AInteractionComponent::IsUnitAvailable(a_pUnit, TFALSE)) return TNULL;
  AInteractionSequence* pSequence = new AInteractionSequence;
  pSequence->AddParticipant(a_pUnit);
  m_aSequences.Push(pSequence);
  return pSequence;
}

AInteractionSequence* AInteractionManager::AssignInteractionForced(AUnit* a_pUnit, const TPString8& a_rInteraction)
{
  Record(&a_pUnit, 1, a_rInteraction, 0);
  if (!a_pUnit) return TNULL;
  AInteractionSequence* pSequence = new AInteractionSequence;
  pSequence->AddParticipant(a_pUnit);
  m_aSequences.Push(pSequence);
  return pSequence;
}

AInteractionSequence* AInteractionManager::AssignInteractionToUnits(AUnit** a_ppUnits, TINT32 a_iCount, const TPString8& a_rInteraction,
                                                                    TUINT32 a_uiOptions)
{
  Record(a_ppUnits, a_iCount, a_rInteraction, a_uiOptions);
  AInteractionSequence* pSequence = TNULL;
  for (TINT32 i = 0; a_ppUnits && i < a_iCount; i++)
  {
    AInteractionComponent* pComponent = a_ppUnits[i] ? a_ppUnits[i]->GetComponent<AInteractionComponent>() : TNULL;
    if (!pComponent || pComponent->GetCurrentInteraction()) continue;
    // Created at the first unit that qualifies, so no empty sequence is made when none does. Units
    // that are null, busy or without the component are skipped.
    if (!pSequence) pSequence = new AInteractionSequence;
    pSequence->AddParticipant(a_ppUnits[i]);
  }
  if (pSequence) m_aSequences.Push(pSequence);
  return pSequence;
}

void AInteractionManager::ThrowSequenceEvent(AInteractionSequence* a_pSequence, TUINT8 a_uiFlags)
{
  // The sequence is dereferenced for its kind, so it must not be null and must still be alive. The
  // event is a local and ends with this call.
  AInteractionManagerEvent oEvent(a_pSequence, a_uiFlags, a_pSequence->GetKind());
  TGlobalEvent<AInteractionManagerEvent>::Throw(&oEvent);
}

AInteractionSequence* AInteractionManager::AssignInteractionToAnyUnit(const TPString8& a_rInteraction)
{
  m_iNumAnyUnitRequests++;
  m_strLastAnyUnitInteraction = a_rInteraction;
  AUnitManager* pUnits = AUnitManager::GetSingletonSafe();
  if (!pUnits || !m_bAnyUnitAllowed || a_rInteraction.IsEmpty()) return TNULL;
  TINT32 iTried = 0;
  AUnitManager::UnitList& rList = pUnits->GetUnitList();
  for (AUnit* pUnit = rList.Begin(); pUnit != rList.End() && iTried < 128; pUnit = pUnit->Next())
  {
    if (!AInteractionComponent::IsUnitAvailable(pUnit, TTRUE)) continue;
    // Only units that pass the availability test count towards the 128; busy ones are skipped for
    // free.
    iTried++;
    AInteractionSequence* pSequence = new AInteractionSequence;
    if (!pSequence->AddParticipant(pUnit))
    {
      // This sequence was never listed or announced, so a plain delete is enough and the next unit
      // gets a fresh one.
      delete pSequence;
      continue;
    }
    m_aSequences.Push(pSequence);
    ThrowSequenceEvent(pSequence, AInteractionManagerEvent::FLAGS_SEQUENCE_STARTED);
    return pSequence;
  }
  return TNULL;
}

TBOOL AInteractionManager::StartSequence(AInteractionSequence* a_pSequence, const TPString8& a_rInteraction)
{
  Record(TNULL, 0, a_rInteraction, 0);
  return TFALSE;
}

void AInteractionManager::EndSequence(AInteractionSequence* a_pSequence)
{
  for (TINT32 i = 0; i < m_aSequences.Size(); i++)
  {
    // A pointer that is not in the list is only compared, never dereferenced, and the call does
    // nothing.
    if (m_aSequences[i] != a_pSequence) continue;
    // The last entry fills the gap, so indexes can change: ending A in A, B, C leaves C, B.
    m_aSequences[i] = m_aSequences[m_aSequences.Size() - 1];
    m_aSequences.Pop();
    a_pSequence->SetFinished(TTRUE);
    // Thrown after the sequence has left the list but before its participants go and it is
    // deleted, so listeners can still read it.
    ThrowSequenceEvent(a_pSequence, AInteractionManagerEvent::FLAGS_SEQUENCE_FINISHED);
    a_pSequence->RemoveAllParticipants(TFALSE);
    delete a_pSequence;
    return;
  }
}

void AInteractionManager::AddNamedValue(const char* a_szName, TINT32 a_iValue)
{
  // The buffer has 17 bytes: a name of 16 characters fits with its terminator, one of 17 is
  // refused.
  if (!a_szName || strlen(a_szName) > size_t(NAMED_VALUE_LENGTH)) return;
  for (TINT32 i = 0; i < m_iNumNamedValues; i++)
    if (strcmp(m_aNamedValues[i].m_acName, a_szName) == 0)
    {
      m_aNamedValues[i].m_iValue = a_iValue;
      return;
    }
  // Tested after the search, so a name already present can still be changed when all 128 entries
  // are taken.
  if (m_iNumNamedValues >= MAX_NAMED_VALUES) return;
  NamedValue& rValue = m_aNamedValues[m_iNumNamedValues++];
  strcpy(rValue.m_acName, a_szName);
  rValue.m_iValue = a_iValue;
}

TINT32 AInteractionManager::GetNamedValue(const char* a_szName) const
{
  for (TINT32 i = 0; i < m_iNumNamedValues; i++)
    if (a_szName && strcmp(m_aNamedValues[i].m_acName, a_szName) == 0) return m_aNamedValues[i].m_iValue;
  // A stored 0 and an unknown or null name give the same answer.
  return 0;
}
