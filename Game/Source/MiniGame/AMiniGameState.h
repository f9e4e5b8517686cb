// The base of the mini-game states.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/AGameState.h"
#include "MiniGame/AMiniGameResult.h"

class AMiniGameState : public AGameState
{
  TDECLARE_CLASS(AMiniGameState, AGameState)

public:
  // A mini-game's result.
  typedef AMiniGameResult S1;

  AMiniGameState() = default;
  ~AMiniGameState() override = default;
};
