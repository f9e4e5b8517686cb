// The coop defender's milk squirt (pool type 8).
// Least version: only what its callers need so far.
#pragma once

#include "Units/Projectiles/AMilkProjectile.h"

class AChickenCoopDefenderMilkProjectile : public AMilkProjectile
{
  TDECLARE_CLASS(AChickenCoopDefenderMilkProjectile, AMilkProjectile)

public:
  AChickenCoopDefenderMilkProjectile() = default;
  ~AChickenCoopDefenderMilkProjectile() override = default;

  Vorlen::TINT32 GetProjectileType() const override { return 8; }
};
