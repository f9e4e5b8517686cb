// A hen thrown in the coop defender (pool type 5): it carries the hen the
// player throws toward the coop's goals. A high throw turns the chase
// camera to the hen and freezes the yard; once the hen leaves its thrown
// state or rests, the hen lands where it is unless it was delivered.
#pragma once

#include "Units/Projectiles/AProjectileWithUnit.h"

class AChickenCoopDefenderHen;

class AChickenCoopDefenderThrowProjectile : public AProjectileWithUnit
{
  TDECLARE_CLASS(AChickenCoopDefenderThrowProjectile, AProjectileWithUnit)

public:
  AChickenCoopDefenderThrowProjectile() = default;
  ~AChickenCoopDefenderThrowProjectile() override = default;

  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime) override;
  // The hen is taken first, then the base lets the projectile go.
  void Release() override;
  void OnLaunched() override;
  Vorlen::TINT32 GetProjectileType() const override { return 5; }
  // A flying hen hits no unit.
  Vorlen::TBOOL CheckUnitHit(Vorlen::TRef<AUnitProxy>& a_rHitUnit) override { return TFALSE; }
  Vorlen::TFLOAT GetRadius() const override { return m_fHenRadius; }

private:
  AChickenCoopDefenderHen* GetHen() const;

  Vorlen::TFLOAT m_fHenRadius = 1.0f;
};
