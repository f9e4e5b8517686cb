// The car chase's run start (the track, its road blocks and barriers, the
// speed profile, the cars, kids and coins at their locators, the counters)
// and the scene the rules act on.
#include "MiniGame/CarChase/ACarChaseMiniGameState.h"

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AModelInstance.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraHelper.h"
#include "Cameras/ACameraManager.h"
#include "Vorlen/TDebug.h"
#include "Locale/ALocaleManager.h"
#include "Units/MiniGameUnits/AUnitCarChaseCar.h"
#include "Physics/ACollisionObjectMesh.h"
#include "Physics/APhysicsCar.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSimProfile.h"
#include "Render/AShadowManager.h"
#include "Render/TSceneObject.h"
#include "Services/ALoadScreenService.h"
#include "Services/ASoundService.h"
#include "Sound/ASoundManager.h"
#include "Terrain/ATerrainInterface.h"
#include "Terrain/ATerrainSection.h"
#include "Terrain/ATerrainVIS.h"
#include "UnitMovement/Steering/AKidBikeSteer.h"
#include "UnitMovement/Steering/ARacingCarSteer.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnit.h"
#include "Vorlen/TString8.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

// No surface type is left out of the ground probes.
constexpr TUINT32 kCarChaseGroundMask = 0u;
// Road blocks not used in a run wait here, well away from every track.
const TVector4 kCarChaseParking(0.0f, 1000.0f, 0.0f, 1.0f);

// A coin goes with its shadow.
void DestroyCarChaseCoin(void* a_pAny)
{
  AAnimatableObject* pCoin = static_cast<AAnimatableObject*>(a_pAny);
  AShadowManager* pShadows = AShadowManager::GetSingleton();
  // The shadow is looked up by the coin's model instance, so it has to go before the manager
  // destroys the coin.
  if (pShadows && pCoin->GetModelInstance().Get()) pShadows->RemoveShadow(pCoin->GetModelInstance().Get());
  if (AAnimatableObjectManager* pManager = AAnimatableObjectManager::GetSingleton()) pManager->DestroyAnimatableObject(pCoin);
}

// The vehicle's engine starts from the AI cars' value.
void CarChaseStartAIEngine(ARacingCarSteer* a_pSteer)
{
  if (APhysicsCar* pVehicle = a_pSteer ? a_pSteer->GetPhysicsCar() : TNULL)
    pVehicle->GetGearboxEngine().SetPreviousEngineSpeed(ACarChaseMiniGameState::AI_ENGINE_SPEED);
}

// Builds a rotation that looks along the forward axis with the given up axis.
// PlaceReverseRoadBlock uses it to tilt a block to the slope of the road.
TQuaternion CarChaseRotationFromAxes(const TVector4& a_rUp, const TVector4& a_rForward)
{
  TMatrix44 mAxes;
  mAxes.LookAtDirection(a_rForward, a_rUp);
  TQuaternion qRotation;
  TMatrix44::MatToQuat(qRotation, mAxes);
  return qRotation;
}

}  // namespace

// Sets up a run in an order that matters. The track comes first, because the start positions, kids
// and finish are read from it. The cars come before the mini-map, which copies their places and
// visibility, and the coins come after it, because building the map clears its icons. The terrain
// is loaded around the player's new position, and the counters are reset before the first update.
void ACarChaseMiniGameState::StartRun()
{
  ClearSkidMarks();
  m_oGame.m_ePhase = ACarChaseGame::PHASE_STARTED;
  m_oGame.m_eEndReason = ACarChaseGame::END_NONE;
  // The follower count is only cleared here; LoadTrack sets it from the level's number of rivals.
  m_oGame.m_iFinishOrder = m_oGame.m_iNumPlayersFinished = m_oGame.m_iNumSplineFollowers = 0;
  m_oGame.m_fRaceTime = m_oGame.m_fFinishTime = m_oGame.m_fRivalFinishTime = 0.0f;
  m_oGame.m_bControlsEnabled = TTRUE;
  LoadTrack();
  if (m_oGame.m_iLevel == ACarChaseRules::LEVEL_KIDS)
  {
    m_oTimer.SetClockVisible(TFALSE);
    PlaceKids();
    MarkKidsRunVehicle();
  }
  PlacePlayer();
  // In the coin run the cops are not placed at all and keep the state they had.
  if (m_oGame.m_iLevel != ACarChaseRules::LEVEL_COINS) PlaceCops();
  PlaceRival();
  // Both clock values come from the record after LoadTrack, so an unlimited time set there reaches
  // the clock too.
  m_oTimer.SetTotalTime(m_oGame.m_fTimeLimit);
  m_oTimer.SetTimeLeft(m_oGame.m_fTimeLimit);
  BuildMiniMap();
  if (m_oGame.m_iLevel == ACarChaseRules::LEVEL_COINS) PlaceCoins();
  m_oDirectionArrow.SetShown(TFALSE);
  ShowLightIcon(TFALSE);
  m_oTimer.SetClockVisible(TFALSE);
  m_oSpeedometer.SetVisible(TFALSE);
  LoadTerrainAtStart();
  GetStartHud().Start(1, 0);
  ResetCounters();
  // The end of the last run left the camera orbiting on its own.
  AttachChaseCamera();
  // The helper jumps straight to the car instead of travelling there from where the last run's end
  // left it.
  if (ACameraManager* pCameras = ACameraManager::GetSingleton())
    if (ACameraHelper* pHelper = pCameras->GetCurrentCameraHelper()) pHelper->SnapToTarget(TFALSE);
  LoadTerrain();
  m_bPreStartPending = TTRUE;
  // Closes the load screen that LoadTerrainAtStart may have opened.
  ALoadScreenService::Get().EndLoadScreen();
  // With a step of 0 these two put the HUD and the camera in place without moving time on.
  UpdateHud(0.0f);
  UpdatePreStart(0.0f);
  if (ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton())
    pTerrain->SetGetCurrentVISGroupCallback(&ATerrainInterface::GetSectionPlayerIsIn);
  m_iNumRuns++;
  TUtil::Log(TUtil::LogType_Info, "ACarChaseMiniGameState: run %d starts, level %d\n", int(m_iNumRuns), int(m_oGame.m_iLevel));
}

// The follow-the-kids run marks bit 2 in both flag words of the player's
// vehicle.
void ACarChaseMiniGameState::MarkKidsRunVehicle()
{
  APhysicsCar* pVehicle = m_apCarSteers[0] ? m_apCarSteers[0]->GetPhysicsCar() : TNULL;
  if (!pVehicle) return;
  // The bit is added with an or, so the vehicle's other flags survive: a word of 3 becomes 7, and
  // a word that already has the bit is unchanged.
  for (TINT32 i = 0; i < APhysicsVehicle::NUM_FLAG_WORDS; i++) pVehicle->SetFlagWord(i, pVehicle->GetFlagWord(i) | KIDS_RUN_VEHICLE_FLAG);
}

// Finds the terrain section that holds the player's start, forces it in and runs one terrain
// update. It reads the position from the record, so PlacePlayer has to come first.
void ACarChaseMiniGameState::LoadTerrainAtStart()
{
  ShowTitlePicture();
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (!pTerrain) return;
  pTerrain->SetIsLoaded(TFALSE);
  const TVector4 vAbove = m_oGame.Player().m_vPosition + ACarChaseRules::UP * 20.0f;
  ATerrainVIS* pVIS = pTerrain->GetVIS();
  // The first section that contains the point wins and ends the search. Without a VIS, or when no
  // section holds the point, nothing is forced and only the update runs.
  for (TINT32 i = 0; pVIS && i < pVIS->GetNumSections(); i++)
    if (ATerrainSection* pSection = pVIS->GetSection(i); pSection && pSection->IsPointInside(vAbove))
    {
      pTerrain->ForceSection(i, TFALSE);
      break;
    }
  pTerrain->Update();
  pTerrain->SetIsLoaded(TTRUE);
  ALoadScreenService& rLoadScreen = ALoadScreenService::Get();
  // The screen is started only if it is not already up, for instance from the load before this
  // run.
  if (!pTerrain->IsLoaded() && !rLoadScreen.IsLoadScreenShown()) rLoadScreen.StartLoadScreen();
}

// Clears what one run leaves for the next: timers, cue handles, held commands, coins and lives.
// The run is marked active last, once everything else is in its starting state.
void ACarChaseMiniGameState::ResetCounters()
{
  SetCollisionObjectUpdate(TTRUE);
  m_oGame.m_fCopRespawnTimer = ACarChaseGame::COP_RESPAWN_TIME;
  for (TFLOAT& rfTimer : m_oGame.m_afWarningTimers) rfTimer = 0.0f;
  // A handle of -1 means that no cue is held; IsCuePlaying, StopCue and MoveCue all check for it.
  m_oGame.m_iWarningCue = -1;
  m_bStartEngines = TTRUE;
  m_oGame.m_iNumCarsFinished = m_oGame.m_iCoinsCollected = 0;
  m_iLastGear = 0;
  m_fGearCameraTimer = 0.0f;
  m_oGame.m_fProximityTimer = 0.0f;
  m_iHornCue = -1;
  // A key held at the end of the last run would otherwise go on driving or steering in this one.
  m_iDriveCommand = m_iSteerCommand = 0;
  m_fAnalogSteer = 0.0f;
  // Coins taken in the last run count nothing towards this one.
  if (APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton())
    if (APlayerSimProfile* pProfile = pProfiles->GetMainProfile()) pProfile->SetMiniGamePickups(0);
  GetPickUpHud().SetCount(0);
  // The lives are counted twice, in the record and in the HUD. LoseLife changes only the HUD's
  // count, so both must be reset together.
  m_oGame.m_iLives = ACarChaseGame::NUM_LIVES;
  m_oLivesHud.SetLives(ACarChaseGame::NUM_LIVES);
  m_fAmbientCueTimer = m_fKidsCueTimer = m_fEndTimer = 0.0f;
  m_oMessage.ShowText(u"", 0);
  m_oGame.m_fRivalSpeedScale = 1.0f;
  SetResultsPending(TTRUE);
  m_bRunActive = TTRUE;
}

// The level's track, road blocks, barriers and speed profile.
void ACarChaseMiniGameState::LoadTrack()
{
  // PlaceRoadBlocks raises this count and PlaceReverseRoadBlock takes the next slot after it. The
  // coin run places no blocks and keeps it at 0.
  m_iNumRoadBlocks = 0;
  // All barriers are hidden first, then the loop further down shows those of this level, so none
  // is left over from a run on another level.
  for (AAnimatableObject* pBarrier : m_apBarriers)
    if (pBarrier) pBarrier->SetVisible(TFALSE, TTRUE);
  const ACarChaseRules::LevelInfo& rLevel = ACarChaseRules::GetLevelInfo(m_oGame.m_iLevel);
  m_oGame.m_iNumSplineFollowers = rLevel.m_iNumRivals;
  m_oGame.m_fTimeLimit = rLevel.m_fTimeLimit;
  if (m_bTrackFileLoaded) m_oTrackFile.Close();
  m_bTrackFileLoaded = m_oTrackFile.Load(TString8(ACarChaseData::TRACK_FILE), 0) == TKVZ::LOAD_OK;
  // Starting from an empty spline means that a failed load does not leave the last run's track in
  // place. The drivers hold pointers to this member, which stay valid because it is assigned in
  // place.
  m_oGame.m_oTrack = ASpline();
  if (m_bTrackFileLoaded) m_oGame.m_oTrack.Create(m_oTrackFile, rLevel.m_szSpline);
  for (TINT32 i = 0; i < ACarChaseRules::NUM_BARRIERS; i++)
    if (m_apBarriers[i] && ACarChaseRules::IsBarrierShown(m_oGame.m_iLevel, i)) m_apBarriers[i]->SetVisible(TTRUE, TTRUE);
  // Parameter 1 is the end of the track, so the finish follows from the spline and needs no
  // locator.
  m_oGame.m_oTrack.GetPosition(1.0f, m_oGame.m_vFinishPosition);
  // This has to come after the level's own limit is set above, since it overwrites it.
  if (m_oGame.m_bUnlimitedTime) m_oGame.m_fTimeLimit = ACarChaseRules::UNLIMITED_TIME;
  if (m_pStar)
    if (AModelInstance* pInstance = m_pStar->GetModelInstance().Get())
    {
      // The star floats 2 units above the finish at three times its model's size.
      pInstance->SetPositionAndDirection(m_oGame.m_vFinishPosition + ACarChaseRules::UP * 2.0f, TVector4(1.0f, 0.0f, 0.0f, 0.0f));
      pInstance->SetScale(TVector4(3.0f, 3.0f, 3.0f, 1.0f));
    }
  if (m_oGame.m_iLevel != ACarChaseRules::LEVEL_COINS) PlaceRoadBlocks();
  // Only levels 0 to 3 have a speed profile. It is read once and kept for later runs while the
  // flag stays set.
  if (m_oGame.m_iLevel <= 3 && !m_bHotLapLoaded)
  {
    char acFile[64];
    ACarChaseRules::GetHotLapFile(m_oGame.m_iLevel, acFile, sizeof(acFile));
    ACarChaseData::LoadProfile(m_oGame.m_oProfile, acFile);
    m_bHotLapLoaded = TTRUE;
  }
}

// Clears every block off the track, then puts one at each locator the level names. Block i always
// belongs to suffix i, and the collision mesh has the same index.
void ACarChaseMiniGameState::PlaceRoadBlocks()
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  for (AAnimatableObject* pBlock : m_apRoadBlocks)
  {
    if (!pBlock) continue;
    if (AModelInstance* pInstance = pBlock->GetModelInstance().Get()) pInstance->SetPosition(kCarChaseParking);
    pBlock->SetVisible(TFALSE, TTRUE);
  }
  const char* const* pszSuffixes = ACarChaseRules::GetLevelInfo(m_oGame.m_iLevel).m_pszRoadBlocks;
  // The level's list ends with a null entry, and MAX_ROAD_BLOCKS also caps the loop.
  for (TINT32 i = 0; pszSuffixes[i] && i < ACarChaseRules::MAX_ROAD_BLOCKS; i++)
  {
    char acLocator[48];
    // A suffix "a" would give the locator "roadblock_a".
    snprintf(acLocator, sizeof(acLocator), "roadblock_%s", pszSuffixes[i]);
    AAnimatableObject* pBlock = m_apRoadBlocks[i];
    AModelInstance* pInstance = pBlock ? pBlock->GetModelInstance().Get() : TNULL;
    if (pInstance && pTerrain)
    {
      TVector4 vPosition;
      TQuaternion qRotation;
      pTerrain->GetLocatorPosAndRot(acLocator, vPosition, qRotation);
      pInstance->SetPositionAndRotation(vPosition, qRotation);
      pBlock->SetVisible(TTRUE, TTRUE);
      // Without this the mesh would stay where the block stood before, and cars would hit the
      // empty spot.
      RefreshCollision(m_apRoadBlockCollisions[i]);
    }
    // The count rises even when the block's object is missing, so it stays in step with the
    // suffixes. After three suffixes it is 3, and the reverse block goes into index 3.
    m_iNumRoadBlocks = i + 1;
  }
}

// Levels run backwards: a road block closes the track's start behind the
// player.
void ACarChaseMiniGameState::PlaceReverseRoadBlock()
{
  TVector4 vPoint, vTangent;
  m_oGame.m_oTrack.GetPositionAndDirection(0.0f, vPoint, vTangent);
  TFLOAT fDistance = 0.0f;
  // The spline's start may lie below or above the road, so the road is sought up to 200 units
  // upwards, then the same distance downwards. A hit 3 units up raises the point by 3; if neither
  // ray hits, the point stays on the spline.
  if (CollideRay(vPoint, ACarChaseRules::UP, 200.0f, fDistance))
    vPoint = vPoint + ACarChaseRules::UP * fDistance;
  else if (CollideRay(vPoint, ACarChaseRules::UP * -1.0f, 200.0f, fDistance))
    vPoint = vPoint - ACarChaseRules::UP * fDistance;
  TVector4 vNormal = ACarChaseRules::UP;
  if (ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton())
  {
    TVector4 vSphere = vPoint;
    // The sphere is packed into one vector: the centre in x, y and z, the radius of 5 in w. Its
    // hit normal tilts the block to the ground; without a hit the block stands upright.
    vSphere.w = 5.0f;
    TFLOAT fHit = 0.0f;
    TVector4 vHitNormal;
    if (pTerrain->CollideSphere(vSphere, fHit, vHitNormal, -1, kCarChaseGroundMask)) vNormal = vHitNormal;
  }
  // When the level's own blocks have used every slot, no reverse block is placed.
  if (m_iNumRoadBlocks >= ACarChaseRules::MAX_ROAD_BLOCKS) return;
  AAnimatableObject* pBlock = m_apRoadBlocks[m_iNumRoadBlocks];
  if (AModelInstance* pInstance = pBlock ? pBlock->GetModelInstance().Get() : TNULL)
  {
    pInstance->SetPositionAndRotation(vPoint, CarChaseRotationFromAxes(vNormal, vTangent));
    pBlock->SetVisible(TTRUE, TTRUE);
    RefreshCollision(m_apRoadBlockCollisions[m_iNumRoadBlocks]);
  }
  m_iNumRoadBlocks++;
}

// Works out where a car starts: the locator's position, moved along the track on a reverse level,
// then dropped to the ground.
void ACarChaseMiniGameState::GetStartPosition(const char* a_szLocator, TBOOL a_bReverse, TVector4& a_rPosition, TVector4& a_rDirection) const
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  TQuaternion qRotation;
  a_rPosition = TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  if (pTerrain) pTerrain->GetLocatorPosAndRot(a_szLocator, a_rPosition, qRotation);
  // On a reverse level the start moves 10 units along the track's first direction, which puts the
  // car clear of the road block at the track's start.
  if (a_bReverse)
  {
    TVector4 vTangent;
    m_oGame.m_oTrack.GetDirection(0.0f, vTangent);
    a_rPosition = a_rPosition + vTangent * 10.0f;
  }
  // The height is taken after the move, because the ground at the shifted point may be higher or
  // lower than at the locator.
  if (pTerrain) a_rPosition.y = pTerrain->GetGroundHeightTop(a_rPosition.x, a_rPosition.z, kCarChaseGroundMask);
  // Despite its name this output holds a quaternion, x to w. It is the conjugate of the locator's
  // rotation, which for a unit quaternion is the inverse turn.
  a_rDirection = TVector4(-qRotation.x, -qRotation.y, -qRotation.z, qRotation.w);
}

// Puts a car at rest at a start position, in the record as well as in the scene.
void ACarChaseMiniGameState::PlaceCar(TINT32 a_iSlot, const TVector4& a_rPosition, const TVector4& a_rDirection)
{
  ACarChaseCar& rCar = m_oGame.m_aCars[a_iSlot];
  // The record is written directly because the mini-map and the terrain load read it before the
  // next ReadScene would fill it.
  rCar.m_vPosition = a_rPosition;
  TeleportCar(a_iSlot, a_rPosition, a_rDirection);
  SetCarVelocity(a_iSlot, TVector4(0.0f, 0.0f, 0.0f, 0.0f));
  // Coasting at once: the brake the last run's end left on would reverse a
  // car standing in neutral.
  DriveCar(a_iSlot, 0, 0, 0.0f, TFALSE);
}

void ACarChaseMiniGameState::PlacePlayer()
{
  const TBOOL bReverse = ACarChaseRules::IsReverseLevel(m_oGame.m_iLevel);
  // The road block depends only on the track, so it is placed even when there is no player car and
  // the method returns below.
  if (bReverse) PlaceReverseRoadBlock();
  AUnitCarChaseCar* pCar = m_apCars[0];
  if (!pCar) return;
  char acLocator[48];
  ACarChaseRules::GetStartLocator(m_oGame.m_iLevel, 1, acLocator, sizeof(acLocator));
  TVector4 vPosition, vDirection;
  GetStartPosition(acLocator, bReverse, vPosition, vDirection);
  PlaceCar(0, vPosition, vDirection);
  APhysicsCar* pVehicle = m_apCarSteers[0] ? m_apCarSteers[0]->GetPhysicsCar() : TNULL;
  if (pVehicle)
  {
    pVehicle->SetGear(ACarChaseCar::NEUTRAL);
    // Held at the line until the countdown's "Go".
    pVehicle->SetGo(TFALSE);
  }
  SetCarVelocity(0, TVector4(0.0f, 0.0f, 0.0f, 0.0f));
  if (pVehicle) pVehicle->SetReverseAllowed(TTRUE);
  pCar->ResetForRace();
  pCar->SetWinner(TFALSE);
  pCar->SetRaceState(ACarChaseCar::RACE_RACING);
  pCar->SetEngineCue(pCar->GetCarKind() == AUnitCarChaseCar::KIND_PLAYER ? CUE_ENGINE : CUE_ENGINE_CHASED);
  ACarChaseCar& rCar = m_oGame.Player();
  // Unit and record must agree. ReadScene copies the race state from the unit, while WriteScene
  // writes the state, winner and place back from the record.
  rCar.m_iRaceState = ACarChaseCar::RACE_RACING;
  rCar.m_bWinner = TFALSE;
  rCar.m_iPlace = 0;
  rCar.m_fParameter = 0.0f;
  rCar.m_bShown = TTRUE;
}

// Lines up both cops at their locators, parked and hidden, with drivers that know the new track.
// They are out of sight until the rules show them.
void ACarChaseMiniGameState::PlaceCops()
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  for (TINT32 iSlot = ACarChaseGame::SLOT_COP2; iSlot >= ACarChaseGame::SLOT_COP1; iSlot--)
  {
    AUnitCarChaseCar* pCar = m_apCars[iSlot];
    if (!pCar) continue;
    char acLocator[48];
    ACarChaseRules::GetCopLocator(iSlot, acLocator, sizeof(acLocator));
    TVector4 vPosition(0.0f, 0.0f, 0.0f, 1.0f);
    TQuaternion qRotation;
    if (pTerrain)
    {
      pTerrain->GetLocatorPosAndRot(acLocator, vPosition, qRotation);
      vPosition.y = pTerrain->GetGroundHeightTop(vPosition.x, vPosition.z, kCarChaseGroundMask);
    }
    PlaceCar(iSlot, vPosition, TVector4(qRotation.x, qRotation.y, qRotation.z, qRotation.w));
    CarChaseStartAIEngine(m_apCarSteers[iSlot]);
    if (APhysicsCar* pVehicle = m_apCarSteers[iSlot] ? m_apCarSteers[iSlot]->GetPhysicsCar() : TNULL) pVehicle->SetReverseAllowed(TFALSE);
    // The drivers' array has no entry for the player, so it is indexed one below the car's slot:
    // the car in slot 1 has driver 0.
    ACarChaseCopDriver& rDriver = m_oGame.m_aCopDrivers[iSlot - 1];
    rDriver.SetMode(ACarChaseCopDriver::MODE_PARKED, 5);
    rDriver.SetTrack(&m_oGame.m_oTrack);
    pCar->ResetForRace();
    pCar->SetEngineCue(CUE_ENGINE);
    pCar->SetRaceState(ACarChaseCar::RACE_RACING);
    // Hiding the car also clears its shown flag in the record, from which AddCarIcons later hides
    // the map icon.
    ShowCar(iSlot, TFALSE);
    pCar->SetWinner(TFALSE);
    m_oGame.m_aCars[iSlot].m_iRaceState = ACarChaseCar::RACE_RACING;
    m_oGame.m_aCars[iSlot].m_bWinner = TFALSE;
  }
}

void ACarChaseMiniGameState::PlaceRival()
{
  AUnitCarChaseCar* pCar = m_apCars[ACarChaseGame::SLOT_RIVAL];
  TASSERT_TEXT(m_oGame.m_iNumSplineFollowers <= 1, "m_iNumSplineFollowers <= 1", "TASSERT");
  if (!pCar) return;
  char acLocator[48];
  // The rival takes the start place after the players: with one player that is number 2, next to
  // the player's number 1.
  ACarChaseRules::GetStartLocator(m_oGame.m_iLevel, m_oGame.m_iNumPlayers + 1, acLocator, sizeof(acLocator));
  TVector4 vPosition, vDirection;
  GetStartPosition(acLocator, ACarChaseRules::IsReverseLevel(m_oGame.m_iLevel), vPosition, vDirection);
  PlaceCar(ACarChaseGame::SLOT_RIVAL, vPosition, vDirection);
  CarChaseStartAIEngine(m_apCarSteers[ACarChaseGame::SLOT_RIVAL]);
  if (APhysicsCar* pVehicle = m_apCarSteers[ACarChaseGame::SLOT_RIVAL] ? m_apCarSteers[ACarChaseGame::SLOT_RIVAL]->GetPhysicsCar() : TNULL)
    pVehicle->SetReverseAllowed(TFALSE);
  pCar->ResetForRace();
  pCar->SetEngineCue(CUE_ENGINE);
  pCar->SetRaceState(ACarChaseCar::RACE_RACING);
  pCar->SetWinner(TFALSE);
  ACarChaseCar& rRival = m_oGame.Rival();
  rRival.m_iRaceState = ACarChaseCar::RACE_RACING;
  rRival.m_bWinner = TFALSE;
  rRival.m_iPlace = 0;
  rRival.m_fParameter = 0.0f;
  rRival.m_bShown = TTRUE;
  m_oGame.m_oRivalDriver.SetTrack(&m_oGame.m_oTrack);
  // The driver's mode is set only if the level's info lists a rival; otherwise it stays as it was.
  if (m_oGame.m_iNumSplineFollowers > 0) m_oGame.m_oRivalDriver.SetMode(2);
}

void ACarChaseMiniGameState::PlaceKids()
{
  // Distances along the track, turned into spline parameters below. Kid 0 starts in front at 50, 3
  // ahead of kid 1 and 2 ahead of kid 2.
  const TFLOAT afDistances[ACarChaseGame::NUM_KIDS] = {50.0f, 47.0f, 48.0f};
  for (TINT32 i = 0; i < ACarChaseGame::NUM_KIDS; i++)
  {
    ACarChaseKid& rKid = m_oGame.m_aKids[i];
    rKid.m_fParameter = ACarChaseRules::ParameterOf(m_oGame.m_oTrack, afDistances[i]);
    rKid.m_fSpeed = 0.0f;
    if (AKidBikeSteer* pSteer = m_apKidSteers[i])
    {
      // The steer gets a pointer to the game's own track, so the track has to be loaded before the
      // kids are placed.
      pSteer->SetPath(&m_oGame.m_oTrack);
      pSteer->SetPathPosition(rKid.m_fParameter);
      pSteer->SetSpeed(0.0f);
    }
    if (AUnit* pKid = m_apKids[i])
    {
      ShowKid(pKid, TTRUE);
      // Each cast is made only after the unit's class is checked; a kid of another class just goes
      // without the idle animation.
      if (pKid->IsA(&TGetClass(AAnimatedUnit)))
        if (AAnimatableObject* pObject = static_cast<AAnimatedUnit*>(pKid)->GetAnimatableObject()) pObject->QueueAnimation(TPString8("idle"));
      // The kids stay drawn however far ahead they ride.
      if (pKid->IsA(&TGetClass(AVisibleUnit)))
        if (AModelInstance* pInstance = static_cast<AVisibleUnit*>(pKid)->GetModelInstance())
          if (TSceneObject* pSceneObject = pInstance->GetSceneObject()) pSceneObject->DisableDistanceCulling();
    }
  }
}

// Puts every coin back at its locator with a fresh icon, uncollected. It needs the map that
// BuildMiniMap has just reset.
void ACarChaseMiniGameState::PlaceCoins()
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  for (TINT32 i = 0; i < ACarChaseGame::NUM_COINS; i++)
  {
    char acLocator[48];
    // The locators are numbered from 1 and the coins from 0, so coin 0 stands at locator 1.
    ACarChaseRules::GetCoinLocator(i + 1, acLocator, sizeof(acLocator));
    TVector4 vPosition(0.0f, 0.0f, 0.0f, 1.0f);
    TQuaternion qRotation;
    if (pTerrain) pTerrain->GetLocatorPosAndRot(acLocator, vPosition, qRotation);
    vPosition = vPosition + ACarChaseRules::UP * 2.0f;
    // The object is made on the first coin run and used again later; if making it failed, the next
    // run tries again.
    if (!m_apCoins[i]) m_apCoins[i] = CreateCoin();
    ACarChaseCoin& rCoin = m_oGame.m_aCoins[i];
    m_aiCoinIcons[i] = m_oMiniMap.AddIconOfType(vPosition, TVector4(0.0f, 0.0f, 1.0f, 0.0f), 1, 1, 0.1f);
    m_oMiniMap.SetIconVisible(m_aiCoinIcons[i], TTRUE);
    rCoin.m_vPosition = vPosition;
    rCoin.m_bCollected = TFALSE;
    // The record is filled before the model check, so the rules can tell a coin that has no object
    // from one that is there to be taken.
    rCoin.m_bExists = m_apCoins[i] != TNULL;
    AModelInstance* pInstance = m_apCoins[i] ? m_apCoins[i]->GetModelInstance().Get() : TNULL;
    if (!pInstance) continue;
    pInstance->SetPositionAndRotation(vPosition, qRotation);
    pInstance->SetScale(TVector4(2.0f, 2.0f, 2.0f, 1.0f));
    m_apCoins[i]->SetVisible(TTRUE, TTRUE);
    if (AShadowManager* pShadows = AShadowManager::GetSingleton())
    {
      pShadows->AddModelShadow(pInstance, 1.0f, -1, -0.1f, 32, 0);
      pShadows->SetShadowVisible(pInstance, TTRUE);
    }
  }
}

// The cars' and kids' records from the scene before the rules, and their
// pedals, steering and states back after them.
void ACarChaseMiniGameState::ReadScene()
{
  for (TINT32 i = 0; i < ACarChaseGame::NUM_CARS; i++)
  {
    ACarChaseCar& rCar = m_oGame.m_aCars[i];
    // Both requests are cleared before the rules run, even for empty slots. WriteScene then acts
    // only on what the rules ask for in this frame.
    rCar.m_bSteered = rCar.m_bHalt = TFALSE;
    ARacingCarSteer* pSteer = m_apCarSteers[i];
    if (!m_apCars[i] || !pSteer) continue;
    rCar.m_vPosition = pSteer->GetPositionRef();
    rCar.m_vForward = pSteer->GetFacingRef();
    rCar.m_fSpeed = pSteer->GetSpeed();
    rCar.m_iRaceState = m_apCars[i]->GetRaceState();
    if (APhysicsCar* pVehicle = pSteer->GetPhysicsCar())
    {
      rCar.m_fThrottle = pVehicle->GetThrottle();
      rCar.m_fBrake = pVehicle->GetBrake();
      rCar.m_iDriveDirection = pVehicle->GetGear();
      rCar.m_bReverseAllowed = pVehicle->IsReverseAllowed();
      rCar.m_iWheelsOnGround = pVehicle->GetNumWheelsOnGround();
      rCar.m_fWheelSteerAngle = pVehicle->GetSteeringAngle();
    }
  }
  for (TINT32 i = 0; i < ACarChaseGame::NUM_KIDS; i++)
  {
    ACarChaseKid& rKid = m_oGame.m_aKids[i];
    AKidBikeSteer* pSteer = m_apKidSteers[i];
    if (!pSteer) continue;
    rKid.m_vPosition = pSteer->GetPositionRef();
    rKid.m_vForward = pSteer->GetFacingRef();
    rKid.m_fParameter = pSteer->GetPathPosition();
    rKid.m_fSpeed = pSteer->GetSpeed();
  }
}

// Hands the rules' decisions back to the cars. Position and speed are not copied, so changing
// those in the record moves nothing; the rules use TeleportCar and SetCarVelocity for that. The
// kids are left out, as their speed goes through SetKidSpeed.
void ACarChaseMiniGameState::WriteScene()
{
  for (TINT32 i = 0; i < ACarChaseGame::NUM_CARS; i++)
  {
    const ACarChaseCar& rCar = m_oGame.m_aCars[i];
    AUnitCarChaseCar* pCar = m_apCars[i];
    ARacingCarSteer* pSteer = m_apCarSteers[i];
    if (!pCar || !pSteer) continue;
    pCar->SetRaceState(rCar.m_iRaceState);
    pCar->SetWinner(rCar.m_bWinner);
    pCar->SetFinishPosition(rCar.m_iPlace);
    if (APhysicsCar* pVehicle = pSteer->GetPhysicsCar())
    {
      pVehicle->SetBrake(rCar.m_fBrake);
      pVehicle->SetThrottle(rCar.m_fThrottle);
      pVehicle->SetReverseAllowed(rCar.m_bReverseAllowed);
      // The gear was read into the drive direction, but it goes back only for a halted car;
      // otherwise the vehicle keeps the gear it has.
      if (rCar.m_bHalt) pVehicle->SetGear(rCar.m_iDriveDirection);
    }
    if (rCar.m_bHalt) pSteer->SetVelocity(TVector4(0.0f, 0.0f, 0.0f, 0.0f));
    // Only a car that was steered in this frame gets a steering call, so the others keep the
    // steering they have.
    if (rCar.m_bSteered) DriveCar(i, -1, 0, rCar.m_fSteering, TFALSE);
  }
}

// The scene the rules act on

void ACarChaseMiniGameState::ShowMessage(TINT32 a_iText)
{
  // Set on each call, because ShowPlacing leaves a longer hold time behind on the same message
  // line.
  m_oMessage.m_fHoldTime = MESSAGE_HOLD;
  m_oMessage.ShowLocalisedText(a_iText, 0);
}

TINT32 ACarChaseMiniGameState::PlayCue(TINT32 a_iCue, const TVector4& a_rPosition)
{
  return ASoundService::Get().PlayCueAtPosition(a_iCue, a_rPosition);
}

TBOOL ACarChaseMiniGameState::IsCuePlaying(TINT32 a_iHandle)
{
  return a_iHandle != -1 && ASoundService::Get().IsCueUsed(a_iHandle);
}

void ACarChaseMiniGameState::StopCue(TINT32 a_iHandle)
{
  if (a_iHandle != -1) ASoundService::Get().StopCue(a_iHandle);
}

void ACarChaseMiniGameState::MoveCue(TINT32 a_iHandle, const TVector4& a_rPosition)
{
  if (ASoundManager* pSound = ASoundManager::GetSingleton(); pSound && a_iHandle != -1) pSound->SetCuePosition(a_iHandle, a_rPosition);
}

TVector4 ACarChaseMiniGameState::GetCameraPosition()
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACamera* pCamera = pCameras ? pCameras->GetCurrentCamera() : TNULL;
  // Without a camera the player's position stands in, so callers always get a usable point.
  return pCamera ? pCamera->GetPosition() : m_oGame.Player().m_vPosition;
}

TBOOL ACarChaseMiniGameState::CollideRay(const TVector4& a_rFrom, const TVector4& a_rDirection, TFLOAT a_fLength, TFLOAT& a_rfDistance)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  // The distance goes in as the longest reach and comes out as the hit: 200 may come back as 12.
  // Without a terrain it stays at the full length, so it means something only when the result is
  // true.
  a_rfDistance = a_fLength;
  return pTerrain && pTerrain->CollideRay(a_rFrom, a_rDirection, a_rfDistance, kCarChaseGroundMask, TFALSE);
}

void ACarChaseMiniGameState::TeleportCar(TINT32 a_iSlot, const TVector4& a_rPosition, const TVector4& a_rDirection)
{
  // The record keeps the old position until the next ReadScene; PlaceCar, which needs it sooner,
  // writes it itself. The direction is a quaternion, as GetStartPosition returns it.
  if (ARacingCarSteer* pSteer = m_apCarSteers[a_iSlot]) pSteer->PlaceAndFit(a_rPosition, a_rDirection);
}

void ACarChaseMiniGameState::SetCarVelocity(TINT32 a_iSlot, const TVector4& a_rVelocity)
{
  if (ARacingCarSteer* pSteer = m_apCarSteers[a_iSlot]) pSteer->SetVelocity(a_rVelocity);
}

void ACarChaseMiniGameState::ShowCar(TINT32 a_iSlot, TBOOL a_bShown)
{
  // The flag is kept even when the slot has no car, so the record stays in step with what the
  // rules asked for.
  m_oGame.m_aCars[a_iSlot].m_bShown = a_bShown;
  if (AUnitCarChaseCar* pCar = m_apCars[a_iSlot]) pCar->SetVisible(a_bShown);
}

void ACarChaseMiniGameState::SetSiren(TINT32 a_iSlot, TBOOL a_bOn)
{
  if (AUnitCarChaseCar* pCar = m_apCars[a_iSlot]) pCar->SetSiren(a_bOn);
}

void ACarChaseMiniGameState::SettleCar(TINT32 a_iSlot)
{
  ARacingCarSteer* pSteer = m_apCarSteers[a_iSlot];
  // Runs ten steps of 0.04 at once, 0.4 in all, so a car that was just placed can come to rest on
  // its wheels before it is seen.
  for (TINT32 i = 0; pSteer && i < 10; i++) pSteer->OnUpdate(0.04f);
}

void ACarChaseMiniGameState::LoseLife()
{
  m_oLivesHud.ChangeLives(-1);
}

void ACarChaseMiniGameState::CollectCoin(TINT32 a_iCoin)
{
  if (AAnimatableObject* pCoin = m_apCoins[a_iCoin]) StartCollectEffect(pCoin, 1, 30.0f);
}

// Switches the coin's shadow along with its icon, so a taken coin leaves no shadow on the road.
// The coin's model is not touched here.
void ACarChaseMiniGameState::ShowCoinIcon(TINT32 a_iCoin, TBOOL a_bShown)
{
  m_oMiniMap.SetIconVisible(m_aiCoinIcons[a_iCoin], a_bShown);
  AAnimatableObject* pCoin = m_apCoins[a_iCoin];
  AShadowManager* pShadows = AShadowManager::GetSingleton();
  if (pShadows && pCoin && pCoin->GetModelInstance().Get()) pShadows->SetShadowVisible(pCoin->GetModelInstance().Get(), a_bShown);
}

// Gives null if the manager, the type, the object or its place in the scene is not to be had. The
// scene keeps the destroy function, so the coin's shadow is removed with it.
AAnimatableObject* ACarChaseMiniGameState::CreateCoin()
{
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  AAnimatableObjectType* pType = pObjects ? pObjects->FindAnimatableObjectType(TPString8("car_coin")) : TNULL;
  AAnimatableObject* pCoin = pType ? pObjects->CreateAnimatableObject(pType, TNULL, 0) : TNULL;
  return pCoin && GetScene().Add(pCoin, &DestroyCarChaseCoin) ? pCoin : TNULL;
}

TBOOL ACarChaseMiniGameState::IsCoinVisible(TINT32 a_iCoin)
{
  AAnimatableObject* pCoin = m_apCoins[a_iCoin];
  AModelInstance* pInstance = pCoin ? pCoin->GetModelInstance().Get() : TNULL;
  // A coin without an object or a model counts as not visible.
  return pInstance && pInstance->IsVisible();
}

void ACarChaseMiniGameState::TurnCoin(TINT32 a_iCoin, TFLOAT a_fAngle)
{
  TurnObject(m_apCoins[a_iCoin], a_fAngle);
}

void ACarChaseMiniGameState::TurnObject(AAnimatableObject* a_pObject, TFLOAT a_fAngle)
{
  AModelInstance* pInstance = a_pObject ? a_pObject->GetModelInstance().Get() : TNULL;
  if (pInstance) pInstance->GetTransform().GetMatrix().RotateZ(a_fAngle);
}

void ACarChaseMiniGameState::ShowKid(AUnit* a_pKid, TBOOL a_bShown)
{
  // The class check guards the cast: a null kid or a unit that is not an AVisibleUnit is left
  // alone.
  if (a_pKid && a_pKid->IsA(&TGetClass(AVisibleUnit))) static_cast<AVisibleUnit*>(a_pKid)->SetVisible(a_bShown);
}

void ACarChaseMiniGameState::SetKidSpeed(TINT32 a_iKid, TFLOAT a_fSpeed)
{
  if (AKidBikeSteer* pSteer = m_apKidSteers[a_iKid]) pSteer->SetSpeed(a_fSpeed);
}
