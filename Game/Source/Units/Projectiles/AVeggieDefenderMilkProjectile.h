// The veggie-patch defender's milk squirt (pool type 1): it flies through
// vegetables and knocked-out thieves, and where it lands it knocks out
// every thief within 1 plus the thief's own radius (measured flat).
#pragma once

#include "Units/Projectiles/AMilkProjectile.h"

class AVeggieDefenderMilkProjectile : public AMilkProjectile
{
  TDECLARE_CLASS(AVeggieDefenderMilkProjectile, AMilkProjectile)

public:
  static constexpr Vorlen::TFLOAT KNOCK_OUT_REACH = 1.0f;

  AVeggieDefenderMilkProjectile() { SetCollisionMask(0x80002); }
  ~AVeggieDefenderMilkProjectile() override = default;

  void OnLaunched() override {}
  void OnHit() override;
  Vorlen::TINT32 GetProjectileType() const override { return 1; }
  Vorlen::TBOOL CheckUnitHit(Vorlen::TRef<AUnitProxy>& a_rHitUnit) override;
};
