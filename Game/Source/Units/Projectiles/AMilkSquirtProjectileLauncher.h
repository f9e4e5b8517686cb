// The milk-squirt launchers of the player's unit.
// Least version: only what its callers need so far.
#pragma once

#include "Units/Projectiles/AProjectileLauncher.h"

class AMilkSquirtProjectileLauncher : public AProjectileLauncher
{
  TDECLARE_CLASS(AMilkSquirtProjectileLauncher, AProjectileLauncher)

public:
  AMilkSquirtProjectileLauncher() = default;
  ~AMilkSquirtProjectileLauncher() override = default;
};
