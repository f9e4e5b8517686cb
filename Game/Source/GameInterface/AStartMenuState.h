// The in-game pause menu.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/APstlMenuState.h"

class AStartMenuState : public APstlMenuState
{
  TDECLARE_CLASS(AStartMenuState, APstlMenuState)

public:
  AStartMenuState() = default;
  ~AStartMenuState() override = default;
};
