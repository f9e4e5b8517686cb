// What the world and the mini-games ask of the game loader: where the player
// starts when the main game is next entered, a scripted sequence to play
// next, that the honey game's saved hives changed, and a mini-game's start,
// end and level. Get never
// returns null: until the loader is linked in and has set itself, a silent
// service answers (nothing is asked of anyone).
#pragma once

#include "Core/Types.h"

class AGameLoaderService
{
public:
  static AGameLoaderService& Get() { return ms_pService ? *ms_pService : Silent(); }
  // Null: the silent service again.
  static void Set(AGameLoaderService* a_pService) { ms_pService = a_pService; }
  // The service set, or null without one.
  static AGameLoaderService* GetLive() { return ms_pService; }

  virtual ~AGameLoaderService();

  // The player is placed at the start goal of the name on the next entry of
  // the main game.
  virtual void SetPlayerStartGoal(const char* a_szGoal) = 0;
  // The scripted sequence of the row plays next; afterwards the game goes
  // back to the play state (the barn exploration's while that is loaded).
  virtual void RequestScriptedSequence(Vorlen::TINT32 a_iRow) = 0;
  // The honey game's saved hives changed: the loader stores them.
  virtual void SetHoneyReplaysChanged(Vorlen::TBOOL a_bChanged) {}

  // What a mini-game's set-up and teardown ask of the loader.
  // The registered game of the index is started at the next update.
  virtual void StartMiniGame(Vorlen::TINT32 a_iIndex) {}
  // The game is left (now, or at the next update).
  virtual void LeaveMiniGame(Vorlen::TBOOL a_bNow) {}
  // The level's units and objects are destroyed.
  virtual void DestroyLevel() {}
  // A terrain chosen by number (with the terrain interface's two values,
  // its memory size and start VIS; 0 for the defaults), then loaded; or the
  // main game's terrain chosen (false: none needed).
  virtual void SetTerrain(Vorlen::TINT32 a_iTerrain, Vorlen::TBOOL a_bNoWait, Vorlen::TBOOL a_bLoadFlag, Vorlen::TINT32 a_iParam1 = 0,
                          Vorlen::TINT32 a_iParam2 = 0, Vorlen::TINT32 a_iMemSize = 0, Vorlen::TINT32 a_iStartVIS = 0)
  {
  }
  virtual void LoadTerrain() {}
  virtual Vorlen::TBOOL SetMainGameTerrain(Vorlen::TBOOL a_bReloadCheck, Vorlen::TINT32 a_iStartSection, Vorlen::TBOOL a_bNoWait) { return TFALSE; }
  // The players the developer asked a mini-game for ("-players"; 0 none).
  virtual Vorlen::TINT32 GetDevMiniGamePlayers() const { return 0; }

private:
  static AGameLoaderService& Silent();
  static AGameLoaderService* ms_pService;
};
