// The barn tapper: its commands, its frame, the end of a game and its
// results.
#include "MiniGame/Tapper/ATapperMiniGameState.h"

#include "ARandom.h"
#include "Animation/AAnimatableObject.h"
#include "Assets/AModelInstance.h"
#include "GameInterface/Party/AAnticGameOverState.h"
#include "Locale/ALocaleManager.h"
#include "Math/TMath.h"
#include "Math/TQuaternion.h"
#include "Math/TVector3.h"
#include "MiniGame/AMiniGameManager.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerSet.h"
#include "Presentation/Screens/AHighScoreManager.h"
#include "Services/AGameMode.h"
#include "Services/AStateStackService.h"
#include "Units/Components/AUnitFacialComponent.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(ATapperMiniGameState, AMiniGameState, 0, 1)

// Commands

TBOOL ATapperMiniGameState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  // No pause menu while the curtain moves or is shut.
  const AModelInstance* pCurtain = m_pCurtain ? m_pCurtain->GetModelInstance().Get() : TNULL;
  if ((a_eCommand == AInputCommand_Quit || a_eCommand == AInputCommand_Start) && pCurtain && pCurtain->IsVisible() &&
      !IsPlaying(ACTOR_CURTAIN, 0, "opened_idle"))
    return TTRUE;
  // Once the game is over, commands are reported as not handled and don't reach the bartender.
  if (FindChildState(&TGetClass(AAnticGameOverState)) || m_bGameOverShown) return TFALSE;
  if (!m_bDataLoaded) return AMiniGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
  // Commands already waiting are carried out first, so this one can't overtake them.
  m_oGame.m_oQueue.Drain(*this);
  // The old timer is saved before it is cleared; the other way round both would be zero.
  m_oGame.m_oBartender.m_fLookAtBefore = m_oGame.m_oBartender.m_fLookAtTimer;
  m_oGame.m_oBartender.m_fLookAtTimer = 0.0f;
  if (!a_pEvent) return AMiniGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
  // Only the device of the player at the bar works the bartender (in the
  // set the humans were counted from).
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  const APlayerSet* pSet = pPlayers ? pPlayers->GetCurrentPlayerSet() : TNULL;
  // Without a player set the test is skipped, and whichever device sent the event may work the
  // bartender.
  if (pSet && pSet->GetPlayerSlotIndexByDevice(a_pEvent->GetSource()) != m_oGame.m_iCurrentPlayer)
    return AMiniGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
  if (IsCountdownRunning())
  {
    // Commands left in the queue are thrown away, so they don't take effect the moment the
    // countdown ends.
    m_oGame.m_oQueue.Clear();
    return AMiniGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
  }
  // Shoot goes on during a curtain: it can cut the curtain short.
  if (m_oGame.m_iCurtainMode != 0 && a_eCommand != AInputCommand_Shoot) return AMiniGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
  const TINT32 iEventType = a_pEvent->GetEventType();
  if (a_eCommand == AInputCommand_Move && m_oGame.m_iCurtainMode == 0)
  {
    TBOOL bDrain = TFALSE;
    // A stick move the rules don't take goes on below and is offered to HandleCommand as a plain
    // Move.
    if (ATapperRules::HandleStick(m_oGame, a_pEvent->GetMagnitudeFloat(0), a_pEvent->GetMagnitudeFloat(1), iEventType, bDrain)) return TTRUE;
  }
  switch (a_eCommand)
  {
    case AInputCommand_Up:
    case AInputCommand_Down:
    case AInputCommand_LeftWithUp:
    case AInputCommand_RightWithUp:
    case AInputCommand_ForwardWithUp:
    case AInputCommand_BackwardWithUp:
      if (iEventType == TInputInterface::EVENT_TYPE_DOWN) a_pEvent->StartRepeat(0.0f, 0.0f);
      break;
    case AInputCommand_Shoot:
    {
      // One Shoot at a time: a second key's press and release are taken.
      // The held key pressed again lost its release on the way.
      TINT32& rHeld = m_oGame.m_oBartender.m_iShootDoodad;
      if (iEventType == TInputInterface::EVENT_TYPE_DOWN)
      {
        // 0 means no key is held. With A held, B's press and release both stop here, so B can't
        // pour or let go in A's place. Pressing A again passes, which recovers from a lost
        // release.
        if (rHeld != 0 && rHeld != a_pEvent->GetDoodad()) return TTRUE;
        rHeld = a_pEvent->GetDoodad();
      }
      else if (iEventType == TInputInterface::EVENT_TYPE_UP)
      {
        // This also swallows a release when no key is held, so the rules don't see a Shoot release
        // without its press.
        if (a_pEvent->GetDoodad() != rHeld) return TTRUE;
        rHeld = 0;
      }
      break;
    }
    default: break;
  }
  TBOOL bDrain = TFALSE;
  // What the rules don't take goes to the base class, as in the early exits above.
  if (HandleCommand(a_eCommand, iEventType, bDrain)) return TTRUE;
  return AMiniGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
}

TBOOL ATapperMiniGameState::HandleCommand(AInputCommand a_eCommand, TINT32 a_iEventType, TBOOL& a_rbDrain)
{
  return ATapperRules::HandleCommand(m_oGame, a_eCommand, a_iEventType, a_rbDrain);
}

// The frame

void ATapperMiniGameState::UpdateAlways(TFLOAT a_fDeltaTime)
{
  m_fTime += a_fDeltaTime;
  // Without an instruction screen (started by name) the game starts itself.
  if (!m_bStartCalled && m_bDataLoaded && !AGameMode::IsOnStack(AGameMode::MODE_INSTRUCTIONS)) OnStart();
  // The start countdown ends once per game: a later level's end of its
  // countdown brings the HUD back here.
  if (m_bHudPending && !IsCountdownRunning()) ShowHud();
  m_oTitle.Update(a_fDeltaTime);
  // The picture also ticks while it is still partly open, so it can finish closing after
  // m_bDancerPictureUp is cleared.
  if (m_oDancerPicture.GetOpen() > 0.0f || m_bDancerPictureUp) m_oDancerPicture.Tick(a_fDeltaTime);
  for (AGUI2MessagePopupFlare& rFlare : m_aFlares)
    if (rFlare.GetState() != AGUI2MessagePopupFlare::STATE_IDLE) rFlare.Tick(a_fDeltaTime);
  // UpdateGame makes the same call with TTRUE, so a frame that runs both enters the function
  // twice, and the flag tells the two apart.
  UpdateExtraLifePopup(a_fDeltaTime, TFALSE);
  m_oExtraLifePopup.Tick(a_fDeltaTime);
}

void ATapperMiniGameState::UpdateGame(TFLOAT a_fDeltaTime)
{
  if (!m_bDataLoaded || !m_bPlaying || m_bGameOverShown) return;
  // The coins come before the pause check, so they keep spinning and can still be collected while
  // the game mode is paused. Move this below the check and they freeze.
  ATapperRules::UpdateCoins(m_oGame, a_fDeltaTime);
  // Just the coins lying on the bar are placed from m_fSpin. One in state 2 has been handed over
  // through CollectCoin, and placing it here would pull it back to the bar.
  for (TINT32 i = 0; i < ATapperGame::NUM_COINS; i++)
    if (m_oGame.m_aCoins[i].m_iState == 1) PlaceCoin(i);
  if (AGameMode::IsPaused()) return;
  m_oLives.Update(a_fDeltaTime);
  UpdateExtraLifePopup(a_fDeltaTime, TTRUE);
  UpdateMusic(a_fDeltaTime);
  m_oMessage.Update(a_fDeltaTime);
  // Drained before UpdateFrame, so that commands queued since the last frame count in this one.
  m_oGame.m_oQueue.Drain(*this);
  // The sequences may have changed the field of view.
  GetSession().SetFieldOfView(GetFOV());
  // The mode is remembered so that the log line appears once, on the frame the curtain starts, and
  // not for as long as it lasts.
  const TINT32 iCurtain = m_oGame.m_iCurtainMode;
  ATapperRules::UpdateFrame(m_oGame, a_fDeltaTime);
  if (m_oGame.m_iCurtainMode != iCurtain && m_oGame.m_iCurtainMode != 0)
    TUtil::Log(TUtil::LogType_Info, "ATapperMiniGameState: %s at level %d, score %d, lives %d\n", m_oGame.m_iCurtainMode == 1 ? "level served" : "turn lost",
               int(m_oGame.m_iLevel + 1), int(m_oGame.GetCurrentPlayer().m_iScore), int(m_oGame.GetCurrentPlayer().m_iLives));
  // The models follow the game data, so they are synced after UpdateFrame; earlier they would
  // trail it by a frame.
  SyncModels();
  PlaceSpareGlass();
}

// Held as a mug in his hand is (over him where his model has no hand).
void ATapperMiniGameState::PlaceSpareGlass()
{
  AModelInstance* pInstance = m_pSpareGlass ? m_pSpareGlass->GetModelInstance().Get() : TNULL;
  if (!pInstance) return;
  const TBOOL bHeld = m_oGame.m_oBartender.m_bSpareGlass;
  // Visibility is set just when it differs, not on each frame.
  if (pInstance->IsVisible() != bHeld) m_pSpareGlass->SetVisible(bHeld, TTRUE);
  if (!bHeld) LetGo(m_pSpareGlass);
  // HoldInHand reports whether the glass could be attached. If so the hand carries it, and a
  // position set below would fight with that.
  if (!bHeld || HoldInHand(m_pSpareGlass, m_pBartender, BARTENDER_HAND)) return;
  TVector4 vPosition = m_oGame.m_oBartender.m_vPosition;
  // One unit above him, as y points down.
  vPosition.y -= 1.0f;
  pInstance->SetPositionAndDirection(vPosition, TVector4(1.0f, 0.0f, 0.0f, 0.0f));
}

// A tip lies flat on the bar (turned a quarter about x), spun about its
// own z.
void ATapperMiniGameState::PlaceCoin(TINT32 a_iCoin)
{
  AAnimatableObject* pCoin = GetModel(ACTOR_COIN, a_iCoin);
  AModelInstance* pInstance = pCoin ? pCoin->GetModelInstance().Get() : TNULL;
  if (!pInstance) return;
  const TapperCoin& rCoin = m_oGame.m_aCoins[a_iCoin];
  TQuaternion oRotation;
  // The rotation is built anew from the total spin on each call, so no rounding error builds up.
  // The quarter turn comes first; swapping the two steps would give a different pose.
  oRotation.SetRotation(TVector3(1.0f, 0.0f, 0.0f), TMath::HALF_PI);
  oRotation.RotateAroundAxis(TVector3(0.0f, 0.0f, 1.0f), rCoin.m_fSpin);
  pInstance->SetPositionAndRotation(rCoin.m_vPosition, oRotation);
}

TBOOL ATapperMiniGameState::IsCountdownRunning()
{
  // The start HUD is the one source for this: ProcessCommand holds back input on it, and
  // UpdateAlways waits on it to show the HUD.
  return !GetStartHud().IsFinished();
}

void ATapperMiniGameState::RestartCountdown()
{
  const TINT32 iHumans = GetNumHumanPlayers();
  // With several players the countdown goes through the player setup, while a single player's is
  // started directly with the number of humans and the current player.
  if (iHumans > 1)
    OnSetupPlayers();
  else
    GetStartHud().Start(iHumans, m_oGame.m_iCurrentPlayer);
  HideHud();
  // Asks UpdateAlways to call ShowHud once the countdown is over.
  m_bHudPending = TTRUE;
  // The lives are set to none and then raised by the player's full count. Without the first step
  // the new count would be added to what the last turn showed.
  m_oLives.SetLives(0, TFALSE);
  m_oLives.ChangeLives(m_oGame.GetCurrentPlayer().m_iLives);
  m_oPortrait.SetScore(m_oGame.GetCurrentPlayer().m_iScore);
}

void ATapperMiniGameState::GameOver()
{
  if (m_bGameOverShown) return;
  // Set before Finish, so a second call returns at once. The flag also stops UpdateGame and keeps
  // commands from the bartender.
  m_bGameOverShown = TTRUE;
  HideHud();
  // The glasses stay, as the turn ended them.
  m_oLives.SetVisible(TTRUE);
  TUtil::Log(TUtil::LogType_Info, "ATapperMiniGameState: game over at level %d, lives %d, score %d\n", int(m_oGame.GetCurrentPlayer().m_iLevelReached),
             int(m_oGame.GetCurrentPlayer().m_iLives), int(m_oGame.m_aPlayers[0].m_iScore));
  Finish();
}

void ATapperMiniGameState::OnStartHudFinished()
{
  // ShowHud clears m_bHudPending, so UpdateAlways doesn't bring the HUD up a second time after
  // this.
  AMiniGameState::OnStartHudFinished();
  ShowHud();
}

void ATapperMiniGameState::ShowHud()
{
  // There are two ways in here, OnStartHudFinished and UpdateAlways, and clearing the flag first
  // keeps the second from repeating the first.
  m_bHudPending = TFALSE;
  PauseAmbient(TFALSE);
  // The qualified name calls the base element's Show itself, passing by an override in the
  // portrait's class.
  m_oPortrait.T2GUIElement::Show();
  m_oLives.SetVisible(TTRUE);
  GetPickUpHud().SetHidden(TFALSE);
  ShowLevelTitle();
  m_oFloats.Show();
}

void ATapperMiniGameState::OnResultsShown()
{
  ActivateModels();
  SetVisible(ACTOR_CURTAIN, 0, TFALSE);
  BringCurtainToFront();
}

// Results

AMiniGameState::S1* ATapperMiniGameState::GetResults()
{
  S1& rResults = GetResultTable();
  const TINT32 iHumans = GetNumHumanPlayers();
  // With three humans rows 0, 1 and 2 are present; with one it is row 0 alone.
  for (TINT32 i = 0; i < MAX_PLAYERS; i++) rResults.m_aPlayers[i].m_bPresent = iHumans > 1 ? i < iHumans : i == 0;
  // The overall score and the win come from the first record, while the lines below belong to the
  // player the iterator stands on.
  rResults.GetPlayer(0).m_iScore = m_oGame.m_aPlayers[0].m_iScore;
  rResults.m_bWon = m_oGame.m_aPlayers[0].m_iLives > 0;
  rResults.m_iWinner = rResults.m_bWon ? 0 : -1;
  if (AMiniGameManager* pMiniGames = AMiniGameManager::GetSingleton()) rResults.m_iMiniGame = pMiniGames->GetCurrentMiniGameID();
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  const TINT32 iRow = pPlayers ? pPlayers->GetCurrentPlayerIterator() : 0;
  // An iterator outside the range falls back to row 0. The records and the result rows are checked
  // separately, each against its own limit.
  const TapperPlayerRecord& rRecord = m_oGame.m_aPlayers[iRow >= 0 && iRow < ATapperGame::MAX_PLAYERS ? iRow : 0];
  S1::Player& rRow = GetPlayerResult(iRow >= 0 && iRow < MAX_PLAYERS ? iRow : 0);
  // Results can be asked for more than once; without this reset the lines would be added again
  // behind the old ones.
  rRow.m_iNumLines = 0;
  rRow.AddLine(ALocaleManager::FindStringOrEmpty(TEXT_SERVING), rRecord.m_iServingPoints);
  rRow.AddLine(ALocaleManager::FindStringOrEmpty(TEXT_PENALTY), rRecord.m_iPenaltyPoints);
  rRow.AddLine(ALocaleManager::FindStringOrEmpty(TEXT_TIME_BONUS), rRecord.m_iTimeBonus);
  FinishPlayerResult(rRow);
  // Heavy penalties can outweigh the points earned, and the row then shows 0. This comes after
  // FinishPlayerResult, and m_iTotal, used for the high score, is left as it was.
  if (rRow.m_iScore < 0) rRow.m_iScore = 0;
  if (IsHighScorePending())
  {
    // Cleared at once, so asking for the results again doesn't enter the same score twice.
    ClearHighScorePending();
    const TINT32 iTable = ATapperRules::GetHighScoreTable(m_oGame.m_iVariant);
    const TFLOAT fTotal = TFLOAT(GetPlayerResult(0).m_iTotal);
    // The grade is looked up before AddScore, so the score is not measured against its own entry.
    // A grade of 5 counts as not graded.
    const TBOOL bGraded = AHighScoreManager::GetGrade(iTable, fTotal) != 5;
    AHighScoreManager::AddScore(iTable, fTotal, bGraded, -2, TFALSE);
    TUtil::Log(TUtil::LogType_Info, "ATapperMiniGameState: high score %d in table %d\n", int(GetPlayerResult(0).m_iTotal), int(iTable));
  }
  return &rResults;
}

void ATapperMiniGameState::GetPlayFacts(PlayFacts& a_rFacts)
{
  // Both limits are needed, as the number of humans must not run past the records.
  for (TINT32 i = 0; i < m_oGame.m_iNumHumans && i < ATapperGame::MAX_PLAYERS; i++) a_rFacts.AddScore(i, m_oGame.m_aPlayers[i].m_iScore);
  a_rFacts.Add("lives", m_oGame.GetCurrentPlayer().m_iLives);
  a_rFacts.Add("level", m_oGame.m_iLevel);
  // The score as the portrait's drums show it (-1 while hidden or rolling).
  a_rFacts.Add("score_shown", m_oPortrait.IsVisible() ? m_oPortrait.GetScoreTicker().GetShownValue() : -1);
  // What the bartender's face looks at: 1 a customer, 2 a mug, 0 nothing
  // (-1 without a face).
  const AUnitFacialComponent* pFace = m_pBartenderUnit ? m_pBartenderUnit->GetComponent<AUnitFacialComponent>() : TNULL;
  TINT32 iLook = pFace ? 0 : -1;
  // A face on its way back counts as looking at nothing. If both look flags are set, the customer
  // wins over the mug.
  if (pFace && pFace->IsLooking() && !(pFace->GetFlags() & AUnitFacialComponent::FLAG_RETURNING))
    iLook = (pFace->GetFlags() & AUnitFacialComponent::FLAG_LOOK_UNIT) ? 1 : (pFace->GetFlags() & AUnitFacialComponent::FLAG_LOOK_POINT) ? 2 : 0;
  a_rFacts.Add("looking", iLook);
}

// Random numbers

TFLOAT ATapperMiniGameState::RandomFloat()
{
  ARandom* pRandom = ARandom::GetSingleton();
  // Without the random number object the middle value is used, so callers still get a usable
  // number.
  return pRandom ? pRandom->m_oRandom.GetFloat() : 0.5f;
}

TINT32 ATapperMiniGameState::RandomInt(TINT32 a_iUpper)
{
  // Zero or less must stop here: cast to TUINT32, -1 would become 4294967295 and give a huge
  // range. An upper limit of 1 leaves just 0 to choose.
  if (a_iUpper <= 1) return 0;
  ARandom* pRandom = ARandom::GetSingleton();
  return pRandom ? TINT32(pRandom->m_oRandom.GetInt(TUINT32(a_iUpper))) : 0;
}
