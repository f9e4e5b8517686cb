// The base of the game's menu states.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/AGameState.h"

class APstlMenuState : public AGameState
{
  TDECLARE_CLASS(APstlMenuState, AGameState)

public:
  APstlMenuState() = default;
  ~APstlMenuState() override = default;
};
