// A visible unit with an animated body: its model instance is the one of its
// animatable object.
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
