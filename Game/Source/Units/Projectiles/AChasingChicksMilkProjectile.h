// The chasing-chicks milk squirt (pool type 9): it hits only players. In
// the game its hit knocks down the player it hit and every other player
// within 2 units but the shooter; a computer player who squirted it hears
// of the hit first.
#pragma once

#include "Units/Projectiles/AMilkProjectile.h"

class AChasingChicksMilkProjectile : public AMilkProjectile
{
  TDECLARE_CLASS(AChasingChicksMilkProjectile, AMilkProjectile)

public:
  static constexpr Vorlen::TFLOAT SPLASH_RADIUS = 2.0f;
  static constexpr Vorlen::TINT32 MAX_SPLASHED = 420;

  AChasingChicksMilkProjectile() = default;
  ~AChasingChicksMilkProjectile() override = default;

  void OnLaunched() override {}
  // Outside the game only the computer shooter hears of it and the milk
  // flies on.
  void OnHit() override;
  Vorlen::TINT32 GetProjectileType() const override { return 9; }
  // Players only: any other unit clears the reference.
  Vorlen::TBOOL CheckUnitHit(Vorlen::TRef<AUnitProxy>& a_rHitUnit) override;
  Vorlen::TFLOAT GetRadius() const override { return 0.75f; }
};
