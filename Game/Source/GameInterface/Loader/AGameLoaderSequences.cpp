// The game loader: a scripted sequence.
#include "GameInterface/Loader/AGameLoader.h"

#include "ALoadScreen.h"
#include "Assets/AAssetLoader.h"
#include "Cameras/ACamera.h"
#include "FX/AGameTimeFXManager.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Play/ASSeqState.h"
#include "Helpers/AGateManager.h"
#include "Helpers/AInstanceManager.h"
#include "Render/ARenderer.h"

#include "GameInterface/Loader/AGameLoaderPrivate.h"
#include "Services/AGameMode.h"
#include "Services/AMiniGameService.h"

using namespace Vorlen;
using namespace AGameLoaderPrivate;

// A scripted sequence

TBOOL AGameLoader::TransitionToScriptedSequence()
{
  // The whole move runs inside this one call: the old level is torn down, its pack dropped, the
  // sequence's pack and terrain loaded and its state pushed. The load screen is advanced by hand
  // between the steps.
  TRACEF("TransitionToScriptedSequence %d", ms_oState.m_iScriptedSequence);
  // An index outside the table is put back to -1 and the call still reports TTRUE, before anything
  // has been torn down or loaded.
  if (ms_oState.m_iScriptedSequence < 0 || ms_oState.m_iScriptedSequence >= NUM_SCRIPTED_SEQUENCES)
  {
    ms_oState.m_iScriptedSequence = -1;
    return TTRUE;
  }
  const ScriptedSequenceInfo& rRow = ms_aScriptedSequences[ms_oState.m_iScriptedSequence];
  char szLibrary[128];
  // ReleaseSequencePack builds the same name from the folder and the row's file base. Both must
  // stay alike, or the pack loaded here is not the one destroyed there.
  snprintf(szLibrary, sizeof(szLibrary), "%s%s", kSequenceFolder, rRow.m_szFileBase);

  // 1 to 3.
  EmptyStack();
  UpdateHUD();
  UpdateLoadScreen();
  StopMusic();
  ResetSound();
  UpdateLoadScreen();
  // The quick save has to be taken here, while the level, its instances and its units still exist;
  // the steps below take them apart. The whole world is saved when no game state library is
  // loaded, otherwise just the day and the profile.
  if (AGameMode::IsStoryMode() && !AGameMode::IsInMiniGame())
  {
    KeepQuickSave(!AGameMode::IsGameStateLibraryLoaded());
    if (AMiniGameService* pMiniGames = AMiniGameService::GetLive()) pMiniGames->ClearCurrentMiniGame();
    UpdateLoadScreen();
  }
  DestroyLevel();
  UpdateLoadScreen();
  ResetInstances();
  UpdateLoadScreen();
  FlushDyingResources();
  DeleteAniEffectManager();
  UpdateLoadScreen();
  DeactivateRegrowth();
  UpdateLoadScreen();
  ResetGameSystem();
  UpdateLoadScreen();
  // TFALSE stops the bone camera without calling its OnDetach.
  StopBoneCameraHelper(TFALSE);
  UpdateLoadScreen();

  // 4. The pack left behind; the main game counts as loaded all the same.
  if (AGameMode::IsInMiniGame())
  {
    ReleaseMiniGamePack();
  }
  else if (AGameMode::IsStoryMode())
  {
    // DestroyPack is called directly rather than through ReleaseMainGamePack, which would also
    // clear the main game's loaded flag. Treasure is deactivated first, in the same order as
    // there.
    if (!AGameMode::IsGameStateLibraryLoaded())
    {
      DeactivateTreasure();
      DestroyPack(kGameLoaderMainGameLibrary);
    }
    else
    {
      ReleaseGameStatePack();
    }
  }
  else if (!AGameMode::IsGameStateLibraryLoaded())
  {
    DestroyPack(kFrontEndLibrary);
    FlushDyingResources();
    FlushDyingResources();
  }

  // 5.
  TRACEF("LoadAssetPack %s", szLibrary);
  // This loads the pack; CreateAssetsFromLibrary makes the assets from it later, once the terrain
  // is in place.
  AAssetLoader::LoadAssetPackOfLibrary(szLibrary, TTRUE);
  UpdateLoadScreen();
  SetupInstanceSet(rRow.m_iInstanceSet);
  UpdateLoadScreen();
  // The range check protects the lookup in ms_aInstanceSets. A row with a negative set gets no
  // models, although SetupInstanceSet has still been told of it.
  if (AInstanceManager* pInstances = Get<AInstanceManager>(); pInstances && rRow.m_iInstanceSet >= 0 && rRow.m_iInstanceSet < NUM_INSTANCE_SETS)
  {
    const InstanceSetInfo& rSet = ms_aInstanceSets[rRow.m_iInstanceSet];
    pInstances->LoadModels(rRow.m_iInstanceSet, rSet.m_iNumIds, rSet.m_piIds, rSet.m_iFlag != 0, rSet.m_iFlag != 0, rSet.m_iValue);
  }
  UpdateLoadScreen();

  // 6. The terrain, held at its "Dummy" section.
  Terrain_Set(rRow.m_iTerrain, TTRUE, TTRUE, 0, 0, 0, -1);
  // Terrain_Set was told not to wait, which leaves room to force the section before Terrain_Load
  // blocks on the loading. DestroyLevel had already reset the current terrain, so a sequence on
  // the same terrain still gets a fresh load.
  if (ATerrainInterface* pTerrain = ms_oState.m_pTerrain; pTerrain && pTerrain->GetNumSections() > 0)
  {
    const TINT32 iDummy = pTerrain->GetSectionIndex("Dummy");
    // GetSectionIndex gives a negative index when there is no "Dummy" section; section 0 then
    // takes its place.
    const TINT32 iSection = iDummy >= 0 ? iDummy : 0;
    pTerrain->ForceSection(iSection, TFALSE);
    ms_oState.m_iForcedVISGroup = iSection;
    if (ms_oState.m_iScriptedSequence == 5) pTerrain->SetGetCurrentVISGroupCallback(&GetForcedVISGroup);
  }
  Terrain_Load();
  // For sequence 5 the forced section lasts just for the load. For other sequences the index stays
  // in m_iForcedVISGroup.
  if (ms_oState.m_iScriptedSequence == 5) ms_oState.m_iForcedVISGroup = -1;

  // 7.
  PushGameTime();
  UpdateLoadScreen();
  TRACEF("CreateAssets %s", szLibrary);
  AAssetLoader::CreateAssetsFromLibrary(szLibrary);
  UpdateLoadScreen();

  // 8. The time of day.
  TBOOL bOverride = TFALSE;
  // A phase of -1 leaves the effects alone. bOverride goes on to the sequence's state, which so
  // learns whether an override was set here.
  if (AGameTimeFXManager* pEffects = Get<AGameTimeFXManager>(); pEffects && rRow.m_iPhase != -1)
  {
    pEffects->SetOverrideFX(pEffects->GetSettings(rRow.m_iWeather, rRow.m_iPhase));
    bOverride = TTRUE;
  }

  // 9. Gates.
  ms_oState.m_iSequenceGateType = -1;
  if (AGateManager* pGates = Get<AGateManager>(); pGates && rRow.m_iGateType != -1)
  {
    // The gates' state has to be read before they are opened or closed below, or the new state
    // would be remembered instead of the old one. A type of -1 in m_iSequenceGateType means that
    // nothing was remembered.
    if (rRow.m_uiRestoreGates)
    {
      ms_oState.m_iSequenceGateType = rRow.m_iGateType;
      ms_oState.m_bSequenceGateOpen = pGates->IsGateOpen(rRow.m_iGateType, 0);
    }
    if (rRow.m_uiOpenGates)
      pGates->OpenGatesOfType(rRow.m_iGateType, TFALSE);
    else
      pGates->CloseGatesOfType(rRow.m_iGateType);
  }

  // 10. The sequence's state.
  // The row's parameter is the start mode; the state leaves through the
  // loader, which goes on to the state the sequence interrupted.
  ASSeqState* pState = new ASSeqState(rRow.m_szFileBase, rRow.m_szSequence, rRow.m_szCamera, TVector4(0.0f, 0.0f, 0.0f, 1.0f), rRow.m_iOption, 0, 1,
                                      0, 0, bOverride, rRow.m_uiTitleCard, 1, 0);
  pState->SetSkippable(rRow.m_iSkippable != 0);
  AGameStateController* pStates = Get<AGameStateController>();
  // The state is handed to the controller when there is one; otherwise it is deleted here, as
  // nothing else holds it.
  if (pStates)
  {
    Trace("PushState ASSeqState");
    pStates->PushState(pState);
    // The black overlay is set when the sequence has another state on the stack with it; alone on
    // the stack it gets none.
    if (pStates->GetNumStates() > 1) pStates->GetCurrentState()->SetOverlay(AGameState::OVERLAY_BLACK);
  }
  else
  {
    pState->Delete();
  }
  SetCameraFOV(ACamera::sm_fCurrentFOV);
  SetRenderWorld(TTRUE);
  g_oLoadScreen.ResetIndicators(TTRUE);
  g_oLoadScreen.Reset();
  // The load screen is ended after the state is pushed and world rendering is on, so it covers the
  // work up to that point.
  g_oLoadScreen.SetLoadingState(TFALSE, TTRUE);
  if (ARenderer* pRenderer = Get<ARenderer>()) pRenderer->ForceUpdate30FPS();
  return TTRUE;
}
