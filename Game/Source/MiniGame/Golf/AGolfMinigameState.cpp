// Golf: its commands, its frame, the turns of a hole, the end and the
// results.
#include "MiniGame/Golf/AGolfMinigameState.h"

#include <math.h>

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimationBreakpointCallback.h"
#include "Assets/AModelInstance.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "HUD/AButtonSlamHudElement.h"
#include "Locale/ALocale.h"
#include "Locale/ALocaleManager.h"
#include "MiniGame/AMiniGameManager.h"
#include "MiniGame/AMiniGameOverlay.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerSet.h"
#include "Presentation/Screens/AHighScoreManager.h"
#include "Render/TRenderInterface.h"
#include "Render/TViewport.h"
#include "UnitMovement/Steering/AGopherMoundSteer.h"
#include "Units/Core/AUnit.h"
#include "Units/MiniGameUnits/AGolfGopherUnit.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

// Ties golf's rules record to its scene: input is stored per player, the frame runs the update of
// the current phase, and turns, results and animation events pass through here. ProcessCommand
// just leaves stick values and press flags in the record, and OnUpdate clears the one-frame ones
// after the phase update. SetupPlayerTurn resets a whole turn and returns to the fly-over, and
// StartPlay later opens play with a fresh clock. Once the phase is past play, UpdateEnded waits
// for the golfer's last animation and then finishes the game, after which GetResults fills the
// table.
TDEFINE_CLASS(AGolfMinigameState, AMiniGameState, 0, 1)

AGolfMinigameState::AGolfMinigameState() : m_pOverlay(AMiniGameOverlay::CreateViewport())
{
  SetInputMapIfKnown("AGolfMinigameState");
}

AGolfMinigameState::~AGolfMinigameState()
{
  delete m_pOverlay;
  // Listeners are connected with this state as their user pointer, so they are cut before the
  // members they would reach are destroyed.
  m_oSwingListener.Disconnect();
  for (TGenericListener& rListener : m_aPlayFinishedListeners) rListener.Disconnect();
  for (Player& rPlayer : m_aPlayers) rPlayer.m_oGopherListener.Disconnect();
}

// Commands

TBOOL AGolfMinigameState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  // Until the first hole is loaded, quit and start are answered here and do nothing.
  if (a_eCommand == AInputCommand_Quit || a_eCommand == AInputCommand_Start)
    return m_oGame.m_bStarted ? AMiniGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop) : TTRUE;
  const TBOOL bOurs = a_eCommand == AInputCommand_Shoot || a_eCommand == AInputCommand_Move || a_eCommand == AInputCommand_Left ||
                      a_eCommand == AInputCommand_Right || a_eCommand == AInputCommand_Up || a_eCommand == AInputCommand_Down ||
                      a_eCommand == AInputCommand_ZoomIn || a_eCommand == AInputCommand_ZoomOut;
  if (!bOurs || !a_pEvent) return AMiniGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  APlayerSet* pSet = pPlayers ? pPlayers->GetCurrentPlayerSet() : TNULL;
  // With no player set every device counts as slot 0. A device outside the set gives a negative
  // slot, which a lone player takes over as slot 0; with several players its commands are dropped.
  TINT32 iSlot = pSet ? pSet->GetPlayerSlotIndexByDevice(a_pEvent->GetSource()) : 0;
  if (iSlot < 0 && m_oGame.m_iNumPlayers == 1) iSlot = 0;
  if (iSlot < 0 || iSlot >= m_oGame.m_iNumPlayers) return TTRUE;
  AGolfPlayer& rPlayer = m_oGame.m_aPlayers[iSlot];
  const TINT32 iType = a_pEvent->GetEventType();
  // Held buttons keep sending their command, one each frame.
  if (a_eCommand != AInputCommand_Shoot && a_eCommand != AInputCommand_Move && iType != TInputInterface::EVENT_TYPE_UP) a_pEvent->StartRepeat(0.0f, 0.0f);
  switch (a_eCommand)
  {
    case AInputCommand_Shoot:
      // Every event other than a press counts as a release. The two flags are separate, so a press
      // and a release that arrive between two updates are both seen.
      if (iType == TInputInterface::EVENT_TYPE_DOWN)
        rPlayer.m_bShootPressed = TTRUE;
      else
        rPlayer.m_bShootReleased = TTRUE;
      break;
    case AInputCommand_Move:
      // The stick keeps its last value between events, since OnUpdate does not clear it. An event
      // with fewer than two axes leaves it as it was.
      if (a_pEvent->GetAxisCount() >= 2)
      {
        rPlayer.m_fStickX = a_pEvent->GetMagnitudeFloat(0);
        rPlayer.m_fStickY = -a_pEvent->GetMagnitudeFloat(1);
      }
      break;
    // Left and Right share one value, so the last event wins: with both held, releasing Left gives
    // 0 until Right's next repeat sets 1 again.
    case AInputCommand_Left: rPlayer.m_fDigitalX = iType == 1 ? 0.0f : -1.0f; break;
    case AInputCommand_Right: rPlayer.m_fDigitalX = iType == 1 ? 0.0f : 1.0f; break;
    case AInputCommand_Up: rPlayer.m_fDigitalY = iType == 1 ? 0.0f : 1.0f; break;
    case AInputCommand_Down: rPlayer.m_fDigitalY = iType == 1 ? 0.0f : -1.0f; break;
    // The zoom flags are cleared at the end of each played frame, so a held button depends on the
    // repeat above to set them again.
    case AInputCommand_ZoomIn: m_oGame.m_bZoomIn = iType != 1; break;
    case AInputCommand_ZoomOut: m_oGame.m_bZoomOut = iType != 1; break;
    default: break;
  }
  return TTRUE;
}

// The frame

TBOOL AGolfMinigameState::OnUpdate(TFLOAT a_fDeltaTime)
{
  // No course: the game does not start (its set-up asked to leave).
  if (!m_oGame.m_bCourseLoaded) return AGameState::OnUpdate(a_fDeltaTime);
  if (!m_oGame.m_bStarted)
  {
    GetStartHud().Hide();
    if (TRenderInterface* pRenderer = TRenderInterface::GetSingleton()) pRenderer->FlushDyingResources();
    LoadHole();
    // Set before the base class is told, because IsInPlay reads this flag.
    m_oGame.m_bStarted = TTRUE;
    AMiniGameState::OnStartHudFinished();
  }
  else if (m_oGame.m_bReloadHole)
  {
    // Cleared before loading, so one request loads one hole. The early return skips the phase
    // update and the clock, and the time of this frame is not charged to the new hole.
    m_oGame.m_bReloadHole = TFALSE;
    LoadHole();
    return TTRUE;
  }
  UpdateHud(a_fDeltaTime);
  if (m_oGame.m_oCourse.m_bBucks)
  {
    for (TINT32 i = 0; i < m_iNumBucksPlaced; i++)
    {
      // A taken buck is the flight's to move.
      AModelInstance* pInstance = m_apBucks[i] && !m_abBuckTaken[i] ? m_apBucks[i]->GetModelInstance().Get() : TNULL;
      if (!pInstance) continue;
      TMatrix44 oMatrix = TMatrix44::IDENTITY;
      // The angle comes from the clock instead of being accumulated: 2 radians a second, a full
      // turn in about 3.14 seconds. The matrix is rebuilt from the stored position each time, so
      // no error builds up.
      oMatrix.RotateY(2.0f * m_oGame.m_fElapsedTime);
      oMatrix.RotateX(AGolfRules::PI * 0.5f);
      oMatrix.SetTranslation(m_avBuckPositions[i]);
      pInstance->SetTransform(oMatrix);
    }
  }
  // This depends on the order of the phase values: everything up to PHASE_FLIGHT belongs to the
  // tee shot, so a new phase must be placed with care.
  if (m_oGame.m_iPhase <= AGolfGame::PHASE_FLIGHT)
    UpdateTeeShot(a_fDeltaTime);
  else if (m_oGame.m_iPhase == AGolfGame::PHASE_PLAY)
    UpdatePlay(a_fDeltaTime);
  else
    UpdateEnded();
  for (AGolfPlayer& rPlayer : m_oGame.m_aPlayers) rPlayer.m_bShootPressed = rPlayer.m_bShootReleased = TFALSE;
  // Time is added after the phase update. OnHoleFinished takes the same delta off beforehand to
  // hold the clock: 40.00 - 0.02 + 0.02 stays 40.00.
  m_oGame.m_fElapsedTime += a_fDeltaTime;
  SetElapsedTime(m_oGame.m_fElapsedTime);
  m_oGame.m_bZoomIn = m_oGame.m_bZoomOut = TFALSE;
  // Calls AGameState directly and so passes over AMiniGameState's own update, since golf runs its
  // own frame.
  return AGameState::OnUpdate(a_fDeltaTime);
}

void AGolfMinigameState::UpdateEnded()
{
  FilmFromBone(m_pGolfer);
  // The flag makes the steps below run once, and it also turns IsInPlay false.
  if (IsPlaying(m_pGolfer, "win") || IsPlaying(m_pGolfer, "lose") || m_bResultsShown) return;
  PlaceBall(0, TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  m_bResultsShown = TTRUE;
  Finish();
}

// The turns of a hole

TBOOL AGolfMinigameState::NextPlayer()
{
  // True from the rules goes straight back to the caller with nothing set up. Otherwise the next
  // tee shot is prepared: a lone player gets a full reset, but several players must not, because
  // SetupPlayerTurn would put the current player back to 0 and clear the used target spots.
  if (AGolfRules::NextPlayer(m_oGame)) return TTRUE;
  if (m_oGame.m_iNumPlayers == 1)
    SetupPlayerTurn();
  else
  {
    StartFlyOver();
    m_oGame.m_iPhase = AGolfGame::PHASE_FLY_OVER;
    SetupTee();
  }
  return TFALSE;
}

void AGolfMinigameState::SetupPlayerTurn()
{
  for (TINT32 i = 0; i < m_oGame.m_iNumPlayers; i++) ResetPlayerForTurn(i);
  StartFlyOver();
  m_oFlagPointer.SetEnabled(TFALSE);
  ShowScoreFrame(TFALSE);
  if (m_oGame.m_iNumPlayers == 1) m_oTries.SetVisible(TFALSE);
  m_oGame.m_iPhase = AGolfGame::PHASE_FLY_OVER;
  m_oGame.m_fAllFinishedTime = m_oGame.m_fOutOfAllowanceTime = 0.0f;
  // A hole counts as failed until proven otherwise; OnPlayFinished and OnHoleFinished both read
  // this flag as the outcome.
  m_oGame.m_bHoleFailed = TTRUE;
  m_oGame.m_bAllowanceHandled = m_oGame.m_bPopupShown = m_oGame.m_bPlayFinished = TFALSE;
  m_oGame.m_bTimeStopped = TFALSE;
  m_oGame.m_iCurrentPlayer = 0;
  // A breakpoint left connected from the last attempt could otherwise mark the new turn as
  // finished.
  for (TGenericListener& rListener : m_aPlayFinishedListeners) rListener.Disconnect();
  // An index below 0 falls back to the first hole's limit instead of reading before the array.
  const TINT32 iIndex = m_oGame.m_iHoleIndex < 0 ? 0 : m_oGame.m_iHoleIndex;
  m_oGame.m_fTimeLimit = m_oGame.m_oCourse.m_afTimeLimits[iIndex];
  SetTimeLimit(m_oGame.m_fTimeLimit);
  if (m_oGame.m_oCourse.m_bBucks) PlaceBucks();
  ALocale::FormatTags(m_awszMessage, 16, TEXT_HOLE, PPropertyValue(int(AGolfRules::GetHoleNumber(m_oGame))));
  ShowMessage(m_awszMessage);
  for (TUINT8& rucMask : m_oGame.m_aucUsedSpots) rucMask = 0;
  SetupTee();
}

void AGolfMinigameState::StartPlay()
{
  SetupHoleCamera();
  // The clock restarts here, so time spent on the tee shots does not count against the hole. The
  // base class keeps its own copy, which is reset with it.
  m_oGame.m_fElapsedTime = 0.0f;
  SetElapsedTime(0.0f);
  if (m_oGame.m_oCourse.m_bStrokeCourse)
    SetStrokesText(GetMaxStrokes());
  else
    m_oTimer.SetTimeLeft(m_oGame.m_fTimeLimit);
  m_oFlagPointer.SetEnabled(TTRUE);
  ShowScoreFrame(TTRUE);
  for (TINT32 i = 0; i < m_oGame.m_iNumPlayers; i++)
  {
    Player& rScene = m_aPlayers[i];
    AGolfPlayer& rPlayer = m_oGame.m_aPlayers[i];
    rScene.m_oPointer.SetEnabled(TTRUE);
    ShowUnit(rScene.m_pBall, TTRUE);
    // Works on a copy, so the bounce cue of this hole does not alter the shared play settings.
    AGolfBallParams oBall = AGolfRules::PLAY_BALL;
    oBall.m_iBounceCue = AGolfRules::GetBounceCue(AGolfRules::GetHoleNumber(m_oGame));
    SetBallParams(i, oBall);
    const TVector4 vBall = GetUnitPosition(rScene.m_pBall);
    // Both positions start at the ball's present lie, so nothing from an earlier hole carries
    // over.
    rPlayer.m_vRescuePosition = vBall;
    rPlayer.m_vPreviousBall = vBall;
    // A player without a gopher still has the pointer and ball set up above.
    if (!rScene.m_pGopher) continue;
    if (ASteer* pSteer = rScene.m_pGopher->GetSteer(); pSteer && pSteer->IsA(&TGetClass(AGopherMoundSteer)))
      static_cast<AGopherMoundSteer*>(pSteer)->SetHoldUnderground(TFALSE);
    ShowUnit(rScene.m_pGopher, TTRUE);
    rScene.m_pGopher->SetPosition(vBall);
    if (rScene.m_pGopher->IsA(&TGetClass(AGolfGopherUnit))) static_cast<AGolfGopherUnit*>(rScene.m_pGopher)->ResetTrail(vBall);
    rScene.m_pGopher->SetDirection(m_vTeeDirection);
  }
}

// Activation

void AGolfMinigameState::OnActivate()
{
  // Puts back what OnDeactivate hid, working from the game's record, because the phase may call
  // for quite different elements.
  AMiniGameState::OnActivate();
  GetHudLayer().SetVisible(m_oGame.m_bStarted);
  if (m_oGame.m_iPhase == AGolfGame::PHASE_PLAY)
  {
    ShowScoreFrame(TTRUE);
    if (!m_oGame.m_bPlayFinished)
    {
      SetupHoleCamera();
      EnablePointers(TTRUE);
    }
    else if (m_oGame.m_bHoleFailed || m_oGame.m_aPlayers[0].m_iStrokes == 1)
      m_oTries.SetVisible(TTRUE);
  }
  m_oPopup.ShowIfSet();
  if (m_awszMessage[0]) m_oMessage.Show();
  if (m_oGame.m_iPhase == AGolfGame::PHASE_ADDRESS) m_oPrompt.Show();
}

void AGolfMinigameState::OnDeactivate()
{
  EnablePointers(TFALSE);
  ShowScoreFrame(TFALSE);
  m_oPopup.Show(TNULL, AGUI2AnythingPopup::HIDDEN_COLOUR, TNULL);
  m_oMessage.Hide();
  m_oTries.SetVisible(TFALSE);
  m_oPrompt.Hide();
  m_oHint.Hide();
  AMiniGameState::OnDeactivate();
}

void AGolfMinigameState::ShowPopup(const TWCHAR* a_wszText)
{
  m_oPopup.SetAnimation(AGUI2AnythingPopup::MODE_FADE_OUT, 1.2f, 1.0f, 2.0f, 1.0f);
  m_oPopup.Show(a_wszText, POPUP_COLOUR, &GetHudLayer());
}

// Results

AMiniGameState::S1* AGolfMinigameState::GetResults()
{
  S1& rResults = GetResultTable();
  const TINT32 iWinner = AGolfRules::GetWinner(m_oGame);
  for (TINT32 i = 0; i < m_oGame.m_iNumPlayers; i++)
  {
    S1::Player& rRow = GetPlayerResult(i);
    rRow.m_bPresent = TTRUE;
    rRow.m_iScore = m_oGame.m_aPlayers[i].m_iScore;
  }
  // An unfinished course has no winner: -1 also makes m_bWon false below, and that is true just
  // for player 0.
  rResults.m_iWinner = m_oGame.m_bCourseCompleted ? iWinner : -1;
  AMiniGameManager* pMiniGames = AMiniGameManager::GetSingleton();
  if (pMiniGames) rResults.m_iMiniGame = pMiniGames->GetCurrentMiniGameID();
  rResults.m_bWon = rResults.m_iWinner == 0;
  S1::Player& rRow = GetPlayerResult(0);
  // Emptied first, so asking for the results again does not pile up lines.
  rRow.m_iNumLines = 0;
  rRow.AddLine(ALocaleManager::FindStringOrEmpty(m_oGame.m_oCourse.m_bStrokeCourse ? TEXT_STROKE_SCORE : TEXT_TIME_SCORE), m_oGame.m_aPlayers[0].m_iScore);
  // Each try left is worth 20 points, so 3 tries add 60.
  rRow.AddLine(ALocaleManager::FindStringOrEmpty(TEXT_TRIES), m_oGame.m_iTries * 20);
  FinishPlayerResult(rRow);
  if (IsHighScorePending())
  {
    // Cleared before the record is looked up, so a second call cannot enter the score again, even
    // when the level has no record.
    ClearHighScorePending();
    const TINT32 iRecord = AGolfRules::GetHighScoreRecord(pMiniGames ? pMiniGames->GetLevelIndex() : 0);
    if (iRecord >= 0)
    {
      AHighScoreManager::AddScore(iRecord, TFLOAT(rRow.m_iTotal), rResults.m_bWon, -2, TFALSE);
      TUtil::Log(TUtil::LogType_Info, "[golf] high score %d entered in record %d\n", int(rRow.m_iTotal), int(iRecord));
    }
  }
  return &rResults;
}

void AGolfMinigameState::GetPlayFacts(PlayFacts& a_rFacts)
{
  for (TINT32 i = 0; i < m_oGame.m_iNumPlayers && i < AGolfGame::MAX_PLAYERS; i++) a_rFacts.AddScore(i, m_oGame.m_aPlayers[i].m_iScore);
  a_rFacts.Add("strokes", m_oGame.m_aPlayers[0].m_iStrokes);
  a_rFacts.Add("tries", m_oGame.m_iTries);
  if (m_oGame.m_oCourse.m_bBucks) a_rFacts.Add("barnbucks", GetPickUpHud().GetCount());
}

// Breakpoints

TBOOL AGolfMinigameState::OnSwingAnimEventCallback(void* a_pState, void*, void* a_pEvent)
{
  const AAnimationBreakpointCallback::Event* pEvent = static_cast<const AAnimationBreakpointCallback::Event*>(a_pEvent);
  // A missing event is passed on as an empty breakpoint name.
  static_cast<AGolfMinigameState*>(a_pState)->OnSwingAnimEvent(pEvent ? pEvent->m_strName.GetString() : "");
  return TTRUE;
}

TBOOL AGolfMinigameState::OnPlayFinishedCallback(void* a_pState, void*, void*)
{
  static_cast<AGolfMinigameState*>(a_pState)->OnPlayFinished();
  return TTRUE;
}

TBOOL AGolfMinigameState::OnGopherAnimEventCallback(void* a_pState, void*, void* a_pEvent)
{
  AGolfMinigameState* pState = static_cast<AGolfMinigameState*>(a_pState);
  const AAnimationBreakpointCallback::Event* pEvent = static_cast<const AAnimationBreakpointCallback::Event*>(a_pEvent);
  // The event names the animated object, not the player, so the player is found by comparing
  // figures.
  for (TINT32 i = 0; pEvent && i < pState->m_oGame.m_iNumPlayers; i++)
    if (pState->m_aPlayers[i].m_pFigure == pEvent->m_pObject) pState->OnGopherAnimEvent(i);
  return TTRUE;
}

void AGolfMinigameState::OnPlayFinished()
{
  m_oGame.m_bPlayFinished = TTRUE;
  // FinishPlayer connects two breakpoints; cutting them all at the first keeps the second from
  // changing the tries display twice.
  for (TGenericListener& rListener : m_aPlayFinishedListeners) rListener.Disconnect();
  m_oFlagPointer.SetEnabled(TFALSE);
  if (m_oGame.m_bHoleFailed)
  {
    // Changes the display; the try itself is taken from the record by LoseTry in OnHoleFinished.
    m_oTries.ChangeLives(-1);
    m_oTries.SetVisible(TTRUE);
  }
  else if (m_oGame.m_aPlayers[0].m_iStrokes == 1)
  {
    m_oTries.ChangeLives(1);
    m_oTries.SetVisible(TTRUE);
  }
  if (ACameraManager* pCameras = ACameraManager::GetSingleton()) pCameras->DetachCameraHelpers();
}
