/*
 * Runs the free-roaming world: insertion builds the HUD, world links, farm models and helpers,
 * updates drive them, and removal takes them down. Activation and deactivation handle the lighter
 * switch when another state covers this one, such as the HUD mask, the chase camera and music held
 * back by a sequence. Several steps run only for the exact play state, and others are skipped in
 * the barn-exploring mini-game. A proxy to player 0 is refreshed at insertion, at activation and
 * on each update, and the camera and mini-map read the player through it. Input goes to the
 * current camera first, then to this state, then to the base.
 */
#include "GameInterface/ASimState.h"

#include "Assets/AModelInstance.h"
#include "Assets/AModelRepos.h"
#include "Cameras/ACameraHelper.h"
#include "Cameras/ACameraManager.h"
#include "FX/AMilkParticleManager.h"
#include "GameInterface/AGameStateController.h"
#include "GameInterface/AInventoryState2.h"
#include "GameInterface/AMapState.h"
#include "Helpers/ALadderBeansGame.h"
#include "Helpers/ABikeManager.h"
#include "Helpers/AGameLoader.h"
#include "Helpers/AHintManager.h"
#include "Helpers/AInstanceManager.h"
#include "Render/TManagedModel.h"
#include "Render/TModel.h"
#include "Helpers/ARegrowthManager.h"
#include "Helpers/ASimPersistData.h"
#include "Helpers/ASimTruck.h"
#include "Helpers/AWeatherManager.h"
#include "HUD/AHudManager.h"
#include "Input/AInputHandler.h"
#include "Input/AInputMapManager.h"
#include "MiniGame/AMiniGameManager.h"
#include "MiniGame/AReplayManager.h"
#include "Player/APlayerManager.h"
#include "Physics/AVehicleSkidManager.h"
#include "Quests/AQuestManager.h"
#include "Sound/AMusicManager.h"
#include "Terrain/ATerrainInterface.h"
#include "Terrain/ATerrainLocatorList.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/AAnimalPopulationManager.h"
#include "Units/AControlComponent.h"
#include "Units/ASimAnimModelHelperManager.h"
#include "Units/ASimpleProjectileManager.h"
#include "Units/AUnit.h"
#include "Units/AUnitManager.h"
#include "Units/AWindmillHelper.h"
#include "GameInterface/ASSeqState.h"
#include "Helpers/AGateManager.h"
#include "Services/ASoundService.h"
#include "Sound/AVoiceOverStreamer.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"

using namespace Vorlen;

TDEFINE_CLASS(ASimState, AGameState, 0, 1)

ASimState::ASimState()
{
  SetInputMapIfKnown("NormalPastrel");
  // The truck exists only in the main game. The destructor asks the loader the same question, so
  // the answer has to hold for the state's lifetime if creation and destruction are to pair up.
  if (AGameLoader::IsMainGameLoaded()) ASimTruck::Create(AGameLoader::IsStoryMode() || AGameLoader::IsLoadingSavedGame());
}

ASimState::~ASimState()
{
  if (AGameLoader::IsMainGameLoaded()) ASimTruck::Destroy();
  // OnRemoval makes these calls too. The three helpers test their pointers and null them, so the
  // second pass finds nothing left to free.
  ReleaseFarmProps();
  ReleaseLadderBeans();
  UndressFarm();
  m_oMilkBottles.RemoveAll();
  m_strBarnExit = TPString8();
  m_oDateChangeListener.Disconnect();
  // A state destroyed without its removal still takes its model renderer.
  delete m_pModelScreen;
  m_pModelScreen = TNULL;
}

TBOOL ASimState::IsPlayState() const
{
  // Compares the exact class rather than using IsA, so a derived state is not a play state and
  // skips the farm dressing, the stored bike and the scarecrows.
  return GetClass() == &TGetClass(ASimState);
}

AUnit* ASimState::GetPlayer() const
{
  // Null whenever the proxy is empty, so callers have to test the result.
  return m_oPlayer.Get() ? m_oPlayer->GetUnit() : TNULL;
}

void ASimState::RefreshPlayer()
{
  // Looks player 0 up afresh instead of trusting the last unit, and empties the proxy when there
  // is none, so no stale player lingers.
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  AUnit* pPlayer = pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL;
  if (pPlayer)
    pPlayer->GetProxyRef(m_oPlayer);
  else
    m_oPlayer.Release();
}

void ASimState::SetResultMusicBlocked(TBOOL a_bBlocked)
{
  if (a_bBlocked)
    m_uiStateFlags |= FLAG_RESULT_MUSIC_BLOCKED;
  else
    m_uiStateFlags &= ~TUINT32(FLAG_RESULT_MUSIC_BLOCKED);
}

TUINT32 ASimState::GetActiveHudMask(TUINT32 a_uiControllerFlags, TBOOL a_bMiniGamePending)
{
  // The || binds tighter than the ?:, so either a blocking controller flag or a pending mini-game
  // is enough to give 0, which hides all the elements.
  return (a_uiControllerFlags & NO_HUD_CONTROLLER_FLAGS) || a_bMiniGamePending ? 0 : HUD_MASK;
}

// A model at a terrain locator, with its collision; null when the model
// does not load (a missing locator leaves it at the origin).
AModelInstance* ASimState::PlaceModel(const char* a_szModel, const char* a_szLocator, TBOOL a_bVisible, ACollisionObjectMesh& a_rCollision)
{
  AModelRepos* pRepos = AModelRepos::GetSingleton();
  AModelInstance* pInstance = pRepos ? pRepos->InstantiateNewModel(TPString8(a_szModel), TNULL) : TNULL;
  if (!pInstance) return TNULL;
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (const ATerrainLocator* pLocator = pTerrain ? pTerrain->FindLocator(a_szLocator) : TNULL)
  {
    // A quarter turn about the X axis, exchanging Y and Z with one sign flipped. It is combined
    // with the locator's matrix, and since matrix products do not commute, the operand order
    // matters.
    static const TMatrix44 s_oZUp(1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1);
    TMatrix44 oLocator, oMatrix;
    pLocator->GetMatrix(oLocator);
    oMatrix.Multiply(s_oZUp, oLocator);
    pInstance->SetTransform(oMatrix);
  }
  pInstance->SetVisible(a_bVisible);
  // Collision does not depend on visibility: the night scarecrow starts hidden and still gets its
  // mesh.
  if (pInstance->GetSceneObject()) a_rCollision.CreateFromSceneObject(pInstance->GetSceneObject());
  return pInstance;
}

void ASimState::DressFarm()
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  // Both scarecrows stand on one locator. Testing for it here avoids loading two models that would
  // otherwise end up at the origin.
  if (pTerrain && pTerrain->FindLocator("scarecrow"))
  {
    m_pDayScarecrow = PlaceModel("data/models/scarecrow_day", "scarecrow", TTRUE, m_oDayScarecrowCollision);
    m_pNightScarecrow = PlaceModel("data/models/scarecrow_night", "scarecrow", TFALSE, m_oNightScarecrowCollision);
  }
  m_pVegGate = PlaceModel("data/models/fncveggateopen", "fncveggate", TTRUE, m_oVegGateCollision);
  if (m_pVegGate)
  {
    m_pVegGate->SetSkinMaterialsHDLighting(TFALSE);
    TSceneObject* pScene = m_pVegGate->GetSceneObject();
    AInstanceManager* pInstances = AInstanceManager::GetSingleton();
    if (pInstances && pScene && pScene->GetModelRef() && pScene->GetModelRef()->GetModel())
    {
      TFLOAT fLOD0, fVisible, fFade;
      // The call fills three distances, but only the first is used, as the limit of the gate
      // model's detail level 0.
      pInstances->GetVisibilityDistances(fLOD0, fVisible, fFade);
      pScene->GetModelRef()->GetModel()->SetLODDistance(0, fLOD0);
    }
  }
  ASimAnimModelHelperManager* pHelpers = ASimAnimModelHelperManager::GetSingleton();
  // The null test keeps a repeated call from replacing a live helper and leaking it. Ownership
  // stays with this state; ReleaseFarmProps takes the helper out of the manager and deletes it.
  if (pHelpers && !m_pFarmProps && AGameLoader::IsMainGameLoaded())
  {
    m_pFarmProps = new AWindmillHelper;
    m_pFarmProps->CreateFarmObjects();
    pHelpers->AddModelHelper(m_pFarmProps);
  }
  if (!m_pLadderBeans && AGameLoader::IsMainGameLoaded())
  {
    m_pLadderBeans = new ALadderBeansGame;
    m_pLadderBeans->Create();
  }
}

void ASimState::UndressFarm()
{
  AModelRepos* pRepos = AModelRepos::GetSingleton();
  // The entries hold references, so clearing rpInstance clears the member itself. Copied pointers
  // would leave the members pointing at destroyed instances.
  struct Dressing
  {
    AModelInstance*& rpInstance;
    ACollisionObjectMesh& rCollision;
  };
  Dressing aDressing[] = {{m_pVegGate, m_oVegGateCollision}, {m_pDayScarecrow, m_oDayScarecrowCollision}, {m_pNightScarecrow, m_oNightScarecrowCollision}};
  for (Dressing& rDressing : aDressing)
  {
    if (!rDressing.rpInstance) continue;
    // The mesh was built from this instance's scene object, so it is disabled before the instance
    // is destroyed.
    rDressing.rCollision.Disable();
    rDressing.rpInstance->SetVisible(TFALSE);
    if (pRepos) pRepos->DestroyModelInstance(rDressing.rpInstance);
    rDressing.rpInstance = TNULL;
  }
}

void ASimState::ReleaseLadderBeans()
{
  if (m_pLadderBeans) m_pLadderBeans->Delete();
  m_pLadderBeans = TNULL;
}

void ASimState::ReleaseFarmProps()
{
  if (!m_pFarmProps) return;
  // The manager has to let go of the helper before the delete below, or it would be left with a
  // dangling pointer.
  if (ASimAnimModelHelperManager* pHelpers = ASimAnimModelHelperManager::GetSingleton()) pHelpers->RemoveModelHelper(m_pFarmProps);
  m_pFarmProps->OnDestroy();
  delete m_pFarmProps;
  m_pFarmProps = TNULL;
}

// Behind the player (5 units, insertion) or from the player's facing turned
// half round (10 units, activation outside story mode).
void ASimState::AimChaseCamera(TBOOL a_bFromBehind)
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  AUnit* pPlayer = GetPlayer();
  ASteer* pSteer = pPlayer ? pPlayer->GetSteer() : TNULL;
  TFLOAT fHeight = 0.0f;
  // Without a camera manager, a steered player or a chase height, the camera is left as it is.
  if (!pCameras || !pSteer || !pCameras->GetChaseHeightOffset(fHeight)) return;
  TVector4 vTarget, vFacing;
  pSteer->GetPosition(vTarget);
  pSteer->GetFacing(vFacing);
  vTarget.y -= fHeight;
  vTarget.w = 1.0f;
  TVector4 vCamera;
  // With the player at (10, 0, 20), facing (0, 0, 1) and a height of 2, the target becomes (10,
  // -2, 20). From behind, the camera goes to (10, -2, 15); the other branch gives (-10, -2, -30).
  if (a_bFromBehind)
    vCamera = TVector4(vTarget.x - 5.0f * vFacing.x, vTarget.y - 5.0f * vFacing.y, vTarget.z - 5.0f * vFacing.z, 1.0f);
  else
    // Turned by pi about the vertical axis through the origin.
    vCamera = TVector4(-(vTarget.x + 10.0f * vFacing.x), vTarget.y + 10.0f * vFacing.y, -(vTarget.z + 10.0f * vFacing.z), 1.0f);
  pCameras->AimChase(vCamera, vTarget, TTRUE);
}

void ASimState::OnInsertion()
{
  m_strBarnExit = TPString8("barn_exit_trigger");
  // Taken before the cameras are changed; OnRemoval restores it.
  SaveCameraFOV();
  RefreshPlayer();
  GetHUDParams().SetFlags(HUD_MASK);
  InsertWorldLinks();
  if (ABikeManager* pBikes = ABikeManager::GetSingleton())
  {
    pBikes->CreateBikeRacks();
    pBikes->SpawnBikes(1);
  }
  // The counterpart of StoreSimBike in OnRemoval, limited to the same exact class.
  if (IsPlayState()) AGameLoader::RestoreSimBike();
  InsertCompanion();
  // The HUD set, the mini-map with the animals' markers and the item
  // counter; then the quests' markers on the map.
  InsertHud();
  InsertOverlays();
  if (!AGameLoader::IsBarnExploreMiniGame())
    if (AQuestManager* pQuests = AQuestManager::GetSingleton()) pQuests->AddElementMarkers();
  if (AGameTimeManager* pTime = AGameTimeManager::GetSingleton())
    m_oDateChangeListener.Connect(pTime->GetDateChangeEmitter(), this, &ASimState::OnDateChanged, 0);
  AGameState::OnInsertion();
  if (IsPlayState()) DressFarm();
  if (ACameraManager* pCameras = ACameraManager::GetSingleton())
  {
    // Read before the override below, because OnRemoval puts this near plane back.
    m_fSavedNearPlane = pCameras->GetNearPlane();
    m_fSavedFarPlane = pCameras->GetFarPlane();
    pCameras->SetNearPlane(0.1f);
  }
  if (AAnimalPopulationManager* pAnimals = AAnimalPopulationManager::GetSingleton()) pAnimals->SetMarkersEnabled(TTRUE);
  AimChaseCamera(TTRUE);
  ASimPersistData* pPersist = ASimPersistData::GetSingleton();
  ARegrowthManager* pRegrowth = ARegrowthManager::GetSingleton();
  if (IsPlayState() && pPersist && !pPersist->TestFlags(ASimPersistData::FLAG_FIRST_DAY) && pRegrowth) pRegrowth->NewDayAll();
  InsertReplayMarkers();
  {
    AUnitManager* pUnits = AUnitManager::GetSingleton();
    AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
    if (!AGameLoader::IsBarnExploreMiniGame() && pUnits && pTime)
    {
      // Only one of the two is looked up, by the time of day at insertion. Either pointer can be
      // null when the unit is not in the world.
      if (pTime->IsItNight())
        m_pNightBull = pUnits->FindUnitOfType(TPString8("nb_bull"));
      else
        m_pCompanion = pUnits->FindUnitOfType(TPString8("tamsin"));
    }
    m_iLastMinute = pTime ? pTime->GetCurrentMinute() : 0;
    if (!AGameLoader::IsBarnExploreMiniGame() && pTime) PlaceTruck();
  }
  if (AHintManager* pHints = AHintManager::GetSingleton()) pHints->Load();
  if (AReplayManager* pReplays = AReplayManager::GetSingleton()) pReplays->HideReplayMarkers();
  if (AGameStateController* pStates = AGameStateController::GetSingleton()) pStates->ShowOverlay(TTRUE, TFALSE, 1.0f, TFALSE);
  if (IsPlayState())
    if (ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton(); pTerrain && pTerrain->GetVIS())
      m_oMilkBottles.AddBottlesFromLocators(pTerrain->GetLocatorList());
}

void ASimState::OnLoaded()
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  if (pUnits) m_pNightBull = pUnits->FindUnitOfType(TPString8("nb_bull"));
  AMiniGameManager* pMiniGames = AMiniGameManager::GetSingleton();
  // A mini-game about to start suppresses the fade-in request.
  if (pMiniGames && !pMiniGames->GetRequestedMiniGame().IsEmpty()) return;
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  // The request is made unless every test fails. Coming back from barn exploring at night with the
  // bull present makes none; the same return by day does.
  if (AGameLoader::IsBarnExploreMiniGame() || !AGameLoader::WasBarnExploreMiniGame() || !pTime || !pTime->IsItNight() || !m_pNightBull)
    m_bFadeInRequest = TTRUE;
}

void ASimState::OnActivate()
{
  RefreshPlayer();
  if (AHintManager* pHints = AHintManager::GetSingleton()) pHints->OnActivate();
  if (AQuestManager* pQuests = AQuestManager::GetSingleton()) pQuests->OnActivate();
  AGameStateController* pStates = AGameStateController::GetSingleton();
  AMiniGameManager* pMiniGames = AMiniGameManager::GetSingleton();
  // The same pending test as in OnLoaded; here it blanks the HUD so that free-roaming elements do
  // not show before the mini-game.
  const TBOOL bPending = pMiniGames && !pMiniGames->GetRequestedMiniGame().IsEmpty();
  GetHUDParams().SetFlags(GetActiveHudMask(pStates ? pStates->GetFlags() : 0, bPending));
  ABikeManager* pBikes = ABikeManager::GetSingleton();
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACameraHelper* pChase = pCameras ? pCameras->GetSplitscreenCameraHelper(ACameraManager::SPLITSCREENHELPER_GTASTYLE) : TNULL;
  // An active bike keeps its own camera arrangement; the chase camera is retargeted only when no
  // ride is on.
  if ((!pBikes || !pBikes->IsActive()) && pChase)
  {
    pChase->SetTargetUnit(GetPlayer());
    // The helper's view starts behind the player; the camera moves there.
    pChase->SnapToTarget(TFALSE);
    pCameras->SetSmoothTransition(pChase, 0.6f);
  }
  m_oMiniMap.SetCentreUnit(m_oPlayer);
  if (!AGameLoader::IsBarnExploreMiniGame()) m_oTargetArrows.SetEnabled(TFALSE);
  m_bActive = TTRUE;
  AGameState::OnActivate();
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  if (pTime) m_iLastMinute = pTime->GetCurrentMinute();
  // Music stays blocked while a sequence state is on top. IsA makes states derived from it count
  // as well. Clearing the flag at the end makes this happen once for each block.
  if (pStates && pStates->GetCurrentState() && !pStates->GetCurrentState()->IsA(&TGetClass(ASSeqState)) && IsResultMusicBlocked())
  {
    if (AVoiceOverStreamer* pVoice = AVoiceOverStreamer::GetSingleton()) pVoice->Unload(TTRUE);
    if (AMusicManager* pMusic = AMusicManager::GetSingleton()) pMusic->SetEnabled(TTRUE, TTRUE);
    SetResultMusicBlocked(TFALSE);
  }
  // Asks about the controller's current state, not this object, so a different state on top
  // postpones the two steps below to a later activation.
  const TBOOL bPlayOnTop = pStates && pStates->GetCurrentState() && pStates->GetCurrentState()->GetClass() == &TGetClass(ASimState);
  // The farmer's scene is over: the farm's characters come back.
  if (bPlayOnTop && (m_uiStateFlags & FLAG_FARMER_SEQUENCE)) ASimTruck::SetCharactersHidden(TFALSE);
  if (bPlayOnTop && (m_uiStateFlags & FLAG_BARN_GATE_OPENED))
  {
    // Cleared so that later activations leave the gate alone.
    m_uiStateFlags &= ~TUINT32(FLAG_BARN_GATE_OPENED);
    if (AGateManager* pGates = AGateManager::GetSingleton()) pGates->SetGate(TPString8("barn"), TFALSE);
  }
}

void ASimState::OnDeactivate()
{
  m_bActive = TFALSE;
  if (AHintManager* pHints = AHintManager::GetSingleton()) pHints->OnDeactivate();
  if (AQuestManager* pQuests = AQuestManager::GetSingleton()) pQuests->OnDeactivate();
  // Switches the debug time factor off, so that it does not carry over into whatever state runs
  // next.
  if (TScheduler* pScheduler = g_oSystemManager.GetScheduler()) pScheduler->SetDebugDeltaTimeMult(TFALSE, 1.0f);
  if (!AGameLoader::IsBarnExploreMiniGame()) m_oTargetArrows.SetEnabled(TFALSE);
  AGameState::OnDeactivate();
}

void ASimState::OnRemoval()
{
  StopRumble();
  RestoreCameraFOV();
  if (IsPlayState()) AGameLoader::StoreSimBike();
  RemoveCompanion();
  RemoveHud();
  RemoveWorldLinks();
  RemoveOverlays();
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  if (pCameras)
  {
    pCameras->DetachCameraHelpers();
    pCameras->SetNearPlane(m_fSavedNearPlane);
    // The saved value has been used up; 1.0 stands in until the next insertion saves a new one.
    m_fSavedNearPlane = 1.0f;
  }
  m_oDateChangeListener.Disconnect();
  ReleaseFarmProps();
  ReleaseLadderBeans();
  UndressFarm();
  if (AHintManager* pHints = AHintManager::GetSingleton()) pHints->Unload();
  if (AAnimalPopulationManager* pAnimals = AAnimalPopulationManager::GetSingleton()) pAnimals->SetMarkersEnabled(TFALSE);
  if (!AGameLoader::IsBarnExploreMiniGame()) m_oMilkBottles.RemoveAll();
  if (ASimpleProjectileManager* pProjectiles = ASimpleProjectileManager::GetSingleton()) pProjectiles->DestroyAllPools();
  // -1 means that no cue is held. Resetting it keeps a second removal from stopping a handle that
  // is no longer ours.
  if (m_iBarnPartyCue != -1)
  {
    ASoundService::Get().StopCue(m_iBarnPartyCue);
    m_iBarnPartyCue = -1;
  }
  AGameState::OnRemoval();
}

void ASimState::OnCollisionModelLoaded(void*, void*)
{
  // Repeats the hiding done at insertion, for markers that are present when a collision model
  // arrives later.
  if (AReplayManager* pReplays = AReplayManager::GetSingleton()) pReplays->HideReplayMarkers();
}

TBOOL ASimState::OnUpdate(TFLOAT a_fDeltaTime)
{
  if (IsPlayState()) UpdateDevTime(a_fDeltaTime);
  RefreshPlayer();
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  const TBOOL bTimerPaused = pQuests && pQuests->IsTimerPaused();
  if (m_bFadeInRequest && !bTimerPaused)
    if (AGameStateController* pStates = AGameStateController::GetSingleton()) pStates->SetFlags(4);
  // The request lives for one update. Under a paused quest timer it is dropped, not postponed.
  m_bFadeInRequest = TFALSE;
  // OnLoaded reads this flag, so it has to run before the first update clears it.
  if (AGameLoader::WasBarnExploreMiniGame()) AGameLoader::ResetWasBarnExploreMiniGame();
  if (!AGameLoader::IsBarnExploreMiniGame()) UpdateGraveVolume();
  UpdateCompanionAndBull();
  m_oMiniMap.SetCentreUnit(m_oPlayer);
  if (ABikeManager* pBikes = ABikeManager::GetSingleton()) pBikes->UpdatePlayerBike(a_fDeltaTime, TFALSE);
  UpdateSimObjects(a_fDeltaTime);
  if (IsPlayState()) UpdateScarecrows();
  // Pending flags wait while the quest timer is paused and are picked up on a later update.
  if (!bTimerPaused) UpdatePendingFlags();
  UpdateBarnPartyCue();
  if (m_pLadderBeans)
  {
    m_pLadderBeans->Update(a_fDeltaTime);
    m_pLadderBeans->UpdateFade();
  }
  UpdateHud();
  AGameState::OnUpdate(a_fDeltaTime);
  // -1 means no scripted sequence has finished. Number 9 also saves the game, and the reset below
  // makes each one count once, even when there is no controller to save with.
  if (AGameLoader::GetLastScriptedSequence() != -1)
  {
    AGameStateController* pStates = AGameStateController::GetSingleton();
    if (AGameLoader::GetLastScriptedSequence() == 9 && pStates) pStates->SaveCurrentGameState(TFALSE, TFALSE, TFALSE);
    AGameLoader::ResetLastScriptedSequence();
  }
  // The base's result is ignored; this state reports TTRUE whatever the base returned.
  return TTRUE;
}

TBOOL ASimState::PlayerTakesInput() const
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  AUnit* pPlayer = pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL;
  AUnitComponent* pControl = pPlayer ? pPlayer->GetComponent(&TGetClass(AControlComponent)) : TNULL;
  // A missing player or control component counts as taking no input, the same as a disabled
  // component.
  return pControl && pControl->IsEnabled();
}

void ASimState::UpdateSimObjects(TFLOAT a_fDeltaTime)
{
  // The bottles still update while the player has no control, but are told so. The milk particles
  // run in the barn-exploring mini-game too.
  if (!AGameLoader::IsBarnExploreMiniGame()) m_oMilkBottles.Update(a_fDeltaTime, PlayerTakesInput());
  if (AMilkParticleManager* pParticles = AMilkParticleManager::GetSingleton()) pParticles->Update(a_fDeltaTime);
}

void ASimState::OnRender(TFLOAT a_fDeltaTime)
{
  RenderOverlays(a_fDeltaTime);
  if (AVehicleSkidManager* pSkids = AVehicleSkidManager::GetSingleton()) pSkids->Render();
  // Unlike the update, drawing stops altogether while the player's control is off.
  if (!AGameLoader::IsBarnExploreMiniGame() && PlayerTakesInput()) m_oMilkBottles.Render();
}

TINT32 ASimState::GetSound()
{
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  AWeatherManager* pWeather = AWeatherManager::GetSingleton();
  const TBOOL bNight = pTime && pTime->IsItNight();
  const TINT32 iWeather = pWeather ? pWeather->GetWeather() : 0;
  // Weather 3 and 5 share one set of sounds. Without a weather manager the value is 0, which takes
  // the default set.
  const TBOOL bHeavy = iWeather == 3 || iWeather == 5;
  ABikeManager* pBikes = ABikeManager::GetSingleton();
  if (pBikes && pBikes->IsActive())
  {
    // Riding changes only the daytime choice. Weather 2 gives 48 on the bike and 45 on foot by
    // day, but 43 for both at night.
    const TINT32 iBikeMusic = iWeather == 2 ? (bNight ? 43 : 48) : (bHeavy ? (bNight ? 42 : 47) : (bNight ? 49 : 46));
    if (AMusicManager* pMusic = AMusicManager::GetSingleton())
    {
      pMusic->SetForcedSound(iBikeMusic);
      pMusic->ForceUpdate();
    }
    return -1;
  }
  if (iWeather == 2) return bNight ? 43 : 45;
  if (bHeavy) return bNight ? 42 : 44;
  return bNight ? 49 : 41;
}

TBOOL ASimState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACameraHelper* pHelper = pCameras ? pCameras->GetCurrentCameraHelper() : TNULL;
  // The current camera gets the first chance. A command it consumes reaches neither the switch
  // below nor the base, even though TFALSE is returned.
  if (pHelper && pHelper->ProcessCommand(a_eCommand, a_pEvent)) return TFALSE;
  switch (a_eCommand)
  {
    case AInputCommand_Cancel:
    case AInputCommand_Quit:
    {
      AInputHandler* pHandler = AInputHandler::GetSingleton();
      // Leaving the switch here hands the command to the base instead of dropping it.
      if (!a_pEvent || !pHandler || !pHandler->IsValidDevice(a_pEvent->GetSource())) break;
      AGameStateController* pController = AGameStateController::GetSingleton();
      // The command counts as handled even when an open inventory or a missing controller keeps
      // the menu closed, so the base does not act on it.
      if (pController && !FindChildState(&TGetClass(AInventoryState2))) pController->StartMenuIfPossible();
      return TTRUE;
    }
    case AInputCommand_Select:
    {
      AGameStateController* pController = AGameStateController::GetSingleton();
      // The map state is created only once all the tests pass, so a refused request allocates
      // nothing. The command is consumed either way.
      if (!AGameLoader::IsBarnExploreMiniGame() && !AGameStateController::IsBusy() && pController) pController->PushState(new AMapState);
      return TTRUE;
    }
    case AInputCommand_Icons:
      if (!a_pEvent) break;
      if (a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_DOWN)
      {
        a_pEvent->StartRepeat(0.0f, 0.0f);
        return TTRUE;
      }
      // The release is consumed along with the press, so the base does not see half of the pair.
      // Other event types go on to the base.
      if (a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_UP) return TTRUE;
      break;
    default:
      break;
  }
  return AGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
}
