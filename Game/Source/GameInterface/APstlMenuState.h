// The base of the game's menu states. Only its class exists so far.
#pragma once

#include "GameInterface/AGameState.h"

class APstlMenuState : public AGameState
{
  TDECLARE_CLASS(APstlMenuState, AGameState)

public:
  APstlMenuState() = default;
  ~APstlMenuState() override = default;
};
