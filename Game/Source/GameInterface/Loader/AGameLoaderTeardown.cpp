// The game loader: tearing levels down and unloading for exit.
#include "GameInterface/Loader/AGameLoader.h"

#include "ALoadScreen.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AKeyFrameLibraryManager.h"
#include "Assets/AMaterialLibraryManager.h"
#include "Assets/AModelRepos.h"
#include "Cameras/ACameraManager.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "HUD/AHudManager.h"
#include "Helpers/ABikeManager.h"
#include "Helpers/AGateManager.h"
#include "Helpers/AInstanceManager.h"
#include "Helpers/ARegrowthManager.h"
#include "Helpers/ASimPersistData.h"
#include "Helpers/ATreasureManager.h"
#include "Helpers/ATreeManager.h"
#include "Render/ARenderer.h"
#include "Render/ASkyDome.h"
#include "Render/TRenderInterface.h"
#include "Sound/AMusicManager.h"
#include "Sound/ASoundManager.h"
#include "Tasks/AGameSystemManager.h"

#include "GameInterface/Loader/AGameLoaderPrivate.h"

using namespace Vorlen;
using namespace AGameLoaderPrivate;

// Levels

void AGameLoader::DestroyLevel()
{
  Trace("DestroyLevel");
  // The golf flags stand on the terrain's locators, so they go before the terrain does.
  if (Get<AAnimatableObjectManager>()) RemoveGolfFlags();
  // World rendering is off while the terrain is deleted, so that the world is not drawn half gone,
  // and back on once the state says NO_TERRAIN.
  SetRenderWorld(TFALSE);
  DeleteTerrain();
  ms_oState.m_uiCurrentTerrain = NO_TERRAIN;
  SetRenderWorld(TTRUE);
  // The gates belong to the level; CreateGateManager makes a new manager when one is needed again.
  if (AGateManager* pGates = Get<AGateManager>()) delete pGates;
}

void AGameLoader::DestroyAll()
{
  // Goes further than DestroyLevel: the managers for trees, instances, regrowth and treasure are
  // deleted rather than reset, and the models and libraries are unloaded too.
  Trace("DestroyAll");
  g_oLoadScreen.RemoveElements();
  if (AGameStateController* pStates = Get<AGameStateController>()) pStates->ResetStack();
  SetRenderWorld(TFALSE);
  DeleteTerrain();
  ms_oState.m_uiCurrentTerrain = NO_TERRAIN;
  SetRenderWorld(TTRUE);
  if (AGateManager* pGates = Get<AGateManager>()) delete pGates;
  if (ATreeManager* pTrees = Get<ATreeManager>()) delete pTrees;
  if (AInstanceManager* pInstances = Get<AInstanceManager>()) delete pInstances;
  if (ARegrowthManager* pRegrowth = Get<ARegrowthManager>()) delete pRegrowth;
  if (ATreasureManager* pTreasure = Get<ATreasureManager>()) delete pTreasure;
  ARenderer* pRenderer = Get<ARenderer>();
  // The sky dome is reached through the renderer, so without a renderer there are no stars to
  // unload.
  if (ASkyDome* pSkyDome = pRenderer ? pRenderer->GetSkyDome() : TNULL) pSkyDome->UnloadStars();
  if (AModelRepos* pRepos = Get<AModelRepos>())
  {
    pRepos->UnloadAllModels();
    // Marking comes between the two unloads because UnloadUnusedModels works on models that are
    // marked unused.
    pRepos->MarkAllModelsUnused();
    pRepos->UnloadUnusedModels();
  }
  // The models' resources are flushed before the key frame and material libraries are unloaded,
  // and those libraries get their own flushes afterwards.
  FlushDyingResources();
  if (AKeyFrameLibraryManager* pKeyLibs = Get<AKeyFrameLibraryManager>()) pKeyLibs->UnloadAllLibraries();
  if (AMaterialLibraryManager* pMatLibs = Get<AMaterialLibraryManager>()) pMatLibs->UnloadAllLibraries(TFALSE);
  FlushDyingResources();
  FlushDyingResources();
}

void AGameLoader::UnloadForExit()
{
  Trace("UnloadForExit");
  if (ASimPersistData* pPersist = Get<ASimPersistData>()) pPersist->ResetForNewGame();
  if (Get<AGameStateController>()) EmptyStack();
  if (Get<AHudManager>()) UpdateHUD();
  if (Get<AMusicManager>()) StopMusic();
  // Only the reset is wanted here, not ResetSound with its unloading of music samples; the banks
  // themselves are unloaded at the end.
  if (ASoundManager* pSound = Get<ASoundManager>()) pSound->Reset();
  g_oLoadScreen.StartLoading(100, TTRUE);
  if (Get<ACameraManager>()) StopBoneCameraHelper(TTRUE);
  // This has to run before the packs are destroyed below, as the golf flags and their libraries
  // came from the main game's pack.
  DestroyLevel();
  if (Get<AInstanceManager>()) ResetInstances();
  if (Get<ARegrowthManager>()) DeactivateRegrowth();
  if (ABikeManager* pBikes = Get<ABikeManager>())
  {
    pBikes->UnloadBikeAssets();
    pBikes->ResetVariants();
  }
  if (Get<AGameSystemManager>()) ResetGameSystem();
  if (TRenderInterface::GetSingleton()) FlushDyingResources();
  g_oLoadScreen.Update(1.0f, TFALSE);
  // At most one of these two packs is released, with the mini-game tested first. The pair below is
  // decided separately, so a mini-game's pack and the main game's can both go in one exit.
  if (AGameMode::IsInMiniGame())
    ReleaseMiniGamePack();
  else if (AGameMode::IsGameStateLibraryLoaded())
    ReleaseGameStatePack();
  if (AGameMode::IsMainGameLoaded())
    ReleaseMainGamePack();
  else
    DestroyPack(kFrontEndLibrary);
  if (ASoundManager* pSound = Get<ASoundManager>())
  {
    pSound->UnloadSoundBank("music", TFALSE);
    pSound->UnloadSoundBank("ui", TFALSE);
  }
}
