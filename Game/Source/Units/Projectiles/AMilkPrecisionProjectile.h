// The precision squirt's milk (pool type 7): it tells the target it hits
// that it was squirted, passing the squirt's id to items, and makes one
// more splash at the hit point than plain milk.
#pragma once

#include "Units/Projectiles/AMilkProjectile.h"

class AMilkPrecisionProjectile : public AMilkProjectile
{
  TDECLARE_CLASS(AMilkPrecisionProjectile, AMilkProjectile)

public:
  static constexpr Vorlen::TFLOAT RADIUS = 0.75f;

  AMilkPrecisionProjectile();
  ~AMilkPrecisionProjectile() override = default;

  void OnLaunched() override {}
  // The hit target told, an extra "milksplash", then the milk's hit.
  void OnHit() override;
  Vorlen::TINT32 GetProjectileType() const override { return 7; }
  Vorlen::TFLOAT GetRadius() const override { return RADIUS; }

private:
  // The first of the squirt targets the unit is learns it was hit.
  void TellTarget(AUnit* a_pUnit);
};
