// The game loader: a named game state and the front end.
#include "GameInterface/Loader/AGameLoader.h"

#include "ALoadScreen.h"
#include "Assets/AAssetLoader.h"
#include "Cameras/ACamera.h"
#include "FX/AGameTimeFXManager.h"
#include "GUI/AFadeManager.h"
#include "GUI/AGUISlideshow.h"
#include "GameInterface/FrontEnd/AFrontEndMainMenuState2.h"
#include "GameInterface/FrontEnd/AFrontEndMiniGameState2.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Helpers/AInstanceManager.h"
#include "Helpers/ARegrowthManager.h"
#include "Helpers/AWeatherManager.h"
#include "Services/AGameMode.h"
#include "Services/AMiniGameService.h"
#include "Sound/ASoundManager.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TUtil.h"

#include "GameInterface/Loader/AGameLoaderPrivate.h"

using namespace Vorlen;
using namespace AGameLoaderPrivate;

// A named game state

TBOOL AGameLoader::TransitionToGameState()
{
  // The string in m_strGameState serves three purposes below: it names the library whose pack is
  // loaded, the library whose assets are created, and the AGameState class that is looked up and
  // pushed. A new game state therefore needs the same name in all three places. The quick save is
  // kept before the stack is emptied, with TTRUE when the main game is being left and TFALSE when
  // another game state is.
  TRACEF("TransitionToGameState %s", ms_oState.m_strGameState.GetCString());
  // 1.
  if (AGameMode::IsMainGameLoaded())
    KeepQuickSave(TTRUE);
  else if (AGameMode::IsGameStateLibraryLoaded())
    KeepQuickSave(TFALSE);

  // 2.
  EmptyStack();
  UpdateHUD();
  StopMusic();
  ResetSound();
  UpdateLoadScreen();
  DestroyLevel();
  UpdateLoadScreen();
  ResetInstances();
  UpdateLoadScreen();
  DeleteAniEffectManager();
  DeactivateRegrowth();
  UpdateLoadScreen();
  ResetGameSystem();
  // The flush follows the teardown and comes before step 3, so resources dropped by the level, the
  // instances and the effects are dealt with before their pack is released.
  FlushDyingResources();
  UpdateLoadScreen();

  // 3. The pack left behind.
  if (AGameMode::IsInMiniGame())
  {
    // The mini-game is tested first, because a mini-game can be entered from story mode and the
    // later tests could then match as well.
    ReleaseMiniGamePack();
  }
  else if (AGameMode::IsMainGameLoaded())
  {
    ReleaseMainGamePack();
  }
  else if (AGameMode::IsStoryMode() && AGameMode::IsGameStateLibraryLoaded())
  {
    // One game state following another in story mode: the pack to destroy is that of the previous
    // state, not of m_strGameState, which already names the new one. Without a previous class the
    // name is empty and no pack is destroyed.
    const TPString8 oPrevious = ms_oState.m_pPrevGameStateClass ? GetPrevGameStateName() : TPString8();
    if (!oPrevious.IsEmpty()) DestroyPack(oPrevious.GetCString());
  }
  else if (ms_oState.m_iScriptedSequence == -1)
  {
    // A scripted sequence of -1 means that none is running, so what is left behind here is the
    // front end.
    DestroyPack(kFrontEndLibrary);
  }
  else
  {
    ReleaseSequencePack();
  }

  // 4. The picture.
  const char* szName = ms_oState.m_strGameState.GetCString();
  if (strcmp(szName, kGopherShopState) == 0)
    {
    TPString8 oPicture;
    // LocaliseName writes its result into oPicture, so the picture shown is the localised one and
    // not the plain name passed in.
    AGUISlideshow::LocaliseName(oPicture, TPString8("bkg_SIM_gopher"));
    SetPicture(oPicture);
  }
  else if (strcmp(szName, kCookingState) == 0)
    {
    TPString8 oPicture;
    AGUISlideshow::LocaliseName(oPicture, TPString8("bkg_SIM_recipe"));
    SetPicture(oPicture);
  }
  else
    SetRandomSimLoadingPicture();

  // 5.
  TRACEF("LoadAssetPack %s", szName);
  // The pack has to be in before CreateAssetsFromLibrary is called below with the same name.
  AAssetLoader::LoadAssetPackOfLibrary(szName, TTRUE);
  UpdateLoadScreen();
  SetupInstanceSet(0);
  UpdateLoadScreen();
  // Instance set 0 has been set up for every state, but its models are loaded only when the name
  // is none of these three. CompareNoCase gives 0 for equal names, so all three results must
  // differ from 0.
  if (T2String8::CompareNoCase(szName, kCookingState, -1) != 0 && T2String8::CompareNoCase(szName, kGopherShopState, -1) != 0 &&
      T2String8::CompareNoCase(szName, kEndGameState, -1) != 0)
  {
    if (AInstanceManager* pInstances = Get<AInstanceManager>())
    {
      const InstanceSetInfo& rSet = ms_aInstanceSets[0];
      pInstances->LoadModels(0, rSet.m_iNumIds, rSet.m_piIds, rSet.m_iFlag != 0, rSet.m_iFlag != 0, rSet.m_iValue);
    }
    UpdateLoadScreen();
  }

  // 6.
  CreateAniEffectManager();
  const TBOOL bBarnExplore = ms_oState.m_strGameState == TPString8(kBarnExploreState);
  // The flag is raised before the assets and the state are created, so code that runs during
  // either can already ask for it. SpawnSimPlayer reads the same flag to choose the player's
  // variant.
  if (bBarnExplore) AGameMode::SetBarnExploreMiniGame(TTRUE);
  TRACEF("CreateAssets %s", szName);
  AAssetLoader::CreateAssetsFromLibrary(szName);
  LoadMusicSamples();
  UpdateLoadScreen();
  if (bBarnExplore)
    if (ARegrowthManager* pRegrowth = Get<ARegrowthManager>())
    {
      // The teardown switched regrowth off, and among the named states only barn explore switches
      // it on again.
      pRegrowth->Activate(TTRUE);
      pRegrowth->LoadModels();
      UpdateLoadScreen();
    }

  // 7. The state, with the quick save around its push.
  SetCameraFOV(ACamera::sm_fCurrentFOV);
  SetGameSystemMode(1);
  AGameState* pState = TNULL;
  // Find is given AGameState as the base class, which is what makes the static_cast valid. An
  // unknown name leaves pState null: a warning is logged, and the load still runs to its end and
  // returns TTRUE without pushing a state.
  if (TClass* pClass = TClass::Find(szName, &TGetClass(AGameState))) pState = static_cast<AGameState*>(pClass->CreateObject());
  if (!pState) TUtil::Log(TUtil::LogType_Warning, "AGameLoader: there is no game state '%s'\n", szName);
  AHackedQuickSave* pQuickSave = Get<AHackedQuickSave>();
  Trace("LoadDayState");
  // The day state is loaded before the push and the profile state after it. Keep the two on their
  // own sides of PushState, since the new state starts in between.
  if (pQuickSave) pQuickSave->LoadDayState();
  UpdateLoadScreen();
  AGameStateController* pStates = Get<AGameStateController>();
  if (pState && pStates)
  {
    TRACEF("PushState %s", szName);
    pStates->PushState(pState);
  }
  else if (pState)
  {
    // With no controller nothing takes over the state, so it is deleted here. Clearing the pointer
    // makes the tests of steps 8 and 9 skip it.
    pState->Delete();
    pState = TNULL;
  }
  UpdateLoadScreen();
  Trace("LoadProfileState");
  if (pQuickSave) pQuickSave->LoadProfileState();
  UpdateLoadScreen();

  // 8, 9.
  if (pState && pState->ShouldPlacePlayerAtStartGoal() && ms_oState.m_bPlaceAtStartGoal) PlacePlayerAtStartGoal();
  // OnLoaded is called only while the pushed state is still the current one. If another state has
  // come on top in the meantime, the call is left out.
  if (pState && pStates && pStates->GetCurrentState() == pState) pState->OnLoaded();
  UpdateLoadScreen();
  // Set this late because steps 1 and 3 read the flag to learn what was loaded before. From here
  // on it tells the next transition that a game state's pack is in.
  AGameMode::SetGameStateLibraryLoaded(TTRUE);
  AGameMode::SetLoadingSavedGame(TFALSE);
  SetRenderWorld(TTRUE);
  if (AWeatherManager* pWeather = Get<AWeatherManager>()) pWeather->SetWeatherLocked(TFALSE);
  StartMusic();
  g_oLoadScreen.ResetIndicators(TTRUE);
  return TTRUE;
}

// The front end

TBOOL AGameLoader::TransitionToFrontEnd()
{
  Trace("TransitionToFrontEnd");
  // 1.
  if (AMiniGameService* pMiniGames = AMiniGameService::GetLive()) pMiniGames->ClearNextMiniGameFlag();
  EmptyStack();
  UpdateHUD();
  UpdateLoadScreen();
  StopMusic();
  ResetSound();
  UpdateLoadScreen();
  // The other transitions keep or load the quick save, while going to the front end resets its
  // buffers.
  if (AHackedQuickSave* pQuickSave = Get<AHackedQuickSave>()) pQuickSave->ResetBuffers(TTRUE);
  DeleteAniEffectManager();
  UpdateLoadScreen();
  DestroyLevel();
  ResetInstances();
  UpdateLoadScreen();
  FlushDyingResources();
  DeactivateRegrowth();
  UpdateLoadScreen();
  ResetGameSystem();
  UpdateLoadScreen();
  UpdateHUD();
  UpdateLoadScreen();

  // 2. The pack left behind.
  if (AGameMode::IsInMiniGame())
    ReleaseMiniGamePack();
  else if (AGameMode::IsGameStateLibraryLoaded())
    ReleaseGameStatePack();
  else if (ms_oState.m_iScriptedSequence == -1)
    ReleaseMainGamePack();
  else
    ReleaseSequencePack();
  // The order of the tests above matters: a mini-game wins over a game state's library, and only
  // when neither applies does the scripted sequence decide between the main game's pack (-1) and
  // the sequence's pack.
  UpdateLoadScreen();

  // 3.
  Trace("LoadAssetPack lib_frontend");
  AAssetLoader::LoadAssetPackOfLibrary(kFrontEndLibrary, TTRUE);
  UpdateLoadScreen();
  SetupInstanceSet(1);
  if (AInstanceManager* pInstances = Get<AInstanceManager>())
  {
    // The front end uses instance set 1, the main game and the named states set 0. The index
    // passed to LoadModels must match the one given to SetupInstanceSet.
    const InstanceSetInfo& rSet = ms_aInstanceSets[1];
    pInstances->LoadModels(1, rSet.m_iNumIds, rSet.m_piIds, rSet.m_iFlag != 0, rSet.m_iFlag != 0, rSet.m_iValue);
  }
  UpdateLoadScreen();

  // 4. The front end's terrain, its sections forced from the last to "Barn".
  Terrain_Set(TERRAIN_FRONTEND, TFALSE, TTRUE, 0, 0, 0, 0);
  if (ATerrainInterface* pTerrain = ms_oState.m_pTerrain; pTerrain && pTerrain->GetNumSections() > 0)
    for (TINT32 i = NUM_FRONTEND_FORCED_SECTIONS - 1; i >= 0; i--)
    {
      // A section name the terrain does not know gives a negative index and is passed over.
      const TINT32 iSection = pTerrain->GetSectionIndex(ms_aFrontEndForcedSections[i]);
      if (iSection >= 0) pTerrain->ForceSection(iSection, TTRUE);
    }

  // 5, 6.
  Trace("CreateAssets lib_frontend");
  AAssetLoader::CreateAssetsFromLibrary(kFrontEndLibrary);
  LoadMusicSamples();
  UpdateLoadScreen();
  DetachCameraHelpers();
  AFrontEndMainMenuState2::SetupCamera();
  ChangePhaseOfDay(1);
  UpdateLoadScreen();

  // 7. The menu, and the state asked for above it.
  AGameStateController* pStates = Get<AGameStateController>();
  if (pStates)
  {
    Trace("PushState AFrontEndMainMenuState2");
    // The menu is pushed first so that it lies under whatever follows and is there when that state
    // is popped.
    pStates->PushState(new AFrontEndMainMenuState2(TNULL, 0));
    // A carousel takes precedence over a named state. The value -1 asks for none, 0 opens the
    // carousel with TFALSE and 1 opens it with TTRUE.
    if (ms_oState.m_iFrontEndCarousel >= 0)
    {
      Trace("PushState AFrontEndMiniGameState2");
      AFrontEndMiniGameState2* pCarousel = new AFrontEndMiniGameState2(ms_oState.m_iFrontEndCarousel == 1);
      if (ms_oState.m_iFrontEndUnstartedGame >= 0) pCarousel->ShowCouldNotStart(ms_oState.m_iFrontEndUnstartedGame);
      pStates->PushState(pCarousel);
      // The request is used up here, so the next return to the front end does not open the
      // carousel again.
      ms_oState.m_iFrontEndCarousel = -1;
    }
    else if (!ms_oState.m_strGameState.IsEmpty())
    {
      TClass* pClass = TClass::Find(ms_oState.m_strGameState.GetCString(), &TGetClass(AGameState));
      if (AGameState* pState = pClass ? static_cast<AGameState*>(pClass->CreateObject()) : TNULL)
      {
        TRACEF("PushState %s", ms_oState.m_strGameState.GetCString());
        pStates->PushState(pState);
      }
    }
  }

  // Cleared outside the branches, so an unstarted game is reported at most once, even when no
  // carousel was opened to show it.
  ms_oState.m_iFrontEndUnstartedGame = -1;

  // 8.
  SetRenderWorld(TTRUE);
  g_oLoadScreen.ResetIndicators(TTRUE);
  // TransitionToMiniGame pushes the game time, and this is where it is popped on the way to the
  // front end.
  PopGameTime();
  if (AGameTimeFXManager* pEffects = Get<AGameTimeFXManager>()) pEffects->ClearOverrideFX();
  SetWeather(TTRUE);
  // The gate manager is created before the gates are opened.
  CreateGateManager();
  OpenGates(0);
  OpenGates(8);
  return TTRUE;
}

// The first load of the front end

void AGameLoader::LoadFrontEnd()
{
  // Unlike TransitionToFrontEnd, this tears nothing down and releases no pack, and it pushes the
  // menu alone without looking at a requested carousel or named state.
  Trace("LoadFrontEnd");
  if (ASoundManager* pSound = Get<ASoundManager>())
  {
    pSound->LoadSoundBank("ui", TFALSE, TTRUE);
    pSound->LoadSoundBank("music", TFALSE, TFALSE);
  }
  Debug_VerifyModelsInAssetPack(AAssetLoader::GetAssetKVZ(AAssetType_Startup));
  Trace("LoadAssetPack lib_frontend");
  AAssetLoader::LoadAssetPackOfLibrary(kFrontEndLibrary, TTRUE);
  SetupInstanceSet(1);
  if (AInstanceManager* pInstances = Get<AInstanceManager>())
  {
    const InstanceSetInfo& rSet = ms_aInstanceSets[1];
    pInstances->LoadModels(1, rSet.m_iNumIds, rSet.m_piIds, rSet.m_iFlag != 0, rSet.m_iFlag != 0, rSet.m_iValue);
  }

  Terrain_Set(TERRAIN_FRONTEND, TTRUE, TTRUE, 0, 0, 0, 0);
  Terrain_Load();
  Trace("CreateAssets lib_frontend");
  AAssetLoader::CreateAssetsFromLibrary(kFrontEndLibrary);
  LoadMusicSamples();
  PopGameTime();

  if (AGameTimeFXManager* pEffects = Get<AGameTimeFXManager>()) pEffects->BlendToPeriod(0, TFALSE, 0.0f);
  SetWeather(TTRUE);

  // The menu object is made before the terrain is set for the second time and the camera is
  // placed, but it is pushed only once the world is being rendered.
  AFrontEndMainMenuState2* pMenu = new AFrontEndMainMenuState2(TNULL, 0);
  Terrain_Set(TERRAIN_FRONTEND, TFALSE, TTRUE, 0, 0, 0, 0);
  AFrontEndMainMenuState2::SetupCamera();
  Terrain_Load();
  SetRenderWorld(TTRUE);
  if (AGameStateController* pStates = Get<AGameStateController>())
  {
    Trace("PushState AFrontEndMainMenuState2");
    pStates->PushState(pMenu);
  }
  else
  {
    // Without a controller the menu has no owner, so it is deleted rather than leaked.
    pMenu->Delete();
  }

  Debug_VerifyModelsInAssetPack(AAssetLoader::GetAssetKVZ(AAssetType_Library));
  CreateGateManager();
  OpenGates(0);
  OpenGates(8);
  g_oLoadScreen.Reset();
  g_oLoadScreen.SetLoadingState(TFALSE, TTRUE);
  // The colour goes from opaque black to fully clear, so the finished front end appears out of
  // black.
  if (AFadeManager* pFades = Get<AFadeManager>()) pFades->StartFade(0xFF000000, 0x00000000, 1.0f);
}
