// The chasing-chicks pen character: an animated unit the game places beside
// the pen, with no behaviour of its own (a scoring chick makes it react).
#pragma once

#include "Units/Core/AAnimatedUnit.h"

class AChasingChicksOrla : public AAnimatedUnit
{
  TDECLARE_CLASS(AChasingChicksOrla, AAnimatedUnit)

public:
  AChasingChicksOrla() = default;
  ~AChasingChicksOrla() override = default;
};
