// The veggie-patch defender's milk squirt (pool type 1).
// Least version: only what its callers need so far.
#pragma once

#include "Units/Projectiles/AMilkProjectile.h"

class AVeggieDefenderMilkProjectile : public AMilkProjectile
{
  TDECLARE_CLASS(AVeggieDefenderMilkProjectile, AMilkProjectile)

public:
  AVeggieDefenderMilkProjectile() = default;
  ~AVeggieDefenderMilkProjectile() override = default;

  Vorlen::TINT32 GetProjectileType() const override { return 1; }
};
