// The main play state.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/AGameState.h"

class ASimState : public AGameState
{
  TDECLARE_CLASS(ASimState, AGameState)

public:
  ASimState() = default;
  ~ASimState() override = default;
};
