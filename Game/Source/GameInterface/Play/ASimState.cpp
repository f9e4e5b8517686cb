/*
 * Sets up and releases the world objects that free roaming owns, answers its commands and chooses
 * its music. DressFarm fills the member pointers for the models and farm props, and the Undress
 * and Release methods empty them again; a null pointer means nothing is held, so the destructor
 * can run them whatever came before. The player is kept as a proxy that RefreshPlayer takes and
 * GetPlayer reads, so aiming the camera depends on an earlier refresh. GetSound turns weather and
 * night into a music number. ProcessCommand tries the camera helper, then its own cases, then the
 * base class.
 */
#include "GameInterface/Play/ASimState.h"

#include "Assets/AModelInstance.h"
#include "Assets/AModelRepos.h"
#include "Cameras/ACameraHelper.h"
#include "Cameras/ACameraManager.h"
#include "FX/AMilkParticleManager.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Play/AInventoryState2.h"
#include "GameInterface/Play/AMapState.h"
#include "Helpers/ALadderBeansGame.h"
#include "Helpers/ABikeManager.h"
#include "GameInterface/Loader/AGameLoader.h"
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
#include "Player/APlayerManager.h"
#include "Physics/AVehicleSkidManager.h"
#include "Quests/AQuestManager.h"
#include "Sound/AMusicManager.h"
#include "Terrain/ATerrainInterface.h"
#include "Terrain/ATerrainLocatorList.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Population/AAnimalPopulationManager.h"
#include "Units/Player/AControlComponent.h"
#include "Units/Core/ASimAnimModelHelperManager.h"
#include "Units/Projectiles/ASimpleProjectileManager.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AWindmillHelper.h"
#include "GameInterface/Play/ASSeqState.h"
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
  if (AGameLoader::IsMainGameLoaded()) ASimTruck::Create(AGameLoader::IsStoryMode() || AGameLoader::IsLoadingSavedGame());
}

// The release methods skip what is already null, so objects let go earlier are not released twice.
ASimState::~ASimState()
{
  if (AGameLoader::IsMainGameLoaded()) ASimTruck::Destroy();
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

// Compares the exact class, so a state derived from this one answers false; IsA would let it
// through.
TBOOL ASimState::IsPlayState() const
{
  return GetClass() == &TGetClass(ASimState);
}

AUnit* ASimState::GetPlayer() const
{
  return m_oPlayer.Get() ? m_oPlayer->GetUnit() : TNULL;
}

// With no player manager or no unit for player 0 the old proxy is dropped, so GetPlayer then gives
// null instead of the former player.
void ASimState::RefreshPlayer()
{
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

// One matching bit is enough: controller flags 0x401 give 0, while 0x2 with no mini-game pending
// gives the full HUD_MASK.
TUINT32 ASimState::GetActiveHudMask(TUINT32 a_uiControllerFlags, TBOOL a_bMiniGamePending)
{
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
    // A quarter turn about the X axis, combined with the locator's own matrix so that the model
    // stands upright in the locator's frame.
    static const TMatrix44 s_oZUp(1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1);
    TMatrix44 oLocator, oMatrix;
    pLocator->GetMatrix(oLocator);
    oMatrix.Multiply(s_oZUp, oLocator);
    pInstance->SetTransform(oMatrix);
  }
  pInstance->SetVisible(a_bVisible);
  if (pInstance->GetSceneObject()) a_rCollision.CreateFromSceneObject(pInstance->GetSceneObject());
  return pInstance;
}

void ASimState::DressFarm()
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  // Checked here because PlaceModel would still create both scarecrows without the locator and
  // leave them at the origin.
  if (pTerrain && pTerrain->FindLocator("scarecrow"))
  {
    // Both scarecrows share one locator and start as by day, one visible and one hidden;
    // UpdateScarecrows swaps them later.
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
      pInstances->GetVisibilityDistances(fLOD0, fVisible, fFade);
      // The distance is set on the shared model, not on this instance, so other instances of the
      // same model take it too.
      pScene->GetModelRef()->GetModel()->SetLODDistance(0, fLOD0);
    }
  }
  ASimAnimModelHelperManager* pHelpers = ASimAnimModelHelperManager::GetSingleton();
  // The test of m_pFarmProps keeps a second call from making another helper and losing the first
  // one.
  if (pHelpers && !m_pFarmProps && AGameLoader::IsMainGameLoaded())
  {
    m_pFarmProps = new AWindmillHelper;
    m_pFarmProps->CreateFarmObjects();
    m_pFarmProps->AnimateBarnSignForLanguage();
    pHelpers->AddModelHelper(m_pFarmProps);
  }
}

void ASimState::UndressFarm()
{
  AModelRepos* pRepos = AModelRepos::GetSingleton();
  // The entries hold references, so setting rpInstance to null below clears the member itself and
  // a repeated call finds nothing to destroy.
  struct Dressing
  {
    AModelInstance*& rpInstance;
    ACollisionObjectMesh& rCollision;
  };
  Dressing aDressing[] = {{m_pVegGate, m_oVegGateCollision}, {m_pDayScarecrow, m_oDayScarecrowCollision}, {m_pNightScarecrow, m_oNightScarecrowCollision}};
  for (Dressing& rDressing : aDressing)
  {
    if (!rDressing.rpInstance) continue;
    // Collision is switched off while the instance still exists; the instance is hidden and
    // destroyed only after that.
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
  // The helper leaves the manager's list before it is deleted, or the manager would keep a pointer
  // to freed memory.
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
  // Without a camera manager, a player with a steer, or a chase height the camera is left as it
  // is.
  if (!pCameras || !pSteer || !pCameras->GetChaseHeightOffset(fHeight)) return;
  TVector4 vTarget, vFacing;
  pSteer->GetPosition(vTarget);
  pSteer->GetFacing(vFacing);
  vTarget.y -= fHeight;
  vTarget.w = 1.0f;
  TVector4 vCamera;
  // With the lowered target at (10, 0, 20) and a facing of (0, 0, 1), the camera from behind
  // stands at (10, 0, 15).
  if (a_bFromBehind)
    vCamera = TVector4(vTarget.x - 5.0f * vFacing.x, vTarget.y - 5.0f * vFacing.y, vTarget.z - 5.0f * vFacing.z, 1.0f);
  else
    // Turned by pi about the vertical axis through the origin.
    vCamera = TVector4(-(vTarget.x + 10.0f * vFacing.x), vTarget.y + 10.0f * vFacing.y, -(vTarget.z + 10.0f * vFacing.z), 1.0f);
  pCameras->AimChase(vCamera, vTarget, TTRUE);
}

// Missing managers count as day and weather 0, which gives 41 on foot. Weathers 3 and 5 share
// their music, weather 2 has its own, and the others use the default pair.
TINT32 ASimState::GetSound()
{
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  AWeatherManager* pWeather = AWeatherManager::GetSingleton();
  const TBOOL bNight = pTime && pTime->IsItNight();
  const TINT32 iWeather = pWeather ? pWeather->GetWeather() : 0;
  const TBOOL bHeavy = iWeather == 3 || iWeather == 5;
  ABikeManager* pBikes = ABikeManager::GetSingleton();
  if (pBikes && pBikes->IsActive())
  {
    // The night numbers equal those on foot; only the day numbers differ. Weather 3 by day forces
    // 47 on the bike, where walking would return 44.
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
  // A command the helper takes ends here with false, so neither the cases below nor the base class
  // see it.
  if (pHelper && pHelper->ProcessCommand(a_eCommand, a_pEvent)) return TFALSE;
  switch (a_eCommand)
  {
    case AInputCommand_Cancel:
    case AInputCommand_Quit:
    {
      AInputHandler* pHandler = AInputHandler::GetSingleton();
      // An event that is missing or comes from another device leaves the switch and goes to the
      // base class.
      if (!a_pEvent || !pHandler || !pHandler->IsValidDevice(a_pEvent->GetSource())) break;
      AStateStackService* pController = AStateStackService::GetStack();
      // Over an open inventory nothing is requested, yet the command still counts as handled.
      if (pController && !FindChildState(&TGetClass(AInventoryState2))) pController->Request(AScreenRequest(AScreenRequest::KIND_START_MENU));
      return TTRUE;
    }
    case AInputCommand_Select:
    {
      AStateStackService* pController = AStateStackService::GetStack();
      // Select is used up even when the map may not open, so the base class does not get it.
      if (!AGameLoader::IsBarnExploreMiniGame() && !AGameStateController::IsBusy() && pController) pController->PushState(new AMapState);
      return TTRUE;
    }
    case AInputCommand_Icons:
      if (!a_pEvent) break;
      // Press and release are both taken, the press also starting the repeat; other event types go
      // on to the base class.
      if (a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_DOWN)
      {
        a_pEvent->StartRepeat(0.0f, 0.0f);
        return TTRUE;
      }
      if (a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_UP) return TTRUE;
      break;
    default:
      break;
  }
  return AGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
}
