// Chasing chicks: its commands, its frame, its end and its results, and the
// record's operations its units call.
#include "MiniGame/ChasingChicks/AChasingChicksMiniGame.h"

#include <stdio.h>

#include "Animation/AAnimatableObject.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "FX/AMilkParticleManager.h"
#include "GameInterface/Party/AAnticGameOverState.h"
#include "Locale/ALocaleManager.h"
#include "Math/TMath.h"
#include "MiniGame/AMiniGameManager.h"
#include "MiniGame/ChasingChicks/AChasingChicksRules.h"
#include "Presentation/Screens/AHighScoreManager.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/Player/ASimplePlayerControlComponent.h"
#include "Units/MiniGameUnits/AChasingChicksChick.h"
#include "Units/Projectiles/ALaunchAmmo.h"
#include "Units/Projectiles/AProjectileLauncher.h"

using namespace Vorlen;

// Turns input, the round's clock and the players' shared records into a frame of play, an ending
// and a result table. ProcessCommand leaves a request flag on the human's record, and UpdateGame
// steps the players, who read it. IsGameOver latches when the clock passes its limit.
// UpdateGameOver then moves iMode from play to MODE_ENDING, waits for thrown chicks to settle, and
// goes on to MODE_RESULTS, where GetResults has already chosen the winner that the poses depend
// on. The later functions are called by the game's units through the shared record, and they move
// map icons, the camera and knock-outs.
TDEFINE_CLASS(AChasingChicksMiniGame, AMiniGameState, 0, 1)

namespace {

// Format "%d %s" into a 16-bit string.
void ChicksFormatCount(TString16& a_rOut, TINT32 a_iCount, const TWCHAR* a_wszText)
{
  char acNumber[16];
  // Sixteen characters are enough for the longest 32-bit number, its sign, the space and the
  // terminator.
  snprintf(acNumber, sizeof(acNumber), "%d ", int(a_iCount));
  TWCHAR awsz[128];
  TINT32 n = 0;
  // Both loops stop at 127 characters, which leaves the last element for the terminator. A count
  // of 3 with "chicks" gives "3 chicks"; a null text leaves the number and its space.
  for (const char* p = acNumber; *p && n < 127; p++) awsz[n++] = TWCHAR(*p);
  for (const TWCHAR* p = a_wszText; p && *p && n < 127; p++) awsz[n++] = *p;
  awsz[n] = 0;
  a_rOut = awsz;
}

}  // namespace

AChasingChicksMiniGame::AChasingChicksMiniGame()
{
  SetInputMapIfKnown("AHerdingMinigameState");
  aszHotSpotKindNames[1] = "Goal1";
  aszHotSpotKindNames[2] = "Goal2";
  aszHotSpotKindNames[3] = "Goal3";
}

AChasingChicksMiniGame::~AChasingChicksMiniGame()
{
  // The global is cleared only if it still points here, so another game that has registered itself
  // keeps its place.
  if (g_pChasingChicksGameData == this) g_pChasingChicksGameData = TNULL;
  // The markers must leave the record's lists before their array is freed, or the lists would hold
  // dangling entries.
  UnlinkHotSpots();
  delete[] m_pHotSpots;
  delete[] m_piIcons;
  delete[] m_pSpawnPoints;
  m_oPowerUps.FreeAll();
}

AChasingChicksChick* AChasingChicksMiniGame::GetChick(TINT32 a_iIndex) const
{
  // Null for an index out of range, so callers must test the result.
  return a_iIndex >= 0 && a_iIndex < m_iChickCount ? m_apChicks[a_iIndex] : TNULL;
}

// Commands

TBOOL AChasingChicksMiniGame::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  // While the game-over state is a child, the mini-game's own command handling is passed over and
  // no act request is recorded.
  if (FindChildState(&TGetClass(AAnticGameOverState))) return AGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
  // The press is only noted here. UpdateCarrying acts on it and clears it, and the command still
  // goes on to the base class.
  if (TINT32(a_eCommand) == COMMAND_INTERACT && a_pEvent && a_pEvent->GetEventType() == 0) aPlayers[0].iFlags |= AChasingChicksPlayerRecord::FLAG_ACT;
  return AMiniGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
}

// The frame

TBOOL AChasingChicksMiniGame::IsGameOver()
{
  // Once latched the round stays over, even if the elapsed time is later moved back.
  if (m_bGameOverLatch) return TTRUE;
  // Reaching the limit exactly is not yet over; the elapsed time has to pass it.
  if (!(GetTimeLimit() < GetElapsedTime())) return TFALSE;
  m_bGameOverLatch = TTRUE;
  return TTRUE;
}

void AChasingChicksMiniGame::UpdateAlways(TFLOAT a_fDeltaTime)
{
  if (AMilkParticleManager* pParticles = AMilkParticleManager::GetSingleton()) pParticles->Update(a_fDeltaTime);
}

void AChasingChicksMiniGame::UpdateGame(TFLOAT a_fDeltaTime)
{
  // OnRender draws the target arrows only after this is set.
  m_bStarted = TTRUE;
  fElapsed = GetElapsedTime();
  m_oPowerUps.Update(a_fDeltaTime, TTRUE);
  // UpdateEnding holds the results back while a player is in PLAYER_THROWING, so that state is let
  // go here once neither throw animation is playing.
  if (iMode == AChasingChicksRules::MODE_ENDING)
    for (TINT32 i = 0; i < iPlayerCount; i++)
      if (!IsPlaying(i, "throw") && !IsPlaying(i, "throw2")) aPlayers[i].iState = PLAYER_FREE;
  if (AChasingChicksRules::IsClockStopped(iMode))
  {
    // A stopped clock is held by taking this frame's step off again: 60.5 with a step of 0.5 goes
    // back to 60.0. The record's copy is refreshed to match, and the early return leaves players,
    // icons and scores as they are.
    SetElapsedTime(GetElapsedTime() - a_fDeltaTime);
    fElapsed = GetElapsedTime();
    return;
  }
  UpdateHotSpotIcons();
  if (GetSession().HasChange(AMiniGameSession::KIND_LIGHTING))
  {
    AGameTimeFX::Blend(m_oStartLighting, m_oEndLighting, AChasingChicksRules::GetLightingBlend(GetElapsedTime(), GetTimeLimit()), m_oBlendLighting);
    GetSession().OverrideLighting(&m_oBlendLighting);
  }
  for (TINT32 i = 0; i < iPlayerCount; i++) UpdatePlayer(i, a_fDeltaTime);
  // This follows the players' update because the human may have left the carrying state in this
  // very frame, for example by taking aim.
  if (aPlayers[0].iState != PLAYER_CARRYING) HidePrompt();
  UpdateScores();
  if (AUnit* pHuman = aPlayers[0].pUnit)
    if (ASteer* pSteer = pHuman->GetSteer())
    {
      TVector4 vFacing;
      pSteer->GetFacing(vFacing);
      m_oMiniMap.SetCentre(pSteer->GetPositionRef(), vFacing);
    }
}

void AChasingChicksMiniGame::UpdateGameOver(TFLOAT a_fDeltaTime)
{
  // Scores are still copied to the portraits after time is up, since a chick already in the air
  // can add points.
  for (TINT32 i = 0; i < iPlayerCount; i++)
    if (m_abPortraitMade[i]) m_aPortraits[i].SetScore(aPlayers[i].iScore);
  UpdateEnding();
  if (iMode != AChasingChicksRules::MODE_RESULTS || m_bResultsShown) return;
  UpdateResultsPose();
  // The timer is tested before it is reduced, so the poses get at least END_TIME seconds. With
  // steps of 0.5 it reads 5.0 on the first test and -0.5 on the twelfth, which passes.
  if ((GetTimeLimit() > GetElapsedTime() || GetTimeLeftHud().GetTimer().IsExpired()) && m_fEndTimer < 0.0f)
  {
    // Set before Finish so that later frames return early and don't finish the game twice.
    m_bResultsShown = TTRUE;
    Finish();
  }
  m_fEndTimer -= a_fDeltaTime;
}

void AChasingChicksMiniGame::UpdateResultsPose()
{
  const char* const aszPoses[] = {"winner_start", "winner_loop", "loser_start", "loser_loop"};
  // A pose that is under way is left alone; turning or queueing again would disturb it.
  for (const char* szPose : aszPoses)
    if (IsPlaying(0, szPose)) return;
  AUnit* pHuman = aPlayers[0].pUnit;
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACamera* pCamera = pCameras ? pCameras->GetCurrentCamera() : TNULL;
  ASteer* pSteer = pHuman ? pHuman->GetSteer() : TNULL;
  if (!pSteer || !pCamera) return;
  TVector4 vToCamera = pCamera->GetPosition() - pSteer->GetPositionRef();
  // Height is removed so that the test below compares headings only, however high the camera
  // stands.
  FlattenDirectionXZ(vToCamera);
  TVector4 vFacing;
  pSteer->GetFacing(vFacing);
  // He turns first and poses only when the cosine is above 0.98, which is within about 11 degrees
  // of the camera.
  if (vFacing.x * vToCamera.x + vFacing.z * vToCamera.z <= 0.98f)
    pSteer->FaceDirection(vToCamera);
  else
    QueueAnimation(0, m_iWinner != 0 ? "loser_start" : "winner_start");
}

void AChasingChicksMiniGame::UpdateEnding()
{
  if (iMode == AChasingChicksRules::MODE_RESULTS) return;
  if (iMode != AChasingChicksRules::MODE_ENDING)
  {
    StartEnding();
    return;
  }
  // A chick that is thrown or has scored is still being settled, so the winner isn't picked until
  // none is left in those states.
  for (TINT32 i = 0; i < m_iChickCount; i++)
  {
    const TINT32 iState = m_apChicks[i] ? m_apChicks[i]->GetState() : -1;
    if (iState == AChasingChicksChick::STATE_THROWN || iState == AChasingChicksChick::STATE_SCORED) return;
  }
  for (TINT32 i = 0; i < iPlayerCount; i++)
    if (aPlayers[i].iState == PLAYER_THROWING) return;
  // Called here for m_iWinner, which the poses below need.
  GetResults();
  // Starts at 1 because the human's pose waits in UpdateResultsPose until he faces the camera.
  for (TINT32 k = 1; k < iPlayerCount; k++)
  {
    if (AAnimatableObject* pObject = GetObject(k)) pObject->KillAllAnimations();
    QueueAnimation(k, k == m_iWinner ? "winner_start" : "loser_start");
  }
  m_fEndTimer = END_TIME;
  iMode = AChasingChicksRules::MODE_RESULTS;
}

void AChasingChicksMiniGame::StartEnding()
{
  HidePrompt();
  for (TINT32 j = 0; j < m_iIconCount; j++) m_oMiniMap.SetIconVisible(m_piIcons[j], TFALSE);
  // The loop ends only because SetInPool takes the front marker out of the list in play.
  for (TINT32 k = 0; k < NUM_KINDS; k++)
    while (!aHotSpotsInPlay[k].IsEmpty()) aHotSpotsInPlay[k].Front()->SetInPool(TTRUE);
  for (TINT32 i = 0; i < iPlayerCount; i++)
  {
    AUnit* pUnit = aPlayers[i].pUnit;
    AUnitPlayer* pPlayer = pUnit && pUnit->IsA(&TGetClass(AUnitPlayer)) ? static_cast<AUnitPlayer*>(pUnit) : TNULL;
    // The trigger is released on the launcher in use before SelectFirstLauncher can change which
    // one that is.
    if (pPlayer && pPlayer->GetActiveLauncher()) pPlayer->GetActiveLauncher()->OnFireReleased();
    SelectFirstLauncher(i);
    SetControls(i, TFALSE);
    if (ASimplePlayerControlComponent* pControl = m_aScene[i].pControl)
    {
      pControl->SetInputEnabled(TFALSE);
      pControl->SetCameraInputEnabled(TFALSE);
    }
    if (ASteer* pSteer = pUnit ? pUnit->GetSteer() : TNULL) pSteer->Stop();
  }
  iMode = AChasingChicksRules::MODE_ENDING;
}

// Results

AMiniGameState::S1* AChasingChicksMiniGame::GetResults()
{
  S1& rResults = GetResultTable();
  TINT32 aiScores[MAX_PLAYERS] = {};
  for (TINT32 i = 0; i < iPlayerCount && i < MAX_PLAYERS; i++) aiScores[i] = aPlayers[i].iScore;
  // The count passed is at least 1, and unused scores stay zero.
  m_iWinner = AChasingChicksRules::PickWinner(aiScores, iPlayerCount > 0 ? iPlayerCount : 1, m_bGameOverLatch);
  for (TINT32 i = 1; i < iPlayerCount; i++)
  {
    S1::Player& rRow = GetPlayerResult(i);
    rRow.m_iScore = aPlayers[i].iScore;
    rRow.m_bPresent = TTRUE;
  }
  AMiniGameManager* pMiniGames = AMiniGameManager::GetSingleton();
  if (pMiniGames) rResults.m_iMiniGame = pMiniGames->GetCurrentMiniGameID();
  rResults.m_iWinner = m_iWinner;
  S1::Player& rRow = GetPlayerResult(0);
  // The row is built afresh, so calling GetResults again doesn't pile up a second set of lines.
  rRow = S1::Player();
  rRow.m_bPresent = TTRUE;
  // The human's score counts only if the clock ran out; a round left early gives 0 and so can't be
  // won.
  rRow.m_iScore = m_bGameOverLatch ? aPlayers[0].iScore : 0;
  rResults.m_bWon = m_iWinner == 0 && rRow.m_iScore > 0;
  for (TINT32 k = 0; k < NUM_KINDS; k++)
  {
    const TINT32 iCount = aPlayers[0].aiKindCount[k];
    // The texts are kept in members because the lines below are given pointers to their
    // characters.
    ChicksFormatCount(m_aResultTexts[k], iCount, ALocaleManager::FindStringOrEmpty(AChasingChicksRules::GetResultText(k, iCount)));
  }
  const AChasingChicksGameRow* pRow = m_oData.GetRow();
  // Each line is count times the kind's points, clamped: 3 chicks at 50 points give 150. Without a
  // data row the points are 0.
  for (TINT32 k : AChasingChicksRules::SCORE_LINE_KINDS)
    rRow.AddLine(m_aResultTexts[k].GetString(), TMath::MulClamped(aPlayers[0].aiKindCount[k], pRow ? pRow->aKinds[k].iPoints : 0));
  FinishPlayerResult(rRow);
  // The pending mark is cleared first, so a repeated call enters the score once. A negative table
  // number means that no score is entered.
  if (IsHighScorePending())
  {
    ClearHighScorePending();
    const TINT32 iTable = AChasingChicksRules::GetHighScoreTable(pMiniGames ? pMiniGames->GetLevelIndex() : 0);
    if (iTable >= 0) AHighScoreManager::AddScore(iTable, TFLOAT(rRow.m_iTotal), rResults.m_bWon, -2, TFALSE);
  }
  return &rResults;
}

void AChasingChicksMiniGame::GetPlayFacts(PlayFacts& a_rFacts)
{
  for (TINT32 i = 0; i < iPlayerCount && i < AChasingChicksGame::MAX_PLAYERS; i++) a_rFacts.AddScore(i, aPlayers[i].iScore);
  TINT32 iPenned = 0;
  for (TINT32 iCount : aPlayers[0].aiKindCount) iPenned += iCount;
  a_rFacts.Add("chicks_penned", iPenned);
  // The human holds a chick from the grab to the throw's release.
  const TINT32 iState = aPlayers[0].iState;
  a_rFacts.Add("carrying", iState == PLAYER_CARRYING || iState == PLAYER_TURNING || iState == PLAYER_THROWING ? 1 : 0);
}

// The record's operations

void AChasingChicksMiniGame::KnockOutUnit(AUnit* a_pUnit)
{
  // A null unit ends the loop at once; otherwise it would match a player slot that has no unit.
  for (TINT32 i = 0; a_pUnit && i < iPlayerCount; i++)
    if (aPlayers[i].pUnit == a_pUnit) KnockOutPlayer(a_pUnit, i);
}

void AChasingChicksMiniGame::PlaceHotSpotIcon(TINT32 a_iIcon, const TVector4& a_rPosition, const TVector4& a_rFacing, TUINT32 a_uiColour, TBOOL a_bShown)
{
  // The argument is a place in m_piIcons, not the map's own icon number, which is looked up next.
  // MoveMapIcon takes the map's number directly.
  if (a_iIcon < 0 || a_iIcon >= m_iIconCount) return;
  const TINT32 iIcon = m_piIcons[a_iIcon];
  m_oMiniMap.SetIconTransform(iIcon, a_rPosition, a_rFacing);
  m_oMiniMap.SetIconColour(iIcon, a_uiColour);
  m_oMiniMap.SetIconVisible(iIcon, a_bShown);
}

void AChasingChicksMiniGame::FollowThrow(AUnit* a_pUnit)
{
  // A null unit clears the follow mark but leaves the camera where it is.
  m_pCameraFollows = a_pUnit;
  if (ACameraManager* pCameras = ACameraManager::GetSingleton(); pCameras && a_pUnit)
    pCameras->FollowWithSplitscreenHelper(ACameraManager::SPLITSCREENHELPER_GTASTYLE, a_pUnit);
}

void AChasingChicksMiniGame::ResetThrowCamera()
{
  m_pCameraFollows = TNULL;
  if (ACameraManager* pCameras = ACameraManager::GetSingleton(); pCameras && aPlayers[0].pUnit)
    pCameras->FollowWithSplitscreenHelper(ACameraManager::SPLITSCREENHELPER_GTASTYLE, aPlayers[0].pUnit);
}

TINT32 AChasingChicksMiniGame::AddMapIcon(const TVector4& a_rPosition, const TVector4& a_rFacing, TUINT32 a_uiColour)
{
  // The -1 can be kept and handed to MoveMapIcon, which ignores negative icons.
  if (!m_bMiniMapMade) return -1;
  const TINT32 iIcon = m_oMiniMap.AddIconOfType(a_rPosition, a_rFacing, 0, 4, 0.1f);
  if (iIcon >= 0) m_oMiniMap.SetIconColour(iIcon, a_uiColour);
  return iIcon;
}

void AChasingChicksMiniGame::MoveMapIcon(TINT32 a_iIcon, const TVector4& a_rPosition, const TVector4& a_rFacing, TBOOL a_bShown)
{
  if (a_iIcon < 0 || !m_bMiniMapMade) return;
  m_oMiniMap.SetIconTransform(a_iIcon, a_rPosition, a_rFacing);
  m_oMiniMap.SetIconVisible(a_iIcon, a_bShown);
}
