// The launcher that squirts milk.
// Least version: only what its callers need so far.
#pragma once

#include "MiniGame/AProjectileLauncher.h"

class AMilkSquirtProjectileLauncher : public AProjectileLauncher
{
  TDECLARE_CLASS(AMilkSquirtProjectileLauncher, AProjectileLauncher)

public:
  AMilkSquirtProjectileLauncher() = default;
  ~AMilkSquirtProjectileLauncher() override = default;
};
