// The aimed milk squirt.
// Least version: only what its callers need so far.
#pragma once

#include "Units/Projectiles/AMilkSquirtProjectileLauncher.h"

class AAimedSquirtProjectileLauncher : public AMilkSquirtProjectileLauncher
{
  TDECLARE_CLASS(AAimedSquirtProjectileLauncher, AMilkSquirtProjectileLauncher)

public:
  AAimedSquirtProjectileLauncher() = default;
  ~AAimedSquirtProjectileLauncher() override = default;
};
