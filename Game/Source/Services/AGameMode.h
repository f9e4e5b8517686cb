// The game's mode as the world may ask for it: which kind of game is loaded
// and whether a change of mode runs (the game loader writes these), the
// pause, the transition and the render-world flags (the root task writes
// these while it exists), whether a scripted sequence plays, and where the
// player is (the modes of the states on the game-state stack). The world
// reads this record instead of asking the loader, the root task or the
// stack's states by class. Main thread only.
#pragma once

#include "Core/Types.h"

struct AMiniGame;

namespace Vorlen {
class TInputDeviceController;
}

class AGameMode
{
public:
  // Where the player is: the mode each game state says it is. A state of a
  // class derived from another says its base's mode unless it says its own.
  enum Mode : Vorlen::TINT32
  {
    // Menus, the front end, pop-ups, and no state at all.
    MODE_SCREEN = 0,
    MODE_FREE_ROAM,
    MODE_BARN,
    MODE_SEQUENCE,
    MODE_SLEEP_CYCLE,
    MODE_BARN_REWARD,
    MODE_CONVERSATION,
    // A scene the loader enters by state name (the shop, the kitchen).
    MODE_SCENE,
    // The wait for the terrain below the camera.
    MODE_TERRAIN_STALL,
    // A mini-game's instructions.
    MODE_INSTRUCTIONS,
    // The micro-games of the free roaming that the world asks about.
    MODE_COIN_PICKUP,
    MODE_TREE_SHAKE,
    MODE_BIKE_RACE,
    MODE_TREASURE_HUNT,
    // A mini-game of the games' table (the bike race says its own mode).
    MODE_MINI_GAME,
    MODE_NUMOF,
  };

  // The current (top) state's mode; MODE_SCREEN without a state.
  static Mode GetCurrentMode();
  static Vorlen::TBOOL IsCurrent(Mode a_eMode) { return GetCurrentMode() == a_eMode; }
  // A state of the mode lies on the stack (children not searched).
  static Vorlen::TBOOL IsOnStack(Mode a_eMode);
  // The play state is current: the free roaming, or the barn (a play state
  // of its own).
  static Vorlen::TBOOL IsPlayCurrent() { return IsCurrent(MODE_FREE_ROAM) || IsCurrent(MODE_BARN); }
  // The games' table's row of the mini-game the player is in (a mini-game
  // or the bike race on the stack), null outside one.
  static const AMiniGame* GetMiniGame();
  // A scene the loader entered lies on the stack.
  static Vorlen::TBOOL IsSceneOnStack() { return IsOnStack(MODE_SCENE); }

  // The loader's modes.
  static Vorlen::TBOOL IsMainGameLoaded() { return ms_oState.bMainGameLoaded; }
  static void SetMainGameLoaded(Vorlen::TBOOL a_bLoaded) { ms_oState.bMainGameLoaded = a_bLoaded; }
  static Vorlen::TBOOL IsInMiniGame() { return ms_oState.bMiniGameLoaded; }
  static void SetInMiniGame(Vorlen::TBOOL a_bLoaded) { ms_oState.bMiniGameLoaded = a_bLoaded; }
  static Vorlen::TBOOL IsGameStateLibraryLoaded() { return ms_oState.bGameStateLibraryLoaded; }
  static void SetGameStateLibraryLoaded(Vorlen::TBOOL a_bLoaded) { ms_oState.bGameStateLibraryLoaded = a_bLoaded; }
  static Vorlen::TBOOL IsBarnExploreMiniGame() { return ms_oState.bBarnExploreMiniGame; }
  static void SetBarnExploreMiniGame(Vorlen::TBOOL a_bBarnExplore) { ms_oState.bBarnExploreMiniGame = a_bBarnExplore; }
  static Vorlen::TBOOL IsStoryMode() { return ms_oState.bStoryMode; }
  static void SetStoryMode(Vorlen::TBOOL a_bStoryMode) { ms_oState.bStoryMode = a_bStoryMode; }
  // A change to the main game is pending or running (the terrain changes).
  static Vorlen::TBOOL IsChangingTerrain() { return ms_oState.bChangingTerrain; }
  static void SetChangingTerrain(Vorlen::TBOOL a_bChanging) { ms_oState.bChangingTerrain = a_bChanging; }
  static Vorlen::TBOOL IsReturningToFrontEnd() { return ms_oState.bReturningToFrontEnd; }
  static void SetReturningToFrontEnd(Vorlen::TBOOL a_bReturning) { ms_oState.bReturningToFrontEnd = a_bReturning; }
  static Vorlen::TBOOL IsLoadingSavedGame() { return ms_oState.bLoadingSavedGame; }
  static void SetLoadingSavedGame(Vorlen::TBOOL a_bLoading) { ms_oState.bLoadingSavedGame = a_bLoading; }

  // The variant the next mini-game starts in.
  static Vorlen::TINT32 GetMiniGameVariant() { return ms_oState.iMiniGameVariant; }
  static void SetMiniGameVariant(Vorlen::TINT32 a_iVariant) { ms_oState.iMiniGameVariant = a_iVariant; }

  // The mini-game manager holds a mini-game asked for and not started yet.
  static Vorlen::TBOOL IsMiniGameRequested() { return ms_oState.bMiniGameRequested; }
  static void SetMiniGameRequested(Vorlen::TBOOL a_bRequested) { ms_oState.bMiniGameRequested = a_bRequested; }

  // The barn-explore game's radios (ground floor, basement) are playing.
  static Vorlen::TBOOL IsGroundFloorRadioOn() { return ms_oState.bGroundFloorRadioOn; }
  static void SetGroundFloorRadioOn(Vorlen::TBOOL a_bOn) { ms_oState.bGroundFloorRadioOn = a_bOn; }
  static Vorlen::TBOOL IsBasementRadioOn() { return ms_oState.bBasementRadioOn; }
  static void SetBasementRadioOn(Vorlen::TBOOL a_bOn) { ms_oState.bBasementRadioOn = a_bOn; }

  // A scripted-sequence state is inserted.
  static Vorlen::TBOOL IsSequenceActive() { return ms_oState.bSequenceActive; }
  static void SetSequenceActive(Vorlen::TBOOL a_bActive) { ms_oState.bSequenceActive = a_bActive; }

  // The root task's flags; all false while there is no root task.
  static void SetRootTaskPresent(Vorlen::TBOOL a_bPresent);
  // The game's pause, or the engine's (focus) pause.
  static Vorlen::TBOOL IsPaused();
  static Vorlen::TBOOL IsGamePaused() { return ms_oState.bPaused; }
  static void SetPaused(Vorlen::TBOOL a_bPaused) { ms_oState.bPaused = a_bPaused; }
  static Vorlen::TBOOL IsTransitioning() { return ms_oState.bTransitioning; }
  static void SetTransitioning(Vorlen::TBOOL a_bTransitioning) { ms_oState.bTransitioning = a_bTransitioning; }
  static Vorlen::TBOOL IsRenderWorld() { return ms_oState.bRenderWorld; }
  static void SetRenderWorld(Vorlen::TBOOL a_bRenderWorld) { ms_oState.bRenderWorld = a_bRenderWorld; }
  static Vorlen::TBOOL IsGameSystemCreated() { return ms_oState.bGameSystemCreated; }
  static void SetGameSystemCreated(Vorlen::TBOOL a_bCreated) { ms_oState.bGameSystemCreated = a_bCreated; }

  // The input handler's devices: the main pad (null until one is pressed),
  // and whether a pad, and an XInput one, is the device in use. None while
  // there is no input handler.
  static Vorlen::TInputDeviceController* GetMainController() { return ms_oState.pMainController; }
  static void SetMainController(Vorlen::TInputDeviceController* a_pController) { ms_oState.pMainController = a_pController; }
  static Vorlen::TBOOL IsControllerUsed() { return ms_oState.bControllerUsed; }
  static void SetControllerUsed(Vorlen::TBOOL a_bUsed) { ms_oState.bControllerUsed = a_bUsed; }
  static Vorlen::TBOOL IsControllerXInput() { return ms_oState.bControllerXInput; }
  static void SetControllerXInput(Vorlen::TBOOL a_bXInput) { ms_oState.bControllerXInput = a_bXInput; }
  static void ResetInputDevices();

private:
  struct State
  {
    Vorlen::TBOOL bMainGameLoaded = TFALSE;
    Vorlen::TBOOL bMiniGameLoaded = TFALSE;
    Vorlen::TBOOL bGameStateLibraryLoaded = TFALSE;
    Vorlen::TBOOL bBarnExploreMiniGame = TFALSE;
    Vorlen::TBOOL bStoryMode = TFALSE;
    Vorlen::TBOOL bChangingTerrain = TFALSE;
    Vorlen::TBOOL bReturningToFrontEnd = TFALSE;
    Vorlen::TBOOL bLoadingSavedGame = TFALSE;
    Vorlen::TBOOL bMiniGameRequested = TFALSE;
    Vorlen::TINT32 iMiniGameVariant = 0;
    Vorlen::TBOOL bSequenceActive = TFALSE;
    Vorlen::TBOOL bGroundFloorRadioOn = TFALSE;
    Vorlen::TBOOL bBasementRadioOn = TFALSE;
    Vorlen::TBOOL bRootTask = TFALSE;
    Vorlen::TBOOL bPaused = TFALSE;
    Vorlen::TBOOL bTransitioning = TFALSE;
    Vorlen::TBOOL bRenderWorld = TFALSE;
    Vorlen::TBOOL bGameSystemCreated = TFALSE;
    Vorlen::TInputDeviceController* pMainController = TNULL;
    Vorlen::TBOOL bControllerUsed = TFALSE;
    Vorlen::TBOOL bControllerXInput = TFALSE;
  };

  static State ms_oState;
};
