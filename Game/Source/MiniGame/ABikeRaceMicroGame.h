// The bike-race mini-game's state.
// Least version: only what its callers need so far.
#pragma once

#include "MiniGame/AMiniGameState.h"

class ABikeRaceMicroGame : public AMiniGameState
{
  TDECLARE_CLASS(ABikeRaceMicroGame, AMiniGameState)

public:
  ABikeRaceMicroGame() = default;
  ~ABikeRaceMicroGame() override = default;
};
