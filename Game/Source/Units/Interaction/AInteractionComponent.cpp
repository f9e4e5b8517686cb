/*
 * Keeps one unit's side of interactions: how long it has been free, whom it avoids and whether it
 * may take part now. UpdateIdle advances the timers and returns true once the unit has been ready
 * long enough; TryStartInteraction then asks the interaction manager for an interaction.
 * JoinInteraction and StopInteraction move the component into a sequence and out again. Its
 * T2GenericDList node can be in one list at a time, so it is unlinked before each move. The static
 * partner tests near the end read the same timers through GetInteractionChance.
 */
#include "Units/Interaction/AInteractionComponent.h"

#include "ARandom.h"
#include "Animation/AAnimatableObject.h"
#include "Animation/ANamedAnimationSet.h"
#include "FSM/AMethodPointerNArgsRT.h"
#include "UnitMovement/Steering/ACommonSteer.h"
#include "Units/Activities/ASpeechActivity.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnit.h"
#include "Units/Interaction/AInteraction.h"
#include "Units/Interaction/AInteractionComponentManager.h"
#include "Units/Interaction/AInteractionManager.h"
#include "Units/Interaction/AInteractionSequence.h"

using namespace Vorlen;

// Before the class record: the record's destruction may still deinitialise it.
AFunctionTable AInteractionComponent::ms_oFunctionTable(&TGetClass(AInteractionComponent), &AUnitComponent::ms_oFunctionTable);

TDEFINE_CLASS_CREATE(AInteractionComponent)
TDEFINE_CLASS_RECORD(AInteractionComponent, AUnitComponent, 2, 1)

void AInteractionComponent::InitialiseClass()
{
  // Initialise comes before the first AddFunction. Each entry pairs a method with a text name that
  // the compiler does not check against it, so renaming a method leaves the string behind.
  AFunctionTable& rTable = ms_oFunctionTable;
  rTable.Initialise(TNULL);
  rTable.AddFunction(AMakeMethodPointer("IsSuitableForInteraction", &AInteractionComponent::IsSuitableForInteraction));
  rTable.AddFunction(AMakeMethodPointer("IsSuitableForForcedInteraction", &AInteractionComponent::IsSuitableForForcedInteraction));
  rTable.AddFunction(AMakeMethodPointer("ResetTimeSinceLastInteraction", &AInteractionComponent::ResetTimeSinceLastInteraction));
  rTable.AddFunction(AMakeMethodPointer("SetAllowNormalInteractions", &AInteractionComponent::SetAllowNormalInteractions));
  rTable.AddFunction(AMakeMethodPointer("IsAllowNormalInteractions", &AInteractionComponent::IsAllowNormalInteractions));
  rTable.AddFunction(AMakeMethodPointer("ResetForcedInteraction", &AInteractionComponent::ResetForcedInteraction));
  rTable.AddFunction(AMakeMethodPointer("SetForcedInteraction", &AInteractionComponent::SetForcedInteraction));
  rTable.AddFunction(AMakeMethodPointer("ResetIgnoreList", &AInteractionComponent::ResetIgnoreList));
  rTable.AddFunction(AMakeMethodPointer("GetTimeSinceLastInteraction", &AInteractionComponent::GetTimeSinceLastInteraction));
  rTable.AddFunction(AMakeMethodPointer("SetAllowConversation", &AInteractionComponent::SetAllowConversation));
  rTable.AddFunction(AMakeMethodPointer("IsAllowConversation", &AInteractionComponent::IsAllowConversation));
  rTable.AddFunction(AMakeMethodPointer("SetInteractionsDisabled", &AInteractionComponent::SetInteractionsDisabled));
}

void AInteractionComponent::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

AInteractionComponent::AInteractionComponent()
    : m_fTimeSinceLastInteraction(0.0f),
      m_fTimeSinceLastConversation(0.0f),
      m_fReadyTime(0.0f),
      m_pCurrentSequence(TNULL),
      m_fForcedTime(0.0f),
      m_iNumIgnored(0),
      m_uiFlags(FLAG_NORMAL_INTERACTIONS),
      m_iHistoryIndex(0)
{
  // A negative interval marks an unused entry; CountConversationsWithin stops at the first one.
  for (TFLOAT& rfEntry : m_afHistory) rfEntry = -1.0f;
}

AInteractionComponent::~AInteractionComponent()
{
  ResetIgnoreList();
  // A component freed while listed leaves its list.
  if (T2GenericDList::Node::IsLinked()) T2GenericDList::Node::Remove();
}

AUnitComponentManager* AInteractionComponent::GetManager()
{
  return AInteractionComponentManager::GetSingletonSafe();
}

AInteractionComponent* AInteractionComponent::GetComponentOf(AUnit* a_pUnit)
{
  return a_pUnit ? a_pUnit->GetComponent<AInteractionComponent>() : TNULL;
}

// Quick save

void AInteractionComponent::SaveState(AHackedQuickSave::Buffer* a_pBuffer)
{
  if (!a_pBuffer) return;
  // The tag with its terminating zero.
  for (const char* pc = SAVE_TAG;; pc++)
  {
    a_pBuffer->WriteUInt8(TUINT8(*pc));
    if (!*pc) break;
  }
  // LoadState must read these values in the same order and types. The flags, the ignore list and
  // the forced interaction are not written.
  a_pBuffer->WriteFloat(m_fTimeSinceLastInteraction);
  a_pBuffer->WriteFloat(m_fTimeSinceLastConversation);
  a_pBuffer->WriteFloat(m_fReadyTime);
  for (TFLOAT fEntry : m_afHistory) a_pBuffer->WriteFloat(fEntry);
  // The history is written in array order, not by age, so the index has to go with it to tell
  // which entry is the newest.
  a_pBuffer->WriteInt32(m_iHistoryIndex);
}

void AInteractionComponent::LoadState(AHackedQuickSave::Buffer* a_pBuffer)
{
  if (!a_pBuffer) return;
  // Skips 21 bytes, the 20 letters and the terminating zero. SAVE_TAG must keep that length, or
  // every value read after it is shifted.
  for (TUINT32 i = 0; i < sizeof("InteractionComponent"); i++) a_pBuffer->ReadUInt8();
  m_fTimeSinceLastInteraction = a_pBuffer->ReadFloat();
  m_fTimeSinceLastConversation = a_pBuffer->ReadFloat();
  m_fReadyTime = a_pBuffer->ReadFloat();
  for (TFLOAT& rfEntry : m_afHistory) rfEntry = a_pBuffer->ReadFloat();
  // An index from elsewhere is kept within the history.
  const TINT32 iIndex = a_pBuffer->ReadInt32();
  m_iHistoryIndex = iIndex >= 0 && iIndex < HISTORY_SIZE ? iIndex : 0;
}

// Sequences

void AInteractionComponent::JoinInteraction(AInteractionSequence* a_pSequence)
{
  if (!a_pSequence) return;
  // The node may still be in another list, and it has to leave that one before PushBack links it
  // into the participants.
  if (T2GenericDList::Node::IsLinked()) T2GenericDList::Node::Remove();
  m_pCurrentSequence = a_pSequence;
  a_pSequence->GetParticipants().PushBack(this);
  // Both timers restart on joining, so the waiting time before the next interaction is counted
  // afresh.
  m_fTimeSinceLastInteraction = 0.0f;
  m_fReadyTime = 0.0f;
  if (AUnit* pUnit = GetUnit()) pUnit->SetInteraction(a_pSequence);
}

void AInteractionComponent::StopInteraction(TBOOL a_bRestoreIdle)
{
  // Kept in a local because the member is cleared below while the sequence is still needed.
  // Without a sequence the call does nothing, so stopping twice is harmless.
  AInteractionSequence* pSequence = m_pCurrentSequence;
  if (!pSequence) return;
  AUnit* pUnit = GetUnit();
  if (pUnit && !pUnit->IsMarkedForDeletion())
  {
    AInteraction* pInteraction = pSequence->GetInteraction();
    // Idle is restored only after an interaction flagged as stopping animations, and the class
    // test has to pass before the cast to AAnimatedUnit.
    if (a_bRestoreIdle && pInteraction && pInteraction->StopsAnimations() && pUnit->IsA(&TGetClass(AAnimatedUnit)))
    {
      if (AAnimatableObject* pObject = static_cast<AAnimatedUnit*>(pUnit)->GetAnimatableObject())
      {
        pObject->KillAllAnimations();
        static const TPString8 s_oIdle("idle_lp");
        ANamedAnimationSet* pSet = pObject->GetAnimationInterface().GetCurrentAnimationSet();
        // Queued only if the current set has the animation; otherwise the unit is left with its
        // animations killed and nothing queued here.
        if (pSet && pSet->GetNamedAnimation(s_oIdle)) pObject->QueueAnimation(s_oIdle);
      }
    }
    pUnit->SetInteraction(TNULL);
  }
  pSequence->RemoveParticipant(this);
  m_pCurrentSequence = TNULL;
  // The node must be free before the manager takes the component back as idle. With no manager it
  // stays in no list.
  if (T2GenericDList::Node::IsLinked()) T2GenericDList::Node::Remove();
  if (AInteractionComponentManager* pManager = AInteractionComponentManager::GetSingleton()) pManager->AddIdleComponent(this);
}

TBOOL AInteractionComponent::IsInActiveInteraction() const
{
  // Differs from IsInteracting in the state it asks for: a sequence that is suspended but not
  // ended counts here and not there.
  return m_pCurrentSequence && !m_pCurrentSequence->IsEnded();
}

TBOOL AInteractionComponent::IsInteracting() const
{
  return m_pCurrentSequence && !m_pCurrentSequence->IsSuspended();
}

TBOOL AInteractionComponent::GetSpeechActivity(AInteractionActivity*& a_rpOut) const
{
  AInteractionActivity* pActivity = m_pCurrentSequence ? m_pCurrentSequence->GetCurrentActivity() : TNULL;
  // The output is written only on success, and then it is certain to be an ASpeechActivity,
  // although its type is the base class.
  if (!pActivity || !pActivity->IsA(&TGetClass(ASpeechActivity))) return TFALSE;
  a_rpOut = pActivity;
  return TTRUE;
}

// Idle time

TBOOL AInteractionComponent::UpdateIdle(TFLOAT a_fDeltaTime)
{
  if (m_fForcedTime > 0.0f)
  {
    m_fForcedTime -= a_fDeltaTime;
    // When the time runs out both names are dropped together, so a forced interaction that never
    // started does not linger.
    if (m_fForcedTime <= 0.0f)
    {
      m_strForcedInteraction = TPString8();
      m_strOverrideInteraction = TPString8();
    }
  }

  TINT32 i = 0;
  while (i != m_iNumIgnored)
  {
    IgnoredUnit& rEntry = m_aIgnored[i];
    rEntry.m_fTimeLeft -= a_fDeltaTime;
    const AUnitProxy* pProxy = rEntry.m_oUnit.Get();
    // An entry goes when its time is up or its unit no longer exists. The index stays put after a
    // removal, because the next entry has moved into the same slot.
    if (rEntry.m_fTimeLeft > 0.0f && pProxy && pProxy->GetUnit())
      i++;
    else
      RemoveIgnored(i);
  }

  if (m_uiFlags & FLAG_NORMAL_INTERACTIONS)
  {
    m_fTimeSinceLastConversation += a_fDeltaTime;
    m_fTimeSinceLastInteraction += a_fDeltaTime;
    // Two stages: ready time stays at zero until WAIT_TIME has passed, and only then grows towards
    // READY_TIME.
    if (m_fTimeSinceLastInteraction < WAIT_TIME)
      m_fReadyTime = 0.0f;
    else
      m_fReadyTime += a_fDeltaTime;
  }
  else
  {
    // Holding the time at zero also holds GetInteractionChance at 0, so the unit is not taken as
    // an ordinary partner either; the forced test skips the chance and can still take it.
    m_fTimeSinceLastInteraction = 0.0f;
    m_fReadyTime = 0.0f;
  }
  return m_fReadyTime >= READY_TIME;
}

TBOOL AInteractionComponent::TryStartInteraction()
{
  // Cleared before the attempt, so after a failure the unit has to gather READY_TIME again instead
  // of trying on every update.
  m_fReadyTime = 0.0f;
  if (IsInteractionDisabled()) return TFALSE;
  AInteractionManager* pManager = AInteractionManager::GetSingleton();
  AUnit* pUnit = GetUnit();
  return pManager && pUnit && pManager->AssignInteraction(pUnit, m_strForcedInteraction) != TNULL;
}

TFLOAT AInteractionComponent::GetInteractionChance() const
{
  const TFLOAT fTime = m_fTimeSinceLastInteraction;
  if (IsInteractionDisabled() || fTime < 1.0f) return 0.0f;
  // The chance climbs from 0 at one second to 1 at three: after 2 seconds it is (2 - 1) * 0.5 =
  // 0.5. A running forced time skips the climb, giving 1 after the same 2 seconds, but not the
  // first second.
  if (fTime <= 3.0f && !(m_fForcedTime > 0.0f)) return (fTime - 1.0f) * 0.5f;
  return 1.0f;
}

// Ignore list

void AInteractionComponent::RemoveIgnored(TINT32 a_iIndex)
{
  // Closes the gap and keeps the order: removing index 1 of 4 moves 2 to 1 and 3 to 2, then clears
  // slot 3. The index must be below m_iNumIgnored.
  for (TINT32 j = a_iIndex; j + 1 < m_iNumIgnored; j++)
  {
    m_aIgnored[j].m_oUnit = m_aIgnored[j + 1].m_oUnit;
    m_aIgnored[j].m_fTimeLeft = m_aIgnored[j + 1].m_fTimeLeft;
  }
  m_iNumIgnored--;
  // The last slot would otherwise go on holding a reference to a unit that is no longer listed.
  m_aIgnored[m_iNumIgnored].m_oUnit = TNULL;
  m_aIgnored[m_iNumIgnored].m_fTimeLeft = 0.0f;
}

void AInteractionComponent::AddToIgnoreList(AUnit* a_pUnit)
{
  if (!a_pUnit || a_pUnit == GetUnit()) return;
  for (TINT32 i = 0; i < m_iNumIgnored; i++)
  {
    const AUnitProxy* pProxy = m_aIgnored[i].m_oUnit.Get();
    if (pProxy && pProxy->GetUnit() == a_pUnit)
    {
      // A unit already listed has its time renewed instead of taking a second slot.
      m_aIgnored[i].m_fTimeLeft = IGNORE_TIME;
      return;
    }
  }
  if (m_iNumIgnored == MAX_IGNORED_UNITS)
  {
    // All entries start at IGNORE_TIME and run down together, so the one with the least time left
    // is the one added or renewed longest ago. On a tie the lower index goes.
    TINT32 iLeast = 0;
    for (TINT32 i = 1; i < m_iNumIgnored; i++)
      if (m_aIgnored[i].m_fTimeLeft < m_aIgnored[iLeast].m_fTimeLeft) iLeast = i;
    RemoveIgnored(iLeast);
  }
  IgnoredUnit& rEntry = m_aIgnored[m_iNumIgnored++];
  a_pUnit->GetProxyRef(rEntry.m_oUnit);
  rEntry.m_fTimeLeft = IGNORE_TIME;
}

TBOOL AInteractionComponent::IsInIgnoreList(AUnit* a_pUnit) const
{
  for (TINT32 i = 0; i < m_iNumIgnored; i++)
  {
    const AUnitProxy* pProxy = m_aIgnored[i].m_oUnit.Get();
    if ((pProxy ? pProxy->GetUnit() : TNULL) == a_pUnit) return TTRUE;
  }
  return TFALSE;
}

TBOOL AInteractionComponent::HasEmptyUnitReference() const
{
  for (TINT32 i = 0; i < m_iNumIgnored; i++)
  {
    const AUnitProxy* pProxy = m_aIgnored[i].m_oUnit.Get();
    if (!pProxy || !pProxy->GetUnit()) return TTRUE;
  }
  return TFALSE;
}

void AInteractionComponent::ResetIgnoreList()
{
  // The references are released one by one; the times may stay, since AddToIgnoreList sets the
  // time of each slot it fills.
  for (TINT32 i = 0; i < m_iNumIgnored; i++) m_aIgnored[i].m_oUnit = TNULL;
  m_iNumIgnored = 0;
}

// Conversations

void AInteractionComponent::RecordConversation()
{
  // The index steps backwards through the ring, so the newest interval is at the index and older
  // ones follow at rising positions. Once the ring is full the oldest is overwritten.
  m_iHistoryIndex = m_iHistoryIndex == 0 ? HISTORY_SIZE - 1 : m_iHistoryIndex - 1;
  m_afHistory[m_iHistoryIndex] = m_fTimeSinceLastConversation;
  m_fTimeSinceLastConversation = 0.0f;
}

TINT32 AInteractionComponent::CountConversationsWithin(TFLOAT a_fWindow) const
{
  // Each entry holds the time between a conversation and the one before it, so adding them up
  // gives the ages. With 10 seconds since the last, intervals 20 and 50 and a window of 60, the
  // ages are 10, 30 and 80, and the count is 2. It cannot exceed HISTORY_SIZE.
  TFLOAT fAge = m_fTimeSinceLastConversation;
  TINT32 iCount = 0;
  TINT32 iEntry = m_iHistoryIndex;
  for (TINT32 i = 0; i < HISTORY_SIZE; i++)
  {
    const TFLOAT fInterval = m_afHistory[iEntry];
    if (fInterval < 0.0f || fAge > a_fWindow) break;
    iCount++;
    fAge += fInterval;
    iEntry = iEntry == HISTORY_SIZE - 1 ? 0 : iEntry + 1;
  }
  return iCount;
}

// Settings

void AInteractionComponent::SetInteractionDisabled(TBOOL a_bDisabled)
{
  // Changes the flag only: a sequence the unit is already in carries on.
  if (a_bDisabled)
    m_uiFlags |= FLAG_DISABLED;
  else
    m_uiFlags &= ~TUINT32(FLAG_DISABLED);
}

TBOOL AInteractionComponent::IsSuitableForInteraction()
{
  // May differ between two calls in a row, because the unforced test draws a random number.
  return !IsInteractionDisabled() && IsUnitAvailable(GetUnit(), TFALSE);
}

TBOOL AInteractionComponent::IsSuitableForForcedInteraction()
{
  return !IsInteractionDisabled() && IsUnitAvailable(GetUnit(), TTRUE);
}

void AInteractionComponent::ResetTimeSinceLastInteraction()
{
  m_fTimeSinceLastInteraction = 0.0f;
  m_fReadyTime = 0.0f;
}

void AInteractionComponent::SetAllowNormalInteractions(TBOOL a_bAllow)
{
  if (!a_bAllow)
  {
    m_uiFlags &= ~TUINT32(FLAG_NORMAL_INTERACTIONS);
    return;
  }
  m_uiFlags |= FLAG_NORMAL_INTERACTIONS;
  // Allowing starts the wait from zero, even if normal interactions were already allowed.
  ResetTimeSinceLastInteraction();
}

void AInteractionComponent::ResetForcedInteraction()
{
  m_fForcedTime = 0.0f;
  m_strForcedInteraction = TPString8();
  m_strOverrideInteraction = TPString8();
}

void AInteractionComponent::SetForcedInteraction(TPString8 a_strForced, TPString8 a_strOverride, TFLOAT a_fSeconds)
{
  // While interactions are disabled the request is dropped, and names and time set earlier stay as
  // they are.
  if (IsInteractionDisabled()) return;
  m_strForcedInteraction = a_strForced;
  m_strOverrideInteraction = a_strOverride;
  // Nothing starts here. The name is used by the next TryStartInteraction, and UpdateIdle counts
  // the time down.
  m_fForcedTime = a_fSeconds;
}

void AInteractionComponent::SetAllowConversation(TBOOL a_bAllow)
{
  if (a_bAllow)
    m_uiFlags |= FLAG_CONVERSATION;
  else
    m_uiFlags &= ~TUINT32(FLAG_CONVERSATION);
}

// Partner tests

TBOOL AInteractionComponent::IsUnitAvailable(AUnit* a_pUnit, TBOOL a_bForced)
{
  if (!a_pUnit || a_pUnit->IsInteracting() || a_pUnit->IsMarkedForDeletion() || a_pUnit->IsUnavailable()) return TFALSE;
  AInteractionComponent* pComponent = GetComponentOf(a_pUnit);
  // A component still attached to a sequence is refused even when forced; forcing skips only the
  // chance below.
  if (!pComponent || pComponent->m_pCurrentSequence || pComponent->IsInteractionDisabled()) return TFALSE;
  if (a_bForced) return TTRUE;
  ARandom* pRandom = ARandom::GetSingleton();
  const TFLOAT fDraw = pRandom ? pRandom->m_oRandom.GetFloat() : 0.0f;
  // Strictly greater, so a chance of 0 fails even on a draw of 0. Without a random source the draw
  // is 0 and any positive chance passes.
  return pComponent->GetInteractionChance() > fDraw;
}

TBOOL AInteractionComponent::IsUnitInteractive(AUnit* a_pUnit)
{
  if (!a_pUnit || a_pUnit->IsMarkedForDeletion()) return TFALSE;
  AInteractionComponent* pComponent = GetComponentOf(a_pUnit);
  // Neither the current sequence nor the chance is looked at, so a unit busy in an interaction can
  // still pass.
  return pComponent && !pComponent->IsInteractionDisabled() && !a_pUnit->IsUnavailable();
}

TBOOL AInteractionComponent::CanInteractWith(AUnit* a_pUnit, AUnit* a_pOther, TBOOL a_bIgnoreIgnoreList)
{
  // With a player on either side the disabled, ignore list and area tests below are all skipped.
  if (!a_pUnit || a_pUnit->IsPlayer() || (a_pOther && a_pOther->IsPlayer())) return TTRUE;
  if (a_pOther && !a_pOther->IsMarkedForDeletion())
  {
    AInteractionComponent* pOther = GetComponentOf(a_pOther);
    if (pOther && pOther->IsInteractionDisabled()) return TFALSE;
  }
  AInteractionComponent* pOwn = GetComponentOf(a_pUnit);
  if (pOwn && pOwn->IsInteractionDisabled()) return TFALSE;
  // One-sided: only the first unit's list is asked, so swapping the arguments can change the
  // answer.
  if (!a_bIgnoreIgnoreList && pOwn && pOwn->IsInIgnoreList(a_pOther)) return TFALSE;
  ASteer* pSteer = a_pUnit->GetSteer();
  // The area test needs ACommonSteer; a unit with other steering, or none, passes without it.
  if (pSteer && pSteer->IsA(&TGetClass(ACommonSteer))) return static_cast<ACommonSteer*>(pSteer)->IsInSameOrLinkedArea(a_pOther);
  return TTRUE;
}

TBOOL AInteractionComponent::IsSuitablePartner(AUnit* a_pInitiator, AUnit* a_pCandidate, TBOOL a_bForced, TBOOL a_bSkipPairTest,
                                               TBOOL a_bIgnoreIgnoreList)
{
  if (a_pInitiator && !a_pInitiator->IsMarkedForDeletion())
  {
    AInteractionComponent* pInitiator = GetComponentOf(a_pInitiator);
    // Tested here as well because the pair test may be skipped, and because it lets players
    // through before looking at the flag.
    if (pInitiator && pInitiator->IsInteractionDisabled()) return TFALSE;
  }
  if (!IsUnitAvailable(a_pCandidate, a_bForced)) return TFALSE;
  // The pair test comes after the availability test, so with a_bSkipPairTest set the candidate
  // must still be available.
  if (!a_bSkipPairTest && !CanInteractWith(a_pInitiator, a_pCandidate, a_bIgnoreIgnoreList)) return TFALSE;
  return TTRUE;
}
