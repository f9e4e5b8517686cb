/*
 * Builds the game's systems in a fixed order, updates some of them each frame, resets them and
 * takes them down. Tasks from CreateTask are children of this one and are listed so that Reset and
 * SetTasksActive can reach them. Objects from CreateManager are owned by a second list and deleted
 * in reverse. Others are made with plain new and reached through their singletons. OnCreate also
 * points the service faces at the new systems, and OnDestroy clears the three that were set from
 * older ones.
 */
#include "Tasks/AGameSystemManager.h"

#include "ACheatActivator.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AAssetStreamer.h"
#include "Assets/AKeyFrameLibraryManager.h"
#include "Assets/AModelRepos.h"
#include "Cameras/ACameraManager.h"
#include "Debug/ADebugStatsOverlay.h"
#include "FSM/AFSMManager.h"
#include "FX/AAniEffectManager.h"
#include "FX/AFXManager.h"
#include "FX/AGameTimeFXManager.h"
#include "FX/AParticleEffectLocatorManager.h"
#include "FX/AParticleEffectManager.h"
#include "File/TKVZ.h"
#include "GUI/ASubtitleManager.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Stack/AHackedQuickSave.h"
#include "HUD/AHudManager.h"
#include "Helpers/ABikeManager.h"
#include "Helpers/AGameTimeManager.h"
#include "Helpers/AGateManager.h"
#include "Helpers/AHintManager.h"
#include "Helpers/AInstanceLightingHelper.h"
#include "Helpers/AInstanceManager.h"
#include "Helpers/ARegrowthManager.h"
#include "Helpers/ASimPersistData.h"
#include "Helpers/ATreasureManager.h"
#include "Helpers/ATreeManager.h"
#include "Helpers/AWeatherManager.h"
#include "Physics/ACollisionManager.h"
#include "Physics/APastrelCollision.h"
#include "Physics/AVehicleSkidManager.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "Presentation/Screens/AHighScoreManager.h"
#include "Presentation/Screens/ASpeechDialogManager.h"
#include "Presentation/Sequences/ASSeqController.h"
#include "Quests/AQuestManager.h"
#include "Render/ARainEffect.h"
#include "Render/ARenderer.h"
#include "Render/AShadowManager.h"
#include "Render/ASkinLightingManager.h"
#include "Render/ASkyDome.h"
#include "Services/ACameraService.h"
#include "Services/ADebugDrawService.h"
#include "Services/AEffectService.h"
#include "Services/AHudService.h"
#include "Services/ASoundService.h"
#include "Services/AStateStackService.h"
#include "Sound/AAmbientSoundManager.h"
#include "Sound/AMultiplexStreamPlayer.h"
#include "Sound/AMusicManager.h"
#include "Sound/ASoundManager.h"
#include "Sound/AVoiceOverStreamer.h"
#include "Tasks/ARootTask.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/AKinematicsObstructionManager.h"
#include "UnitMovement/Steering/AKinematicsPool.h"
#include "UnitMovement/Steering/ASteerPool.h"
#include "Units/Core/ASimAnimModelHelperManager.h"
#include "Units/Core/AUnitFlagSetsManager.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitNameManager.h"
#include "Units/Interaction/AConversationManager.h"
#include "Units/Interaction/AInteractionManager.h"
#include "Units/Player/APlayerKnowledgeManager.h"
#include "Units/Player/ATarget.h"
#include "Units/Population/AAnimalPopulationManager.h"
#include "Units/Population/ANPCBehaviourManager.h"
#include "Units/Projectiles/ASimpleProjectileManager.h"
#include "Vorlen/TClass.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AGameSystemManager, TTask, 0, 1)

namespace {

// Serves twice: as the property file "Data/lib_startup.kvz" and as the type library given to
// AAnimatableObjectManager.
const char* const kGameSystemManagerStartupLibrary = "lib_startup";
constexpr TINT32 kNumInstanceLightingSpheres = 1024;
constexpr TINT32 kNumSkidMarks = 200;

// The mini-game manager is made by its class name, found once.
TClass* MiniGameManagerClass()
{
  // The first result is kept even when it is null, so the class has to be known before the first
  // call here.
  static TClass* s_pClass = TClass::Find("AMiniGameManager");
  return s_pClass;
}

template <class T>
void GameSystemManagerDeleteSingleton()
{
  // The test lets OnDestroy run when creation stopped early or the singleton has already gone.
  if (T::IsSingletonCreated()) T::DestroySingleton();
}

}  // namespace

AGameSystemManager::AGameSystemManager() : m_iNumTasks(0), m_apTasks{}, m_iNumManagers(0), m_apManagers{} {}

AGameSystemManager::~AGameSystemManager() = default;

// Makes a task as a child of this one and lists it in order of creation. Null means there was no
// scheduler, no task, or a failed Create, so callers test the result before using it.
TTask* AGameSystemManager::CreateTask(TClass* a_pClass)
{
  TScheduler* pScheduler = g_oSystemManager.GetScheduler();
  if (!pScheduler) return TNULL;
  TTask* pTask = pScheduler->CreateTask(a_pClass, this);
  if (!pTask) return TNULL;
  // A task whose creation fails is gone already: it is not held.
  if (!pTask->Create()) return TNULL;
  // With the list full the task is still returned and stays a child, but Reset and SetTasksActive
  // will not reach it.
  if (!TVERIFY(m_iNumTasks < MAX_NUM_TASKS)) return pTask;
  m_apTasks[m_iNumTasks++] = pTask;
  return pTask;
}

// Makes an object that this manager owns until OnDestroy. A null class is allowed and makes
// nothing, which suits classes looked up by name.
TObject* AGameSystemManager::CreateManager(TClass* a_pClass)
{
  TObject* pManager = a_pClass ? a_pClass->CreateObject() : TNULL;
  if (!pManager) return TNULL;
  if (!TVERIFY(m_iNumManagers < MAX_NUM_MANAGERS))
  {
    // Unlike a task, this object has no parent to own it, so one that cannot be listed is deleted
    // at once.
    pManager->Delete();
    return TNULL;
  }
  m_apManagers[m_iNumManagers++] = pManager;
  return pManager;
}

// The order matters: a service is set right after the task behind it is made, and the startup file
// stays open until the steps that read from it are done. A system that fails to appear does not
// stop the rest; only the base class decides the result.
TBOOL AGameSystemManager::OnCreate()
{
  // The world reaches the game's services through their faces: each is set
  // as soon as its class exists (these three are older than the game system).
  ASoundManager* pSound = ASoundManager::GetSingleton();
  ASoundService::Set(pSound ? pSound->GetService() : TNULL);
  AStateStackService::Set(AGameStateController::GetSingleton());
  ADebugDrawService::Set(ADebugStatsOverlay::GetSingleton());

  TString8 oStartupFileName;
  oStartupFileName.Format("Data/%s.kvz", kGameSystemManagerStartupLibrary);
  TKVZ oStartupFile;
  // A file that does not load is no failure: pStartup stays null, the key libraries and networks
  // are skipped, and everything else is still built.
  const TBOOL bStartupFile = oStartupFile.Load(oStartupFileName, 0) == TKVZ::LOAD_OK;
  const PBProperties* pStartup = bStartupFile ? PBProperties::GetMainFromKVZ(oStartupFile) : TNULL;
  if (pStartup)
  {
    const PBPropertyValue* pKeyLibs = pStartup->GetProperty("keylib");
    // The pointer is null when the property is absent as well as when the manager is, so one test
    // covers both.
    if (AKeyFrameLibraryManager* pKeyLibManager = pKeyLibs ? AKeyFrameLibraryManager::GetSingleton() : TNULL)
      pKeyLibManager->LoadLibrariesFromProperties(pKeyLibs, &oStartupFile);
  }

  CreateManager(&TGetClass(AHackedQuickSave));
  CreateManager(&TGetClass(AKinematicsPool));
  CreateManager(&TGetClass(AKinematicsObstructionManager));
  CreateManager(&TGetClass(ASteerPool));
  CreateManager(&TGetClass(APlayerKnowledgeManager));
  CreateManager(&TGetClass(AModelRepos));
  CreateManager(&TGetClass(AUnitFlagSetsManager));

  AInteriorNetworkManager* pNetworks = static_cast<AInteriorNetworkManager*>(CreateTask(&TGetClass(AInteriorNetworkManager)));
  // Needs both the task and the startup properties; either may be null here.
  if (pNetworks && pStartup) pNetworks->LoadNetworks(pStartup->GetProperty("AInteriorNetwork"), 1);

  CreateTask(&TGetClass(AParticleEffectManager));
  AEffectService::Set(AParticleEffectManager::GetSingleton());
  CreateTask(&TGetClass(ASubtitleManager));
  CreateTask(&TGetClass(AAnimatableObjectManager));

  if (AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton())
    pObjects->LoadSoundBreakpointsInfo("Data/Sound/AnimSoundBP.kvz");

  // The pointers of these two are not kept: OnDestroy finds them again through their singletons.
  new ASkinLightingManager;
  new AInstanceLightingHelper(kNumInstanceLightingSpheres);

  CreateTask(&TGetClass(ACameraManager));
  ACameraService::Set(ACameraManager::GetSingleton());
  CreateTask(&TGetClass(AHighScoreManager));
  CreateTask(&TGetClass(AHintManager));
  CreateTask(&TGetClass(AParticleEffectLocatorManager));

  if (AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton()) pObjects->LoadTypeLibrary(kGameSystemManagerStartupLibrary);

  CreateTask(&TGetClass(AFXManager));
  CreateTask(&TGetClass(AHudManager));
  AHudService::Set(AHudManager::GetSingleton());
  CreateTask(&TGetClass(AMusicManager));
  CreateTask(&TGetClass(ASSeqController));
  CreateTask(&TGetClass(AUnitManager));
  CreateTask(&TGetClass(AGameTimeManager));

  (new ARegrowthManager)->ResetGrowthObject(TTRUE);

  CreateTask(&TGetClass(AAnimalPopulationManager));
  CreateTask(&TGetClass(AQuestManager));
  CreateManager(&TGetClass(ACheatActivator));
  CreateTask(&TGetClass(AInteractionManager));
  CreateTask(&TGetClass(ACollisionManager));

  new APastrelCollision;

  CreateTask(&TGetClass(ATarget));
  CreateManager(&TGetClass(AUnitNameManager));
  CreateManager(&TGetClass(APlayerManager));
  CreateTask(&TGetClass(AConversationManager));
  CreateTask(&TGetClass(ASpeechDialogManager));
  CreateTask(&TGetClass(ANPCBehaviourManager));
  CreateTask(MiniGameManagerClass());
  CreateTask(&TGetClass(ASimAnimModelHelperManager));
  CreateManager(&TGetClass(AShadowManager));
  // Looked up by name, so this file needs no header for it; a null class simply makes no manager.
  CreateManager(TClass::Find("AReplayManager"));

  new AVoiceOverStreamer;
  new AMultiplexStreamPlayer;

  CreateManager(&TGetClass(APlayerProfileManager));
  CreateTask(&TGetClass(ABikeManager));

  (new ATreasureManager)->Initialise();

  new AAssetStreamer;

  (new ATreeManager)->Initialise();
  new AInstanceManager;
  new ARainEffect;
  new AWeatherManager;

  CreateTask(&TGetClass(AGameTimeFXManager));
  // The plants made here are taken down in OnDestroy while this object still exists.
  if (ASimPersistData* pPersistData = static_cast<ASimPersistData*>(CreateManager(&TGetClass(ASimPersistData))))
    pPersistData->CreatePlants();

  if (ARenderer* pRenderer = ARenderer::GetSingleton())
    if (ASkyDome* pSkyDome = pRenderer->GetSkyDome()) pSkyDome->LoadStars();

  CreateTask(&TGetClass(ASimpleProjectileManager));
  if (AVehicleSkidManager* pSkids = static_cast<AVehicleSkidManager*>(CreateTask(&TGetClass(AVehicleSkidManager))))
    pSkids->Create(kNumSkidMarks);

  oStartupFile.Close();
  // Made last of all, and the first to go in OnDestroy.
  new AAmbientSoundManager;

  return TTask::OnCreate();
}

// Updates systems by hand through their singletons, skipping those that do not exist. The calls
// above the pause test run every frame; those below it stop while the root task is paused. The
// listed tasks are not updated from here.
TBOOL AGameSystemManager::OnUpdate(TFLOAT a_fDeltaTime)
{
  if (AAssetStreamer* pStreamer = AAssetStreamer::GetSingleton()) pStreamer->Update();
  if (ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton()) pTerrain->Update();
  if (AAmbientSoundManager* pAmbient = AAmbientSoundManager::GetSingleton()) pAmbient->Update(a_fDeltaTime);
  if (AInstanceLightingHelper* pLighting = AInstanceLightingHelper::GetSingleton()) pLighting->Update();

  ARootTask* pRootTask = ARootTask::GetSingleton();
  // Without a root task the game counts as running. A pause still returns TTRUE, the same result
  // as a full update.
  if (pRootTask && pRootTask->IsPaused()) return TTRUE;

  if (AAniEffectManager* pEffects = AAniEffectManager::GetSingleton()) pEffects->Update(a_fDeltaTime);
  if (ARegrowthManager* pRegrowth = ARegrowthManager::GetSingleton()) pRegrowth->Update(a_fDeltaTime);
  if (ATreasureManager* pTreasure = ATreasureManager::GetSingleton()) pTreasure->Update(a_fDeltaTime);
  if (APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton()) pProfiles->UpdateMainProfile(a_fDeltaTime);
  // Both live as long as the manager.
  if (AVoiceOverStreamer* pVoiceOver = AVoiceOverStreamer::GetSingleton()) pVoiceOver->Update(a_fDeltaTime);
  if (AMultiplexStreamPlayer* pStreams = AMultiplexStreamPlayer::GetSingleton()) pStreams->Update(a_fDeltaTime);
  if (AGateManager* pGates = AGateManager::GetSingleton()) pGates->Update(a_fDeltaTime);
  return TTRUE;
}

// Takes things down in dependency order: ambient sound and the loaders first, then the plants, the
// owned managers, the singletons made with new, and last the service faces.
void AGameSystemManager::OnDestroy()
{
  GameSystemManagerDeleteSingleton<AAmbientSoundManager>();
  AGameLoader::DestroyAll();
  // Must come before the loop below, which deletes ASimPersistData along with the other managers.
  if (ASimPersistData* pPersistData = ASimPersistData::GetSingleton()) pPersistData->DestroyPlants();

  while (m_iNumManagers > 0)
  {
    // Last made goes first: ASimPersistData is ahead of AShadowManager, and AHackedQuickSave comes
    // last when all were made. The count drops and the slot is cleared before Delete, so the list
    // never holds a deleted object.
    TObject* pManager = m_apManagers[--m_iNumManagers];
    m_apManagers[m_iNumManagers] = TNULL;
    pManager->Delete();
  }

  GameSystemManagerDeleteSingleton<ASkinLightingManager>();
  GameSystemManagerDeleteSingleton<AInstanceLightingHelper>();
  GameSystemManagerDeleteSingleton<AAssetStreamer>();
  GameSystemManagerDeleteSingleton<AWeatherManager>();
  GameSystemManagerDeleteSingleton<ARainEffect>();
  GameSystemManagerDeleteSingleton<APastrelCollision>();
  GameSystemManagerDeleteSingleton<AMultiplexStreamPlayer>();
  GameSystemManagerDeleteSingleton<AVoiceOverStreamer>();

  // The held tasks were destroyed before this, as children of the manager
  // (their services went with them).
  m_iNumTasks = 0;
  // These three faces were set from systems that OnCreate did not make, so they are cleared by
  // hand here.
  ASoundService::Set(TNULL);
  AStateStackService::Set(TNULL);
  ADebugDrawService::Set(TNULL);
  TTask::OnDestroy();
}

// Returns the systems to their starting state without rebuilding them. The shadows and the
// collision object hash go first, then the tasks in order of creation, then systems reached by
// name.
TBOOL AGameSystemManager::Reset()
{
  if (AShadowManager* pShadows = AShadowManager::GetSingleton()) pShadows->Reset();
  ACollisionManager::DestroyObjectHash();
  for (TINT32 i = 0; i < m_iNumTasks; i++)
    if (!m_apTasks[i]->Reset()) return TFALSE;

  if (ACheatActivator* pCheats = ACheatActivator::GetSingleton()) pCheats->Reset();
  // AUnitManager is also a listed task, so its Reset is called in the loop and again here. The
  // same holds for other tasks named below, such as AHintManager and ACollisionManager, so their
  // Reset has to bear a repeat.
  if (AUnitManager* pUnits = AUnitManager::GetSingleton()) pUnits->Reset();
  if (AUnitNameManager* pNames = AUnitNameManager::GetSingleton()) pNames->Clear();
  if (ASimpleProjectileManager* pProjectiles = ASimpleProjectileManager::GetSingleton()) pProjectiles->DestroyAllPools();
  if (AHighScoreManager* pHighScores = AHighScoreManager::GetSingleton()) pHighScores->Reset();
  if (AHintManager* pHints = AHintManager::GetSingleton()) pHints->Reset();
  if (AParticleEffectLocatorManager* pLocators = AParticleEffectLocatorManager::GetSingleton()) pLocators->Reset();
  if (AFSMManager* pScripts = AFSMManager::GetSingleton()) pScripts->Reset();
  if (AParticleEffectManager* pParticles = AParticleEffectManager::GetSingleton()) pParticles->Reset();
  if (ACollisionManager* pCollision = ACollisionManager::GetSingleton()) pCollision->Reset();
  if (ARenderer* pRenderer = ARenderer::GetSingleton()) pRenderer->Reset();
  return TTRUE;
}

void AGameSystemManager::OnActivate()
{
  SetTasksActive(TTRUE);
}

void AGameSystemManager::OnDeactivate()
{
  SetTasksActive(TFALSE);
}

// Drops a dead child from the list so that Reset and SetTasksActive never touch it. The pointer is
// only compared, not followed, and a child that was never listed changes nothing.
void AGameSystemManager::OnChildDied(TClass*, TTask* a_pDeletedTask)
{
  for (TINT32 i = 0; i < m_iNumTasks; i++)
  {
    if (m_apTasks[i] != a_pDeletedTask) continue;
    // Closes the gap and keeps the order of creation: with five tasks and index 2 gone, 3 and 4
    // move to 2 and 3, slot 4 becomes null and the count is 4.
    for (TINT32 j = i + 1; j < m_iNumTasks; j++) m_apTasks[j - 1] = m_apTasks[j];
    m_apTasks[--m_iNumTasks] = TNULL;
    return;
  }
}

// Passes this manager's own activation on to the listed tasks. The mini-game, music and HUD tasks
// are left out both ways, so they keep their state when the game system is switched off or on.
void AGameSystemManager::SetTasksActive(TBOOL a_bActive)
{
  for (TINT32 i = 0; i < m_iNumTasks; i++)
  {
    TTask* pTask = m_apTasks[i];
    // The class is tested first because the lookup by name may have given null.
    if ((MiniGameManagerClass() && pTask->IsA(MiniGameManagerClass())) || pTask->IsA(&TGetClass(AMusicManager)) || pTask->IsA(&TGetClass(AHudManager)))
      continue;
    pTask->Activate(a_bActive);
  }
}
