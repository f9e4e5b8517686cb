// A decorative animated unit: an animated unit and nothing more.
#pragma once

#include "Units/Core/AAnimatedUnit.h"

class AUnitAesthetic : public AAnimatedUnit
{
  TDECLARE_CLASS(AUnitAesthetic, AAnimatedUnit)

public:
  AUnitAesthetic() = default;
  ~AUnitAesthetic() override = default;
};
