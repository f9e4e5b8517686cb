// The front end's main menu.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/APstlMenuState.h"

class AFrontEndMainMenuState2 : public APstlMenuState
{
  TDECLARE_CLASS(AFrontEndMainMenuState2, APstlMenuState)

public:
  AFrontEndMainMenuState2() = default;
  ~AFrontEndMainMenuState2() override = default;
};
