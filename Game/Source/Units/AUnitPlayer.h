// The player's unit.
// Least version: only what its callers need so far.
#pragma once

#include "Units/AAnimatedUnit.h"

class AUnitPlayer : public AAnimatedUnit
{
  TDECLARE_CLASS(AUnitPlayer, AAnimatedUnit)

public:
  AUnitPlayer() = default;
  ~AUnitPlayer() override = default;
};
