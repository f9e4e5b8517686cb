// The car chase's scene: the cars, kids, road blocks, barriers and star at
// insertion, the view it widens and restores, the camera of the countdown,
// pausing, and the teardown.
#include "MiniGame/CarChase/ACarChaseMiniGameState.h"

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AModelInstance.h"
#include "Cameras/ABikePhysicsCameraHelper.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraHelper.h"
#include "Cameras/ACameraManager.h"
#include "FX/AGameTimeFXManager.h"
#include "Helpers/AInstanceManager.h"
#include "Helpers/ARegrowthManager.h"
#include "Helpers/ATreeManager.h"
#include "Input/AInputHandler.h"
#include "MiniGame/AMiniGameManager.h"
#include "Physics/ACollisionObjectMesh.h"
#include "Physics/APhysicsCar.h"
#include "Physics/AVehicleSkidManager.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerSet.h"
#include "Presentation/Sequences/ASSeq.h"
#include "Presentation/Sequences/ASSeqController.h"
#include "Render/ARenderer.h"
#include "Render/TSceneObject.h"
#include "Services/AGameLoaderService.h"
#include "Sound/AMultiplexStreamPlayer.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/Steering/AKidBikeSteer.h"
#include "UnitMovement/Steering/ARacingCarSteer.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Units/MiniGameUnits/AUnitCarChaseCar.h"

using namespace Vorlen;

namespace {

// SpawnKids reads this table and the next with the same index, so entry i of both describes one
// kid. For example, "car_kid_bike2" rides with a side offset of -1.5. Keep the order of the two in
// step.
const char* const kCarChaseKidTypes[ACarChaseGame::NUM_KIDS] = {"car_kid_bike", "car_kid_bike2", "car_kid_bike3"};
const TFLOAT kCarChaseKidOffsets[ACarChaseGame::NUM_KIDS] = {0.0f, -1.5f, 1.0f};
const TVector4 kCarChaseCameraOffset(0.0f, -3.0f, -8.0f, 0.0f);
const TVector4 kCarChaseLookAtOffset(0.0f, -1.5f, 2.0f, 0.0f);
const TVector4 kCarChaseProbeOffset(0.0f, -3.0f, 0.0f, 0.0f);
constexpr TFLOAT kCarChaseBarrierTurn = 2.5307274f;
const char* const kCarChaseOwnLook[] = {"PellowMatte", "collision_1", "newcop_matte", "strawnew", "utebod_matte"};

// The scene calls this through a void pointer, so whatever is registered with it must have been
// passed in as an AAnimatableObject pointer, as CreateObject does. Once the manager is gone
// nothing is destroyed.
void DestroyCarChaseObject(void* a_pAny)
{
  if (AAnimatableObjectManager* pManager = AAnimatableObjectManager::GetSingleton())
    pManager->DestroyAnimatableObject(static_cast<AAnimatableObject*>(a_pAny));
}

void DestroyCarChaseCollision(void* a_pAny)
{
  ACollisionObjectMesh* pCollision = static_cast<ACollisionObjectMesh*>(a_pAny);
  // The mesh is disabled while it still exists, then deleted. The scene holds the only owning
  // reference, so no other code may delete it.
  pCollision->Disable();
  delete pCollision;
}

}  // namespace

// Insertion

void ACarChaseMiniGameState::OnInsertion()
{
  // The game drives the cameras: at its end the chase camera lets go of
  // the player's car before the cars go.
  GetSession().TakeCameraHelpers(AMiniGameSession::CAMERA_RESET_TARGETS);
  ACarChaseData::LoadTuning(m_oTuning);
  SetPlayerFloatsShown(TFALSE);
  AMiniGameState::OnInsertion();
  // The loader has set the level's terrain (nothing loads again); a restart
  // comes after the last run's removal destroyed it, and loads it here. Its
  // fruit grows anew.
  AGameLoaderService::Get().SetTerrain(TERRAIN, TFALSE, TFALSE, 10, 0x500000, 0x600000, -1);
  if (ARegrowthManager* pRegrowth = ARegrowthManager::GetSingleton()) pRegrowth->NewDayFruits2(TFALSE);
  AMiniGameManager* pMiniGames = AMiniGameManager::GetSingleton();
  // The raw level picks which cars and kids appear, while the level derived from it by LevelOf
  // picks the rules of play. Some checks below use one and some the other, so they are not
  // interchangeable. Without a manager the raw level is 0.
  m_oGame.m_iRawLevel = pMiniGames ? pMiniGames->GetLevelIndex() : 0;
  m_oGame.m_iLevel = ACarChaseRules::LevelOf(m_oGame.m_iRawLevel);
  m_oGame.m_iNumPlayers = 1;
  m_oGame.m_bUnlimitedTime = TFALSE;
  const TINT32 iRaw = m_oGame.m_iRawLevel;
  // The last argument is the role. The player's car gets role 2, the same as the rival's, on raw
  // levels from LEVEL_KIDS to RAW_LEVEL_STORY inclusive, and role 0 on the others. Cops get role
  // 1.
  SpawnCar(ACarChaseGame::SLOT_PLAYER, iRaw >= ACarChaseRules::LEVEL_KIDS && iRaw <= ACarChaseRules::RAW_LEVEL_STORY ? 2 : 0);
  if (ACarChaseRules::HasCops(iRaw))
    for (TINT32 iSlot = ACarChaseGame::SLOT_COP2; iSlot >= ACarChaseGame::SLOT_COP1; iSlot--)
    {
      SpawnCar(iSlot, 1);
      // The player has no cop driver, so the driver array is offset by one from the car slots: the
      // driver for slot iSlot sits at iSlot - 1.
      m_oGame.m_aCopDrivers[iSlot - 1].Configure(5.0f);
    }
  if (ACarChaseRules::HasRival(iRaw)) SpawnCar(ACarChaseGame::SLOT_RIVAL, 2);
  if (ACarChaseRules::HasKids(iRaw)) SpawnKids();
  CreateSceneObjects();
  ClearSkidMarks();
  GetHUDParams().SetFlags(HUD_MASK);
  CreateHud();
  if (AGameTimeFXManager* pTimeFX = AGameTimeFXManager::GetSingleton())
    if (const AGameTimeFX* pLight = pTimeFX->FindFX("CARLIGHT"))
    {
      // The light is copied into a member because the session is handed its address, so it has to
      // outlive this method. The copy also lets the fog distances change without touching the
      // manager's own entry.
      m_oLight = *pLight;
      m_oLight.fFogStart = 60.0f;
      m_oLight.fFogEnd = 250.0f;
      GetSession().OverrideLighting(&m_oLight);
    }
  SaveView();
  StartRun();
  // The star is created on every level and shown only on the escape level.
  if (m_pStar) m_pStar->SetVisible(m_oGame.m_iLevel == ACarChaseRules::LEVEL_ESCAPE, TTRUE);
  if (m_oGame.m_iLevel == ACarChaseRules::LEVEL_COINS) GetPickUpHud().SetHidden(TFALSE);
  if (iRaw == ACarChaseRules::LEVEL_KIDS) LoadKidsIntro();
  // Both switches are static, so they act on vehicles in general and not just on this game's cars.
  // OnGameRemoval turns them off again.
  APhysicsVehicle::SetObjectCollisionEnabled(TTRUE);
  APhysicsVehicle::SetUsePlaneNormals(TTRUE);
  GetSession().SetMusicEnabled(TFALSE, TFALSE);
  if (AMultiplexStreamPlayer* pStream = AMultiplexStreamPlayer::GetSingleton()) pStream->SelectStream("Joyride");
}

// Spawns one car and fills its slot in the car, steering and game arrays. If the spawn fails or
// yields another kind of unit, it returns null and leaves the slot untouched, which is why users
// of the arrays test each entry.
AUnitCarChaseCar* ACarChaseMiniGameState::SpawnCar(TINT32 a_iSlot, TINT32 a_iRole)
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  // Every car is the same unit type; the role in the spawn parameters is what differs between
  // player, cop and rival. All of them start at the origin.
  AUnit* pUnit = pUnits ? pUnits->SpawnUnitByName(TPString8("car_chase_car1"),
                                                  AUnitSpawnParams(TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(0.0f, 0.0f, -1.0f, 0.0f), 0, a_iRole, 0, TTRUE))
                        : TNULL;
  if (!pUnit) return TNULL;
  // The unit joins the scene before its type is checked, so a unit of the wrong type still gets
  // released with the scene although no slot points at it.
  GetScene().AddUnit(pUnit);
  if (!pUnit->IsA(&TGetClass(AUnitCarChaseCar))) return TNULL;
  AUnitCarChaseCar* pCar = static_cast<AUnitCarChaseCar*>(pUnit);
  pCar->SetupPassengers(m_oGame.m_iRawLevel);
  SetUpCarLook(pCar, a_iSlot != ACarChaseGame::SLOT_PLAYER);
  m_apCars[a_iSlot] = pCar;
  ASteer* pSteer = pCar->GetSteer();
  // The steering is kept only when it really is a racing car's, because the cast is unchecked. A
  // null entry here means the car has no reachable physics car, and the throttle code skips it.
  m_apCarSteers[a_iSlot] = pSteer && pSteer->IsA(&TGetClass(ARacingCarSteer)) ? static_cast<ARacingCarSteer*>(pSteer) : TNULL;
  if (APhysicsCar* pVehicle = m_apCarSteers[a_iSlot] ? m_apCarSteers[a_iSlot]->GetPhysicsCar() : TNULL)
    pVehicle->SetPlayerDriven(a_iSlot == ACarChaseGame::SLOT_PLAYER);
  m_oGame.m_aCars[a_iSlot].m_bExists = TTRUE;
  if (a_iSlot != ACarChaseGame::SLOT_PLAYER) return pCar;
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  if (APlayerSet* pSet = pPlayers ? pPlayers->GetCurrentPlayerSet() : TNULL) pSet->SetPlayerUnit(pCar, 0);
  // This has to come after the slot is filled, since the camera takes its target from m_apCars[0].
  AttachChaseCamera();
  return pCar;
}

// A kid that fails to spawn leaves its own slots null and the others still appear. The test of
// pUnits in the loop condition ends the loop at once when there is no unit manager.
void ACarChaseMiniGameState::SpawnKids()
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  for (TINT32 i = 0; pUnits && i < ACarChaseGame::NUM_KIDS; i++)
  {
    AUnit* pKid = pUnits->SpawnUnitByName(TPString8(kCarChaseKidTypes[i]), AUnitSpawnParams(TVector4(0.0f, 0.0f, 0.0f, 1.0f),
                                                                                           TVector4(0.0f, 0.0f, -1.0f, 0.0f), 0, 0, -1, TTRUE));
    if (!pKid) continue;
    GetScene().AddUnit(pKid);
    // The steering type is set first so that the GetSteer call below can return the bike steering
    // the side offset needs.
    pKid->SetSteerType(&TGetClass(AKidBikeSteer));
    ASteer* pSteer = pKid->GetSteer();
    m_apKids[i] = pKid;
    m_apKidSteers[i] = pSteer && pSteer->IsA(&TGetClass(AKidBikeSteer)) ? static_cast<AKidBikeSteer*>(pSteer) : TNULL;
    if (m_apKidSteers[i]) m_apKidSteers[i]->SetSideOffset(kCarChaseKidOffsets[i]);
    // Kids stay hidden through the countdown; OnStartHudFinished shows them and sets them riding.
    ShowKid(pKid, TFALSE);
    m_oGame.m_aKids[i].m_bExists = TTRUE;
  }
}

// Returns an object the scene owns, or null if the manager, the type, the object or room in the
// scene is lacking. Callers keep the pointer only for use and must not destroy it.
AAnimatableObject* ACarChaseMiniGameState::CreateObject(const char* a_szType)
{
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  AAnimatableObjectType* pType = pObjects ? pObjects->FindAnimatableObjectType(TPString8(a_szType)) : TNULL;
  AAnimatableObject* pObject = pType ? pObjects->CreateAnimatableObject(pType, TNULL, 0) : TNULL;
  // A full scene has already destroyed what it could not take.
  return pObject && GetScene().Add(pObject, &DestroyCarChaseObject) ? pObject : TNULL;
}

// The road blocks, barriers, finish line and star.
void ACarChaseMiniGameState::CreateSceneObjects()
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  // On levels without a rival the pointer is not assigned at all, so this relies on ForgetScene
  // having cleared it after the previous run.
  if (ACarChaseRules::HasRival(m_oGame.m_iRawLevel)) m_pFinishLine = CreateObject("car_finishline");
  if (m_pFinishLine)
  {
    if (AModelInstance* pInstance = m_pFinishLine->GetModelInstance().Get()) pInstance->SetOpacity(1.0f);
    // Without terrain visibility data the list is null, and PlaceFinishLine then leaves the object
    // where it was created.
    PlaceFinishLine(pTerrain && pTerrain->GetVIS() ? pTerrain->GetLocatorList() : TNULL);
    m_pFinishLine->SetVisible(TTRUE, TTRUE);
    // The collision is built after the placing, so it starts from the object's final transform.
    m_pFinishCollision = CreateCollision(m_pFinishLine);
  }
  for (TINT32 i = 0; i < ACarChaseRules::MAX_ROAD_BLOCKS; i++)
  {
    m_apRoadBlocks[i] = CreateObject("road_block1");
    // A road block that could not be created is null here; CreateCollision accepts that and
    // returns null, so the two arrays stay matched by index.
    m_apRoadBlockCollisions[i] = CreateCollision(m_apRoadBlocks[i]);
  }
  for (TINT32 i = 0; i < ACarChaseRules::NUM_BARRIERS; i++)
  {
    AAnimatableObject* pBarrier = m_apBarriers[i] = CreateObject("road_block2");
    AModelInstance* pInstance = pBarrier ? pBarrier->GetModelInstance().Get() : TNULL;
    if (!pInstance) continue;
    // These defaults stand when the terrain or the barrier's locator is missing: the barrier then
    // sits at the origin.
    TVector4 vPosition(0.0f, 0.0f, 0.0f, 1.0f);
    TQuaternion qRotation;
    if (pTerrain && pTerrain->FindLocator(ACarChaseRules::GetBarrierLocator(i)))
    {
      pTerrain->GetLocatorPosAndRot(ACarChaseRules::GetBarrierLocator(i), vPosition, qRotation);
      // The locator supplies x, z and the rotation, but its height is replaced by the top of the
      // ground at that spot.
      vPosition.y = pTerrain->GetGroundHeightTop(vPosition.x, vPosition.z, 0xFFFFFFFFu);
    }
    pInstance->SetPositionAndRotation(vPosition, qRotation);
    // Only the last barrier gets this extra turn. It follows SetPositionAndRotation, which would
    // otherwise overwrite it, and comes before the collision is built from the turned object.
    if (i == ACarChaseRules::NUM_BARRIERS - 1) TurnObject(pBarrier, kCarChaseBarrierTurn);
    m_apBarrierCollisions[i] = CreateCollision(pBarrier);
  }
  m_pStar = CreateObject("carstar");
}

// Gives the finish line the transform of the locator list and then refreshes its collision. A null
// object or list changes nothing.
void ACarChaseMiniGameState::PlaceFinishLine(ATerrainLocatorList* a_pList)
{
  AModelInstance* pInstance = m_pFinishLine ? m_pFinishLine->GetModelInstance().Get() : TNULL;
  if (!pInstance || !a_pList) return;
  TMatrix44 oList;
  a_pList->GetTransform().GetLocalMatrixImp(oList);
  pInstance->SetTransform(oList);
  RefreshCollision(m_pFinishCollision);
}

// Builds a collision mesh from the object's scene object and hands it to the scene, which owns it
// from then on. Any missing link in the chain, starting with a null object, gives null.
ACollisionObjectMesh* ACarChaseMiniGameState::CreateCollision(AAnimatableObject* a_pObject)
{
  AModelInstance* pInstance = a_pObject ? a_pObject->GetModelInstance().Get() : TNULL;
  TSceneObject* pSceneObject = pInstance ? pInstance->GetSceneObject() : TNULL;
  if (!pSceneObject) return TNULL;
  ACollisionObjectMesh* pCollision = new ACollisionObjectMesh;
  pCollision->CreateFromSceneObject(pSceneObject);
  pCollision->RefreshBounds();
  return GetScene().Add(pCollision, &DestroyCarChaseCollision) ? pCollision : TNULL;
}

void ACarChaseMiniGameState::RefreshCollision(ACollisionObjectMesh* a_pCollision)
{
  // Null is allowed because PlaceFinishLine first runs before the finish line's collision has been
  // created.
  if (a_pCollision) a_pCollision->RefreshBounds();
}

void ACarChaseMiniGameState::SetUpCarLook(AUnitCarChaseCar* a_pCar, TBOOL a_bAICar)
{
  AModelInstance* pInstance = a_pCar ? a_pCar->GetModelInstance() : TNULL;
  if (!pInstance) return;
  pInstance->SetOpacity(1.0f);
  if (a_bAICar) pInstance->DisableSkinHDLighting();
  // The number of names is computed from the array, so a name added to kCarChaseOwnLook needs no
  // change here.
  pInstance->SetSkinLightingTexture(CAR_ENVIRONMENT_MAP, TINT32(sizeof(kCarChaseOwnLook) / sizeof(kCarChaseOwnLook[0])), kCarChaseOwnLook);
}

// The kids' intro, placed where it plays.
void ACarChaseMiniGameState::LoadKidsIntro()
{
  ASSeqController* pSequences = ASSeqController::GetSingleton();
  if (!pSequences) return;
  // The sequence is loaded at the origin and then moved by a pure translation, with no rotation or
  // scale. If it cannot be found after loading, nothing is moved.
  pSequences->LoadSequence(KIDS_INTRO_FILE, TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  ASSeq* pIntro = pSequences->FindSequence(KIDS_INTRO, TNULL);
  if (!pIntro) return;
  TMatrix44 mTransform = TMatrix44::IDENTITY;
  mTransform.SetTranslation(KIDS_INTRO_OFFSET);
  pIntro->SetTransform(mTransform);
}

// Runs both at insertion and at removal, so marks do not carry over from one run into another.
void ACarChaseMiniGameState::ClearSkidMarks()
{
  if (AVehicleSkidManager* pSkids = AVehicleSkidManager::GetSingleton()) pSkids->ExpireAll();
}

void ACarChaseMiniGameState::PauseRumble(TBOOL a_bPaused)
{
  if (AInputHandler* pInput = AInputHandler::GetSingleton()) pInput->SetRumblePaused(a_bPaused);
}

void ACarChaseMiniGameState::OnRender(TFLOAT)
{
  if (AVehicleSkidManager* pSkids = AVehicleSkidManager::GetSingleton()) pSkids->Render();
}

void ACarChaseMiniGameState::OnRenderOverlay(TFLOAT)
{
  if (GetOverlay()) TRenderD3DInterface::FlushShaders();
}

// The renderer's clip distances (through the session), the instance and
// tree distances: saved, then widened.
void ACarChaseMiniGameState::SaveView()
{
  // Call this once per RestoreView. A second call in between would read the already raised
  // distances as the saved ones, and the restore would then leave one DISTANCE_RAISE behind.
  m_bViewSaved = TTRUE;
  if (ARenderer* pRenderer = ARenderer::GetSingleton())
  {
    GetSession().SetFarPlane(pRenderer->GetFar() + CLIP_RAISE);
    GetSession().SetNearPlane(NEAR_CLIP);
  }
  TFLOAT* pfSaved = m_afSavedInstanceDistances;
  if (AInstanceManager* pInstances = AInstanceManager::GetSingleton())
  {
    // The three current values are read into the member array before the raised ones are written;
    // the trees below follow the same pattern with their own array.
    pInstances->GetVisibilityDistances(pfSaved[0], pfSaved[1], pfSaved[2]);
    pInstances->SetVisibilityDistances(pfSaved[0] + DISTANCE_RAISE, pfSaved[1] + DISTANCE_RAISE, pfSaved[2] + DISTANCE_RAISE);
  }
  pfSaved = m_afSavedTreeDistances;
  if (ATreeManager* pTrees = ATreeManager::GetSingleton())
  {
    pTrees->GetDistances(pfSaved[0], pfSaved[1], pfSaved[2]);
    pTrees->SetDistances(pfSaved[0] + DISTANCE_RAISE, pfSaved[1] + DISTANCE_RAISE, pfSaved[2] + DISTANCE_RAISE);
  }
}

void ACarChaseMiniGameState::RestoreView()
{
  // The flag makes a repeated call harmless and keeps a removal without a prior SaveView from
  // writing distances that were never saved.
  if (!m_bViewSaved) return;
  m_bViewSaved = TFALSE;
  const TFLOAT* pfSaved = m_afSavedInstanceDistances;
  if (AInstanceManager* pInstances = AInstanceManager::GetSingleton()) pInstances->SetVisibilityDistances(pfSaved[0], pfSaved[1], pfSaved[2]);
  pfSaved = m_afSavedTreeDistances;
  if (ATreeManager* pTrees = ATreeManager::GetSingleton()) pTrees->SetDistances(pfSaved[0], pfSaved[1], pfSaved[2]);
}

// Used twice in a run: when the player's car spawns, and again after the countdown, which detaches
// the camera helpers. That is why target and offsets are all set anew on each call.
void ACarChaseMiniGameState::AttachChaseCamera()
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  if (!pCameras) return;
  GetSession().SetCameraHelper(ACameraManager::CAMERAHELPER_BIKEPHYSICS);
  ACameraHelper* pHelper = pCameras->GetCurrentCameraHelper();
  // The offsets exist only on the bike physics helper, so the type is confirmed before the
  // unchecked cast.
  if (!pHelper || !pHelper->IsA(&TGetClass(ABikePhysicsCameraHelper))) return;
  ABikePhysicsCameraHelper* pChase = static_cast<ABikePhysicsCameraHelper*>(pHelper);
  if (m_apCars[0]) pChase->SetTargetUnit(m_apCars[0]);
  pChase->SetCameraOffset(kCarChaseCameraOffset);
  pChase->SetLookAtOffset(kCarChaseLookAtOffset);
  pChase->SetProbeOffset(kCarChaseProbeOffset);
}

// The countdown

void ACarChaseMiniGameState::OnPreStart()
{
  // This covers all car slots, including those not filled on this level.
  for (TINT32 i = 0; i < ACarChaseGame::NUM_CARS; i++) ShowCar(i, TFALSE);
  for (AUnit* pKid : m_apKids)
    if (pKid) ShowKid(pKid, TFALSE);
}

void ACarChaseMiniGameState::OnPause()
{
  // The cop slots are left as they are here. Kids are shown only on the raw kids level.
  ShowCar(ACarChaseGame::SLOT_PLAYER, TTRUE);
  ShowCar(ACarChaseGame::SLOT_RIVAL, TTRUE);
  if (m_oGame.m_iRawLevel == ACarChaseRules::LEVEL_KIDS)
    for (AUnit* pKid : m_apKids)
      if (pKid) ShowKid(pKid, TTRUE);
}

// The countdown's camera: in front of the car on "Ready", swinging to
// its side on "Set", back behind it on "Go".
void ACarChaseMiniGameState::UpdatePreStart(TFLOAT a_fDeltaTime)
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACamera* pCamera = pCameras ? pCameras->GetCurrentCamera() : TNULL;
  if (!pCamera) return;
  // Runs on the first update of the countdown only. The helper is updated with zero time so that
  // the camera takes up its chase pose, that pose is saved for the "Go" step, and only then are
  // the helpers detached. Detaching first would leave no helper to produce the pose, and leaving
  // them attached would let them move the camera against PlacePreStartCamera.
  if (m_bPreStartPending)
  {
    m_bPreStartPending = TFALSE;
    if (ACameraHelper* pHelper = pCameras->GetCurrentCameraHelper()) pHelper->Update(0.0f);
    m_vSavedCameraPosition = pCamera->GetPosition();
    pCamera->GetDirection(m_vSavedCameraDirection);
    m_fPreStartFov = PRE_START_FOV;
    pCameras->DetachCameraHelpers();
  }
  GetSession().SetFieldOfView(m_fPreStartFov);
  PlacePreStartCamera(a_fDeltaTime);
}

// Chooses a target pose from the step of the start display and moves the camera towards it by a
// share that depends on the frame time.
void ACarChaseMiniGameState::PlacePreStartCamera(TFLOAT a_fDeltaTime)
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACamera* pCamera = pCameras ? pCameras->GetCurrentCamera() : TNULL;
  if (!pCamera || !m_apCars[0]) return;
  const TVector4 vPoint = m_oGame.Player().m_vPosition + ACarChaseRules::UP * 2.0f;
  TVector4 vForward(m_oGame.Player().m_vForward.x, 0.0f, m_oGame.Player().m_vForward.z, 0.0f);
  // The forward direction is flattened to the ground plane. A car pointing straight up or down has
  // nothing left after that, so a fixed +z direction stands in.
  if (vForward.NormaliseMag() <= 0.0f) vForward = TVector4(0.0f, 0.0f, 1.0f, 0.0f);
  TVector4 vTarget, vDirection;
  const TINT32 iStep = GetStartHud().GetStep();
  if (iStep == 0)
  {
    // The first step jumps instead of blending. With the car at the origin facing +z, the camera
    // stands 5 units ahead at z = 5, raised 2 units along UP, and looks towards -z, back at the
    // car.
    pCamera->SetPosition(vPoint + vForward * 5.0f);
    pCamera->LookAtDirection(vForward * -1.0f);
    return;
  }
  if (iStep == 1)
  {
    TVector4 vSide;
    // A quarter turn of the forward direction gives the side. Standing 5 units back along that
    // side and looking along it keeps the point above the car in the centre of the view.
    TVector4::RotateAroundAxis(vForward, ACarChaseRules::UP * -1.0f, TMath::HALF_PI, vSide);
    vTarget = vPoint - vSide * 5.0f;
    vDirection = vSide;
  }
  else
  {
    // Every later step heads back to the chase pose saved in UpdatePreStart, so the chase camera
    // takes over close to where this one ends.
    vTarget = m_vSavedCameraPosition;
    vDirection = m_vSavedCameraDirection;
  }
  // The share of the remaining way covered this frame. At 1/60 second it is about 0.083; from 0.2
  // seconds on it is clamped to 1, so a long frame lands on the target and never overshoots.
  const TFLOAT fRate = ACarChaseRules::Clamp01(5.0f * a_fDeltaTime);
  TVector4 vCurrent;
  pCamera->GetDirection(vCurrent);
  TVector4 vBlend = vCurrent + (vDirection - vCurrent) * fRate;
  // Opposite directions can cancel out: halfway between +z and -z the blend is zero and has no
  // direction. The target direction is then used at once.
  if (vBlend.NormaliseMag() <= 0.0f) vBlend = vDirection;
  const TVector4 vPosition = pCamera->GetPosition();
  pCamera->SetPosition(vPosition + (vTarget - vPosition) * fRate);
  pCamera->LookAtDirection(vBlend);
}

void ACarChaseMiniGameState::OnStartHudFinished()
{
  AMiniGameState::OnStartHudFinished();
  if (m_oGame.m_iLevel == ACarChaseRules::LEVEL_KIDS)
  {
    m_oTimer.SetClockVisible(TFALSE);
    m_oLivesHud.SetVisible(TFALSE);
  }
  // The countdown detached the helpers, so the chase camera is attached again and then snapped to
  // its target rather than left to travel there.
  AttachChaseCamera();
  if (ACameraManager* pCameras = ACameraManager::GetSingleton())
    if (ACameraHelper* pHelper = pCameras->GetCurrentCameraHelper()) pHelper->SnapToTarget(TFALSE);
  if (ARacingCarSteer* pSteer = m_apCarSteers[0])
    if (APhysicsCar* pVehicle = pSteer->GetPhysicsCar())
    {
      pVehicle->SetGo(TTRUE);
      // The throttle is tested before the next line clears it: a player already holding more than
      // half throttle at the start hears the cue, and the car still begins from zero.
      if (pVehicle->GetThrottle() > 0.5f) PlayCue(406, m_oGame.Player().m_vPosition);
      pVehicle->SetThrottle(0.0f);
    }
  if (m_oGame.m_iLevel == ACarChaseRules::LEVEL_KIDS)
    for (TINT32 i = 0; i < ACarChaseGame::NUM_KIDS; i++)
    {
      if (!m_apKids[i]) continue;
      ShowKid(m_apKids[i], TTRUE);
      // Only animated units have an animatable object to play "ride" on, so the type is checked
      // before the cast. Other kids still get their speed below.
      if (m_apKids[i]->IsA(&TGetClass(AAnimatedUnit)))
        if (AAnimatableObject* pObject = static_cast<AAnimatedUnit*>(m_apKids[i])->GetAnimatableObject()) pObject->QueueAnimation(TPString8("ride"));
      if (m_apKidSteers[i]) m_apKidSteers[i]->SetSpeed(20.0f);
    }
  // The slot is null on levels without a rival. With one, the rival starts at full throttle while
  // the player starts at zero.
  if (ARacingCarSteer* pRival = m_apCarSteers[ACarChaseGame::SLOT_RIVAL])
    if (APhysicsCar* pVehicle = pRival->GetPhysicsCar()) pVehicle->SetThrottle(1.0f);
  SetHudVisible(TTRUE);
}

void ACarChaseMiniGameState::OnActivate()
{
  // The display comes back only for a run in progress: during the countdown it is not due yet, and
  // in the results phase it stays hidden.
  if (IsStartFinished() && m_oGame.m_ePhase != ACarChaseGame::PHASE_RESULTS) SetHudVisible(TTRUE);
  PauseRumble(TFALSE);
  if (AMultiplexStreamPlayer* pStream = AMultiplexStreamPlayer::GetSingleton()) pStream->SetPaused(TFALSE);
  for (AUnitCarChaseCar* pCar : m_apCars)
    if (pCar) pCar->PauseSounds(TFALSE);
  EndKidsIntroSection();
  AMiniGameState::OnActivate();
}

void ACarChaseMiniGameState::OnDeactivate()
{
  // Everything silenced here, the rumble, the music stream and the car sounds, is resumed in
  // OnActivate, so a change to one belongs in both.
  PauseRumble(TTRUE);
  ShowLightIcon(TFALSE);
  SetHudVisible(TFALSE);
  if (AMultiplexStreamPlayer* pStream = AMultiplexStreamPlayer::GetSingleton()) pStream->SetPaused(TTRUE);
  for (AUnitCarChaseCar* pCar : m_apCars)
    if (pCar) pCar->PauseSounds(TTRUE);
  AMiniGameState::OnDeactivate();
}

// Removal

void ACarChaseMiniGameState::OnGameRemoval()
{
  // Sounds are stopped first, while the car pointers are still valid; the steps below release the
  // cars and clear the slots.
  for (AUnitCarChaseCar* pCar : m_apCars)
    if (pCar) pCar->StopSounds();
  RemoveHud();
  AMiniGameState::OnGameRemoval();
  ClearSkidMarks();
  // The pointers are cleared right after the base class has released the scene, so none of the
  // later steps can reach a destroyed object through them.
  ForgetScene();
  DestroyLevelAndUnits();
  RestoreView();
  SetCollisionObjectUpdate(TTRUE);
  m_oGame.m_oProfile.clear();
  m_bHotLapLoaded = TFALSE;
  APhysicsVehicle::SetObjectCollisionEnabled(TFALSE);
  APhysicsVehicle::SetUsePlaneNormals(TFALSE);
  if (AMultiplexStreamPlayer* pStream = AMultiplexStreamPlayer::GetSingleton())
  {
    // OnDeactivate may have left the stream paused, so the pause is lifted before the stream is
    // stopped.
    if (AMultiplexStreamPlayer::IsPaused()) pStream->SetPaused(TFALSE);
    pStream->Stop(TTRUE);
  }
}

// The scene released what the slots pointed at.
void ACarChaseMiniGameState::ForgetScene()
{
  // Nothing is deleted here, since the scene owned these objects; deleting them again would free
  // them twice. Null slots are what the tests throughout this class rely on, and a restart fills
  // them anew.
  for (TINT32 i = 0; i < ACarChaseGame::NUM_CARS; i++)
  {
    m_apCars[i] = TNULL;
    m_apCarSteers[i] = TNULL;
    m_oGame.m_aCars[i].m_bExists = TFALSE;
  }
  for (TINT32 i = 0; i < ACarChaseGame::NUM_KIDS; i++)
  {
    m_apKids[i] = TNULL;
    m_apKidSteers[i] = TNULL;
  }
  for (AAnimatableObject*& rpCoin : m_apCoins) rpCoin = TNULL;
  for (AAnimatableObject*& rpBlock : m_apRoadBlocks) rpBlock = TNULL;
  for (AAnimatableObject*& rpBarrier : m_apBarriers) rpBarrier = TNULL;
  m_pFinishLine = m_pStar = TNULL;
  for (ACollisionObjectMesh*& rpCollision : m_apRoadBlockCollisions) rpCollision = TNULL;
  for (ACollisionObjectMesh*& rpCollision : m_apBarrierCollisions) rpCollision = TNULL;
  m_pFinishCollision = TNULL;
}
