// The game loader: moves the game between the front end, the main game on
// the farm, the mini-games, named game states with asset packs of their own
// and the scripted sequences. It owns the current terrain, loads and
// releases the one mode asset pack held at a time, tears the outgoing mode
// down and pushes the first state of the incoming one. A class of static
// functions, main thread only.
//
// Every change is two-phased: a request records it, shows the load screen
// and marks the root task as transitioning; on the next frame the root task
// calls UpdateTransitionTask, which performs the whole change in that call.
// Operations given a_bNow false first have the game-state controller fade
// the screen out; the controller calls them again with true.
//
// The loader's files each hold one concern: the requests and the transition
// task (AGameLoader.cpp), the shared steps, the main game, a mini-game, the
// game states and the front end, the scripted sequences, the terrain and the
// teardown. The developer start options (the Dev_ operations,
// AGameLoaderDev.cpp and AGameLoaderDevStory.cpp) start a mini-game or
// the main game from boot, redirect the save file, save or load a slot on
// their own, replay a script of keys and mouse moves, and jump the main
// game to an act and tier.
#pragma once

#include "FSM/AFunctionTable.h"
#include "FSM/ASSeqRegistry.h"
#include "Math/TVector4.h"
#include "Services/AGameMode.h"
#include "Terrain/ATerrainInterface.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"

namespace Vorlen {
class TKVZ;
}

class ASteer;
class AUnit;

class AGameLoader : public Vorlen::TObject
{
  TDECLARE_CLASS(AGameLoader, Vorlen::TObject)

public:
  static constexpr Vorlen::TINT32 NUM_TERRAINS = 57;
  static constexpr Vorlen::TUINT32 NO_TERRAIN = 57;
  static constexpr Vorlen::TUINT32 TERRAIN_FRONTEND = 22;
  static constexpr Vorlen::TUINT32 TERRAIN_MAINGAME = 0;
  static constexpr Vorlen::TINT32 NUM_SCRIPTED_SEQUENCES = 29;
  static constexpr Vorlen::TINT32 NUM_INSTANCE_SETS = 4;
  static constexpr Vorlen::TINT32 NUM_SIM_LOADING_PICTURES = 13;
  static constexpr Vorlen::TINT32 NUM_FRONTEND_FORCED_SECTIONS = 7;
  static constexpr Vorlen::TINT32 DEFAULT_TERRAIN_MEMSIZE = 35651584;
  static constexpr Vorlen::TUINT32 TERRAIN_PATH_SIZE = 128;

  struct TerrainInfo
  {
    const char* m_szName;
    Vorlen::TUINT32 m_uiSize;
  };

  // The registered scripted sequences, by the loader's sequence number.
  typedef ASSeqRegistryEntry ScriptedSequenceInfo;

  struct InstanceSetInfo
  {
    const Vorlen::TINT32* m_piIds;
    Vorlen::TINT32 m_iNumIds;
    Vorlen::TINT32 m_iFlag;
    Vorlen::TINT32 m_iValue;
  };

  // The loader adds no script functions of its own.
  static AFunctionTable ms_oFunctionTable;
  static const TerrainInfo ms_aTerrains[NUM_TERRAINS];
  static constexpr const ScriptedSequenceInfo* ms_aScriptedSequences = ASSeqRegistry::ms_aRows;
  static const InstanceSetInfo ms_aInstanceSets[NUM_INSTANCE_SETS];
  static const char* const ms_aSimLoadingPictures[NUM_SIM_LOADING_PICTURES];
  static const char* const ms_aFrontEndForcedSections[NUM_FRONTEND_FORCED_SECTIONS];

  // Requests and transitions.
  static void SetTransitionToMainGame(Vorlen::TBOOL a_bClearSimFlags);
  static void SetTransitionToMiniGame(Vorlen::TINT32 a_iMiniGame, Vorlen::TBOOL a_bNow);
  // A name the mini-game manager does not know does nothing.
  static void SetTransitionToMiniGame(const Vorlen::TPString8& a_rName, Vorlen::TBOOL a_bNow);
  static void SetTransitionToGameState(const Vorlen::TPString8& a_rName, Vorlen::TBOOL a_bNow);
  // A row outside the table is refused.
  static void SetTransitionToScriptedSequence(Vorlen::TINT32 a_iRow);
  static void StartNewGame();
  static void LoadSavedGame(Vorlen::TBOOL a_bNow);
  static void RestartMiniGame(Vorlen::TBOOL a_bNow);
  static void LeaveMiniGame(Vorlen::TBOOL a_bNow);
  static void LeaveScriptedSequence(Vorlen::TBOOL a_bNow);
  static void ReturnToFrontEnd(const char* a_szState, Vorlen::TBOOL a_bResetMiniGamePlayers, Vorlen::TBOOL a_bNow);
  // The pending transition, whole; true when it is done.
  static Vorlen::TBOOL UpdateTransitionTask();
  static void Debug_VerifyModelsInAssetPack(Vorlen::TKVZ* a_pAssetPack);
  // Gender, costume, act and the loading pictures; true.
  static Vorlen::TBOOL SaveProgressInfo(Vorlen::TINT32* a_pOut);

  // Levels and terrain.
  static void LoadFrontEnd();
  static void DestroyLevel();
  static void DestroyAll();
  static void UnloadForExit();
  static void SpawnSimPlayer();
  static void StoreSimBike();
  static void RestoreSimBike();
  // Nothing for the current terrain or a row outside the table.
  static void Terrain_Set(Vorlen::TINT32 a_iTerrain, Vorlen::TBOOL a_bNoWait, Vorlen::TBOOL a_bLoadFlag, Vorlen::TINT32 a_iParam1, Vorlen::TINT32 a_iParam2,
                          Vorlen::TINT32 a_iMemSize, Vorlen::TINT32 a_iStartVIS);
  // Until the terrain reports loaded; a terrain that failed to load ends the
  // wait (logged).
  static void Terrain_Load();
  static Vorlen::TBOOL Terrain_SetMainGame(Vorlen::TBOOL a_bReloadCheck, Vorlen::TINT32 a_iStartSection, Vorlen::TBOOL a_bNoWait);

  // Queries and setters.
  static Vorlen::TBOOL IsChangingTerrain() { return AGameMode::IsChangingTerrain(); }
  static Vorlen::TBOOL IsBarnExploreMiniGame() { return AGameMode::IsBarnExploreMiniGame(); }
  static void SetBarnExploreMiniGame(Vorlen::TBOOL a_bBarnExplore) { AGameMode::SetBarnExploreMiniGame(a_bBarnExplore); }
  static Vorlen::TBOOL WasBarnExploreMiniGame() { return ms_oState.m_bWasBarnExploreMiniGame; }
  static void ResetWasBarnExploreMiniGame() { ms_oState.m_bWasBarnExploreMiniGame = TFALSE; }
  // The play state comes back from exploring the barn (the loader's own
  // transitions set it).
  static void SetWasBarnExploreMiniGame() { ms_oState.m_bWasBarnExploreMiniGame = TTRUE; }
  static Vorlen::TBOOL IsStoryMode() { return AGameMode::IsStoryMode(); }
  static void SetStoryMode(Vorlen::TBOOL a_bStoryMode) { AGameMode::SetStoryMode(a_bStoryMode); }
  static Vorlen::TBOOL IsMainGameLoaded() { return AGameMode::IsMainGameLoaded(); }
  // For tools and tests that stand in for the main game.
  static void SetMainGameLoaded(Vorlen::TBOOL a_bLoaded) { AGameMode::SetMainGameLoaded(a_bLoaded); }
  static Vorlen::TBOOL IsGameStateLibraryLoaded() { return AGameMode::IsGameStateLibraryLoaded(); }
  static Vorlen::TBOOL IsReturningToFrontEnd() { return AGameMode::IsReturningToFrontEnd(); }
  static Vorlen::TBOOL IsInMiniGame() { return AGameMode::IsInMiniGame(); }
  static Vorlen::TBOOL IsLoadingSavedGame() { return AGameMode::IsLoadingSavedGame(); }
  static Vorlen::TBOOL ShouldPlacePlayerAtStartGoal() { return ms_oState.m_bPlaceAtStartGoal; }
  static void SetPlayerStartGoal(const Vorlen::TPString8& a_rGoal);
  static const Vorlen::TPString8& GetPlayerStartGoal() { return ms_oState.m_strPlayerStartGoal; }
  static void SetPrevGameStateClass(const Vorlen::TClass* a_pClass) { ms_oState.m_pPrevGameStateClass = a_pClass; }
  static const Vorlen::TClass* GetPrevGameStateClass() { return ms_oState.m_pPrevGameStateClass; }
  static Vorlen::TPString8 GetPrevGameStateName();
  static const Vorlen::TPString8& GetGameStateName() { return ms_oState.m_strGameState; }
  static Vorlen::TINT32 GetCurrMiniGame() { return ms_oState.m_iCurrMiniGame; }
  static Vorlen::TINT32 GetNextMiniGame() { return ms_oState.m_iNextMiniGame; }
  static Vorlen::TINT32 GetScriptedSequence() { return ms_oState.m_iScriptedSequence; }
  static Vorlen::TINT32 GetLastScriptedSequence() { return ms_oState.m_iLastScriptedSequence; }
  static void ResetLastScriptedSequence() { ms_oState.m_iLastScriptedSequence = -1; }
  // Requests no transition carried out dropped, and the load screen they
  // started reset (tests make requests without a root task to carry them out).
  static void ResetRequests();
  static Vorlen::TINT32 GetTerrainVIS() { return ms_oState.m_iTerrainVIS; }
  static Vorlen::TUINT32 GetCurrentTerrain() { return ms_oState.m_uiCurrentTerrain; }
  // Null for a row outside the table.
  static const char* GetTerrainName(Vorlen::TUINT32 a_uiTerrain);
  static ATerrainInterface* GetTerrain() { return ms_oState.m_pTerrain; }
  static Vorlen::TBOOL GetTransitionResult() { return ms_oState.m_bTransitionResult; }
  static void SetHoneyReplaysChanged(Vorlen::TBOOL a_bChanged) { ms_oState.m_bHoneyReplaysChanged = a_bChanged; }

  // Sim loading pictures.
  static void ResetSimLoadingPictures() { ms_oState.m_uiSimLoadingPictures = 1; }
  static void UnlockSimLoadingPicture(Vorlen::TINT32 a_iPicture);
  static Vorlen::TBOOL UnlockSimLoadingPicture(const Vorlen::TPString8& a_rName);
  static Vorlen::TBOOL IsSimLoadingPictureUnlocked(Vorlen::TINT32 a_iPicture);
  static void GetSimLoadingPicture(Vorlen::TPString8& a_rOut, Vorlen::TINT32 a_iPicture);
  // A random unlocked picture of the first 13; -1 when none is.
  static Vorlen::TINT32 PickSimLoadingPicture();
  static Vorlen::TUINT32 GetSimLoadingPictures() { return ms_oState.m_uiSimLoadingPictures; }
  static void SetSimLoadingPictures(Vorlen::TUINT32 a_uiMask) { ms_oState.m_uiSimLoadingPictures = a_uiMask; }

  // Each step the loader takes is named to the trace, when one is set.
  typedef void (*t_TraceCallback)(const char* a_szStep);
  static void SetTraceCallback(t_TraceCallback a_fnTrace) { ms_oState.m_fnTrace = a_fnTrace; }

  // Developer start options.
  static constexpr Vorlen::TINT32 DEV_NUM_MICRO_GAMES = 3;
  static constexpr Vorlen::TINT32 DEV_NUM_STORY_REWARDS = 16;
  static constexpr Vorlen::TINT32 DEV_MAX_KEYS = 128;
  static constexpr Vorlen::TINT32 DEV_SAVE_PATH_SIZE = 260;

  // A mini-game played inside the main game.
  struct DevMicroGame
  {
    const char* m_szStateClass;
    const char* m_szStartGoal;  // null: none
    Vorlen::TINT32 m_iPhaseOfDay;  // -1: none
  };
  // What a completed story quest hands out when a story request jumps past
  // it.
  struct DevStoryReward
  {
    const char* m_szQuest;
    const char* m_szItem;  // null: none
    Vorlen::TUINT8 m_uiLauncher;
    const char* m_szValue;  // null: none
    const char* m_szGate;   // null: none
    Vorlen::TUINT8 m_uiSuperSquirt;
  };
  // Key-script entries that are no key: "mark" logs the game facts at its
  // time, "shot" asks the renderer for a screen capture ("devshot<n>.tga"),
  // "close" closes the window at the next frame, as the player would.
  static constexpr Vorlen::TINT32 DEV_KEY_MARK = -1;
  static constexpr Vorlen::TINT32 DEV_KEY_SHOT = -2;
  static constexpr Vorlen::TINT32 DEV_KEY_CLOSE = -3;
  // The environment variable that fixes the scheduler's frame time (seconds),
  // so that a run's simulation does not depend on how fast it draws.
  static constexpr const char* DEV_FRAME_TIME_VARIABLE = "PASTREL_FIXED_FRAME_TIME";
  // The environment variable that seeds the game's random source, so that
  // random choices (a free goal of a name) are the same from run to run.
  static constexpr const char* DEV_RANDOM_SEED_VARIABLE = "PASTREL_RANDOM_SEED";
  // The environment variable that sets the scheduler's debug multiplier of
  // the frame time (0 to 100), so that a run passes game days quickly.
  static constexpr const char* DEV_TIME_MULTIPLIER_VARIABLE = "PASTREL_TIME_MULTIPLIER";
  // One key of the key script: code, press and release times, state (0
  // waiting, 1 pressed, 2 released).
  struct DevKey
  {
    Vorlen::TINT32 m_iCode;
    Vorlen::TFLOAT m_fPress;
    Vorlen::TFLOAT m_fRelease;
    Vorlen::TINT32 m_iState;
  };
  static const DevMicroGame ms_aDevMicroGames[DEV_NUM_MICRO_GAMES];
  static const DevStoryReward ms_aDevStoryRewards[DEV_NUM_STORY_REWARDS];

  // The party mode (Pastrel Antics) was chosen in the front end.
  static inline Vorlen::TBOOL s_bAntics = TFALSE;

  // The console variables "minigame.players", "minigame.variant" and
  // "frontend.antics".
  static Vorlen::TINT32 ms_iDevMiniGamePlayers;
  static Vorlen::TINT32 ms_iDevMiniGameVariant;
  static Vorlen::TINT32 ms_iDevFrontEndAntics;

  // The process command line, with " -simstate" when "-minigame" names a
  // micro game; made once.
  static const char* Dev_GetCommandLine();
  // The word after "-minigame " on the process command line (at most 63
  // characters) into a 64-character buffer; empty without the option.
  static void Dev_GetMiniGameArgument(char* a_szOut);
  // The micro-game row the "-minigame" word names (any case), or null.
  static const DevMicroGame* Dev_FindMicroGameRequest();
  // The option on the developer command line, followed by its end, a blank
  // or a double quote; a_ppAfter gets the text after it.
  static Vorlen::TBOOL Dev_HasOption(const char* a_szOption, const char** a_ppAfter = TNULL);
  static Vorlen::TBOOL Dev_IsMiniGameRequested();
  static Vorlen::TBOOL Dev_IsSimStateRequested();
  // With "-devsavefile ": the save file is set up now; true.
  static Vorlen::TBOOL Dev_SetupSaveFileAtBoot();
  // Once: "-devsavefile "'s path, else the temporary folder's
  // "Quelbrook_devsave.pz", to the save state.
  static void Dev_SetupSaveFile();
  // Every frame once the game system exists, in this order.
  static void Dev_UpdateMiniGameRequest();
  // "-devparty": once the main menu is up, the screen its party item opens
  // ("frontend.antics") is pushed, without the item's press.
  static void Dev_UpdatePartyRequest();
  // "-devfrontstate <class>": once the main menu is up, that front-end
  // screen is pushed by its class name.
  static void Dev_UpdateFrontEndStateRequest();
  // "-devpartyresults": in the farm, the party result screens over a
  // results record of their own, then a mini-game's instruction screen.
  static void Dev_UpdatePartyResultsRequest();
  static void Dev_UpdateSimStateRequest();
  // With "-devstartup" and "-devkeys", the key script runs from the first of
  // the start-up states on (without it, from the main menu).
  static void Dev_UpdateStartupKeys();
  static void Dev_LeaveMainMenu();
  static void Dev_UpdateDevTierSequence();
  // The main game at an act and tier; an act of 0 or less: a plain new game.
  static void Dev_RequestStory(Vorlen::TINT32 a_iAct, Vorlen::TINT32 a_iTier);
  static Vorlen::TBOOL Dev_IsStoryRequestPending() { return ms_oState.m_iDevStoryRequest != 0; }
  static Vorlen::TBOOL Dev_IsRequestPending();
  // The seed and the fixed frame time of a development run from the
  // environment (once; the root task calls it as it is created).
  static void Dev_ApplyRunEnvironment();
  // With "-devloadshot", the first load screen of the run is captured
  // ("devshot"); the load screen calls it as it starts drawing.
  static void Dev_OnLoadScreenStarted();
  // With "-devpictureshot", the first load screen that shows a full-screen
  // picture is captured ("devshot"); the load screen calls it as it shows one.
  static void Dev_OnLoadScreenPicture();
  static Vorlen::TINT32 Dev_GetNumTiersInAct(Vorlen::TINT32 a_iAct);
  // A 0-based absolute tier as act and tier.
  static void Dev_GetAdvancedTier(Vorlen::TINT32 a_iAbsTier, Vorlen::TINT32& a_rAct, Vorlen::TINT32& a_rTier);
  // The pending story request at a new game: earlier tiers' quests
  // completed, their rewards handed out; true when one was applied.
  static Vorlen::TBOOL Dev_ApplyStoryRequest();
  static void Dev_FinishStoryRequest();
  // The quests of an absolute tier given to their givers; how many.
  static Vorlen::TINT32 Dev_CompleteTierQuests(Vorlen::TINT32 a_iAbsTier);
  // A scripted sequence of the requested tier, played once the sim state
  // is current.
  static void Dev_HandOverTierSequence(Vorlen::TINT32 a_iSequence, const Vorlen::TClass* a_pPrevClass, const Vorlen::TPString8& a_rStartGoal);
  static Vorlen::TINT32 Dev_GetTierSequence() { return ms_oState.m_iDevTierSequence; }
  static Vorlen::TINT32 Dev_GetStoryRequest() { return ms_oState.m_iDevStoryRequest; }
  static Vorlen::TINT32 Dev_GetRequestedAct() { return ms_oState.m_iDevRequestedAct; }
  static Vorlen::TINT32 Dev_GetRequestedTier() { return ms_oState.m_iDevRequestedTier; }
  // The key script, mouse moves, pointer places and interior network of
  // "-devkeys ", "-devmouse ", "-devpointer " and "-devnetwork ".
  static void Dev_UpdateKeyScript();
  static Vorlen::TINT32 Dev_GetNumKeys() { return ms_oState.m_iDevNumKeys; }
  static const DevKey& Dev_GetKey(Vorlen::TINT32 a_iIndex) { return ms_oState.m_aDevKeys[a_iIndex]; }
  static void Dev_SendKey(Vorlen::TINT32 a_iCode, Vorlen::TBOOL a_bDown);
  static void Dev_LogState(const char* a_szTag);
  // "[devkeys] mark at <time>: ..." with the state, the player and the
  // units in the world.
  static void Dev_LogMark();
  // Each stack of the player's inventory at the mark: its type and count.
  static void Dev_LogPlayerItems(AUnit* a_pPlayer);
  // "[devkeys] mark at <time>: fact <name> <value>": game facts a script
  // checks by name (the player's facing, his money).
  static void Dev_LogMarkFacts(ASteer* a_pPlayerSteer);
  // "-devsunglasses": the player of the farm wears sunglasses (in his
  // "Equip" category) from his first update on, so that he may squirt.
  static void Dev_UpdateSunglasses();
  // Every developer request, clock and the made command line back to the
  // start (tests, and a new process's state).
  static void Dev_Reset();

private:
  AGameLoader() = default;

  // The parts every request shares: load screen, transitioning, no cursor.
  static void BeginRequest();
  // Asks the controller to fade out and then run the action of the flags.
  static void FadeOutFirst(Vorlen::TUINT16 a_uiFlags);
  static void Trace(const char* a_szStep);

  // The transition bodies; true when done.
  static Vorlen::TBOOL TransitionToMainGame();
  static Vorlen::TBOOL TransitionToMiniGame();
  static Vorlen::TBOOL TransitionToGameState();
  static Vorlen::TBOOL TransitionToScriptedSequence();
  static Vorlen::TBOOL TransitionToFrontEnd();

  // Shared steps.
  static void EmptyStack();
  static void UpdateHUD();
  static void StopMusic();
  static void StartMusic();
  static void ResetSound();
  static void UpdateLoadScreen();
  static void ResetInstances();
  static void FlushDyingResources();
  static void DeleteAniEffectManager();
  static void CreateAniEffectManager();
  static void DeactivateRegrowth();
  static void ResetGameSystem();
  static void StopBoneCameraHelper(Vorlen::TBOOL a_bRelease);
  static void DetachCameraHelpers();
  static void LoadMusicSamples();
  static void SetupInstanceSet(Vorlen::TINT32 a_iInstanceSet);
  static void SetGameSystemMode(Vorlen::TINT32 a_iMode);
  static void SetWeather(Vorlen::TBOOL a_bLocked);
  static void ChangePhaseOfDay(Vorlen::TINT32 a_iPhase);
  static void PushGameTime();
  static void PopGameTime();
  static void CreateGateManager();
  static void OpenGates(Vorlen::TINT32 a_iType);
  static void DeactivateTreasure();
  static void ReleaseMiniGamePack();
  static void ReleaseGameStatePack();
  static void ReleaseSequencePack();
  static void ReleaseMainGamePack();
  static void DestroyPack(const char* a_szLibrary);
  static void SetRenderWorld(Vorlen::TBOOL a_bRenderWorld);
  static void SetCameraFOV(Vorlen::TFLOAT a_fFOV);
  static void PlacePlayerAtStartGoal();
  static void SetPicture(const Vorlen::TPString8& a_rPicture);
  static void SetRandomSimLoadingPicture();
  static void RemoveGolfFlags();
  static void CreateGolfFlags();
  static void KeepQuickSave(Vorlen::TBOOL a_bAll);
  static void RestoreLostSunglasses();
  static void FormatTerrainPath(char* a_szOut, Vorlen::TUINT32 a_uiSize, const char* a_szName, Vorlen::TBOOL& a_rbFits);
  static void DeleteTerrain();
  // The terrain's callbacks.
  static void OnCollisionModelLoaded(ATerrainInterface::ModelNode* a_pNode);
  static void OnVISGroupChanged(ATerrainSection* a_pNewSection, ATerrainSection* a_pOldSection);
  static Vorlen::TINT32 GetForcedVISGroup() { return ms_oState.m_iForcedVISGroup; }
  static Vorlen::TINT32 GetTerrainVISForCallback() { return ms_oState.m_iTerrainVIS; }

  static Vorlen::TBOOL Dev_UpdateStoryRequest();
  static void Dev_StartStoryGame();
  static void Dev_UpdateSaveLoadTest();
  static void Dev_ParseKeyScript();
  static void Dev_LogStateChange();

  // The loader's state between calls.
  struct State
  {
    Vorlen::TBOOL m_bTransitionToMiniGame = TFALSE;
    Vorlen::TBOOL m_bTransitionToGameState = TFALSE;
    Vorlen::TBOOL m_bTransitionResult = TFALSE;
    Vorlen::TBOOL m_bWasBarnExploreMiniGame = TFALSE;
    Vorlen::TBOOL m_bPlaceAtStartGoal = TFALSE;
    Vorlen::TBOOL m_bSimBikeStored = TFALSE;
    Vorlen::TBOOL m_bSequenceGateOpen = TFALSE;
    Vorlen::TBOOL m_bHoneyReplaysChanged = TFALSE;
    const Vorlen::TClass* m_pPrevGameStateClass = TNULL;
    ATerrainInterface* m_pTerrain = TNULL;
    Vorlen::TPString8 m_strGameState;
    Vorlen::TPString8 m_strPlayerStartGoal;
    Vorlen::TUINT32 m_uiSimLoadingPictures = 0;
    Vorlen::TINT32 m_iCurrMiniGame = -1;
    Vorlen::TINT32 m_iNextMiniGame = -1;
    Vorlen::TINT32 m_iScriptedSequence = -1;
    Vorlen::TINT32 m_iLastScriptedSequence = -1;
    Vorlen::TUINT32 m_uiCurrentTerrain = 39;
    Vorlen::TINT32 m_iTerrainVIS = -1;
    Vorlen::TINT32 m_iMainGameStartSection = -1;
    Vorlen::TINT32 m_iSequenceGateType = -1;
    Vorlen::TINT32 m_iForcedVISGroup = 0;
    Vorlen::TVector4 m_vSimBikePosition{0.0f, 0.0f, 0.0f, 0.0f};
    Vorlen::TVector4 m_vSimBikeDirection{0.0f, 0.0f, 0.0f, 0.0f};
    t_TraceCallback m_fnTrace = TNULL;
    char* m_szDevCommandLine = TNULL;
    Vorlen::TBOOL m_bDevMiniGameStarted = TFALSE;
    Vorlen::TBOOL m_bDevPartyStarted = TFALSE;
    Vorlen::TBOOL m_bDevFrontEndStatePushed = TFALSE;
    Vorlen::TINT32 m_iDevPartyResultsStep = 0;
    // When the instruction screen showed, on the scheduler's clock (-1:
    // not showing), and whether it was dismissed.
    Vorlen::TFLOAT m_fDevInstructionShown = -1.0f;
    Vorlen::TBOOL m_bDevInstructionDismissed = TFALSE;
    Vorlen::TBOOL m_bDevSimStarted = TFALSE;
    Vorlen::TBOOL m_bDevKeysMenuSeen = TFALSE;
    Vorlen::TFLOAT m_fDevMicroGameClock = 0.0f;
    Vorlen::TBOOL m_bDevMicroGamePhaseSet = TFALSE;
    Vorlen::TBOOL m_bDevMicroGameStarted = TFALSE;
    Vorlen::TINT32 m_iDevLoadState = 0;
    Vorlen::TBOOL m_bDevSaveFileSet = TFALSE;
    Vorlen::TFLOAT m_fDevSaveLoadClock = 0.0f;
    Vorlen::TINT32 m_iDevSaveState = 0;
    Vorlen::TBOOL m_bDevLoadLogged = TFALSE;
    Vorlen::TBOOL m_bDevSunglassesWorn = TFALSE;
    Vorlen::TINT32 m_iDevStoryRequest = 0;
    Vorlen::TINT32 m_iDevRequestedAct = 0;
    Vorlen::TINT32 m_iDevRequestedTier = 0;
    Vorlen::TBOOL m_bDevSimStateRequested = TFALSE;
    Vorlen::TINT32 m_iDevTierSequence = -1;
    const Vorlen::TClass* m_pDevTierSequencePrevClass = TNULL;
    Vorlen::TPString8 m_strDevTierSequenceStartGoal;
    DevKey m_aDevKeys[DEV_MAX_KEYS];
    Vorlen::TINT32 m_iDevNumKeys = -1;
    Vorlen::TFLOAT m_fDevKeyTime = 0.0f;
    // The current interior network before "-devnetwork" replaced it.
    Vorlen::TPString8 m_strDevSavedNetwork;
    void* m_pDevSaveState = TNULL;
    const Vorlen::TClass* m_pDevLoggedStateClass = TNULL;
    // The clock's phase and the weather last logged ("[devclock]").
    Vorlen::TINT32 m_iDevLoggedPhase = -1;
    Vorlen::TINT32 m_iDevLoggedWeather = -1;
    Vorlen::TBOOL m_bDevRunEnvironmentApplied = TFALSE;
    Vorlen::TBOOL m_bDevLoadShotTaken = TFALSE;
    Vorlen::TBOOL m_bDevPictureShotTaken = TFALSE;
  };
  static State ms_oState;
};
