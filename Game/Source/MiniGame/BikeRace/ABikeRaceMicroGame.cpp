// The bike race: its commands, its frame, its end, its results and the
// scene the rules act on.
#include "MiniGame/BikeRace/ABikeRaceMicroGame.h"

#include "Animation/AAnimatableObject.h"
#include "Assets/AModelInstance.h"
#include "Cameras/ACameraHelper.h"
#include "Cameras/ACameraManager.h"
#include "GameInterface/Party/AAnticGameOverState.h"
#include "Helpers/ABikeRiderHelpers.h"
#include "Presentation/Screens/AHighScoreManager.h"
#include "MiniGame/AMiniGameManager.h"
#include "Math/TMath.h"
#include "Physics/APhysicsVehicle.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerSet.h"
#include "Render/TModel.h"
#include "Services/ASoundService.h"
#include "Sound/AMultiplexStreamPlayer.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/Steering/ABikeSteer.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AVisibleUnit.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

// Runs the race as a mini-game state and gives the rules their view of the world. UpdateGame
// passes the record m_oGame and this object to the rules, which call back by biker number, 0 for
// the player and 1 upwards for the rivals; GetBikerUnit and GetBikerSteer turn that number into a
// unit and its bike steer. A biker without a bike steer gives neutral values and ignores orders.
// Once the rules set the game-over flag, UpdateGameOver lets the end play out and calls Finish,
// and GetResults turns the record into the result table.
TDEFINE_CLASS(ABikeRaceMicroGame, AMiniGameState, 0, 1)

const ABikeRaceMicroGame::TrackInfo ABikeRaceMicroGame::ms_aTracks[NUM_TRACKS] = {
    {"race1", "bikerace1", 2, 3, {0, 1, 2}, {3, 1, 2}}, {"race2", "bikerace2", 2, 3, {0, 1, 2}, {3, 1, 2}},
    {"race3", "bikerace3", 2, 3, {0, 1, 2}, {3, 1, 2}}, {"race4", "bikerace4", 2, 3, {0, 1, 2}, {3, 1, 2}},
    {"race5", "bikerace5", 2, 3, {0, 1, 2}, {3, 1, 2}}, {"race6", "bikerace6", 1, 3, {0, 1, 2}, {3, 1, 2}},
};

ABikeRaceMicroGame::ABikeRaceMicroGame()
{
  ABikePhysicsCameraHelper::SetRivals(this);
  SetInputMapIfKnown("ABikeMicroGame");
}

ABikeRaceMicroGame::~ABikeRaceMicroGame()
{
  // Clears the pointer only while it is still this race's, so that another object registered in
  // the meantime stays registered.
  if (ABikePhysicsCameraHelper::GetRivals() == this) ABikePhysicsCameraHelper::SetRivals(TNULL);
}

// Commands: the camera first; "Leave" never leaves the race.

TBOOL ABikeRaceMicroGame::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACameraHelper* pHelper = pCameras ? pCameras->GetCurrentCameraHelper() : TNULL;
  // Both early returns swallow the command: the base state does not see it, and a_rbStop stays as
  // the caller set it.
  if (pHelper && pHelper->ProcessCommand(a_eCommand, a_pEvent)) return TTRUE;
  if (a_eCommand == AInputCommand_Leave) return TTRUE;
  return AMiniGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
}

// Start

void ABikeRaceMicroGame::OnStart()
{
  // UpdateAlways reads this flag, so a race already started from outside is not started a second
  // time.
  m_bStartCalled = TTRUE;
  AMiniGameState::OnStart();
}

// Undoes what OnPause did to the player's spawned body: the two state bits and the disabled
// animation controllers. A change to one of the two methods needs its counterpart in the other.
void ABikeRaceMicroGame::OnPreStart()
{
  SetBikersVisible(TFALSE);
  if (m_pPlayerUnit)
  {
    m_pPlayerUnit->SetStateBit3(TFALSE);
    m_pPlayerUnit->SetStateBit2(TFALSE);
    SetAnimControllersDisabled(m_pPlayerUnit, TFALSE);
  }
}

// Does nothing for a null unit, a unit that is not an AAnimatedUnit or one without an animatable
// object; the IsA test is what makes the cast valid.
void ABikeRaceMicroGame::SetAnimControllersDisabled(AUnit* a_pUnit, TBOOL a_bDisabled)
{
  AAnimatableObject* pObject = a_pUnit && a_pUnit->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(a_pUnit)->GetAnimatableObject() : TNULL;
  if (pObject) pObject->SetAnimControllersDisabled(a_bDisabled);
}

void ABikeRaceMicroGame::OnPause()
{
  // The state bits go to the spawned body, while the freeze below goes to whichever unit
  // GetBikerUnit gives for biker 0, which may be the mounted rider instead.
  if (m_pPlayerUnit)
  {
    m_pPlayerUnit->SetStateBit3(TTRUE);
    m_pPlayerUnit->SetStateBit2(TTRUE);
    SetAnimControllersDisabled(m_pPlayerUnit, TTRUE);
  }
  if (ABikeSteer* pSteer = GetBikerSteer(0))
  {
    PlaceBikerAtStart(0);
    pSteer->Freeze(TTRUE);
  }
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  // Snaps after the player has been placed, so that the camera settles on the start position and
  // not on where he was before.
  if (ACameraHelper* pHelper = pCameras ? pCameras->GetCurrentCameraHelper() : TNULL) pHelper->SnapToTarget(TTRUE);
  SetBikersVisible(TTRUE);
  AMiniGameState::OnPause();
}

void ABikeRaceMicroGame::UpdatePreStart(TFLOAT)
{
  // The steer is looked up afresh on each call, so a rider who takes over slot 0 during the wait
  // is held as well.
  if (ABikeSteer* pSteer = GetBikerSteer(0)) pSteer->Freeze(TTRUE);
}

// Releases the player and the rivals together. A biker without a bike steer is skipped, and a
// steer without a physics vehicle is still unfrozen.
void ABikeRaceMicroGame::OnStartHudFinished()
{
  AMiniGameState::OnStartHudFinished();
  for (TINT32 i = 0; i <= m_iNumRivals; i++)
  {
    ABikeSteer* pSteer = GetBikerSteer(i);
    if (!pSteer) continue;
    pSteer->Unfreeze();
    if (APhysicsVehicle* pVehicle = pSteer->GetPhysicsVehicle()) pVehicle->SetControlFlag(TTRUE);
  }
}

// The frame

void ABikeRaceMicroGame::UpdateAlways(TFLOAT a_fDeltaTime)
{
  // Without an instruction screen (started by name) the race starts itself.
  if (!m_bStartCalled && !AGameMode::IsOnStack(AGameMode::MODE_INSTRUCTIONS)) OnStart();
  UpdateHUD(a_fDeltaTime);
  UpdatePickups(a_fDeltaTime);
  UpdateSpectators();
  // The music plays its two music layers, not the rain's.
  if (AMultiplexStreamPlayer* pStream = m_bMusicSelected ? AMultiplexStreamPlayer::GetSingleton() : TNULL; pStream && pStream->GetState() != 3)
  {
    pStream->Play(1.0f);
    // Channels 0 and 1 get full volume, 2 and 3 none. The volumes are set along with Play, so a
    // frame that finds the stream in state 3 changes neither.
    for (TINT32 i = 0; i < 4; i++) pStream->SetChannelVolume(i < 2 ? 1.0f : 0.0f, i, TTRUE);
  }
}

// UpdateProgress may end the race in this call; the sunk bikes and the player's fall are still
// handled in that frame.
void ABikeRaceMicroGame::UpdateGame(TFLOAT a_fDeltaTime)
{
  ABikeRaceRules::UpdateRivals(m_oGame, *this, a_fDeltaTime);
  ABikeRaceRules::UpdateProgress(m_oGame, *this);
  UpdateSunkBikes();
  UpdatePlayerFall(a_fDeltaTime);
}

void ABikeRaceMicroGame::UpdateGameOver(TFLOAT a_fDeltaTime)
{
  if (m_bResultsShown) return;
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  // The rules set the timer to 0 at the finish and the addition below moves it on, so the camera
  // is switched on the first call and not again once time has passed.
  if (m_oGame.m_fGameOverTimer == 0.0f && pCameras)
  {
    GetSession().SetCameraHelper(2u);
    if (ACameraHelper* pHelper = pCameras->GetCurrentCameraHelper()) pHelper->SetTargetUnit(GetBikerUnit(0));
  }
  if (ABikeSteer* pSteer = GetBikerSteer(0)) pSteer->Freeze(TFALSE);
  SpectatorsPlay("win");
  m_oGame.m_fGameOverTimer += a_fDeltaTime;
  // The limit itself still waits: with steps of 0.5, the sixth call reaches 3.0 and returns, and
  // the seventh goes on at 3.5.
  if (m_oGame.m_fGameOverTimer <= END_TIME) return;
  for (TINT32 i = 1; i <= m_iNumRivals; i++) StopRiding(i, TFALSE);
  if (ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton())
  {
    pTerrain->CancelStreaming();
    pTerrain->WaitUntilLoaded();
  }
  // Set before Finish, so that later calls return at the top and the race is finished only once.
  m_bResultsShown = TTRUE;
  Finish();
}

// Results

AMiniGameState::S1* ABikeRaceMicroGame::GetResults()
{
  S1& rResults = GetResultTable();
  const TBOOL bWon = m_oGame.m_bPlayerWon;
  // Winner 0 is the player; -1 says that he did not win, and no rival is named.
  rResults.m_iWinner = bWon ? 0 : -1;
  AMiniGameManager* pMiniGames = AMiniGameManager::GetSingleton();
  if (pMiniGames) rResults.m_iMiniGame = pMiniGames->GetCurrentMiniGameID();
  rResults.m_bWon = bWon;
  S1::Player& rRow = GetPlayerResult(0);
  // Starts from a fresh row, so that nothing from an earlier filling of the table is carried over.
  rRow = S1::Player();
  rRow.m_bPresent = TTRUE;
  rRow.m_iScore = bWon ? 1 : 0;
  // Has to come after the row's fields are set and before the high score, which reads m_iTotal.
  FinishPlayerResult(rRow);
  if (IsHighScorePending())
  {
    // Cleared before the score is added, so asking for the results again does not enter it twice.
    ClearHighScorePending();
    const TINT32 iLevel = pMiniGames ? pMiniGames->GetLevelIndex() : 0;
    // Each level has its own table counted from 70, so level 3 goes to table 73. A level outside
    // the six tracks adds no score.
    if (iLevel >= 0 && iLevel < NUM_TRACKS) AHighScoreManager::AddScore(HIGHSCORE_TABLE + iLevel, TFLOAT(rRow.m_iTotal), bWon, -2, TFALSE);
  }
  TUtil::Log(TUtil::LogType_Info, "[bikerace] result: won %d laps %d place %d table %d\n", int(bWon), int(m_oGame.m_aBikers[0].m_iLaps),
         int(GetShownPlace()), int(HIGHSCORE_TABLE + m_iLevel));
  return &rResults;
}

// The counts of coins and spectators are taken afresh from the arrays on each call; there is no
// running total to keep in step. The place is raised by one because GetShownPlace starts at 0.
void ABikeRaceMicroGame::GetPlayFacts(PlayFacts& a_rFacts)
{
  a_rFacts.Add("laps", m_oGame.m_aBikers[0].m_iLaps);
  a_rFacts.Add("place", GetShownPlace() + 1);
  TINT32 iCoins = 0;
  for (TINT32 i = 0; i < m_iNumCoins; i++)
    if (m_aCoins[i].m_iState == 3) iCoins++;
  a_rFacts.Add("coins", iCoins);
  // The player's falls; the spectators shown, and those reacting to a fall
  // or cheering.
  a_rFacts.Add("falls", m_iFalls);
  TINT32 iShown = 0;
  for (TINT32 i = 0; i < m_iNumSpectators; i++)
    if (IsSpectatorShown(i)) iShown++;
  a_rFacts.Add("spectators", iShown);
  a_rFacts.Add("reacting", CountSpectatorsPlaying("fall"));
  a_rFacts.Add("cheering", CountSpectatorsPlaying("win"));
}

// The place the HUD shows: once the race is over, the place the player
// finished in.
TINT32 ABikeRaceMicroGame::GetShownPlace()
{
  // A live place could still change after the finish: a rival who reaches the same number of laps
  // is compared by waypoint and distance again. The last place shown is therefore kept.
  return IsGameOver() ? m_iShownPlace : ABikeRaceRules::GetPlace(m_oGame, *this);
}

// The bikers

// The player's biker is the unit of slot 0 (the rider once mounted), the
// spawned body until the set has one.
AUnit* ABikeRaceMicroGame::GetBikerUnit(TINT32 a_iBiker) const
{
  if (a_iBiker == 0)
  {
    APlayerManager* pPlayers = APlayerManager::GetSingleton();
    APlayerSet* pSet = pPlayers ? pPlayers->GetCurrentPlayerSet() : TNULL;
    AUnit* pRider = pSet ? pSet->GetPlayerUnit(0) : TNULL;
    return pRider ? pRider : m_pPlayerUnit;
  }
  // Rival units are stored from 0, so biker 1 is entry 0. Any number outside the race gives null,
  // which the callers below have to expect.
  return a_iBiker > 0 && a_iBiker <= m_iNumRivals ? m_apRivalUnits[a_iBiker - 1] : TNULL;
}

// Gives null when the unit is missing, has no steer or is steered by something other than an
// ABikeSteer, as when the player is off his bike. HasBike rests on this, so the lap and segment
// checks skip such a biker.
ABikeSteer* ABikeRaceMicroGame::GetBikerSteer(TINT32 a_iBiker) const
{
  AUnit* pUnit = GetBikerUnit(a_iBiker);
  ASteer* pSteer = pUnit ? pUnit->GetSteer() : TNULL;
  return pSteer && pSteer->IsA(&TGetClass(ABikeSteer)) ? static_cast<ABikeSteer*>(pSteer) : TNULL;
}

void ABikeRaceMicroGame::SetBikersVisible(TBOOL a_bVisible)
{
  for (TINT32 i = 0; i <= m_iNumRivals; i++)
  {
    ShowUnit(GetBikerUnit(i), a_bVisible);
  }
}

// Hiding needs only the visibility call; an animated unit being shown is also posed right away.
void ABikeRaceMicroGame::ShowUnit(AUnit* a_pUnit, TBOOL a_bVisible)
{
  if (a_pUnit && a_pUnit->IsA(&TGetClass(AVisibleUnit))) static_cast<AVisibleUnit*>(a_pUnit)->SetVisible(a_bVisible);
  // Shown in its current pose at once.
  if (!a_bVisible || !a_pUnit || !a_pUnit->IsA(&TGetClass(AAnimatedUnit))) return;
  if (AAnimatableObject* pObject = static_cast<AAnimatedUnit*>(a_pUnit)->GetAnimatableObject())
  {
    // A step of 0 works out the pose without moving the animation on. The attachments follow
    // because they depend on that pose.
    pObject->Update(0.0f);
    pObject->UpdateAttachments();
  }
}

// The scene the rules act on

// Off his bike (a fallen player) a biker is where his unit's steer is.
TVector4 ABikeRaceMicroGame::GetPosition(TINT32 a_iBiker)
{
  AUnit* pUnit = GetBikerUnit(a_iBiker);
  ASteer* pSteer = pUnit ? pUnit->GetSteer() : TNULL;
  // Uses the plain steer and not GetBikerSteer, so the position goes on being right off the bike.
  // Without a steer the result is the origin, which looks like any other position; only HasBike
  // tells whether there is a bike.
  return pSteer ? pSteer->GetPositionRef() : TVector4(0.0f, 0.0f, 0.0f, 1.0f);
}

TVector4 ABikeRaceMicroGame::GetVelocity(TINT32 a_iBiker)
{
  // Zeroed first, so that a biker without a bike steer counts as standing still.
  TVector4 vVelocity(0.0f, 0.0f, 0.0f, 0.0f);
  if (ABikeSteer* pSteer = GetBikerSteer(a_iBiker)) pSteer->GetVelocity(vVelocity);
  return vVelocity;
}

TVector4 ABikeRaceMicroGame::GetForward(TINT32 a_iBiker)
{
  ABikeSteer* pSteer = GetBikerSteer(a_iBiker);
  // The fallback along Z keeps the result a unit vector, so direction tests still have something
  // to work with.
  return pSteer ? pSteer->GetFacingRef() : TVector4(0.0f, 0.0f, 1.0f, 0.0f);
}

TFLOAT ABikeRaceMicroGame::GetSpeed(TINT32 a_iBiker)
{
  ABikeSteer* pSteer = GetBikerSteer(a_iBiker);
  return pSteer ? pSteer->GetSpeed() : 0.0f;
}

// Comes from the physics vehicle and not the steer, so it is also 0 when the steer has no vehicle
// yet. GetHighSpeed works the same way.
TFLOAT ABikeRaceMicroGame::GetLowSpeed(TINT32 a_iBiker)
{
  ABikeSteer* pSteer = GetBikerSteer(a_iBiker);
  APhysicsVehicle* pVehicle = pSteer ? pSteer->GetPhysicsVehicle() : TNULL;
  return pVehicle ? pVehicle->GetMinSpeed() : 0.0f;
}

TFLOAT ABikeRaceMicroGame::GetHighSpeed(TINT32 a_iBiker)
{
  ABikeSteer* pSteer = GetBikerSteer(a_iBiker);
  APhysicsVehicle* pVehicle = pSteer ? pSteer->GetPhysicsVehicle() : TNULL;
  return pVehicle ? pVehicle->GetMaxSpeed() : 0.0f;
}

TBOOL ABikeRaceMicroGame::IsSeeking(TINT32 a_iBiker)
{
  ABikeSteer* pSteer = GetBikerSteer(a_iBiker);
  return pSteer && pSteer->HasSeekTarget();
}

void ABikeRaceMicroGame::SetSeekTarget(TINT32 a_iBiker, const TVector4& a_rTarget)
{
  if (ABikeSteer* pSteer = GetBikerSteer(a_iBiker)) pSteer->SetSeekTarget(a_rTarget);
}

// The throttle is passed on unchanged as the steer's speed demand.
void ABikeRaceMicroGame::SetThrottleOverride(TINT32 a_iBiker, TFLOAT a_fThrottle)
{
  if (ABikeSteer* pSteer = GetBikerSteer(a_iBiker)) pSteer->SetSpeedDemand(a_fThrottle);
}

TFLOAT ABikeRaceMicroGame::GetBoost(TINT32 a_iBiker)
{
  ABikeSteer* pSteer = GetBikerSteer(a_iBiker);
  return pSteer ? pSteer->GetBoost() : 0.0f;
}

void ABikeRaceMicroGame::SetBoost(TINT32 a_iBiker, TFLOAT a_fBoost)
{
  if (ABikeSteer* pSteer = GetBikerSteer(a_iBiker)) pSteer->SetBoost(a_fBoost);
}

void ABikeRaceMicroGame::Jump(TINT32 a_iBiker)
{
  if (ABikeSteer* pSteer = GetBikerSteer(a_iBiker)) pSteer->RequestJump();
}

// a_bHold goes straight to Freeze: the rules pass false for a rival who finishes, while the wait
// before the start freezes the player with true.
void ABikeRaceMicroGame::StopRiding(TINT32 a_iBiker, TBOOL a_bHold)
{
  if (ABikeSteer* pSteer = GetBikerSteer(a_iBiker)) pSteer->Freeze(a_bHold);
}

void ABikeRaceMicroGame::PutAt(TINT32 a_iBiker, const TVector4& a_rPosition, const TVector4& a_rDirection)
{
  ABikeSteer* pSteer = GetBikerSteer(a_iBiker);
  // Position and direction are set together or not at all.
  if (!pSteer) return;
  pSteer->SetPosition(a_rPosition);
  pSteer->SetDirection(a_rDirection);
}

// A rival drawn in the view this frame stays where it is seen.
TBOOL ABikeRaceMicroGame::IsMoveBlocked(TINT32 a_iBiker)
{
  AUnit* pUnit = GetBikerUnit(a_iBiker);
  // Asks about the place where the unit is now; IsOnScreen asks about the place it would move to.
  return pUnit && pUnit->IsA(&TGetClass(AVisibleUnit)) && static_cast<AVisibleUnit*>(pUnit)->IsInCameraFrustum();
}

TBOOL ABikeRaceMicroGame::IsOnScreen(TINT32 a_iBiker, const TVector4& a_rPosition)
{
  // The rival's bounds (its model's first level of detail, half as large
  // again) moved to the place, against the main view.
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  if (!pCameras) return TFALSE;
  AUnit* pUnit = GetBikerUnit(a_iBiker);
  AModelInstance* pInstance = pUnit && pUnit->IsA(&TGetClass(AVisibleUnit)) ? static_cast<AVisibleUnit*>(pUnit)->GetModelInstance() : TNULL;
  // Without a loaded model the radius stays 0 and the bare position is tested.
  TModel* pModel = pInstance ? pInstance->GetLoadedModel() : TNULL;
  TVector4 vCentre = a_rPosition;
  TFLOAT fRadius = 0.0f;
  if (pModel)
  {
    // The sphere's centre is added as it stands in the model, without the unit's rotation. A
    // radius of 2 is tested as 3.
    const TSphere& rSphere = pModel->GetLOD(0).m_BoundingSphere;
    vCentre.x += rSphere.GetOrigin().x;
    vCentre.y += rSphere.GetOrigin().y;
    vCentre.z += rSphere.GetOrigin().z;
    fRadius = RIVAL_VIEW_SCALE * rSphere.GetRadius();
  }
  return pCameras->IsInMainView(vCentre, fRadius);
}

TBOOL ABikeRaceMicroGame::HasTerrainAt(const TVector4& a_rPosition)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  // Without a terrain the answer is false, which makes GetRespawnPoint fall back on the closest
  // waypoint.
  return pTerrain && pTerrain->FindSectionAtPoint(a_rPosition, TTRUE) != TNULL;
}

TVector4 ABikeRaceMicroGame::AlignToGround(const TVector4& a_rPosition, const TVector4& a_rDirection)
{
  // Works on copies and returns only the direction, so whatever the helper does to the position is
  // dropped.
  TVector4 vPosition = a_rPosition, vDirection = a_rDirection;
  AlignDirectionToGround(vPosition, vDirection, 40.0f, 80.0f);
  return vDirection;
}

TBOOL ABikeRaceMicroGame::IsCueUsed(TINT32 a_iHandle)
{
  return ASoundService::Get().IsCueUsed(a_iHandle);
}

TINT32 ABikeRaceMicroGame::PlayTaunt(TINT32 a_iBiker, TINT32 a_iCue)
{
  // Needs only the unit and not a bike steer, so a biker off his bike can still be heard.
  return ASoundService::Get().PlayCueAtUnit(a_iCue, GetBikerUnit(a_iBiker));
}

TMatrix44 ABikeRaceMicroGame::GetJump(TINT32 a_iJump)
{
  // An index outside the jumps read gives the identity matrix, which the caller cannot tell from a
  // jump at the origin; GetNumJumps gives the valid range.
  return a_iJump >= 0 && a_iJump < m_iNumJumps ? m_aJumps[a_iJump] : TMatrix44::IDENTITY;
}
