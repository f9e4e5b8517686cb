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
// teardown. The developer's start options live in the development driver
// (Tasks/ADevDriverTask), which drives the loader through its requests.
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
struct AMiniGame;
class AGameState;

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

  // The party mode (Pastrel Antics) was chosen in the front end.
  static inline Vorlen::TBOOL s_bAntics = TFALSE;

  // The console variables "minigame.players", "minigame.variant" and
  // "frontend.antics".
  static Vorlen::TINT32 ms_iDevMiniGamePlayers;
  static Vorlen::TINT32 ms_iDevMiniGameVariant;
  static Vorlen::TINT32 ms_iDevFrontEndAntics;

  // A screen of a mini-game shown without its game (its instruction screen
  // over the first game's picture) reads this game.
  static void SetCurrMiniGame(Vorlen::TINT32 a_iMiniGame) { ms_oState.m_iCurrMiniGame = a_iMiniGame; }

  // Called as a new game's world is made, before it is populated: true when
  // it set the quest tier itself; the loader then plays no scripted
  // sequence of its own.
  typedef Vorlen::TBOOL (*t_NewGameCallback)();
  static void SetNewGameCallback(t_NewGameCallback a_fnNewGame) { ms_oState.m_fnNewGame = a_fnNewGame; }

private:
  AGameLoader() = default;

  // The parts every request shares: load screen, transitioning, no cursor,
  // and the mini-games' black start cleared.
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
  // A mini-game's state about to start: its instruction screen over it when
  // the game has a picture for one (that screen ends the load screen), the
  // load screen ended at once otherwise.
  static void ShowInstructionsOrEndLoading(const AMiniGame* a_pDescriptor, AGameState* a_pState);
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
    // The carousel the mini-game was chosen in (-1 none, 0 every game, 1
    // the party list), which leaving the game returns to; and the one the
    // next front end opens over its main menu.
    Vorlen::TINT32 m_iMiniGameCarousel = -1;
    Vorlen::TINT32 m_iFrontEndCarousel = -1;
    // While a mini-game's state is being made (its insertion), and the
    // game that asked to leave then (it could not start; -1 none, reset by
    // each start). The carousel the front end opens next shows that game
    // with a line saying so.
    Vorlen::TBOOL m_bStartingMiniGame = TFALSE;
    Vorlen::TINT32 m_iUnstartedMiniGame = -1;
    Vorlen::TINT32 m_iFrontEndUnstartedGame = -1;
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
    t_NewGameCallback m_fnNewGame = TNULL;
  };
  static State ms_oState;
};
