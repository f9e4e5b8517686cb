// A message pop-up over the current state. Only its class exists so far.
#pragma once

#include "GameInterface/APstlMenuState.h"

class AMessagePopupState : public APstlMenuState
{
  TDECLARE_CLASS(AMessagePopupState, APstlMenuState)

public:
  AMessagePopupState() = default;
  ~AMessagePopupState() override = default;
};
