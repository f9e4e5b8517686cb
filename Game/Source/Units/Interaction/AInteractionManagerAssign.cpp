/*
 * Chooses the interaction a group of units plays and carries the running sequences from link to
 * link. The assign calls gather units into a list and hand it to AssignFromUnitList, which takes a
 * sequence from the pool and gives it back if no interaction qualifies. StartNextInteraction
 * serves first links and chained ones alike: it has the candidates built, picks one by weight and
 * starts it. Every search refills the one shared candidate list, so a result must be used before
 * the next search. OnUpdate steps each running sequence, which then goes on, chains or returns to
 * the pool.
 */
#include "ARandom.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitHash.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Interaction/AInteraction.h"
#include "Units/Interaction/AInteractionComponent.h"
#include "Units/Interaction/AInteractionManager.h"
#include "Units/Interaction/AInteractionManagerEvent.h"
#include "Units/Interaction/AInteractionUnitList.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

// Assignments

AInteractionSequence* AInteractionManager::AssignInteraction(AUnit* a_pUnit, TPString8 a_strTrigger, TINT32 a_iFlags)
{
  const TBOOL bForced = (a_iFlags & ASSIGN_FORCED) != 0;
  const TBOOL bSkipPairCheck = (a_iFlags & ASSIGN_SKIP_PAIR_CHECK) != 0;
  // Flags 0x4 skip the ignore lists; 0x24 and a plain 0x20 both keep them.
  const TBOOL bIgnoreIgnoreList = bForced && !(a_iFlags & ASSIGN_OBEY_IGNORE_LIST);
  if (!AInteractionComponent::IsUnitAvailable(a_pUnit, bForced)) return TNULL;
  // With 24 sequences running only a named trigger gets past this, which leaves the last pool
  // entries to requested interactions.
  if (a_strTrigger.IsEmpty() && m_oSequencePool.GetNumUsed() >= MAX_UNTRIGGERED_SEQUENCES) return TNULL;

  AInteractionUnitList oUnits;
  // Added before the neighbours so that it holds index 0, which the next line fixes as the
  // primary.
  oUnits.Add(a_pUnit);
  oUnits.m_iPrimaryIndex = 0;
  ASteer* pSteer = a_pUnit->GetSteer();
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  // Without a steer there is no position to search around, so the unit is tried alone.
  if (!(a_iFlags & ASSIGN_NO_NEIGHBOURS) && pSteer && pUnits)
  {
    TUINT32 uiCount = 0;
    AUnitHashResult* pResults = pUnits->FindUnitsInRange(pSteer->GetPositionRef(), NEIGHBOUR_RADIUS, uiCount, TFALSE, MAX_NEIGHBOURS, TFALSE, TNULL);
    for (TUINT32 i = 0; pResults && i < uiCount; i++)
    {
      AUnit* pOther = pResults[i].m_pUnit;
      // The search is centred on the unit itself, so it must be left out here or it could enter
      // the list twice.
      if (!pOther || pOther == a_pUnit || pOther->IsPlayer()) continue;
      if (AInteractionComponent::IsSuitablePartner(a_pUnit, pOther, bForced, bSkipPairCheck, bIgnoreIgnoreList)) oUnits.Add(pOther);
    }
  }
  if (bForced) oUnits.m_bSkipChance = TTRUE;
  return AssignFromUnitList(&oUnits, a_strTrigger, TFALSE);
}

// pFirst moves along with each accepted unit. For A, B, C with B refused, C is tested against A;
// the first test runs with a null partner. A refused unit is skipped, while a failed Add ends the
// gathering and keeps the units accepted so far.
AInteractionSequence* AInteractionManager::AssignInteractionToUnits(const AUnit* const* a_ppUnits, TINT32 a_iNumUnits, TPString8 a_strTrigger,
                                                                    TINT32 a_iFlags)
{
  const TBOOL bForced = (a_iFlags & ASSIGN_FORCED) != 0;
  const TBOOL bSkipPairCheck = (a_iFlags & ASSIGN_SKIP_PAIR_CHECK) != 0;
  const TBOOL bIgnoreIgnoreList = bForced && !(a_iFlags & ASSIGN_OBEY_IGNORE_LIST);
  AInteractionUnitList oUnits;
  AUnit* pFirst = TNULL;
  for (TINT32 i = 0; a_ppUnits && i < a_iNumUnits; i++)
  {
    AUnit* pUnit = const_cast<AUnit*>(a_ppUnits[i]);
    if (!AInteractionComponent::IsSuitablePartner(pFirst, pUnit, bForced, bSkipPairCheck, bIgnoreIgnoreList)) continue;
    if (!oUnits.Add(pUnit)) break;
    pFirst = pUnit;
  }
  if (oUnits.m_iNumUnits == 0) return TNULL;
  // Index 0 is the first accepted unit, which need not be the first one passed in.
  if (a_iFlags & ASSIGN_KEEP_PRIMARY) oUnits.m_iPrimaryIndex = 0;
  if (bForced) oUnits.m_bSkipChance = TTRUE;
  AInteractionSequence* pSequence = AssignFromUnitList(&oUnits, a_strTrigger, TFALSE);
  // Once held, UpdateSequence neither chains nor finishes the sequence, even when its interaction
  // has ended; the caller must end it with FinishSequence or it keeps its pool entry.
  if (pSequence && (a_iFlags & ASSIGN_CHAIN)) pSequence->SetFlags(pSequence->GetFlags() | AInteractionSequence::FLAG_HELD);
  return pSequence;
}

AInteractionSequence* AInteractionManager::AssignInteractionToAnyUnit(TPString8 a_strTrigger)
{
  AInteractionUnitList oUnits;
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  if (!pUnits) return TNULL;
  AUnitManager::UnitList& rList = pUnits->GetUnitList();
  for (AUnit* pUnit = rList.Begin(); pUnit != rList.End() && oUnits.m_iNumUnits < AInteractionUnitList::MAX_UNITS; pUnit = pUnit->Next())
    if (AInteractionComponent::IsUnitInteractive(pUnit)) oUnits.Add(pUnit);
  if (oUnits.m_iNumUnits == 0) return TNULL;
  // No ASSIGN_FORCED is involved here, so skipping the chance roll has to be set by hand.
  oUnits.m_bSkipChance = TTRUE;
  return AssignFromUnitList(&oUnits, a_strTrigger, TTRUE);
}

AInteractionSequence* AInteractionManager::AssignFromUnitList(AInteractionUnitList* a_pUnits, TPString8 a_strTrigger, TBOOL a_bTakeBusyUnits)
{
  if (m_oSequencePool.GetFree().IsEmpty()) return TNULL;
  AInteractionSequence* pSequence = m_oSequencePool.Acquire();
  pSequence->Finish(TFALSE);
  // Must be set before the search, so that the latch is already up while candidates are weighed.
  pSequence->SetLatch(m_iStartLatch, TTRUE, TFALSE);
  if (StartNextInteraction(pSequence, a_pUnits, a_strTrigger, a_bTakeBusyUnits)) return pSequence;
  // A failed search must not cost a pool entry, so the sequence is finished and released at once.
  pSequence->Finish(TFALSE);
  m_oSequencePool.Release(pSequence);
  return TNULL;
}

// Starts the interaction directly, with no candidate search, trigger or priority test. A null
// sequence or an index out of range does nothing and still gives true, so the result does not tell
// whether anything started.
TBOOL AInteractionManager::PlayInteraction(AInteractionSequence* a_pSequence, TINT32 a_iInteraction)
{
  AInteraction* pInteraction = a_iInteraction >= 0 && a_iInteraction < m_aInteractions.Size() ? m_aInteractions[a_iInteraction] : TNULL;
  if (!a_pSequence || !pInteraction) return TTRUE;
  AInteractionUnitList oUnits;
  a_pSequence->FillUnitList(&oUnits);
  a_pSequence->Start(pInteraction, &oUnits, TFALSE);
  return TTRUE;
}

AInteractionManager::Candidates* AInteractionManager::GetCandidates(AInteractionSequence* a_pSequence, TBOOL a_bFromStartList, TPString8 a_strTrigger)
{
  AInteractionUnitList oUnits;
  if (a_pSequence) a_pSequence->FillUnitList(&oUnits);
  return BuildCandidates(a_pSequence, a_bFromStartList, &oUnits, a_strTrigger);
}

TBOOL AInteractionManager::ChainInteraction(AInteractionSequence* a_pSequence, TPString8 a_strTrigger)
{
  if (!a_pSequence) return TFALSE;
  AInteractionUnitList oUnits;
  a_pSequence->FillUnitList(&oUnits);
  return StartNextInteraction(a_pSequence, &oUnits, a_strTrigger, TFALSE);
}

TBOOL AInteractionManager::StartNextInteraction(AInteractionSequence* a_pSequence, AInteractionUnitList* a_pUnits, TPString8 a_strTrigger,
                                                TBOOL a_bTakeBusyUnits)
{
  if (!a_pSequence || !a_pUnits) return TFALSE;
  // Only an untriggered search respects the end of the chain; a named trigger can still extend it.
  if (a_strTrigger.IsEmpty() && a_pSequence->IsChainOver()) return TFALSE;
  // A sequence with no links yet may only open with an entry of the start list; later links are
  // drawn from all interactions.
  const TBOOL bFromStartList = a_pSequence->GetChainLength() == 0;
  Candidates* pCandidates = BuildCandidates(a_pSequence, bFromStartList, a_pUnits, a_strTrigger);
  if (pCandidates->IsEmpty()) return TFALSE;
  Candidates::Candidate* pChosen = pCandidates->Pick();
  if (!pChosen) return TFALSE;
  a_pSequence->Start(m_aInteractions[pChosen->m_iIndex], a_pUnits, a_bTakeBusyUnits);
  return TTRUE;
}

void AInteractionManager::FinishSequence(AInteractionSequence* a_pSequence, TBOOL a_bPlayReleaseAnimation)
{
  if (!a_pSequence) return;
  a_pSequence->Finish(a_bPlayReleaseAnimation);
  // Listeners or Finish may already have returned the sequence; the test keeps it from being
  // released twice.
  if (m_oSequencePool.IsUsed(a_pSequence)) m_oSequencePool.Release(a_pSequence);
}

// Candidates

AInteractionManager::Candidates* AInteractionManager::BuildCandidates(AInteractionSequence* a_pSequence, TBOOL a_bFromStartList,
                                                                      AInteractionUnitList* a_pUnits, TPString8 a_strTrigger)
{
  // Keeps only the highest priority that qualifies. With priorities 1, 3, 2 in that order, the
  // first is added, the second empties the list and raises the threshold to 3, and the third is
  // skipped.
  m_oCandidates.Empty();
  if (!a_pSequence || !a_pUnits) return &m_oCandidates;
  if (a_strTrigger.IsEmpty() && a_pSequence->GetLatch(m_iFinishLatch)) return &m_oCandidates;

  TINT32 iThreshold = 1;
  ARandom* pRandom = ARandom::GetSingleton();
  // Normally priorities below 1 are out. A draw of at most 0.02 lets them in down to -100, yet
  // they still lose to any higher priority that qualifies, since the threshold keeps rising.
  if (pRandom && pRandom->m_oRandom.GetFloat() <= 0.02f) iThreshold = -100;

  const TINT32 iNumExamined = a_bFromStartList ? m_aStartInteractions.Size() : m_aInteractions.Size();
  for (TINT32 k = 0; k < iNumExamined; k++)
  {
    const TINT32 iIndex = a_bFromStartList ? m_aStartInteractions[k] : k;
    AInteraction* pInteraction = m_aInteractions[iIndex];
    const TBOOL bModified = (pInteraction->GetFlags() & AInteraction::INTERACTION_PRIORITY_MODIFIED) != 0;
    // A modified priority is not known yet, so the threshold stands in to pass the first test; the
    // effective value is asked for only once the weight has qualified.
    TINT32 iPriority = bModified ? iThreshold : pInteraction->GetPriority();
    if (pInteraction->GetTrigger() != a_strTrigger || iPriority < iThreshold) continue;
    const TFLOAT fWeight = a_pSequence->GetChainWeight(pInteraction, a_pUnits);
    if (!(fWeight > 0.0f)) continue;
    if (bModified)
    {
      iPriority = pInteraction->GetEffectivePriority();
      if (iPriority < iThreshold) continue;
    }
    if (iPriority > iThreshold)
    {
      // Empty also zeroes the total weight; otherwise the dropped entries would still count in the
      // weighted pick.
      m_oCandidates.Empty();
      iThreshold = iPriority;
    }
    if (CanAddCandidate(iIndex)) m_oCandidates.Add(iIndex, fWeight);
  }
  return &m_oCandidates;
}

// Lets one interaction of each set stay in the list, so the first match settles it. Against an
// entry of chance 30, a newcomer of 20 is refused and one of 50 replaces it. Equal chances are
// drawn, and the newcomer wins when there is no random source. A true result may already have
// removed the older entry, so the caller must add the new one.
TBOOL AInteractionManager::CanAddCandidate(TINT32 a_iIndex)
{
  AInteraction* pNew = m_aInteractions[a_iIndex];
  if (pNew->GetInteractionSet().IsEmpty()) return TTRUE;
  for (TINT32 i = 0; i < m_oCandidates.GetNumCandidates(); i++)
  {
    Candidates::Candidate* pEntry = m_oCandidates.GetCandidate(i);
    AInteraction* pOld = m_aInteractions[pEntry->m_iIndex];
    if (pOld->GetInteractionSet() != pNew->GetInteractionSet()) continue;
    if (pNew->GetChance() < pOld->GetChance()) return TFALSE;
    if (pNew->GetChance() == pOld->GetChance())
    {
      ARandom* pRandom = ARandom::GetSingleton();
      if (pRandom && pRandom->m_oRandom.GetInt(0, 100) < 50) return TFALSE;
    }
    m_oCandidates.Remove(pEntry);
    return TTRUE;
  }
  return TTRUE;
}

// The frame

TBOOL AInteractionManager::OnUpdate(TFLOAT a_fDeltaTime)
{
  // The sequences running at the start of the frame: a sequence's update
  // may finish others (its events' listeners may assign interactions that
  // take their units), so each is checked to be the same sequence still.
  AInteractionSequence* apSequences[AInteractionSequencePool::NUM_SEQUENCES];
  // The used list alone cannot tell a sequence that was finished and acquired again during this
  // pass; the stored id can. Sequences started meanwhile wait for the next frame.
  TINT32 aiIds[AInteractionSequencePool::NUM_SEQUENCES];
  TINT32 iCount = 0;
  TNodeList<AInteractionSequence>& rUsed = m_oSequencePool.GetUsed();
  for (AInteractionSequence* pSequence = rUsed.Begin(); pSequence != rUsed.End() && iCount < AInteractionSequencePool::NUM_SEQUENCES;
       pSequence = pSequence->Next())
  {
    apSequences[iCount] = pSequence;
    aiIds[iCount++] = pSequence->GetId();
  }
  for (TINT32 i = 0; i < iCount; i++)
    if (m_oSequencePool.IsUsed(apSequences[i]) && apSequences[i]->GetId() == aiIds[i]) UpdateSequence(apSequences[i], a_fDeltaTime);
  return TTRUE;
}

void AInteractionManager::UpdateSequence(AInteractionSequence* a_pSequence, TFLOAT a_fDeltaTime)
{
  // Remembered so that the started event is raised just once, in the frame where IsUpdated turns
  // true.
  const TBOOL bWasUpdated = a_pSequence->IsUpdated();
  TBOOL bDone = TTRUE;
  TINT32 iLinks = 0;
  // Each turn handles one link, and a link chained here is updated at once with the same frame
  // time. Leaving the loop means the sequence is over unless bDone was cleared first.
  while (a_pSequence->GetInteraction() && a_pSequence->GetNumParticipants() > 0)
  {
    AInteractionComponent* pTriggerer = TNULL;
    if (!a_pSequence->Update(a_fDeltaTime, pTriggerer) || (a_pSequence->GetFlags() & AInteractionSequence::FLAG_HELD))
    {
      bDone = TFALSE;
      break;
    }
    AInteraction* pEnded = a_pSequence->GetInteraction();
    if (!pEnded || a_pSequence->GetNumParticipants() == 0) break;
    // Copied before any chaining, because a new link changes the interaction that is current.
    const TPString8 oNext = a_pSequence->GetNextTrigger();
    // A follow-up naming the trigger of the interaction that just ended closes the sequence
    // instead of repeating it.
    if (!oNext.IsEmpty() && oNext == pEnded->GetTrigger()) break;
    // The first 32 ended links may chain; the 33rd leaves the sequence running, to be updated
    // again next frame.
    if (++iLinks > MAX_LINKS_PER_UPDATE)
    {
      // Links that all end at once in a cycle: the rest waits for the next frame.
      if (!m_bLinkLimitReported)
        TUtil::Log(TUtil::LogType_Warning, "AInteractionManager: a sequence chained %d interactions in one frame; the rest waits\n", MAX_LINKS_PER_UPDATE);
      m_bLinkLimitReported = TTRUE;
      bDone = TFALSE;
      break;
    }
    if (pTriggerer)
    {
      AUnit* pTriggerUnit = pTriggerer->GetUnit();
      // A triggering component's override replaces the untriggered search, and its unit then leads
      // the new link. The next trigger is the fallback for both cases.
      if (ChainInteraction(a_pSequence, pTriggerer->GetOverrideInteraction()))
      {
        a_pSequence->MakeFirstParticipant(pTriggerUnit);
        continue;
      }
    }
    else if (ChainInteraction(a_pSequence, TPString8()))
      continue;
    if (!oNext.IsEmpty() && ChainInteraction(a_pSequence, oNext)) continue;
    break;
  }

  if (bDone)
  {
    AInteractionManagerEvent oEvent(a_pSequence, AInteractionManagerEvent::CODE_SEQUENCE_ENDED,
                                    AInteractionManagerEvent::TypeFromSequenceFlags(a_pSequence->GetFlags()));
    // Raised before FinishSequence, so listeners get the sequence while it still belongs to the
    // used list.
    oEvent.Throw();
    FinishSequence(a_pSequence, TFALSE);
    return;
  }
  if (bWasUpdated || !a_pSequence->IsUpdated()) return;
  TINT32 eType = AInteractionManagerEvent::TYPE_NORMAL;
  // Read after the loop, so the type comes from the link now playing, not necessarily the first.
  // Conversation wins over objective when both flags are set, and the flag stored on the sequence
  // gives the ended event its type later.
  const TUINT32 uiInteractionFlags = a_pSequence->GetInteraction() ? a_pSequence->GetInteraction()->GetFlags() : 0;
  if (uiInteractionFlags & AInteraction::INTERACTION_MISSION_CONVERSATION)
  {
    eType = AInteractionManagerEvent::TYPE_MISSION_CONVERSATION;
    a_pSequence->SetFlags(a_pSequence->GetFlags() | AInteractionSequence::FLAG_MISSION_CONVERSATION);
  }
  else if (uiInteractionFlags & AInteraction::INTERACTION_MISSION_OBJECTIVE)
  {
    eType = AInteractionManagerEvent::TYPE_MISSION_OBJECTIVE;
    a_pSequence->SetFlags(a_pSequence->GetFlags() | AInteractionSequence::FLAG_MISSION_OBJECTIVE);
  }
  AInteractionManagerEvent oEvent(a_pSequence, AInteractionManagerEvent::CODE_SEQUENCE_STARTED, eType);
  oEvent.Throw();
}
