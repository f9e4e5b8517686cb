// A chick thrown in chasing chicks (pool type 4): it carries the chick from
// the thrower's spot toward the pen. It learns the thrower's slot and the
// spot's value at the launch, turns the human's camera to a high throw,
// and ends when the chick scores, after 15 s, or once the chick rests;
// unless it scored the chick then lands where it is.
#pragma once

#include "Units/Projectiles/AProjectileWithUnit.h"

class AChasingChicksChick;

class AChasingChicksThrowProjectile : public AProjectileWithUnit
{
  TDECLARE_CLASS(AChasingChicksThrowProjectile, AProjectileWithUnit)

public:
  static constexpr Vorlen::TFLOAT MAX_FLIGHT = 15.0f;
  // The collision layer of see-through faces.
  static constexpr Vorlen::TINT32 THROUGH_LAYER = 19;

  AChasingChicksThrowProjectile() = default;
  ~AChasingChicksThrowProjectile() override = default;

  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime) override;
  // The chick is taken first, then the projectile goes back to its pool,
  // then the chick lands unless it scored.
  void Release() override;
  void OnLaunched() override;
  Vorlen::TINT32 GetProjectileType() const override { return 4; }
  // A flying chick hits no unit.
  Vorlen::TBOOL CheckUnitHit(Vorlen::TRef<AUnitProxy>& a_rHitUnit) override { return TFALSE; }
  Vorlen::TFLOAT GetRadius() const override { return m_fChickRadius; }

  Vorlen::TINT32 GetThrowerSlot() const { return m_iThrowerSlot; }

private:
  AChasingChicksChick* GetChick() const;
  // The thrower's slot steps: the human's camera, the chick leaving its
  // hands and the chick's value.
  void TakeFromThrower(AChasingChicksChick* a_pChick);

  Vorlen::TINT32 m_iThrowerSlot = -1;
  Vorlen::TFLOAT m_fChickRadius = 1.0f;
};
