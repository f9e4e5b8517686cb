// The chasing-chicks milk squirt (pool type 9).
// Least version: only what its callers need so far.
#pragma once

#include "Units/Projectiles/AMilkProjectile.h"

class AChasingChicksMilkProjectile : public AMilkProjectile
{
  TDECLARE_CLASS(AChasingChicksMilkProjectile, AMilkProjectile)

public:
  AChasingChicksMilkProjectile() = default;
  ~AChasingChicksMilkProjectile() override = default;

  Vorlen::TINT32 GetProjectileType() const override { return 9; }
};
