// Chicken launch's life and flow: commands, the frame's phase machine, the
// turn's start and its results, and the scene the rules act on.
#include "MiniGame/ChickenLaunch/AChickenFireMinigameState.h"

#include "ARandom.h"
#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimationBreakpointCallback.h"
#include "Assets/AModelInstance.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "Cameras/ASSeqCameraHelper.h"
#include "Math/TMath.h"
#include "GameInterface/Party/AAnticGameOverState.h"
#include "Presentation/Screens/AHighScoreManager.h"
#include "Input/AInputHandler.h"
#include "Input/TInputDeviceMouse.h"
#include "Locale/ALocale.h"
#include "Locale/ALocaleManager.h"
#include "MiniGame/AMiniGameManager.h"
#include "Player/APlayerManager.h"
#include "Services/AEffectService.h"
#include "Services/ASoundService.h"
#include "Services/AStateStackService.h"
#include "Sound/AMusicManager.h"
#include "Terrain/ATerrainInterface.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace Rules = AChickenFireRules;

TDEFINE_CLASS(AChickenFireMinigameState, AMiniGameState, 0, 1)

namespace {

constexpr TINT32 CUE_THROW = 126;
constexpr TINT32 TEXT_PROMPT = 1031;
constexpr TINT32 TEXT_RINGS = 1038;
constexpr TINT32 TEXT_TARGET = 1039;
constexpr TINT32 TEXT_TIME = 606;

}  // namespace

// Commands

TBOOL AChickenFireMinigameState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  // Start is swallowed at all times, and Quit while the results screen is up, so neither reaches
  // the base class from here.
  if ((HasResultsChild() && a_eCommand == AInputCommand_Quit) || a_eCommand == AInputCommand_Start) return TTRUE;
  const TINT32 iPhase = m_oGame.m_iPhase;
  // Once the turn is over, commands go to the base class and no longer build up steering or
  // presses.
  if (iPhase == AChickenFireGame::PHASE_CRASHED || iPhase == AChickenFireGame::PHASE_OUT_OF_RANGE || iPhase == AChickenFireGame::PHASE_RESULTS)
    return AMiniGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
  AChickenFireInput& rInput = m_oGame.GetInput();
  switch (a_eCommand)
  {
    case AInputCommand_Select: rInput.m_bPressed = TTRUE; return TTRUE;
    case AInputCommand_Move:
    {
      // A move without two axes is still reported as handled, but changes nothing.
      if (!a_pEvent || a_pEvent->GetAxisCount() < 2) return TTRUE;
      // Mouse movement is scaled to a fifth: a move of 10 to the right adds 2.0, while another
      // device's full push of 1 adds 1.0. Several moves within one frame add up until EndFrame
      // clears them.
      const TFLOAT fScale = a_pEvent->GetSource() && a_pEvent->GetSource()->IsA(&TGetClass(TInputDeviceMouse)) ? 0.2f : 1.0f;
      rInput.m_fX += a_pEvent->GetMagnitudeFloat(0) * fScale;
      // The second axis is subtracted, so a positive reading steers the same way as the Down
      // command.
      rInput.m_fY -= a_pEvent->GetMagnitudeFloat(1) * fScale;
      return TTRUE;
    }
    case AInputCommand_Up:
    case AInputCommand_Down:
    case AInputCommand_Left:
    case AInputCommand_Right:
      // EndFrame zeroes the steering every frame, so a held direction goes on counting only
      // through further events, which the repeat is there to supply.
      if (a_pEvent) a_pEvent->StartRepeat();
      rInput.m_fY += a_eCommand == AInputCommand_Up ? 1.0f : a_eCommand == AInputCommand_Down ? -1.0f : 0.0f;
      rInput.m_fX += a_eCommand == AInputCommand_Right ? 1.0f : a_eCommand == AInputCommand_Left ? -1.0f : 0.0f;
      return TTRUE;
    // Unlike the press and the steering, the jump isn't cleared by EndFrame. It stays set until
    // the rules take it; StartBash and each bash press drop it, so a jump made while bashing
    // doesn't linger.
    case AInputCommand_Jump: rInput.m_bJump = TTRUE; return TTRUE;
    default: return AMiniGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
  }
}

// The frame

TBOOL AChickenFireMinigameState::OnUpdate(TFLOAT a_fDeltaTime)
{
  // The message is taken down before the rules run, so a rule that wants it kept up has to ask for
  // it again each frame.
  HideMessage();
  m_oGame.m_fPhaseTime += a_fDeltaTime;
  // Rings and coins are handled before the phase, so they work with the chicken where the previous
  // frame left it.
  Rules::UpdateRings(m_oGame, *this, a_fDeltaTime);
  if (m_oGame.m_iLevel == 4) Rules::UpdateCoins(m_oGame, *this, a_fDeltaTime);
  // A failure frame skips EndFrame and the base class's update, so the gauge, the rumble position
  // and the inputs stay as they were for that frame.
  if (RunPhase(a_fDeltaTime)) return TTRUE;
  EndFrame(a_fDeltaTime);
  return AMiniGameState::OnUpdate(a_fDeltaTime);
}

// The current phase's handler; true for the failures, which end the frame.
TBOOL AChickenFireMinigameState::RunPhase(TFLOAT a_fDeltaTime)
{
  // One handler runs per frame, and a phase it sets takes effect on the next. The end of the bash
  // thus takes three frames to become a throw: UpdateBash sets the judging phase, Judge picks the
  // outcome, then StartThrow runs.
  switch (m_oGame.m_iPhase)
  {
    case AChickenFireGame::PHASE_READY: UpdateReady(); break;
    case AChickenFireGame::PHASE_BASHING: Rules::UpdateBash(m_oGame, *this, a_fDeltaTime); break;
    case AChickenFireGame::PHASE_JUDGE:
      Rules::Judge(m_oGame, *this);
      // Logged after Judge, so the phase printed is the outcome and not the judging phase.
      TUtil::Log(TUtil::LogType_Info, "AChickenFireMinigameState: bash power %.2f, phase %d\n", double(m_oGame.m_fPower), int(m_oGame.m_iPhase));
      break;
    case AChickenFireGame::PHASE_OVER_POWER_FAIL:
    case AChickenFireGame::PHASE_UNDER_POWER_FAIL: PushFailSequence(); return TTRUE;
    case AChickenFireGame::PHASE_THROW: StartThrow(a_fDeltaTime); break;
    case AChickenFireGame::PHASE_AWAIT_RELEASE: UpdateAwaitRelease(a_fDeltaTime); break;
    case AChickenFireGame::PHASE_TUMBLE: Rules::UpdateTumble(m_oGame, *this, a_fDeltaTime); break;
    case AChickenFireGame::PHASE_FLYING: Rules::UpdateFlying(m_oGame, *this, a_fDeltaTime); break;
    case AChickenFireGame::PHASE_STALL_DIVE: Rules::UpdateStallDive(m_oGame, *this, a_fDeltaTime); break;
    case AChickenFireGame::PHASE_BOARD_IMPACT: Rules::BoardImpact(m_oGame, *this); break;
    case AChickenFireGame::PHASE_STUCK_ON_BOARD: Rules::UpdateStuck(m_oGame, *this, a_fDeltaTime); break;
    case AChickenFireGame::PHASE_END_CAMERA: Rules::UpdateEndCamera(m_oGame, *this, a_fDeltaTime); break;
    case AChickenFireGame::PHASE_SHOW_RESULTS:
      // AddResults moves the phase on to the results, so this case runs for a single frame.
      AddResults();
      ShowScoreCard(m_oGame.m_iScore);
      break;
    case AChickenFireGame::PHASE_TUMBLE_FALL: Rules::UpdateTumbleFall(m_oGame, *this, a_fDeltaTime); break;
    case AChickenFireGame::PHASE_GROUND_TUMBLE: Rules::UpdateGroundTumble(m_oGame, *this, a_fDeltaTime); break;
    case AChickenFireGame::PHASE_CRASHED: UpdateCrashed(a_fDeltaTime); break;
    case AChickenFireGame::PHASE_SETTLED:
      if (m_oGame.m_iLevel == 4) GetPickUpHud().SetHidden(TTRUE)->Hide();
      UpdateCrashed(a_fDeltaTime);
      break;
    case AChickenFireGame::PHASE_OUT_OF_RANGE: UpdateOutOfRange(a_fDeltaTime); break;
    case AChickenFireGame::PHASE_RESULTS: UpdateResults(); break;
    case AChickenFireGame::PHASE_AWAIT_COUNTDOWN:
      // StartTurn shows the start HUD in the same call that sets this phase. If it were not shown
      // by then, the wait would end on the first frame and the bash could begin without a
      // countdown.
      if (GetStartHud().IsHidden()) m_oGame.m_iPhase = AChickenFireGame::PHASE_READY;
      // The hand moves with the player's animation, so the chicken is put back into it every frame
      // until the release.
      AttachChickenToHand();
      PlayChicken(Rules::ANIM_PRELAUNCH);
      break;
    default: break;
  }
  return TFALSE;
}

void AChickenFireMinigameState::EndFrame(TFLOAT a_fDeltaTime)
{
  m_oGauge.m_fValue = m_oGame.m_fPower;
  // The main pad's rumble is felt from the chicken.
  if (AInputHandler* pInput = AInputHandler::GetSingleton(); pInput && pInput->GetMainController())
    pInput->SetRumblePosition(pInput->GetMainController(), m_oGame.m_vChicken);
  // The loop is bound by the array size as well as the player count, and it clears every player's
  // input, not just that of the one whose turn it is.
  for (TINT32 i = 0; i < m_oGame.m_iPlayerCount && i < AChickenFireGame::MAX_PLAYERS; i++)
  {
    m_oGame.m_aInput[i].m_fX = m_oGame.m_aInput[i].m_fY = 0.0f;
    m_oGame.m_aInput[i].m_bPressed = TFALSE;
  }
}

void AChickenFireMinigameState::UpdateReady()
{
  AttachChickenToHand();
  PlayChicken(Rules::ANIM_PRELAUNCH);
  if (!m_oGame.GetInput().m_bPressed) return;
  if (m_pPlayerModel) m_pPlayerModel->QueueAnimation(TPString8("americanm_pullback"));
  Rules::StartBash(m_oGame, *this);
}

void AChickenFireMinigameState::PushFailSequence()
{
  // Read now, because the phase is overwritten at the end of this method.
  const TBOOL bOver = m_oGame.m_iPhase == AChickenFireGame::PHASE_OVER_POWER_FAIL;
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  // Without a terrain or its start locator, the sequence plays where the chicken is.
  const TVector4 vStart = pTerrain && pTerrain->FindLocator("player_start") ? pTerrain->GetLocatorPos("player_start") : m_oGame.m_vChicken;
  // The chicken and the player model stay hidden during the sequence; StartTurn makes both visible
  // again.
  HideChicken();
  if (m_pPlayerModel) m_pPlayerModel->SetVisible(TFALSE, TTRUE);
  PlaySequence(bOver ? "cfp_overpwr_failcase" : "cfp_underpwr_failcase", vStart);
  // The failure camera stands at the sequence camera's bone and aims at
  // its target bone.
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  // The helper is looked up after the sequence has been started, and the cast is made only once
  // its class has been checked.
  if (ACameraHelper* pHelper = pCameras ? pCameras->GetCurrentCameraHelper() : TNULL; pHelper && pHelper->IsA(&TGetClass(ASSeqCameraHelper)))
    static_cast<ASSeqCameraHelper*>(pHelper)->SetLookAtMode(TTRUE);
  // RunPhase has no case for this phase, so the sequence is pushed once and the phase machine then
  // idles.
  m_oGame.m_iPhase = AChickenFireGame::PHASE_FAIL_SEQUENCE;
}

void AChickenFireMinigameState::StartThrow(TFLOAT a_fDeltaTime)
{
  AttachChickenToHand();
  if (m_pPlayerModel && !m_pPlayerModel->IsAnimationPlaying(TPString8("americanm_release"), 0.0f)) m_pPlayerModel->QueueAnimation(TPString8("americanm_release"));
  PlayChicken(Rules::ANIM_LAUNCH);
  PlayCue(CUE_THROW, m_oGame.m_vChicken, 1.0f);
  m_oGame.m_iPhase = AChickenFireGame::PHASE_AWAIT_RELEASE;
  // The flag is cleared and any old connection dropped before the new one is made. Clearing it
  // later could wipe out a release that had already been signalled.
  m_oGame.m_bReleased = TFALSE;
  m_oReleaseListener.Disconnect();
  AAnimationBreakpointCallback* pBreakpoint = m_pPlayerModel ? m_pPlayerModel->FindBreakpoint(TPString8("ReleaseBP")) : TNULL;
  if (pBreakpoint)
    m_oReleaseListener.Connect(pBreakpoint->GetEmitter(), this, &AChickenFireMinigameState::OnReleaseBreakpoint, 0);
  else
    m_oGame.m_bReleased = TTRUE;
  CreateEffect("OrmondFeth_explode", m_oGame.m_vChicken, TVector4(0.0f, 0.0f, 1.0f, 0.0f));
  // Scaling by the frame time keeps the camera's turn about equally fast at different frame rates:
  // at 0.02 seconds a frame the factor is 0.1.
  LookAtChicken(5.0f * a_fDeltaTime);
}

void AChickenFireMinigameState::UpdateAwaitRelease(TFLOAT a_fDeltaTime)
{
  LookAtChicken(5.0f * a_fDeltaTime);
  AttachChickenToHand();
  // The chicken rides in the hand until OnReleaseBreakpoint sets the flag. Disconnecting before
  // Release clears it means that a later pass over the breakpoint can't set it again during the
  // flight.
  if (!m_oGame.m_bReleased) return;
  m_oReleaseListener.Disconnect();
  Rules::Release(m_oGame, *this);
  ShowGauge(TFALSE);
}

void AChickenFireMinigameState::UpdateCrashed(TFLOAT a_fDeltaTime)
{
  HideHud();
  m_oGame.m_fTimer += a_fDeltaTime;
  // The results wait for the impact sound to end. AddResults then changes the phase, so the lines
  // below run once per crash.
  if (IsCueUsed(m_oGame.m_aiCues[AChickenFireGame::CUE_IMPACT])) return;
  Rules::StopSounds(m_oGame, *this, TTRUE);
  SetInputMapIfKnown("DialogInputMap");
  AddResults();
  ReleaseBoostFeathers();
}

void AChickenFireMinigameState::UpdateOutOfRange(TFLOAT a_fDeltaTime)
{
  m_oGame.m_fTimer += a_fDeltaTime;
  // The timer isn't reset here, so the three seconds count from whatever value it had on entry.
  // Meanwhile the chicken keeps flying while its direction eases toward a fall, by a factor of
  // 0.005 in a frame of 0.02 seconds.
  if (m_oGame.m_fTimer <= 3.0f)
  {
    Rules::SlerpDirection(m_oGame.m_vDirection, Rules::GetFallDirection(m_oGame.m_vDirection), 0.25f * a_fDeltaTime);
    Rules::UpdateFlight(m_oGame, *this, a_fDeltaTime);
    return;
  }
  // After the fall time the state also waits for the falling cue to finish, so the results don't
  // cut it off.
  if (IsCueUsed(m_oGame.m_aiCues[AChickenFireGame::CUE_FALL])) return;
  Rules::StopSounds(m_oGame, *this, TTRUE);
  m_oGame.m_fTimer = 0.0f;
  m_oGame.m_fPower = 0.5f;
  AddResults();
}

// The results screen as the state's child; the turn waits in Results.
void AChickenFireMinigameState::AddResults()
{
  Finish();
  // From this phase on, ProcessCommand hands input to the base class, and UpdateResults watches
  // for the results screen to close.
  m_oGame.m_iPhase = AChickenFireGame::PHASE_RESULTS;
  HideHud();
  if (m_oGame.m_iLevel == 4) GetPickUpHud().SetHidden(TTRUE)->Hide();
}

void AChickenFireMinigameState::UpdateResults()
{
  // The child's absence is the only sign that the screen was closed. It must therefore exist by
  // the first frame of this phase, or the next turn would start straight away.
  if (HasResultsChild())
  {
    ShowScoreCard(m_oGame.m_iScore);
    return;
  }
  AStateStackService::Get().SetFlags(0x0004);
  AttachChickenToHand();
  // With three players, turns 0 and 1 advance to the next player; after turn 2 a new cycle begins.
  // A single player always gets a new cycle.
  const TBOOL bAdvance = m_oGame.m_iPlayerCount > 1 && m_oGame.m_iCurrentPlayer < m_oGame.m_iPlayerCount - 1;
  StartTurn(bAdvance);
}

TBOOL AChickenFireMinigameState::HasResultsChild() const { return FindChildState(&TGetClass(AAnticGameOverState)) != TNULL; }

// The turn

void AChickenFireMinigameState::StartTurn(TBOOL a_bAdvance)
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  // The player who has just finished is read before the rules' StartTurn, which books the turn's
  // points to this index.
  m_oGame.m_iCurrentPlayer = pPlayers ? pPlayers->GetCurrentPlayerIterator() : 0;
  if (m_pChicken) m_pChicken->SetVisible(TTRUE, TTRUE);
  // The record's part: the turn booked, the flight reset, the next player.
  Rules::StopSounds(m_oGame, *this, TFALSE);
  // Comes before the feather display below, which reads the number of boosts this call restores.
  Rules::StartTurn(m_oGame, a_bAdvance);
  if (m_pChicken) m_pChicken->KillAllAnimations();
  AttachChickenToHand();
  if (m_pPlayerModel)
  {
    m_pPlayerModel->SetVisible(TTRUE, TTRUE);
    m_pPlayerModel->QueueAnimation(TPString8("idle_lp"));
  }
  PlaceStartCamera();
  if (m_pUlric) m_pUlric->SetVisible(TFALSE, TTRUE);
  PlayChicken(Rules::ANIM_PRELAUNCH);
  // No card matches -1, so Ulric's hand is left empty.
  ShowScoreCard(-1);
  m_afPullBackTimes[0] = m_afPullBackTimes[1] = 0.0f;
  // The buffer's size is passed in characters, not bytes: 128 here.
  ALocale::FormatInputTags(m_awszPromptText, TINT32(sizeof(m_awszPromptText) / sizeof(m_awszPromptText[0])), TEXT_PROMPT);
  m_oGauge.SetCaption(m_awszPromptText);
  ShowFeathers(m_oGame.m_iBoostsLeft);
  HideMessage();
  ReleaseBoostFeathers();
  // The last turn's splashes, feathers and dust go with it.
  AEffectService::Get().DestroyAllEffects();
  // Rings and coins are reused from turn to turn, so whatever the last flight faded or hid is
  // shown again. Coin slots may be empty.
  for (TINT32 i = 0; i < m_oGame.m_iNumRings; i++) SetRingOpacity(i, 1.0f);
  for (AAnimatableObject* pCoin : m_apCoins)
    if (pCoin) pCoin->SetVisible(TTRUE, TTRUE);
  SetRangeLighting();
  GetHUDParams().SetFlags(HUD_FLAGS);
  SetInputMapIfKnown("AChickenFireMinigameState");
  // The player manager holds the real turn order. Its iterator is moved in step with the rules'
  // StartTurn, and the index is then read back, so the manager's answer replaces the one worked
  // out there.
  if (pPlayers && m_oGame.m_iPlayerCount > 1)
  {
    if (a_bAdvance)
      pPlayers->GetNextPlayer();
    else
      pPlayers->ResetPlayerIterator();
    m_oGame.m_iCurrentPlayer = pPlayers->GetCurrentPlayerIterator();
  }
  // The countdown for the turn's player, the HUD back at its end.
  OnSetupPlayers();
  ShowGauge(TFALSE);
  ShowPortraitAndFeathers(TFALSE);
  // This starts the countdown that the phase set earlier in this method waits on.
  GetStartHud().Show();
  GetSession().PauseAmbientSounds(TFALSE);
  StartLevelFourTurn();
  ShowBonus(0);
  // A failure sequence switched the music off.
  if (AMusicManager* pMusic = AMusicManager::GetSingleton()) pMusic->SetEnabled(TTRUE, TTRUE);
  SetResultsPending(TTRUE);
}

AMiniGameState::S1* AChickenFireMinigameState::GetResults()
{
  S1& rResults = GetResultTable();
  rResults.m_bWon = m_oGame.m_bSuccess;
  // The winner is filled in here only for a single player who succeeded; otherwise the field keeps
  // its value.
  if (rResults.m_bWon && m_oGame.m_iPlayerCount == 1) rResults.m_iWinner = 0;
  const TINT32 iRow = m_oGame.m_iCurrentPlayer >= 0 && m_oGame.m_iCurrentPlayer < MAX_PLAYERS ? m_oGame.m_iCurrentPlayer : 0;
  S1::Player& rRow = GetPlayerResult(iRow);
  // The row is rebuilt from nothing on each call, so asking for the results twice doesn't double
  // its lines.
  rRow.m_iNumLines = 0;
  TINT32 aiRows[3];
  Rules::GetResultRows(m_oGame, aiRows);
  rRow.AddLine(ALocaleManager::FindStringOrEmpty(TEXT_RINGS), aiRows[0]);
  rRow.AddLine(ALocaleManager::FindStringOrEmpty(TEXT_TARGET), aiRows[1]);
  rRow.AddLine(ALocaleManager::FindStringOrEmpty(TEXT_TIME), aiRows[2]);
  FinishPlayerResult(rRow);
  // The total is copied only after FinishPlayerResult has worked on the three lines.
  rRow.m_iScore = rRow.m_iTotal;
  AMiniGameManager* pMiniGames = AMiniGameManager::GetSingleton();
  if (pMiniGames) rResults.m_iMiniGame = pMiniGames->GetCurrentMiniGameID();
  // A single player marks just their own row as present; three players mark rows 0, 1 and 2.
  for (TINT32 i = 0; i < MAX_PLAYERS; i++) rResults.m_aPlayers[i].m_bPresent = m_oGame.m_iPlayerCount <= 1 ? i == iRow : i < m_oGame.m_iPlayerCount;
  // One high score per turn, on the latch the turn's start set.
  if (AreResultsPending())
  {
    SetResultsPending(TFALSE);
    // The latch is cleared even if the level has no table. Without a mini-game manager, level 0's
    // table is used.
    const TINT32 iTable = Rules::GetHighScoreTable(pMiniGames ? pMiniGames->GetLevelIndex() : 0);
    if (iTable >= 0) AHighScoreManager::AddScore(iTable, TFLOAT(GetPlayerResult(0).m_iTotal), rResults.m_bWon, -2, TFALSE);
  }
  return &rResults;
}

void AChickenFireMinigameState::GetPlayFacts(PlayFacts& a_rFacts)
{
  a_rFacts.AddScore(0, m_oGame.m_iScore);
  // Adding a half before the cast rounds to the nearest hundredth: 0.847 becomes 85.2 and is
  // reported as 85, and 0.996 as 100.
  a_rFacts.Add("power", TINT32(m_oGame.m_fPower * 100.0f + 0.5f));
  a_rFacts.Add("rings", m_oGame.m_iRingsPassed);
  a_rFacts.Add("coins", m_oGame.m_iCoinsPassed);
}

TBOOL AChickenFireMinigameState::OnReleaseBreakpoint(void* a_pCaller, void* a_pOwner, void* a_pData)
{
  // The listener hands back the state it was connected with. Only the flag is set here;
  // UpdateAwaitRelease does the actual release within the frame's own order.
  static_cast<AChickenFireMinigameState*>(a_pCaller)->m_oGame.m_bReleased = TTRUE;
  return TTRUE;
}
