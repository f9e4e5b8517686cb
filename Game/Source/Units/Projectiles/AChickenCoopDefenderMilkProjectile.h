// The coop defender's milk squirt (pool type 8): only a thief that is not
// reeling stops it (along its last move; no sphere test), and its hit
// makes every thief within 2 of it reel, the shooter aside.
#pragma once

#include "Units/Projectiles/AMilkProjectile.h"

class AChickenCoopDefenderMilkProjectile : public AMilkProjectile
{
  TDECLARE_CLASS(AChickenCoopDefenderMilkProjectile, AMilkProjectile)

public:
  static constexpr Vorlen::TFLOAT SPLASH_RADIUS = 2.0f;
  static constexpr Vorlen::TINT32 MAX_SPLASHED = 420;

  AChickenCoopDefenderMilkProjectile() = default;
  ~AChickenCoopDefenderMilkProjectile() override = default;

  void OnLaunched() override {}
  void OnHit() override;
  Vorlen::TINT32 GetProjectileType() const override { return 8; }
  Vorlen::TBOOL CheckUnitHit(Vorlen::TRef<AUnitProxy>& a_rHitUnit) override;
  Vorlen::TFLOAT GetRadius() const override { return 0.75f; }
};
