/*
 * Runs a chain of interactions for a group of units. Start places the units in slot order,
 * switches to the interaction and rewinds the cursor; Update then steps the attached messages and
 * the activities until it reports the end. Between interactions, IsChainOver, FillUnitList and
 * GetChainWeight tell whether and with what a chain can go on, and Finish releases everything and
 * resets the sequence. Latch bits carry state along the chain: the first four words of
 * m_auiLatches hold the values, the next four mark which values outlive the next Start.
 */
#include "Units/Interaction/AInteractionSequence.h"

#include "ARandom.h"
#include "Core/TMemory.h"
#include "Units/Core/AUnit.h"
#include "Units/Interaction/AInteraction.h"
#include "Units/Interaction/AInteractionActivityMessageRegistry.h"
#include "Units/Interaction/AInteractionComponent.h"
#include "Units/Interaction/AInteractionManager.h"
#include "Units/Interaction/AInteractionManagerEvent.h"
#include "Units/Interaction/AInteractionUnitList.h"
#include "Units/Interaction/AInteractionUnitMask.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AInteractionSequence, TObject, 0, 1)

TINT32 AInteractionSequence::ms_iNextId = 0;

AInteractionSequence::AInteractionSequence()
    : m_iId(0),
      m_auiLatches{},
      m_pInteraction(TNULL),
      m_iChainLength(0),
      m_uiFlags(0),
      m_pActivityData(TNULL),
      m_iActivityDataSize(0),
      m_bUpdated(TFALSE)
{
}

AInteractionSequence::~AInteractionSequence()
{
  // A sequence is finished before it goes; one that was not lets go here.
  ReleaseParticipants(TFALSE);
  m_Messages.RemoveAll();
  TFree(m_pActivityData);
}

void AInteractionSequence::SetActivityDataSize(TINT32 a_iSize)
{
  // The old block goes first and its contents are not carried over. A size of 0 or less just frees
  // it, and the size stays 0 if the allocation fails, so pointer and size agree.
  TFree(m_pActivityData);
  m_pActivityData = TNULL;
  m_iActivityDataSize = 0;
  if (a_iSize <= 0) return;
  m_pActivityData = TMalloc(TUINT32(a_iSize));
  if (m_pActivityData) m_iActivityDataSize = a_iSize;
}

AInteractionActivity* AInteractionSequence::GetCurrentActivity() const
{
  const TINT32 iIndex = m_Cursor.m_iActivityIndex;
  if (!m_pInteraction || iIndex < 0 || iIndex >= m_pInteraction->GetNumActivities()) return TNULL;
  return m_pInteraction->GetActivity(iIndex);
}

// Lifecycle

void AInteractionSequence::Start(AInteraction* a_pInteraction, AInteractionUnitList* a_pUnits, TBOOL a_bTakeBusyUnits)
{
  if (a_pInteraction) a_pInteraction->ResetMaxUnits();
  PlaceParticipants(a_pInteraction, a_pUnits, a_bTakeBusyUnits);

  // The old interaction's requirements hear of the end before the pointer is replaced. On the
  // first Start there is none to tell.
  if (m_pInteraction) m_pInteraction->NotifyRequirementsEnd(this);
  m_pInteraction = a_pInteraction;
  // 1 during the first interaction of a chain, which FindTriggeringParticipant relies on.
  m_iChainLength++;

  // Old latches are dropped before the new postconditions are applied; the other way round, the
  // new ones not marked persistent would be lost at once. Postconditions thus hold from the start
  // of an interaction, not from its end.
  KeepPersistentLatches();
  if (a_pInteraction) ApplyConditions(a_pInteraction->GetPostconditions());
  m_Cursor.Reset();
  if (a_pInteraction && a_pUnits) a_pInteraction->NotifyRequirementsStart(*a_pUnits, this);
  // An interaction without an end trigger leaves the earlier next trigger standing.
  if (a_pInteraction && !a_pInteraction->GetEndTrigger().IsEmpty() && a_pInteraction->GetEndTrigger() != m_NextTrigger)
    m_NextTrigger = a_pInteraction->GetEndTrigger();
  RememberEachOther();
  // Update ends at once while this flag is set, so a follow-up would otherwise not run.
  m_uiFlags &= ~TUINT32(FLAG_ENDED);
}

void AInteractionSequence::PlaceParticipants(AInteraction* a_pInteraction, AInteractionUnitList* a_pUnits, TBOOL a_bTakeBusyUnits)
{
  // The slot order of the units.
  TINT32 aiOrder[AInteractionUnitList::MAX_UNITS];
  // With no interaction or no units there are no slots, so all present participants leave.
  // Otherwise aiOrder[s] is the index in a_pUnits of the unit for slot s.
  TINT32 iNumSlots = 0;
  if (a_pInteraction && a_pUnits)
  {
    AInteractionUnitMask oMask;
    oMask.InitForList(*a_pUnits);
    iNumSlots = a_pInteraction->AssignParticipants(aiOrder, *a_pUnits, oMask);
  }
  auto fnIsInOrder = [&](AUnit* a_pUnit) {
    for (TINT32 s = 0; s < iNumSlots; s++)
      if (a_pUnits->m_apUnits[aiOrder[s]] == a_pUnit) return TTRUE;
    return TFALSE;
  };

  // Participants that stay wait aside; the others leave.
  t_Participants oStaying;
  // Rebuilds the list in the new slot order without stopping those who stay. With A, B, C present
  // and C, A, D wanted, B stops, A and C wait aside, then C and A are moved back and D joins, in
  // that order.
  for (t_Participants::Iterator it = m_Participants.Begin(); it != m_Participants.End();)
  {
    AInteractionComponent* pComponent = &*it;
    // Stepped on first, because the component may leave the list below.
    ++it;
    if (fnIsInOrder(pComponent->GetUnit()))
    {
      static_cast<T2GenericDList::Node*>(pComponent)->Remove();
      oStaying.PushBack(pComponent);
    }
    else
      pComponent->StopInteraction(TFALSE);
  }

  for (TINT32 s = 0; s < iNumSlots; s++)
  {
    AUnit* pUnit = a_pUnits->m_apUnits[aiOrder[s]];
    AInteractionComponent* pComponent = pUnit ? pUnit->GetComponent<AInteractionComponent>() : TNULL;
    if (!pComponent) continue;
    AInteractionSequence* pOther = pComponent->GetCurrentInteraction();
    // A unit is taken from another sequence only on request, and never from a suspended one.
    // Taking it finishes that whole sequence, not just this unit's part.
    if (a_bTakeBusyUnits && pOther && pOther != this && !pOther->IsSuspended()) TakeFromOtherSequence(pComponent);
    if (oStaying.Find(pComponent))
    {
      static_cast<T2GenericDList::Node*>(pComponent)->Remove();
      m_Participants.PushBack(pComponent);
    }
    else
      pComponent->JoinInteraction(this);
  }
  // A participant listed twice in the units is placed once; nothing is left aside.
  while (AInteractionComponent* pComponent = oStaying.Head()) pComponent->StopInteraction(TFALSE);
}

void AInteractionSequence::TakeFromOtherSequence(AInteractionComponent* a_pComponent)
{
  // The component must be in a sequence, as the caller has checked; pOther is used without a null
  // test.
  AInteractionSequence* pOther = a_pComponent->GetCurrentInteraction();
  AInteractionManagerEvent oEvent(pOther, AInteractionManagerEvent::CODE_SEQUENCE_ENDED, AInteractionManagerEvent::TypeFromSequenceFlags(pOther->GetFlags()));
  // Thrown before the finish, which clears the flags, interaction and participants that listeners
  // may want to read.
  oEvent.Throw();
  if (AInteractionManager* pManager = AInteractionManager::GetSingleton())
    pManager->FinishSequence(pOther, TTRUE);
  else
    pOther->Finish(TTRUE);
  // A listener may have done it already; the component leaves all the same.
  if (a_pComponent->GetCurrentInteraction() == pOther) a_pComponent->StopInteraction(TTRUE);
}

TBOOL AInteractionSequence::Update(TFLOAT a_fDeltaTime, AInteractionComponent*& a_rpTriggerer)
{
  // A suspended sequence reports no end and leaves a_rpTriggerer unwritten.
  if (m_uiFlags & FLAG_SUSPENDED) return TFALSE;
  m_bUpdated = TTRUE;

  // m_pInteraction is tested on each turn because a message's update may finish the sequence,
  // which empties this list and clears the pointer. The next message is fetched beforehand in case
  // the current one gets unlinked.
  for (AInteractionActivityMessage* pMessage = m_Messages.Begin(); m_pInteraction && pMessage != m_Messages.End();)
  {
    AInteractionActivityMessage* pNext = pMessage->Next();
    pMessage->Update(a_fDeltaTime);
    pMessage = pNext;
  }

  a_rpTriggerer = TNULL;
  // Falling below the minimum ends the interaction only with MINUNITFAIL_FINISH: with a minimum of
  // 2 and one participant left, other behaviours run on. The null test must stay ahead of the
  // calls on m_pInteraction.
  TBOOL bEnded = m_Cursor.m_iActivityIndex < 0 || !m_pInteraction || m_Participants.IsEmpty() || (m_uiFlags & FLAG_ENDED) ||
                 (m_Participants.Size() < m_pInteraction->GetMinUnits() && m_pInteraction->GetMinUnitFailBehaviour() == AInteraction::MINUNITFAIL_FINISH);
  if (!bEnded)
  {
    FindTriggeringParticipant(a_rpTriggerer);
    // The cursor lives in the sequence, so the activities resume where the last update left them.
    const TINT32 iResult = AInteractionActivity::RunActivities(m_pInteraction, TNULL, this, &m_Cursor, a_fDeltaTime, a_rpTriggerer != TNULL);
    if (iResult == AInteractionActivity::RESULT_FINISHED)
      bEnded = TTRUE;
    else if (iResult == AInteractionActivity::RESULT_FAILED)
    {
      // A failure also breaks the chain: the next trigger is emptied and the finish latch makes
      // IsChainOver true.
      bEnded = TTRUE;
      a_rpTriggerer = TNULL;
      m_NextTrigger = TPString8();
      if (AInteractionManager* pManager = AInteractionManager::GetSingleton()) SetLatchBit(m_auiLatches, pManager->GetFinishLatch(), TTRUE);
    }
  }
  // The flag is itself one of the end tests above, so an ended sequence keeps reporting the end
  // until Start or Finish clears it.
  if (bEnded)
    m_uiFlags |= FLAG_ENDED;
  else
    m_uiFlags &= ~TUINT32(FLAG_ENDED);
  return bEnded;
}

AInteractionActivityMessage* AInteractionSequence::FindMessage(const TClass* a_pMessageClass, TPString8 a_Name)
{
  // Without a name, the class name serves. Only names are compared, so within a sequence one name
  // should stand for one class.
  if (a_Name.IsEmpty() && a_pMessageClass) a_Name = TPString8(a_pMessageClass->GetName());
  for (AInteractionActivityMessage* pMessage = m_Messages.Begin(); pMessage != m_Messages.End(); pMessage = pMessage->Next())
    if (pMessage->m_Name == a_Name) return pMessage;
  return TNULL;
}

AInteractionActivityMessage* AInteractionSequence::AttachMessage(const TClass* a_pMessageClass, TPString8 a_Name)
{
  // Resolved here as well, since FindMessage changes only its own copy and the name is stored in
  // the message below.
  if (a_Name.IsEmpty() && a_pMessageClass) a_Name = TPString8(a_pMessageClass->GetName());
  AInteractionActivityMessage* pMessage = FindMessage(a_pMessageClass, a_Name);
  // A message already attached is reused as it is and moves to the tail, so it is updated last. A
  // new one comes from the registry; null is returned if there is no manager, registry or message
  // to be had.
  if (pMessage)
    m_Messages.Remove(pMessage);
  else
  {
    AInteractionManager* pManager = AInteractionManager::GetSingleton();
    AInteractionActivityMessageRegistry* pRegistry = pManager ? pManager->GetMessageRegistry() : TNULL;
    pMessage = pRegistry ? pRegistry->Acquire(a_pMessageClass) : TNULL;
    if (!pMessage) return TNULL;
  }
  pMessage->m_Name = a_Name;
  pMessage->m_pSequence = this;
  m_Messages.InsertTail(pMessage);
  return pMessage;
}

void AInteractionSequence::Finish(TBOOL a_bPlayReleaseAnimation)
{
  // Told first, while the interaction, participants and latches are still in place.
  if (m_pInteraction) m_pInteraction->NotifyRequirementsEnd(this);
  // The new id makes one remembered from before the finish stop matching this sequence.
  m_iId = ++ms_iNextId;
  AInteractionManager* pManager = AInteractionManager::GetSingleton();
  AInteractionActivityMessageRegistry* pRegistry = pManager ? pManager->GetMessageRegistry() : TNULL;
  while (!m_Messages.IsEmpty())
  {
    // Unlinked before it is handed back, so the registry gets a message that is in no list of this
    // sequence.
    AInteractionActivityMessage* pMessage = m_Messages.Remove(m_Messages.Head());
    if (pRegistry)
      pRegistry->Release(pMessage);
    else
      pMessage->Reset();
  }
  ReleaseParticipants(a_bPlayReleaseAnimation);
  m_iChainLength = 0;
  m_pInteraction = TNULL;
  ClearLatches();
  m_NextTrigger = TPString8();
  // Suspended, held and ended are all dropped with the rest.
  m_uiFlags = 0;
  m_bUpdated = TFALSE;
}

void AInteractionSequence::FillUnitList(AInteractionUnitList* a_pUnits) const
{
  if (!a_pUnits) return;
  // The units are added to whatever the list already holds.
  for (t_Participants::Iterator it = m_Participants.Begin(); it != m_Participants.End(); ++it) a_pUnits->Add(it->GetUnit());
  // The primary is the first unit, or the second if the interaction swaps them or there is none.
  // With fewer than two units the index is left alone.
  if (a_pUnits->m_iNumUnits > 1)
    a_pUnits->m_iPrimaryIndex = m_pInteraction && !(m_pInteraction->GetFlags() & AInteraction::INTERACTION_SWAP_PRIMARY) ? 0 : 1;
}

TBOOL AInteractionSequence::IsChainOver() const
{
  // A chain of exactly MAX_CHAIN_LENGTH may still go on. Holding the sequence lifts this limit but
  // not the finish latch below.
  if (m_iChainLength > MAX_CHAIN_LENGTH && !(m_uiFlags & FLAG_HELD)) return TTRUE;
  AInteractionManager* pManager = AInteractionManager::GetSingleton();
  return pManager && GetLatch(pManager->GetFinishLatch());
}

TFLOAT AInteractionSequence::GetChainWeight(AInteraction* a_pInteraction, AInteractionUnitList* a_pUnits)
{
  // An interaction never directly follows itself.
  if (!a_pInteraction || !a_pUnits || a_pInteraction == m_pInteraction) return 0.0f;
  // Tested against the latches as they stand now, including those the next Start will drop.
  if (!a_pInteraction->CheckPreconditions(m_auiLatches)) return 0.0f;
  AInteractionUnitMask oMask;
  oMask.InitForList(*a_pUnits);
  a_pInteraction->EvaluateRequirements(*a_pUnits, oMask);
  TFLOAT fWeight = oMask.m_fWeight > 0.0f ? oMask.m_fWeight : 0.0f;
  if (fWeight > 0.0f && !a_pUnits->m_bSkipChance)
  {
    ARandom* pRandom = ARandom::GetSingleton();
    const TFLOAT fDraw = pRandom ? pRandom->m_oRandom.GetFloat() : 0.0f;
    // The weight doubles as a chance: 0.25 survives a draw of 0.2 and becomes 0 on 0.6. Without a
    // generator the draw is 0 and any positive weight passes.
    if (!(fWeight >= fDraw)) fWeight = 0.0f;
  }
  return fWeight;
}

TBOOL AInteractionSequence::FindTriggeringParticipant(AInteractionComponent*& a_rpOut) const
{
  a_rpOut = TNULL;
  // Only the first interaction of a chain, and only one without a trigger of its own, can be
  // triggered by a participant. The first in list order with an override interaction wins.
  if (m_iChainLength != 1 || !m_pInteraction || !m_pInteraction->GetTrigger().IsEmpty()) return TFALSE;
  for (t_Participants::Iterator it = m_Participants.Begin(); it != m_Participants.End(); ++it)
    if (!it->GetOverrideInteraction().IsEmpty())
    {
      a_rpOut = &*it;
      return TTRUE;
    }
  return TFALSE;
}

// Latches

TBOOL AInteractionSequence::GetLatchBit(const TUINT32* a_puiWords, TINT32 a_iLatch)
{
  // Latch 37 is bit 5 of word 1. An index out of range reads as clear, which covers the -1 of a
  // refused name.
  if (a_iLatch < 0 || a_iLatch >= NUM_LATCHES) return TFALSE;
  return (a_puiWords[a_iLatch / 32] & (1u << (a_iLatch % 32))) != 0;
}

void AInteractionSequence::SetLatchBit(TUINT32* a_puiWords, TINT32 a_iLatch, TBOOL a_bValue)
{
  if (a_iLatch < 0 || a_iLatch >= NUM_LATCHES) return;
  if (a_bValue)
    a_puiWords[a_iLatch / 32] |= 1u << (a_iLatch % 32);
  else
    a_puiWords[a_iLatch / 32] &= ~(1u << (a_iLatch % 32));
}

void AInteractionSequence::ClearLatches()
{
  // Clears the values and the persistence marks alike.
  for (TUINT32& ruiWord : m_auiLatches) ruiWord = 0;
}

void AInteractionSequence::KeepPersistentLatches()
{
  // Values 0110 with marks 0011 leave 0010. The marks themselves stay.
  for (TINT32 w = 0; w < 4; w++) m_auiLatches[w] &= m_auiLatches[w + 4];
}

void AInteractionSequence::SetLatch(TINT32 a_iLatch, TBOOL a_bValue, TBOOL a_bPersistent)
{
  // Both bits are written each time, so setting a persistent latch again without a_bPersistent
  // makes it last only until the next Start.
  SetLatchBit(m_auiLatches, a_iLatch, a_bValue);
  SetLatchBit(m_auiLatches + 4, a_iLatch, a_bPersistent);
}

void AInteractionSequence::ApplyConditions(const TArray<AInteractionCondition>& a_rConditions)
{
  // Applied in list order, so the last condition on a latch wins; a negated one clears it.
  for (TINT32 i = 0; i < a_rConditions.Size(); i++) SetLatch(a_rConditions[i].m_iLatch, !a_rConditions[i].IsNegated(), a_rConditions[i].IsPersistent());
}

TBOOL AInteractionSequence::CheckConditions(const TUINT32* a_puiLatches, const TArray<AInteractionCondition>& a_rConditions)
{
  // A plain condition fails on a clear latch, a negated one on a set latch. An empty list holds.
  for (TINT32 i = 0; i < a_rConditions.Size(); i++)
    if (GetLatchBit(a_puiLatches, a_rConditions[i].m_iLatch) == a_rConditions[i].IsNegated()) return TFALSE;
  return TTRUE;
}

TBOOL AInteractionSequence::HasCondition(const TArray<AInteractionCondition>& a_rConditions, TINT32 a_iLatch, TBOOL a_bNegated)
{
  // Latch and sign must both match; whether the condition is persistent does not matter.
  for (TINT32 i = 0; i < a_rConditions.Size(); i++)
    if (a_rConditions[i].m_iLatch == a_iLatch && a_rConditions[i].IsNegated() == a_bNegated) return TTRUE;
  return TFALSE;
}
