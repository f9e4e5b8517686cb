/*
 * Boots the game and then keeps its top level running. The constructor makes the child tasks,
 * OnCreate starts them, apart from the script manager, and loads the start-up data, and OnUpdate
 * works as a small state machine: the start-up states are pushed first, the game system is built
 * once they are gone, and after that only upkeep remains. Children are reached through stored
 * pointers that turn null when a child fails or dies, so uses test them first. Flags that other
 * code reads, such as the pause, live in the game-mode record.
 */
#include "Tasks/ARootTask.h"

#include <cstring>

#include "ALoadScreen.h"
#include "AMemory.h"
#include "AOptions.h"
#include "APStringConstants.h"
#include "ARandom.h"
#include "Assets/AAssetLoader.h"
#include "Assets/AMaterialLibraryManager.h"
#include "File/TKVZ.h"
#include "FSM/AFSMManager.h"
#include "FX/AGameTimeFXManager.h"
#include "FX/AParticleEffectManager.h"
#include "GUI/AFadeManager.h"
#include "GUI/AGUI2.h"
#include "GUI/AGUISlideshow.h"
#include "GUI/AGUISystem.h"
#include "GUI/T2GUITextureSectionManager.h"
#include "GameInterface/FrontEnd/AFrontEndLanguageState.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Menus/AMessagePopupState.h"
#include "GameInterface/FrontEnd/AMovieState.h"
#include "GameInterface/FrontEnd/ASlideshowState.h"
#include "GameInterface/Stack/SaveLoadSKU.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Helpers/AGameTimeManager.h"
#include "Helpers/APlayerProgress.h"
#include "Input/AInputHandler.h"
#include "Input/AInputMapManager.h"
#include "Movie/ABINKMoviePlayer.h"
#include "Platform/Windows/TMSWindow.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "Render/ARenderer.h"
#include "Sound/ASoundManager.h"
#include "Tasks/ADevDriverTask.h"
#include "Tasks/AGameSystemManager.h"
#include "Units/Interaction/AInteractionManager.h"
#include "Units/Core/AUnitManager.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"
#include "Win32/Win32.h"

using namespace Vorlen;

TDEFINE_CLASS(ARootTask, TTask, 0, 1)

namespace {

const char* const kStartupAssetFile = "data\\assets\\lib_startup.kvz";
const char* const kRootTaskStartupLibrary = "lib_startup";

// A child of the root task, created by class, not yet Create'd.
template <class T>
T* CreateChild(TTask* a_pParent)
{
  // Without a scheduler there is no child, only a null pointer, which the callers store and test
  // later.
  TScheduler* pScheduler = g_oSystemManager.GetScheduler();
  if (!pScheduler) return TNULL;
  return static_cast<T*>(pScheduler->CreateTask(&TGetClass(T), a_pParent));
}

// Create a child; null when it failed (the scheduler has destroyed it).
template <class T>
T* CreateOrForget(T* a_pTask)
{
  // A null task passes straight through, so the result of CreateChild can be wrapped directly.
  // Store the result back: after a failure the old pointer leads to a destroyed task.
  if (a_pTask && !a_pTask->Create()) return TNULL;
  return a_pTask;
}

// Gives a child the parent it already has, which is used purely for ordering: a run of these calls
// leaves the children in the order of the calls.
void MoveLast(TTask* a_pTask, TTask* a_pParent)
{
  if (a_pTask) a_pTask->SetParent(a_pParent);
}

// The three start-up slideshows differ only in their hold time: both logos pass 2.0 and the legal
// screen 5.0, with the same fades of 1.0 and 0.5.
AGUISlideshow::Settings StartupSlideshowSettings(TFLOAT a_fHoldTime)
{
  AGUISlideshow::Settings oSettings;
  oSettings.eType = 0;
  oSettings.bAdvanceOnInput = TTRUE;
  oSettings.bEndOnCancel = TFALSE;
  oSettings.bEndOnInput = TFALSE;
  oSettings.bHasFadeIn = TTRUE;
  oSettings.bHasFadeOut = TTRUE;
  oSettings.bLoop = TFALSE;
  oSettings.bFadeToBlackFirst = TFALSE;
  oSettings.fHoldTime = a_fHoldTime;
  oSettings.fFadeInTime = 1.0f;
  oSettings.fFadeOutTime = 0.5f;
  oSettings.fDuration = -1.0f;
  return oSettings;
}

}  // namespace

ARootTask::ARootTask()
    : m_pOptions(TNULL),
      m_pGUISystem(TNULL),
      m_pGUI(TNULL),
      m_pInputHandler(TNULL),
      m_pRenderer(TNULL),
      m_pGameStateController(TNULL),
      m_pMoviePlayer(TNULL),
      m_pGameSystemManager(TNULL),
      m_pSoundManager(TNULL),
      m_pDevDriver(TNULL),
      m_bStartupStatesCreated(TFALSE)
{
  AGameMode::SetRootTaskPresent(TTRUE);
  ALoadScreenService::Set(&g_oLoadScreen);
  m_pOptions = new AOptions;
  // This pool is made before the sound manager is constructed; the other three wait for OnCreate.
  AMemory::CreatePool(AMemory::POOL_Sound);

  m_pGUISystem = CreateChild<AGUISystem>(this);
  m_pGUI = CreateChild<AGUI2>(this);
  // The game draws its particle effects with the effects family.
  if (!ARenderer::GetCreateShadersFunction()) ARenderer::SetCreateShadersFunction(&AParticleEffectManager::CreateShadersWithEffects);
  m_pRenderer = CreateChild<ARenderer>(this);
  CreateChild<AFSMManager>(this);
  m_pInputHandler = CreateChild<AInputHandler>(this);
  m_pGameStateController = CreateChild<AGameStateController>(this);
  m_pSoundManager = CreateChild<ASoundManager>(this);
  m_pMoviePlayer = CreateChild<ABINKMoviePlayer>(this);

  if (AOptions* pOptions = AOptions::GetSingleton()) pOptions->ApplySettings();
}

ARootTask::~ARootTask()
{
  AGameMode::SetRootTaskPresent(TFALSE);
  ALoadScreenService::Set(TNULL);
  delete m_pOptions;
  // A root task that was never destroyed as a task gives its pool back here.
  if (AMemory::GetMemBlock(AMemory::POOL_Sound)) AMemory::DestroyPool(AMemory::POOL_Sound);
}

TBOOL ARootTask::OnCreate()
{
  // The pools come before the first step that can fail, so OnDestroy finds them even when the
  // renderer does not start.
  AMemory::CreatePool(AMemory::POOL_Viewport);
  AMemory::CreatePool(AMemory::POOL_Misc);
  AMemory::CreatePool(AMemory::POOL_Collision);

  // The start-up assets stay open after this, because LoadStartupData takes the material libraries
  // from them. OnDestroy closes them.
  AAssetLoader::Load(kStartupAssetFile, AAssetType_Startup, TTRUE);

  // Walks the class tree from TObject down; the test leaves classes alone that were initialised
  // earlier.
  TGetClass(TObject).RecurseTree(TNULL, TNULL,
                                 [](TClass* a_pClass, void*) {
                                   if (!a_pClass->IsInitialized()) a_pClass->Initialize();
                                   return TTRUE;
                                 },
                                 TNULL);

  // The renderer is the one child whose failure stops the boot. Returning false leaves this task
  // uncreated, and OnDestroy then deletes the children itself.
  m_pRenderer = CreateOrForget(m_pRenderer);
  if (!m_pRenderer) return TFALSE;

  if (m_pInputHandler) m_pInputHandler->Create();
  if (m_pSoundManager) m_pSoundManager->Create();

  // The pointer is not kept: the object is reached as a singleton, and OnDestroy destroys it that
  // way.
  new ARandom;
  // A development run's driver, its seed and fixed frame time from the first
  // frame on.
  if (ADevDriverTask::IsWanted()) MakeDevDriver();

  if (m_pMoviePlayer) m_pMoviePlayer->Create();

  if (TObject* pObject = TGetClass(AInputMapManager).CreateObject())
    static_cast<AInputMapManager*>(pObject)->ReadControlsData();

  LoadStartupData();

  // The controller starts after LoadStartupData, when the GUI has already been set up.
  if (m_pGameStateController) m_pGameStateController->Create();

  // Background clearing is allowed just for these two forced updates, which run before the first
  // regular one.
  if (m_pGUISystem) m_pGUISystem->AllowBackgroundClear(TTRUE);
  m_pRenderer->ForceUpdate30FPS();
  m_pRenderer->ForceUpdate30FPS();
  if (m_pGUISystem) m_pGUISystem->AllowBackgroundClear(TFALSE);
  return TTRUE;
}

void ARootTask::LoadStartupData()
{
  TString8 oFileName;
  oFileName.Format("Data/%s.kvz", kRootTaskStartupLibrary);
  TKVZ oFile;
  if (oFile.Load(oFileName, 0) == TKVZ::LOAD_OK)
  {
    // The properties belong to the open file, so the libraries are loaded before it is closed.
    // Without a "matlib" entry the manager pointer becomes null and the step is skipped.
    const PBProperties* pStartup = PBProperties::GetMainFromKVZ(oFile);
    const PBPropertyValue* pMatLibs = pStartup ? pStartup->GetProperty("matlib") : TNULL;
    if (AMaterialLibraryManager* pMatLibManager = pMatLibs ? AMaterialLibraryManager::GetSingleton() : TNULL)
      pMatLibManager->LoadLibrariesFromProperties(pMatLibs, AAssetLoader::GetAssetKVZ(AAssetType_Startup), TTRUE);
    oFile.Close();
  }

  // Both GUI tasks start after the material libraries. Either may become null here without
  // stopping the boot.
  m_pGUI = CreateOrForget(m_pGUI);
  m_pGUISystem = CreateOrForget(m_pGUISystem);

  if (TRenderInterface* pRenderInterface = TRenderInterface::GetSingleton())
  {
    pRenderInterface->FlushDyingResources();
    pRenderInterface->FlushDyingResources();
  }
  T2GUITextureSectionManager::UpdateMaterials();

  CreateOrForget(CreateChild<AFadeManager>(this));
}

TBOOL ARootTask::OnUpdate(TFLOAT)
{
  AGameStateController* pController = m_pGameStateController;
  // The start-up chain is recognised by the class of the current state. Without a controller the
  // result is false, so the second update goes straight on to building the game system.
  const TBOOL bStartupStateCurrent =
      pController && (pController->IsCurrentState(&TGetClass(ASlideshowState)) || pController->IsCurrentState(&TGetClass(SaveLoadSKU)) ||
                      pController->IsCurrentState(&TGetClass(AMovieState)) ||
                      pController->IsCurrentState(&TGetClass(AMessagePopupState)) ||
                      pController->IsCurrentState(&TGetClass(AFrontEndLanguageState)));

  if (AGameMode::IsGameSystemCreated() || bStartupStateCurrent)
  {
    if (m_pDevDriver) m_pDevDriver->Drive(AGameMode::IsGameSystemCreated());
    TMSWindow::SetDevRequestPending(ADevDriverTask::Dev_IsRequestPending());
    // The flag stays set until the loader's transition task reports that it is done; after that
    // the task is not asked again.
    if (AGameMode::IsTransitioning()) AGameMode::SetTransitioning(!AGameLoader::UpdateTransitionTask());
  }
  else if (m_bStartupStatesCreated)
  {
    // Reached once, when the start-up states have been pushed and none of them is current any
    // more: CreateGameSystem sets the flag that sends later updates into the first branch. The
    // load screen comes first because CreateGameSystem reports its progress to it.
    g_oLoadScreen.Create();
    CreateGameSystem();
    AGameLoader::LoadFrontEnd();
  }
  else
  {
    CreateStartupGameStates();
  }
  return TTRUE;
}

void ARootTask::CreateStartupGameStates()
{
  // Lives on as a singleton until OnDestroy; whichever save state is made below gets this pointer.
  APlayerProgress* pProgress = new APlayerProgress(1, 4, 0, 0);

  const ADevOptions& rOptions = ADevDriverTask::Dev_GetOptions();
  if (ADevDriverTask::Dev_IsMiniGameRequested() || ADevDriverTask::Dev_IsSimStateRequested() ||
      (rOptions.GetValue("-devkeys") && !rOptions.Has("-devstartup")))
  {
    // These development runs skip the movies and push a save load with no state behind it. The
    // flag is set before the early return, so the next update builds the game system even when
    // nothing was pushed.
    m_bStartupStatesCreated = TTRUE;
    if (!ADevDriverTask::Dev_SetupSaveFileAtBoot()) return;
    SaveLoadSKU* pSaveLoad = new SaveLoadSKU(pProgress, TFALSE, TNULL);
    pSaveLoad->StartLoad();
    pSaveLoad->SetUseSavedLanguage(TTRUE);
    // The controller takes the state over; without one it is deleted here.
    if (m_pGameStateController)
      m_pGameStateController->PushState(pSaveLoad);
    else
      delete pSaveLoad;
    return;
  }

  // Built from the end backwards, since each constructor takes the state that follows it. Only the
  // save load is pushed, and it leads on to the legal screen, two logo slideshows, three company
  // movies and the attract movie.
  AMovieState* pAttract = new AMovieState("Attract", 0, TNULL, 0);
  AMovieState* pPublisher = new AMovieState("GFI", 0, pAttract, 0);
  AMovieState* pMaker = new AMovieState("Qorvant", 0, pPublisher, 0);
  AMovieState* pLicensor = new AMovieState("Halcyra", 0, pMaker, 0);

  ASlideshowState* pSoundLogo = new ASlideshowState(StartupSlideshowSettings(2.0f), pLicensor, 0);
  pSoundLogo->AddImage(g_oPS_bkg_fmod);
  ASlideshowState* pBinkLogo = new ASlideshowState(StartupSlideshowSettings(2.0f), pSoundLogo, 0);
  pBinkLogo->AddImage(g_oPS_bkg_Bink_Big);
  ASlideshowState* pLegal = new ASlideshowState(StartupSlideshowSettings(5.0f), pBinkLogo, 1);
  pLegal->AddImage(g_oPS_bkg_pz_legal1);

  ADevDriverTask::Dev_SetupSaveFileAtBoot();

  SaveLoadSKU* pSaveLoad = new SaveLoadSKU(pProgress, TTRUE, pLegal);
  pSaveLoad->StartLoad();
  pSaveLoad->SetUseSavedLanguage(TTRUE);
  if (m_pGameStateController)
    m_pGameStateController->PushState(pSaveLoad);
  else
    delete pSaveLoad;

  m_bStartupStatesCreated = TTRUE;
}

void ARootTask::CreateGameSystem()
{
  if (AFadeManager* pFades = AFadeManager::GetSingleton()) pFades->StopAllFades();
  g_oLoadScreen.StartLoading(9, TTRUE);
  if (m_pSoundManager) m_pSoundManager->LoadWaveBanksInfo("soundmetadata");
  // The script manager was constructed with the root task but is started only here, before the
  // game managers are built.
  AFSMManager* pScripts = AFSMManager::GetSingleton();
  if (pScripts && !pScripts->Create()) pScripts = TNULL;

  g_oLoadScreen.Update(1.0f, TTRUE);
  g_oLoadScreen.Update(1.0f, TTRUE);

  m_pGameSystemManager = CreateOrForget(CreateChild<AGameSystemManager>(this));

  g_oLoadScreen.Update(1.0f, TTRUE);
  g_oLoadScreen.Update(1.0f, TTRUE);
  g_oLoadScreen.Update(1.0f, TTRUE);

  // Sets the update order of the running game: input, movies, GUI system, game states, game
  // managers, scripts and sound, with the renderer last so that it draws what the others did in
  // the same frame. The game GUI, the fade manager and the development driver are not moved and
  // stay ahead of these.
  MoveLast(m_pInputHandler, this);
  MoveLast(m_pMoviePlayer, this);
  MoveLast(m_pGUISystem, this);
  MoveLast(m_pGameStateController, this);
  MoveLast(m_pGameSystemManager, this);
  MoveLast(AFSMManager::GetSingleton(), this);
  MoveLast(m_pSoundManager, this);
  MoveLast(m_pRenderer, this);

  // Must precede OnActivate, which leaves out the scripts and the game managers while this flag is
  // not set.
  AGameMode::SetGameSystemCreated(TTRUE);
  OnActivate();
  ADevDriverTask::Dev_OnGameSystemCreated();
}

void ARootTask::OnActivate()
{
  if (m_pGUISystem) m_pGUISystem->Activate(TTRUE);
  if (m_pGUI) m_pGUI->Activate(TTRUE);
  if (m_pRenderer) m_pRenderer->Activate(TTRUE);
  if (m_pInputHandler) m_pInputHandler->Activate(TTRUE);
  if (m_pGameStateController) m_pGameStateController->Activate(TTRUE);
  if (m_pMoviePlayer) m_pMoviePlayer->Activate(TTRUE);
  // Until the game system is built the script manager has not been Create'd, so it must not be
  // activated yet.
  if (AGameMode::IsGameSystemCreated())
  {
    if (AFSMManager* pScripts = AFSMManager::GetSingleton()) pScripts->Activate(TTRUE);
    if (m_pGameSystemManager) m_pGameSystemManager->Activate(TTRUE);
  }
}

void ARootTask::OnDeactivate()
{
  // The sound manager is touched neither here nor in OnActivate.
  if (m_pGUISystem) m_pGUISystem->Activate(TFALSE);
  if (m_pGUI) m_pGUI->Activate(TFALSE);
  if (m_pRenderer) m_pRenderer->Activate(TFALSE);
  if (m_pInputHandler) m_pInputHandler->Activate(TFALSE);
  if (m_pGameStateController) m_pGameStateController->Activate(TFALSE);
  if (m_pMoviePlayer) m_pMoviePlayer->Activate(TFALSE);
  if (AFSMManager* pScripts = AFSMManager::GetSingleton()) pScripts->Activate(TFALSE);
}

void ARootTask::OnChildDied(TClass*, TTask* a_pDeletedTask)
{
  // A stored child pointer without a line here would pass the null tests after its task was
  // deleted, so a new pointer needs one too.
  if (a_pDeletedTask == m_pGUISystem) m_pGUISystem = TNULL;
  if (a_pDeletedTask == m_pGUI) m_pGUI = TNULL;
  if (a_pDeletedTask == m_pInputHandler) m_pInputHandler = TNULL;
  if (a_pDeletedTask == m_pRenderer) m_pRenderer = TNULL;
  if (a_pDeletedTask == m_pGameStateController) m_pGameStateController = TNULL;
  if (a_pDeletedTask == m_pMoviePlayer) m_pMoviePlayer = TNULL;
  // Also forgotten, so that nothing reaches a destroyed manager.
  if (a_pDeletedTask == m_pGameSystemManager) m_pGameSystemManager = TNULL;
  if (a_pDeletedTask == m_pSoundManager) m_pSoundManager = TNULL;
  if (a_pDeletedTask == m_pDevDriver) m_pDevDriver = TNULL;
}

ADevDriverTask* ARootTask::MakeDevDriver()
{
  // Later calls return the first driver. After a failed creation the pointer is null and the next
  // call tries again.
  if (m_pDevDriver) return m_pDevDriver;
  m_pDevDriver = CreateOrForget(CreateChild<ADevDriverTask>(this));
  // Activated at once, because OnActivate does not cover the driver.
  if (m_pDevDriver) m_pDevDriver->Activate(TTRUE);
  return m_pDevDriver;
}

TBOOL ARootTask::IsPaused()
{
  return AGameMode::IsPaused();
}

void ARootTask::SetPaused(TBOOL a_bPaused)
{
  // Compares with the game's own pause, not with IsPaused, which also covers the focus pause. A
  // repeated request ends here, so the time managers get one resume for each pause.
  if (a_bPaused == AGameMode::IsGamePaused()) return;
  AGameMode::SetPaused(a_bPaused);

  AGameTimeManager* pGameTime = AGameTimeManager::GetSingleton();
  AGameTimeFXManager* pGameTimeFX = AGameTimeFXManager::GetSingleton();
  if (a_bPaused)
  {
    if (pGameTime) pGameTime->PushUpdateState();
    if (pGameTimeFX) pGameTimeFX->Pause(TTRUE);
  }
  else
  {
    if (pGameTime) pGameTime->ToggleUpdateState();
    if (pGameTimeFX) pGameTimeFX->Resume();
  }
  // Before the game system exists there are no tasks to stop, and the pause is just recorded.
  if (m_pGameSystemManager) m_pGameSystemManager->SetTasksActive(!a_bPaused);
}

TBOOL ARootTask::Reset()
{
  // Units go before the sound and game managers are reset. The result is true whatever those
  // resets return.
  if (AUnitManager* pUnits = AUnitManager::GetSingleton()) pUnits->DestroyAllUnits();
  if (m_pSoundManager) m_pSoundManager->Reset();
  if (m_pGameSystemManager) m_pGameSystemManager->Reset();
  return TTRUE;
}

void ARootTask::Shutdown()
{
  // With destruction running from the last child to the first, the game system manager goes first
  // and the renderer outlives the other seven moved here. The sound manager is not moved, so it
  // stays ahead of them and goes later still.
  MoveLast(m_pRenderer, this);
  MoveLast(AFSMManager::GetSingleton(), this);
  MoveLast(m_pInputHandler, this);
  MoveLast(m_pMoviePlayer, this);
  MoveLast(m_pGUISystem, this);
  MoveLast(m_pGUI, this);
  MoveLast(m_pGameStateController, this);
  MoveLast(m_pGameSystemManager, this);

  // The level goes at the very end, after the states, the units and the interactions that work in
  // it.
  if (m_pGameStateController) m_pGameStateController->ResetStack();
  if (AUnitManager* pUnits = AUnitManager::GetSingleton()) pUnits->DestroyAllUnits();
  if (AInteractionManager* pInteractions = AInteractionManager::GetSingleton()) pInteractions->Reset();
  if (m_pGUISystem) m_pGUISystem->ResetPicture();
  AGameLoader::DestroyLevel();
}

void ARootTask::OnDestroy()
{
  // A root task whose creation failed is unlinked from the tree without its
  // children: they go now, last first, while they still have their parent.
  if (!IsCreated())
  {
    // The children form a ring, so Prev() of the first child is the last one. Each deletion
    // shortens the ring until Attached() gives null.
    if (TScheduler* pScheduler = g_oSystemManager.GetScheduler())
      while (TTask* pFirstChild = Attached()) pScheduler->DeleteTask(pFirstChild->Prev());
  }

  AAssetLoader::Close(AAssetType_Startup);
  // Each singleton is tested before it is destroyed, because a boot that stopped at the renderer
  // never made them.
  if (AInputMapManager::IsSingletonCreated()) AInputMapManager::DestroySingleton();
  AMemory::DestroyPool(AMemory::POOL_Viewport);
  AMemory::DestroyPool(AMemory::POOL_Misc);
  AMemory::DestroyPool(AMemory::POOL_Collision);
  AMemory::DestroyPool(AMemory::POOL_Sound);
  if (ARandom::IsSingletonCreated()) ARandom::DestroySingleton();
  if (APlayerProgress::IsSingletonCreated()) APlayerProgress::DestroySingleton();
  TTask::OnDestroy();
}
