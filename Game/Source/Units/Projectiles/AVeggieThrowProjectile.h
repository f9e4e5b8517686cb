// A unit thrown in the veggie-patch defender (pool type 3).
// Least version: only what its callers need so far.
#pragma once

#include "Units/Projectiles/AProjectileWithUnit.h"

class AVeggieThrowProjectile : public AProjectileWithUnit
{
  TDECLARE_CLASS(AVeggieThrowProjectile, AProjectileWithUnit)

public:
  AVeggieThrowProjectile() = default;
  ~AVeggieThrowProjectile() override = default;

  Vorlen::TINT32 GetProjectileType() const override { return 3; }
};
