// A message pop-up over the current state.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/APstlMenuState.h"

class AMessagePopupState : public APstlMenuState
{
  TDECLARE_CLASS(AMessagePopupState, APstlMenuState)

public:
  AMessagePopupState() = default;
  ~AMessagePopupState() override = default;
};
