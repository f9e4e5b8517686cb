// A chick thrown in chasing chicks (pool type 4).
// Least version: only what its callers need so far.
#pragma once

#include "Units/Projectiles/AProjectileWithUnit.h"

class AChasingChicksThrowProjectile : public AProjectileWithUnit
{
  TDECLARE_CLASS(AChasingChicksThrowProjectile, AProjectileWithUnit)

public:
  AChasingChicksThrowProjectile() = default;
  ~AChasingChicksThrowProjectile() override = default;

  Vorlen::TINT32 GetProjectileType() const override { return 4; }
};
