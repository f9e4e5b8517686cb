// The game loader: a mini-game.
#include "GameInterface/Loader/AGameLoader.h"

#include "ALoadScreen.h"
#include "Assets/AAssetLoader.h"
#include "FX/AGameTimeFXManager.h"
#include "GUI/AGUISlideshow.h"
#include "GameInterface/FrontEnd/AFrontEndMiniGameState2.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Party/AMiniGameInstructionState.h"
#include "Helpers/AGateManager.h"
#include "Helpers/AInstanceManager.h"
#include "Helpers/ARegrowthManager.h"
#include "Helpers/AWeatherManager.h"
#include "MiniGame/AMiniGame.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Services/AGameMode.h"
#include "Services/AMiniGameService.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TUtil.h"

#include "GameInterface/Loader/AGameLoaderPrivate.h"

using namespace Vorlen;
using namespace AGameLoaderPrivate;

// A mini-game

TBOOL AGameLoader::TransitionToMiniGame()
{
  TRACEF("TransitionToMiniGame %d", ms_oState.m_iCurrMiniGame);
  AMiniGameService* pMiniGames = AMiniGameService::GetLive();
  // The descriptor stays null when the service is not live or the number is at or beyond the
  // count. With 10 registered games, for example, number 10 is refused and 9 is accepted.
  const AMiniGame* pDescriptor = pMiniGames && ms_oState.m_iCurrMiniGame < pMiniGames->GetNumMiniGames() ? pMiniGames->GetMiniGame(ms_oState.m_iCurrMiniGame) : TNULL;
  if (!pDescriptor)
  {
    // A mini-game nobody registered: the game goes back to the front end.
    TUtil::Log(TUtil::LogType_Warning, "AGameLoader: there is no mini-game %d\n", ms_oState.m_iCurrMiniGame);
    // The number is cleared before the way back is requested. TTRUE is returned although no
    // mini-game was loaded, because the request has been dealt with. Nothing has been torn down
    // yet at this point.
    ms_oState.m_iCurrMiniGame = -1;
    ReturnToFrontEnd(TNULL, TTRUE, TTRUE);
    return TTRUE;
  }

  // 1, 2.
  if (AGameTimeFXManager* pEffects = Get<AGameTimeFXManager>()) pEffects->ReleaseOverrideResources();
  ms_oState.m_bWasBarnExploreMiniGame = ms_oState.m_strGameState == TPString8(kBarnExploreState);
  if (AGameMode::IsStoryMode() && ms_oState.m_iScriptedSequence == -1)
  {
    // The quest tier and the quick save are stored while the world still exists, and only in story
    // mode with no scripted sequence running.
    if (APlayerProfileManager* pProfiles = Get<APlayerProfileManager>()) pProfiles->GetMainProfile()->StoreQuestTier();
    // As in TransitionToGameState, the argument is TTRUE when the main game is being left and
    // TFALSE when a game state is.
    KeepQuickSave(!AGameMode::IsGameStateLibraryLoaded());
    pMiniGames->ClearCurrentMiniGame();
    UpdateLoadScreen();
  }

  // 3. Teardown; the carousel the game was chosen in is what leaving it
  // returns to.
  ms_oState.m_iMiniGameCarousel = -1;
  // This must come before EmptyStack, which removes the carousel it looks for. The result is 1 for
  // the antics list, 0 for the other list, and -1 when no carousel was on the stack.
  if (AGameStateController* pStates = Get<AGameStateController>())
    if (auto* pCarousel = static_cast<AFrontEndMiniGameState2*>(pStates->FindGameStateOnStack(TPString8(kCarouselState))))
      ms_oState.m_iMiniGameCarousel = pCarousel->IsAnticsList() ? 1 : 0;
  EmptyStack();
  UpdateHUD();
  StopMusic();
  ResetSound();
  UpdateLoadScreen();
  DestroyLevel();
  ResetInstances();
  FlushDyingResources();
  DeleteAniEffectManager();
  DeactivateRegrowth();
  ResetGameSystem();
  StopBoneCameraHelper(TFALSE);
  UpdateLoadScreen();

  // 4. The pack left behind.
  if (AGameMode::IsStoryMode())
  {
    // In story mode a game state's library decides first. Without one, sequence -1 means that the
    // main game's pack is in, and any other number means a sequence's pack.
    if (!AGameMode::IsGameStateLibraryLoaded())
    {
      if (ms_oState.m_iScriptedSequence == -1)
        ReleaseMainGamePack();
      else
        ReleaseSequencePack();
    }
    else
    {
      ReleaseGameStatePack();
    }
  }
  else if (ms_oState.m_iScriptedSequence != -1)
  {
    ReleaseSequencePack();
  }
  else
  {
    DestroyPack(kFrontEndLibrary);
    FlushDyingResources();
    FlushDyingResources();
  }

  // 5. The picture.
  TPString8 oPicture;
  // The title is written into oPicture and then used as the name of the loading picture.
  pMiniGames->GetMiniGameTitle(oPicture, ms_oState.m_iCurrMiniGame);
  SetPicture(oPicture);

  // 6.
  pMiniGames->SetCurrentMiniGameID(ms_oState.m_iCurrMiniGame);
  // Pushed here and popped again by TransitionToMainGame or TransitionToFrontEnd.
  PushGameTime();
  // Mini-games play with player set 1. SpawnSimPlayer switches back to set 0 for the farm.
  if (APlayerManager* pPlayers = Get<APlayerManager>()) pPlayers->SetCurrentPlayerSet(1);
  UpdateLoadScreen();
  SetGameSystemMode(2);

  // 7, 8. The mini-game's pack.
  const char* szLibrary = pMiniGames->GetMiniGameLibraryName(ms_oState.m_iCurrMiniGame);
  TRACEF("LoadAssetPack %s", szLibrary);
  AAssetLoader::LoadAssetPackOfLibrary(szLibrary, TTRUE);
  UpdateLoadScreen();
  SetupInstanceSet(pDescriptor->m_iInstanceSet);
  // The index is checked because it selects a row of ms_aInstanceSets. Regrowth sits inside the
  // same check, so a game with the regrowth flag but no valid instance set gets no regrowth.
  if (pDescriptor->m_iInstanceSet >= 0 && pDescriptor->m_iInstanceSet < NUM_INSTANCE_SETS)
  {
    if (pDescriptor->m_uiFlags & AMiniGame::FLAG_REGROWTH)
      if (ARegrowthManager* pRegrowth = Get<ARegrowthManager>())
      {
        pRegrowth->Activate(TTRUE);
        pRegrowth->LoadModels();
      }
    if (AInstanceManager* pInstances = Get<AInstanceManager>())
    {
      const InstanceSetInfo& rSet = ms_aInstanceSets[pDescriptor->m_iInstanceSet];
      pInstances->LoadModels(pDescriptor->m_iInstanceSet, rSet.m_iNumIds, rSet.m_piIds, rSet.m_iFlag != 0, rSet.m_iFlag != 0, rSet.m_iValue);
    }
  }
  TRACEF("CreateAssets %s", szLibrary);
  AAssetLoader::CreateAssetsFromLibrary(szLibrary);
  LoadMusicSamples();
  UpdateLoadScreen();
  // The game's own terrain, when its row names one.
  if (pDescriptor->m_iTerrain >= 0 && pDescriptor->m_iTerrain < NUM_TERRAINS)
  {
    TRACEF("Terrain %d", pDescriptor->m_iTerrain);
    Terrain_Set(pDescriptor->m_iTerrain, TFALSE, TTRUE, 0, 0, 0, 0);
    // Loaded after the library's assets, and only for a terrain number in range. Otherwise no
    // terrain call is made here.
    Terrain_Load();
  }

  // 9. The mini-game's state.
  AGameState* pState = TNULL;
  // A missing or unknown class name leaves pState null. The load still finishes, and
  // ShowInstructionsOrEndLoading then ends the loading state.
  if (TClass* pClass = pDescriptor->m_szStateClass ? TClass::Find(pDescriptor->m_szStateClass, &TGetClass(AGameState)) : TNULL)
    pState = static_cast<AGameState*>(pClass->CreateObject());
  AGameStateController* pStates = Get<AGameStateController>();
  // Reset before the push, so that any other value found afterwards comes from this start.
  ms_oState.m_iUnstartedMiniGame = -1;
  if (pState && pStates)
  {
    TRACEF("PushState %s", pDescriptor->m_szStateClass);
    // The flag is up only while PushState runs, which lets code called from it tell a start from
    // later play.
    ms_oState.m_bStartingMiniGame = TTRUE;
    pStates->PushState(pState);
    ms_oState.m_bStartingMiniGame = TFALSE;
  }
  else if (pState)
  {
    pState->Delete();
    pState = TNULL;
  }
  UpdateLoadScreen();
  // The other transitions test this first and then release the mini-game's pack.
  AGameMode::SetInMiniGame(TTRUE);

  // 10. Gates.
  if ((pDescriptor->m_uiFlags & AMiniGame::FLAG_GATES) && !Get<AGateManager>()) CreateGateManager();
  // A level outside 0 to MAX_LEVELS - 1 gives an empty mask, and no gates are opened.
  const TINT32 iLevel = pMiniGames->GetLevelIndex();
  const TUINT32 uiOpenGates = iLevel >= 0 && iLevel < AMiniGame::MAX_LEVELS ? pDescriptor->m_auiLevelOpenGates[iLevel] : 0;
  // Each bit of the mask stands for one gate type. A mask of 5 has bits 0 and 2 set, so types 0
  // and 2 are opened and the other 30 are skipped.
  if (AGateManager* pGates = Get<AGateManager>(); pGates && uiOpenGates)
    for (TINT32 iType = 0; iType < 32; iType++)
      if (uiOpenGates & (1u << iType)) pGates->OpenGatesOfType(iType, TFALSE);

  // 11 to 13.
  if (pState) SetCameraFOV(pState->GetFOV());
  SetRenderWorld(TTRUE);
  ShowInstructionsOrEndLoading(pDescriptor, pState);
  g_oLoadScreen.ResetIndicators(TTRUE);
  if (AWeatherManager* pWeather = Get<AWeatherManager>()) pWeather->SetWeatherLocked(TFALSE);
  return TTRUE;
}

// Either ends the loading state at once or pushes the instructions on top of the game's state.
// Both a null and an empty picture name mean that the game has no instructions.
void AGameLoader::ShowInstructionsOrEndLoading(const AMiniGame* a_pDescriptor, AGameState* a_pState)
{
  AGameStateController* pStates = Get<AGameStateController>();
  // A game that could not start and is leaving shows no instructions: a
  // press meant for them would reach the screen that comes back.
  if (!a_pDescriptor->m_szInstructionPicture || !a_pDescriptor->m_szInstructionPicture[0] || !a_pState || !pStates ||
      ms_oState.m_iUnstartedMiniGame != -1)
  {
    // No instruction state follows on this path, so the loading state has to be ended here.
    g_oLoadScreen.Reset();
    g_oLoadScreen.SetLoadingState(TFALSE, TTRUE);
    return;
  }
  Trace("PushState AMiniGameInstructionState");
  // The instruction state is given the game's state, which lies below it on the stack.
  pStates->PushState(new AMiniGameInstructionState(a_pState));
}
