// The game loader: moves the game between front end, main game, mini-games
// and scripted sequences.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"

class AGameLoader : public Vorlen::TObject
{
  TDECLARE_CLASS(AGameLoader, Vorlen::TObject)

public:
  static void LoadFrontEnd();
  static void DestroyLevel();
  static void DestroyAll();
  // True when the transition has finished.
  static Vorlen::TBOOL UpdateTransitionTask();
  static Vorlen::TBOOL IsBarnExploreMiniGame() { return TFALSE; }
  static Vorlen::TBOOL IsFrontEndRequested() { return ms_bFrontEndRequested; }
  // True once the main game's world is loaded.
  static Vorlen::TBOOL IsMainGameLoaded() { return ms_bMainGameLoaded; }
  static void SetMainGameLoaded(Vorlen::TBOOL a_bLoaded) { ms_bMainGameLoaded = a_bLoaded; }
  // True while the terrain is being changed; no change of terrain exists yet.
  static Vorlen::TBOOL IsChangingTerrain() { return TFALSE; }

  // Game-flow requests. An operation given a_bNow false has the game-state
  // controller fade out first, and the controller calls it again with true
  // when the screen is black. The transitions themselves come later: a
  // request made now is only counted.
  enum REQUEST : Vorlen::TINT32
  {
    REQUEST_RETURN_TO_FRONTEND,
    REQUEST_RESTART_MINIGAME,
    REQUEST_LEAVE_MINIGAME,
    REQUEST_LEAVE_SSEQ,
    REQUEST_LOAD_SAVED_GAME,
    REQUEST_MINIGAME,
    REQUEST_GAME_STATE,
    REQUEST_MAIN_GAME,
    REQUEST_NEW_GAME,
    REQUEST_UNLOAD_FOR_EXIT,
    REQUEST_NUMOF,
  };
  static void ReturnToFrontEnd(const char* a_szState, Vorlen::TBOOL a_bResetMiniGamePlayers, Vorlen::TBOOL a_bNow);
  static void RestartMiniGame(Vorlen::TBOOL a_bNow);
  static void LeaveMiniGame(Vorlen::TBOOL a_bNow);
  static void LeaveScriptedSequence(Vorlen::TBOOL a_bNow);
  static void LoadSavedGame(Vorlen::TBOOL a_bNow);
  static void SetTransitionToMiniGame(Vorlen::TINT32 a_iMiniGame, Vorlen::TBOOL a_bNow);
  static void SetTransitionToGameState(const Vorlen::TPString8& a_rName, Vorlen::TBOOL a_bNow);
  static void SetTransitionToMainGame(Vorlen::TBOOL a_bClearSimFlags);
  static void StartNewGame();
  // Before the application ends: the level and the loaded data go.
  static void UnloadForExit();
  // The mini-game a deferred request goes to; -1 for none.
  static Vorlen::TINT32 GetNextMiniGame() { return ms_iNextMiniGame; }
  // The named state of the last request that named one.
  static const char* GetGameStateName() { return ms_szGameState; }
  static Vorlen::TINT32 GetNumRequests(REQUEST a_eRequest);
  // REQUEST_NUMOF before any request.
  static REQUEST GetLastRequest() { return ms_eLastRequest; }
  static void ClearRequests();

  // Developer requests from the command line; none exist yet.
  static Vorlen::TBOOL Dev_IsMiniGameRequested() { return TFALSE; }
  static Vorlen::TBOOL Dev_IsSimStateRequested() { return TFALSE; }
  static Vorlen::TBOOL Dev_SetupSaveFileAtBoot() { return TTRUE; }
  static void Dev_UpdateMiniGameRequest() {}
  static void Dev_UpdateSimStateRequest() {}
  static void Dev_UpdateDevTierSequence() {}
  static Vorlen::TBOOL Dev_IsRequestPending() { return TFALSE; }

private:
  AGameLoader() = default;

  static void Request(REQUEST a_eRequest);
  // Has the controller fade out and then run the action of a_uiFlags.
  static void FadeOutFirst(Vorlen::TUINT16 a_uiFlags);

  static Vorlen::TBOOL ms_bFrontEndRequested;
  static Vorlen::TBOOL ms_bMainGameLoaded;
  static Vorlen::TINT32 ms_iNextMiniGame;
  static constexpr Vorlen::TINT32 MAX_NAME_LENGTH = 64;
  static void SetGameStateName(const char* a_szName);
  static char ms_szGameState[MAX_NAME_LENGTH];
  static REQUEST ms_eLastRequest;
  static Vorlen::TINT32 ms_aiNumRequests[REQUEST_NUMOF];
};
