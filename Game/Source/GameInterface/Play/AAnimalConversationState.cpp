/*
 * Runs an interaction sequence as a game state and keeps it alive by watching its flags once per
 * update. Input handlers mostly record what was asked, and OnUpdate acts on it: a confirmed answer
 * becomes m_iNextInteraction, the pending start plays it, and when the sequence falls idle
 * UpdateSequence either chains on or makes a new offer. m_ePhase says which of these comes next,
 * and PHASE_ENDED makes the following update remove the state. OnInsertion must run before the
 * first update because it turns the constructor's raw pointer into a handle. OnRemoval gives back
 * the sequence, the steers and the dialogs.
 */
#include "GameInterface/Play/AAnimalConversationState.h"

#include <cstring>

#include "Cameras/ACameraManager.h"
#include "Cameras/AGTAStyleCameraHelper.h"
#include "Cameras/ASpeechCameraHelper.h"
#include "GameInterface/Stack/AKnownInputMap.h"
#include "Presentation/Screens/ASpeechDialogManager.h"
#include "Player/APlayerManager.h"
#include "Services/AStateStackService.h"
#include "Units/Interaction/AConversationRules.h"
#include "Units/Interaction/AInteraction.h"
#include "Units/Activities/AInteractionActivity.h"
#include "Units/Activities/AInteractionActivityEvent.h"
#include "Units/Interaction/AInteractionComponent.h"
#include "Units/Interaction/AInteractionManager.h"
#include "Units/Activities/ASpeechActivity.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitProxy.h"
#include "Units/Activities/AWalkActivity.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "UnitMovement/Steering/APlayerSteer.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AAnimalConversationState, AGameState, 0, 1)

namespace {

// The sequence bit that keeps a talk's sequence for its next interaction.
constexpr TUINT32 kTalkConversationBit = AInteractionSequence::FLAG_HELD;

// The unit is looked up afresh on each call, and is null when there is no player manager.
AUnit* TalkPlayer()
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  return pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL;
}

AInteriorSteer* TalkInteriorSteer(AUnit* a_pUnit)
{
  ASteer* pSteer = a_pUnit ? a_pUnit->GetSteer() : TNULL;
  // The type test comes before the cast because a unit can carry another kind of steer; callers
  // then get null and leave that steer alone.
  return pSteer && pSteer->IsA(&TGetClass(AInteriorSteer)) ? static_cast<AInteriorSteer*>(pSteer) : TNULL;
}

APlayerSteer* TalkPlayerSteer(AUnit* a_pUnit)
{
  ASteer* pSteer = a_pUnit ? a_pUnit->GetSteer() : TNULL;
  return pSteer && pSteer->IsA(&TGetClass(APlayerSteer)) ? static_cast<APlayerSteer*>(pSteer) : TNULL;
}

AUnit* TalkUnit(const TRef<AUnitProxy>& a_rRef)
{
  return a_rRef ? a_rRef->GetUnit() : TNULL;
}

// Display order, then name byte by byte.
TINT32 TalkCompare(AInteraction* a_pA, AInteraction* a_pB)
{
  // Compared rather than subtracted, so extreme values cannot overflow. Order 2 against 5 gives -1
  // whatever the names are.
  if (a_pA->GetDisplayOrder() != a_pB->GetDisplayOrder()) return a_pA->GetDisplayOrder() < a_pB->GetDisplayOrder() ? -1 : 1;
  const char* szA = a_pA->GetName().GetCString();
  const char* szB = a_pB->GetName().GetCString();
  // A null name sorts as an empty one, since strcmp must not be given null.
  return std::strcmp(szA ? szA : "", szB ? szB : "");
}

ASpeechDialogManager::ChoiceEntry* TalkChoiceList()
{
  ASpeechDialogManager* pDialogs = ASpeechDialogManager::GetSingleton();
  return pDialogs ? &pDialogs->GetChoiceEntry() : TNULL;
}

}  // namespace

// The sequence is only stored here. The phase stays PHASE_ENDED until OnInsertion takes the
// sequence over, and the start delay of zero lets a pending interaction begin on the next update
// that reaches it.
AAnimalConversationState::AAnimalConversationState(AUnit* a_pAnimal, AInteractionSequence* a_pSequence)
    : m_iNumChoices(0), m_pStartSequence(a_pSequence), m_ePhase(PHASE_ENDED), m_iNextInteraction(-1), m_bActive(TFALSE), m_fStartDelay(0.0f),
      m_fStartTimer(0.0f), m_bStartPending(TFALSE), m_vOrbitInput(0.0f, 0.0f), m_iSavedSteerMode(0), m_bSavedDirectControl(TFALSE), m_iNumEntries(0),
      m_iConfirmedChoice(-1), m_fNavRepeat(0.0f)
{
  for (TINT32& rChoice : m_aiChoices) rChoice = -1;
  if (a_pAnimal) a_pAnimal->GetProxyRef(m_oAnimalRef);
  // The steer's settings are read now, before OnWalkedUp can change them, so that RestoreSteers
  // has the values from before the talk.
  if (AInteriorSteer* pSteer = TalkInteriorSteer(a_pAnimal))
  {
    m_iSavedSteerMode = pSteer->GetSteerMode();
    m_bSavedDirectControl = pSteer->IsDirectControl();
  }
  SetKnownInputMap(*this, "DialogInputMap");
}

AAnimalConversationState::~AAnimalConversationState()
{
  // OnDeactivate and OnRemoval disconnect too. This covers a state destroyed without either, whose
  // listener would otherwise hold a dead receiver.
  m_oActivityListener.Disconnect();
}

// Starting a talk

TBOOL AAnimalConversationState::CanConverseWith(AUnit* a_pUnit)
{
  return AConversationRules::CanConverseWith(a_pUnit);
}

AInteractionSequence* AAnimalConversationState::StartConversation(AUnit* a_pAnimal, AUnit* a_pPlayer)
{
  return AConversationRules::StartConversation(a_pAnimal, a_pPlayer ? a_pPlayer : TalkPlayer());
}

void AAnimalConversationState::SkipPlayerSpeech()
{
  AUnit* pPlayer = TalkPlayer();
  AInteractionComponent* pComponent = pPlayer ? pPlayer->GetComponent<AInteractionComponent>() : TNULL;
  AInteractionActivity* pActivity = TNULL;
  // The speech activity serves only as a test that a line is being spoken; the skip itself is
  // addressed to the component's current interaction.
  if (pComponent && pComponent->GetSpeechActivity(pActivity)) ASpeechActivity::SkipSpeech(pComponent->GetCurrentInteraction());
}

// Input

TBOOL AAnimalConversationState::ProcessInput(const TInputInterface::InputEvent* a_pEvent)
{
  // A null event reads as 0, which matches none of the handled inputs, so it goes on to the base
  // class.
  const TINT32 iDoodad = a_pEvent ? a_pEvent->GetDoodad() : 0;
  // Both are swallowed, so the base class does not see them during a talk.
  if (iDoodad == ESCAPE_DOODAD || iDoodad == START_DOODAD) return TTRUE;
  if (iDoodad == RIGHT_STICK_DOODAD)
  {
    // Several events can arrive between updates, so the deflection is summed until Orbit applies
    // and clears it. The x part is stored negated, and Orbit's negative factor turns it back.
    m_vOrbitInput.x -= a_pEvent->GetMagnitudeFloat(0);
    m_vOrbitInput.y += a_pEvent->GetMagnitudeFloat(1);
    return TTRUE;
  }
  return AGameState::ProcessInput(a_pEvent);
}

TINT32 AAnimalConversationState::GetChoiceListState()
{
  ASpeechDialogManager::ChoiceEntry* pList = TalkChoiceList();
  // Without a dialog manager this gives 0, the same as a closed list, so OnUpdate does not wait
  // for a list that cannot exist.
  return pList ? pList->m_eState : 0;
}

TINT32 AAnimalConversationState::GetChoiceListHighlight()
{
  ASpeechDialogManager::ChoiceEntry* pList = TalkChoiceList();
  return pList && pList->m_pChoiceDialog ? pList->m_pChoiceDialog->GetSelection() : 0;
}

// Moves the highlight and stops at either end instead of wrapping. With three entries and the last
// one selected, a step of 1 gives entry 3, which is cut back to 2.
void AAnimalConversationState::Navigate(TINT32 a_iStep)
{
  ASpeechDialogManager::ChoiceEntry* pList = TalkChoiceList();
  // The shown state is tested before the dialog is used below, because the dialog pointer may be
  // null at other times.
  if (m_fNavRepeat > 0.0f || !pList || pList->m_eState != ASpeechDialogManager::ChoiceEntry::CHOICE_SHOWN) return;
  // The entries on show bound the step.
  m_iNumEntries = pList->m_pChoiceDialog->GetLastChoice() + 1;
  TINT32 iEntry = pList->m_pChoiceDialog->GetSelection() + a_iStep;
  if (iEntry > m_iNumEntries - 1) iEntry = m_iNumEntries - 1;
  // The lower bound is applied last, so an empty list gives 0 and not the -1 that the upper bound
  // produces.
  if (iEntry < 0) iEntry = 0;
  pList->SetSelection(iEntry);
  // The wait starts even when the highlight was already at an end. OnUpdate counts it down, which
  // limits a held stick to about five steps a second.
  m_fNavRepeat = NAV_REPEAT;
}

TBOOL AAnimalConversationState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL&)
{
  switch (a_eCommand)
  {
    // The player's control component is off while the talk is on top: the
    // state skips the line in its place for "Interact" too.
    case AInputCommand_OK:
    case AInputCommand_Interact:
      // The press test guards only the skip, and a missing event counts as a press. The
      // fall-through then lets the same command confirm an open list.
      if (!a_pEvent || a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_DOWN) SkipPlayerSpeech();
      [[fallthrough]];
    case AInputCommand_Shoot:
      if (GetChoiceListState() == ASpeechDialogManager::ChoiceEntry::CHOICE_SHOWN)
      {
        // The list closes; its choice is acted on once it has gone.
        m_iConfirmedChoice = GetChoiceListHighlight();
        // Closing follows the read of the highlight, because GetChoiceListHighlight falls back to
        // 0 once the dialog is gone.
        if (ASpeechDialogManager* pDialogs = ASpeechDialogManager::GetSingleton()) pDialogs->CloseChoices();
      }
      return TFALSE;
    case AInputCommand_Up:
    case AInputCommand_Forward: Navigate(-1); break;
    case AInputCommand_Down:
    case AInputCommand_Backward: Navigate(1); break;
    case AInputCommand_Move:
      // A negative y moves up the list and a positive one down, once the stick is more than half
      // way out. Smaller deflections are ignored.
      if (m_fNavRepeat <= 0.0f && a_pEvent)
      {
        const TFLOAT fY = a_pEvent->GetMagnitudeFloat(1);
        if (fY < -0.5f) Navigate(-1);
        if (fY > 0.5f) Navigate(1);
      }
      break;
    default: break;
  }
  return TTRUE;
}

// The talk

TBOOL AAnimalConversationState::OfferChoices(AInteractionSequenceHandle a_oSequence)
{
  AInteractionManager* pManager = AInteractionManager::GetSingleton();
  AInteractionSequence* pSequence = a_oSequence.Get();
  AInteractionManager::Candidates* pCandidates = pManager && pSequence ? pManager->GetCandidates(pSequence, TFALSE, TPString8()) : TNULL;
  // Cleared before any return, so OnConversationEvent rejects positions that belong to the
  // previous offer.
  m_iNumChoices = 0;
  if (!pCandidates || pCandidates->GetNumCandidates() == 0)
  {
    // The talk is not torn down here; the next OnUpdate sees this phase and removes the state.
    m_ePhase = PHASE_ENDED;
    return TFALSE;
  }
  TINT32 aiSorted[MAX_CHOICES];
  TINT32 iNumSorted = 0;
  // Pick decides which interactions make the offer, and the sort only arranges those. Each round
  // removes one candidate, so the loop ends even when an index has no interaction and is skipped.
  while (iNumSorted < MAX_CHOICES && pCandidates->GetNumCandidates() > 0)
  {
    AInteractionManager::Candidates::Candidate* pPick = pCandidates->Pick();
    if (!pPick) break;
    // The index is copied first because the candidate is not to be used after Remove.
    const TINT32 iIndex = pPick->m_iIndex;
    pCandidates->Remove(pPick);
    AInteraction* pInteraction = pManager->GetInteraction(iIndex);
    if (!pInteraction) continue;
    // After every entry that compares equal: equal keys keep their pick order.
    TINT32 iLow = 0, iHigh = iNumSorted;
    while (iLow < iHigh)
    {
      // With orders 1, 3, 3 in place and a new 3, the middle goes to 1, then 2, and iLow ends at
      // 3, behind both equals.
      const TINT32 iMiddle = (iLow + iHigh) / 2;
      if (TalkCompare(pManager->GetInteraction(aiSorted[iMiddle]), pInteraction) <= 0)
        iLow = iMiddle + 1;
      else
        iHigh = iMiddle;
    }
    // Shifts from the top down so no entry is overwritten before it is copied. The loop condition
    // keeps iNumSorted below MAX_CHOICES, so the highest slot written is the last one.
    for (TINT32 i = iNumSorted; i > iLow; i--) aiSorted[i] = aiSorted[i - 1];
    aiSorted[iLow] = iIndex;
    iNumSorted++;
  }
  // Each offered interaction's activities choose its text; with more than
  // one on offer the speech dialogs show them as answers.
  const TWCHAR* awszTexts[MAX_CHOICES];
  TINT32 iNumTexts = 0;
  for (TINT32 i = 0; i < iNumSorted; i++)
  {
    m_aiChoices[m_iNumChoices++] = aiSorted[i];
    AInteraction* pInteraction = pManager->GetInteraction(aiSorted[i]);
    const TWCHAR* wszText = TNULL;
    // The first activity that supplies a text wins. An interaction without any text still counts
    // as a choice, but adds nothing to awszTexts.
    for (TINT32 a = 0; pInteraction && a < pInteraction->GetNumActivities(); a++)
      if (AInteractionActivity* pActivity = pInteraction->GetActivity(a))
        if (pActivity->GetText(&wszText, TTRUE)) break;
    if (wszText) awszTexts[iNumTexts++] = wszText;
  }
  // The list opens only if each choice has a text, because a list position is used directly as an
  // index into m_aiChoices. With three choices and two texts, the second line could stand for the
  // third choice.
  if (iNumTexts > 1 && iNumTexts == m_iNumChoices)
    if (ASpeechDialogManager* pDialogs = ASpeechDialogManager::GetSingleton()) pDialogs->OpenChoices(awszTexts, iNumTexts);
  if (m_iNumChoices == 0)
  {
    m_ePhase = PHASE_ENDED;
    return TFALSE;
  }
  // The first in order is armed without waiting for an answer. A confirmed answer overwrites
  // m_iNextInteraction and arms the start again.
  m_iNextInteraction = m_aiChoices[0];
  m_bStartPending = TTRUE;
  m_fStartTimer = 0.0f;
  return TTRUE;
}

void AAnimalConversationState::OnConversationEvent(const AAnimalConversationEvent& a_rEvent)
{
  if (a_rEvent.m_eType != 1) return;
  // A choice outside the offer is ignored.
  if (a_rEvent.m_iValue < 0 || a_rEvent.m_iValue >= m_iNumChoices) return;
  m_iNextInteraction = m_aiChoices[a_rEvent.m_iValue];
  m_bStartPending = TTRUE;
  m_fStartTimer = 0.0f;
}

void AAnimalConversationState::ContinueSequence()
{
  AInteractionSequence* pSequence = m_oSequence.Get();
  m_iNumEntries = 0;
  // A confirmation still waiting for the list to close is dropped here, so it cannot pick from an
  // offer that is over.
  m_iConfirmedChoice = -1;
  m_fNavRepeat = 0.0f;
  AInteractionManager* pManager = AInteractionManager::GetSingleton();
  if (ASpeechDialogManager* pDialogs = ASpeechDialogManager::GetSingleton()) pDialogs->CloseChoices();
  // When nothing can be chained, the held bit is cleared. UpdateSequence then leaves the sequence
  // alone until the handle comes back null, and ends the talk.
  if (pSequence && (!pManager || !pManager->ChainInteraction(pSequence, TPString8())))
    pSequence->SetFlags(pSequence->GetFlags() & ~kTalkConversationBit);
  m_ePhase = PHASE_SEQUENCE;
}

void AAnimalConversationState::Orbit(TFLOAT a_fDeltaTime)
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACameraHelper* pHelper = pCameras ? pCameras->GetCurrentCameraHelper() : TNULL;
  // The class is compared exactly, so a helper derived from this one is not orbited either.
  if (!pHelper || pHelper->GetClass() != &TGetClass(AGTAStyleCameraHelper)) return;
  // Stick x of 0.5 is stored as -0.5, so an update of 0.02 seconds turns by 0.02 * -0.5 * -100 =
  // 1.0. The same deflection in y adds 0.01.
  static_cast<AGTAStyleCameraHelper*>(pHelper)->AddOrbit(a_fDeltaTime * m_vOrbitInput.x * -100.0f, a_fDeltaTime * m_vOrbitInput.y);
  m_vOrbitInput = TVector2(0.0f, 0.0f);
}

TBOOL AAnimalConversationState::OnActivityEvent(void* a_pReceiver, AInteractionActivityEvent* a_pEvent)
{
  // The listener takes a static function, so the object registered in OnActivate comes back as a
  // plain pointer and is cast to its own type.
  static_cast<AAnimalConversationState*>(a_pReceiver)->HandleActivityEvent(a_pEvent);
  return TTRUE;
}

void AAnimalConversationState::HandleActivityEvent(AInteractionActivityEvent* a_pEvent)
{
  AInteractionSequence* pSequence = a_pEvent ? a_pEvent->GetSequence() : TNULL;
  AInteraction* pInteraction = pSequence ? pSequence->GetInteraction() : TNULL;
  if (!pInteraction) return;
  // Only the first activity of an interaction triggered by "player" matters here, since it decides
  // whether the talk gets going at all. Later activities are followed through the sequence's
  // flags.
  const TBOOL bPlayerTalk = std::strcmp(pInteraction->GetTrigger().GetCString(), "player") == 0;
  const TBOOL bFirst = pSequence->GetCursor().m_iActivityIndex == 0;
  if (!bPlayerTalk || !bFirst) return;
  if (a_pEvent->GetKind() == AInteractionActivityEvent::KIND_FAILED)
  {
    // If the opening activity fails, the state goes at once, without passing through PHASE_ENDED.
    Remove();
    return;
  }
  if (a_pEvent->GetKind() != AInteractionActivityEvent::KIND_FINISHED) return;
  // Another kind of first activity also makes the talk active, but leaves both steers untouched.
  if (a_pEvent->GetActivity() && a_pEvent->GetActivity()->IsA(&TGetClass(AWalkActivity))) OnWalkedUp();
  m_bActive = TTRUE;
}

void AAnimalConversationState::OnWalkedUp()
{
  // The player's movement stops for the talk. The talk steers the animal:
  // it leaves its path but keeps turning (its still mode would stop the
  // turns the talk waits for).
  if (APlayerSteer* pSteer = TalkPlayerSteer(TalkUnit(m_oPlayerRef))) pSteer->SetMode(APlayerSteer::MODE_MOVEMENT_STOPPED);
  if (AInteriorSteer* pSteer = TalkInteriorSteer(GetAnimal())) pSteer->SetDirectControl(TTRUE);
}

void AAnimalConversationState::StartPendingInteraction(TFLOAT a_fDeltaTime)
{
  m_fStartTimer += a_fDeltaTime;
  if (m_fStartTimer < m_fStartDelay) return;
  // Cleared before the attempt, so an interaction that will not play ends the talk instead of
  // being tried on each update.
  m_bStartPending = TFALSE;
  m_fStartTimer = 0.0f;
  AInteractionManager* pManager = AInteractionManager::GetSingleton();
  AInteractionSequence* pSequence = m_oSequence.Get();
  m_ePhase = pManager && pSequence && pManager->PlayInteraction(pSequence, m_iNextInteraction) ? PHASE_CHOSEN : PHASE_ENDED;
}

// Returns false only when the talk is over, either because the handle has lost its sequence or
// because the phase says so.
TBOOL AAnimalConversationState::UpdateSequence()
{
  AInteractionSequence* pSequence = m_oSequence.Get();
  if (!pSequence || m_ePhase == PHASE_ENDED)
  {
    m_ePhase = PHASE_ENDED;
    return TFALSE;
  }
  // Without the conversation bit the sequence is the manager's again: it
  // ends it, and the handle lets go.
  if (!(pSequence->GetFlags() & kTalkConversationBit)) return TTRUE;
  // Idle means that nothing is playing: there is no interaction, or the last one has ended and the
  // sequence is held open for another.
  const TBOOL bIdle = !pSequence->GetInteraction() || (pSequence->GetFlags() & AInteractionSequence::FLAG_ENDED);
  if (!bIdle) return TTRUE;
  if (m_ePhase == PHASE_CHOSEN)
    ContinueSequence();
  else if (m_ePhase == PHASE_SEQUENCE)
  {
    AInteraction* pInteraction = pSequence->GetInteraction();
    // An interaction with this flag leads straight into the next one, so no choice is offered
    // between them.
    if (pInteraction && (pInteraction->GetFlags() & AInteraction::INTERACTION_DIALOGUE_NEXT))
      ContinueSequence();
    else
    {
      // The phase is set before the call because OfferChoices may replace it with PHASE_ENDED.
      // While it stays PHASE_OFFERED, later updates do not repeat the offer.
      m_ePhase = PHASE_OFFERED;
      OfferChoices(m_oSequence);
    }
  }
  return TTRUE;
}

TBOOL AAnimalConversationState::OnUpdate(TFLOAT a_fDeltaTime)
{
  if (m_iConfirmedChoice >= 0 && GetChoiceListState() == 0)
  {
    const AAnimalConversationEvent oEvent{1, m_iConfirmedChoice};
    m_iConfirmedChoice = -1;
    OnConversationEvent(oEvent);
  }
  if (m_fNavRepeat > 0.0f) m_fNavRepeat -= a_fDeltaTime;
  // The walk-up is over once the sequence has gone past its first activity
  // (also when its end came before this state heard of it).
  AInteractionSequence* pSequence = m_oSequence.Get();
  if (!pSequence || pSequence->GetCursor().m_iActivityIndex > 0 || pSequence->IsEnded()) m_bActive = TTRUE;
  // Until the walk-up is over only the base class runs: no orbiting, no pending start and no
  // offers.
  if (!m_bActive) return AGameState::OnUpdate(a_fDeltaTime);
  Orbit(a_fDeltaTime);
  // Tested before the pending start, so a talk that ended in the last update cannot begin another
  // interaction.
  if (m_ePhase == PHASE_ENDED)
  {
    Remove();
    return TTRUE;
  }
  if (m_bStartPending) StartPendingInteraction(a_fDeltaTime);
  if (!UpdateSequence()) return TTRUE;
  return AGameState::OnUpdate(a_fDeltaTime);
}

// Lifecycle

void AAnimalConversationState::OnInsertion()
{
  AStateStackService* pStates = AStateStackService::GetStack();
  AGameState* pPlay = pStates ? pStates->FindState(AGameMode::MODE_FREE_ROAM) : TNULL;
  if (!pPlay && pStates) pPlay = pStates->FindState(AGameMode::MODE_BARN);
  // Elsewhere the HUD shows what the state below shows.
  if (!pPlay && pStates) pPlay = pStates->GetCurrentState();
  if (pPlay) GetHUDParams().SetFlags(pPlay->GetHUDMask());
  if (ACameraManager* pCameras = ACameraManager::GetSingleton()) pCameras->SetCameraHelper(pCameras->GetSplitscreenCameraHelper(1));
  if (AUnit* pPlayer = TalkPlayer()) pPlayer->GetProxyRef(m_oPlayerRef);
  if (m_pStartSequence)
  {
    // The constructor's pointer must stay valid until this point. From here on the handle is asked
    // each time and gives null once the sequence has gone.
    m_oSequence = AInteractionSequenceHandle(m_pStartSequence);
    m_ePhase = PHASE_SEQUENCE;
  }
  else
    m_ePhase = PHASE_ENDED;
  AGameState::OnInsertion();
  SetKnownInputMap(*this, "DialogInputMap");
}

void AAnimalConversationState::OnActivate()
{
  // Events are heard only while the state is active. A walk-up that finishes at another time is
  // picked up by OnUpdate from the sequence's cursor.
  m_oActivityListener.Connect(this, &AAnimalConversationState::OnActivityEvent);
  m_iNumEntries = 0;
  m_iConfirmedChoice = -1;
  m_fNavRepeat = 0.0f;
  AGameState::OnActivate();
}

void AAnimalConversationState::OnDeactivate()
{
  m_oActivityListener.Disconnect();
  AGameState::OnDeactivate();
}

AUnit* AAnimalConversationState::GetAnimal() const
{
  return TalkUnit(m_oAnimalRef);
}

void AAnimalConversationState::RestoreSteers()
{
  // The player goes back to the normal mode, whatever mode was set before the talk, while the
  // animal gets its saved values. This also runs when OnWalkedUp was never reached.
  if (APlayerSteer* pSteer = TalkPlayerSteer(TalkUnit(m_oPlayerRef))) pSteer->SetMode(APlayerSteer::MODE_NORMAL);
  if (AInteriorSteer* pSteer = TalkInteriorSteer(GetAnimal()))
  {
    pSteer->SetSteerMode(m_iSavedSteerMode);
    pSteer->SetDirectControl(m_bSavedDirectControl);
  }
}

void AAnimalConversationState::OnRemoval()
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACameraHelper* pHelper = pCameras ? pCameras->GetCurrentCameraHelper() : TNULL;
  if (pHelper && pHelper->IsA(&TGetClass(ASpeechCameraHelper))) pHelper->OnRelease();
  m_oActivityListener.Disconnect();
  if (ASpeechDialogManager* pDialogs = ASpeechDialogManager::GetSingleton()) pDialogs->CloseChoices();
  AInteractionManager* pManager = AInteractionManager::GetSingleton();
  if (AInteractionSequence* pSequence = m_oSequence.Get())
  {
    // The sequence takes no further interaction; the manager ends it.
    pSequence->SetFlags(pSequence->GetFlags() & ~kTalkConversationBit);
    if (pManager) pSequence->SetLatch(pManager->GetFinishLatch(), TTRUE, TTRUE);
    AUnit* pPlayer = TalkPlayer();
    AInteractionComponent* pComponent = pPlayer ? pPlayer->GetComponent<AInteractionComponent>() : TNULL;
    // The held bit is already cleared at this point, so the sequence has been given up before its
    // interaction is stopped.
    if (pComponent) pComponent->StopInteraction(TFALSE);
    // With a live sequence each participant records the talk. If the sequence has already gone,
    // the branch below can reach only the animal.
    for (auto it = pSequence->GetParticipants().Begin(); it != pSequence->GetParticipants().End(); ++it) it->RecordConversation();
  }
  else if (AInteractionComponent* pComponent = GetAnimal() ? GetAnimal()->GetComponent<AInteractionComponent>() : TNULL)
    pComponent->RecordConversation();
  m_oSequence = AInteractionSequenceHandle();
  m_ePhase = PHASE_ENDED;
  // Must come before m_oPlayerRef is cleared, because the player's steer is found through that
  // reference.
  RestoreSteers();
  m_oPlayerRef = TRef<AUnitProxy>();
  AGameState::OnRemoval();
}
