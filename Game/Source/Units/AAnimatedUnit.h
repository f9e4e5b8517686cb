// A unit drawn from an animatable object.
// Least version: only what its callers need so far.
#pragma once

#include "Units/AVisibleUnit.h"

class AAnimatedUnit : public AVisibleUnit
{
  TDECLARE_CLASS(AAnimatedUnit, AVisibleUnit)

public:
  AAnimatedUnit() = default;
  ~AAnimatedUnit() override = default;
};
