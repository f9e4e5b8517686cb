// The coin-pickup micro game: a state on the game-state stack.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/AGameState.h"

class ACoinPickupMicroGame : public AGameState
{
  TDECLARE_CLASS(ACoinPickupMicroGame, AGameState)

public:
  ACoinPickupMicroGame() = default;
  ~ACoinPickupMicroGame() override = default;
};
