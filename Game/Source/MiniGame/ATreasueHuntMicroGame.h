// The treasure-hunt micro game: a state on the game-state stack, or a child
// state of the play state.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/AGameState.h"

class ATreasueHuntMicroGame : public AGameState
{
  TDECLARE_CLASS(ATreasueHuntMicroGame, AGameState)

public:
  ATreasueHuntMicroGame() = default;
  ~ATreasueHuntMicroGame() override = default;
};
