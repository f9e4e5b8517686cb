// The base of the mini-game states.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/AGameState.h"

class AMiniGameState : public AGameState
{
  TDECLARE_CLASS(AMiniGameState, AGameState)

public:
  AMiniGameState() = default;
  ~AMiniGameState() override = default;
};
