// The coin-pickup micro game: a state on the game-state stack. Its coin
// spawners (a stump and a lever at each "stumppos" goal of the current
// network) are props of the play world: placed when the play state is
// inserted, taken away on its removal.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/AGameState.h"

class AUnit;

class ACoinPickupMicroGame : public AGameState
{
  TDECLARE_CLASS(ACoinPickupMicroGame, AGameState)

public:
  static constexpr Vorlen::TINT32 MAX_COIN_SPAWNERS = 8;

  ACoinPickupMicroGame() = default;
  ~ACoinPickupMicroGame() override = default;

  // A "coinspawnerstump" and a "coinspawnerlever" at each goal "stumppos01",
  // "stumppos02"... of the current network, turned to the goal's facing;
  // the first eight are kept (the spawning stops there).
  static void SpawnCoinSpawners();
  // The kept stumps and levers leave the world.
  static void RemoveCoinSpawners();
  static AUnit* GetCoinStump(Vorlen::TINT32 a_iIndex) { return ms_apCoinStumps[a_iIndex]; }
  static AUnit* GetCoinLever(Vorlen::TINT32 a_iIndex) { return ms_apCoinLevers[a_iIndex]; }
  // The lever model's bone "player_loc", or -1.
  static Vorlen::TINT32 GetPlayerLocBone() { return ms_iPlayerLocBone; }

private:
  static AUnit* ms_apCoinStumps[MAX_COIN_SPAWNERS];
  static AUnit* ms_apCoinLevers[MAX_COIN_SPAWNERS];
  static Vorlen::TINT32 ms_iPlayerLocBone;
};
