// The precision squirt's milk (pool type 7).
// Least version: only what its callers need so far.
#pragma once

#include "Units/Projectiles/AMilkProjectile.h"

class AMilkPrecisionProjectile : public AMilkProjectile
{
  TDECLARE_CLASS(AMilkPrecisionProjectile, AMilkProjectile)

public:
  AMilkPrecisionProjectile() = default;
  ~AMilkPrecisionProjectile() override = default;

  Vorlen::TINT32 GetProjectileType() const override { return 7; }
};
