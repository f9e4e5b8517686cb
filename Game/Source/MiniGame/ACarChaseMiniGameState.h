// The car-chase mini-game's state.
// Least version: only what its callers need so far.
#pragma once

#include "MiniGame/AMiniGameState.h"

class ACarChaseMiniGameState : public AMiniGameState
{
  TDECLARE_CLASS(ACarChaseMiniGameState, AMiniGameState)

public:
  ACarChaseMiniGameState() = default;
  ~ACarChaseMiniGameState() override = default;

  S1* GetResults() override { return &GetResultTable(); }
};
