// A hen or egg thrown in the coop defender (pool type 5).
// Least version: only what its callers need so far.
#pragma once

#include "Units/Projectiles/AProjectileWithUnit.h"

class AChickenCoopDefenderThrowProjectile : public AProjectileWithUnit
{
  TDECLARE_CLASS(AChickenCoopDefenderThrowProjectile, AProjectileWithUnit)

public:
  AChickenCoopDefenderThrowProjectile() = default;
  ~AChickenCoopDefenderThrowProjectile() override = default;

  Vorlen::TINT32 GetProjectileType() const override { return 5; }
};
