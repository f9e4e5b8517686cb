// The projectile that carries a thrown unit (pool type 2): while it flies
// the unit is steered by a throw-item steer, which does the gravity and the
// bouncing; the projectile follows it, tests unit hits and, once the unit
// rests, gives it its own steer back and leaves it in the world or lets it
// wait, fade and go. The unit is held by reference only.
#pragma once

#include "Units/Projectiles/AProjectile.h"

namespace Vorlen {
class TClass;
}

class AProjectileWithUnit : public AProjectile
{
  TDECLARE_CLASS(AProjectileWithUnit, AProjectile)

public:
  // A disposed unit waits this long (a random time between) before its fade.
  static constexpr Vorlen::TFLOAT DISPOSE_WAIT_MIN = 15.0f;
  static constexpr Vorlen::TFLOAT DISPOSE_WAIT_MAX = 20.0f;
  static constexpr Vorlen::TFLOAT DISPOSE_FADE = 0.5f;
  // A unit kept in the world is lifted by this much.
  static constexpr Vorlen::TFLOAT KEEP_LIFT = 0.3f;

  AProjectileWithUnit();
  ~AProjectileWithUnit() override = default;

  // Follows the unit's steer: released once the unit is gone or at rest;
  // true when it hit a unit or bounced on the ground this frame.
  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime) override;
  // The unit's own steer back, the unit kept or disposed of, then the
  // projectile.
  void Release() override;
  // Passed on to the unit's throw-item steer too.
  void SetVelocity(const Vorlen::TVector4& a_rVelocity) override;
  // Starts at the unit's place; a carryable unit learns who threw it.
  void OnLaunched() override;
  // No unit, then the projectile's reset.
  AProjectile* Reset() override;
  Vorlen::TINT32 GetProjectileType() const override { return 2; }
  // The thrown unit and the launcher's owner are left out.
  Vorlen::TBOOL CheckUnitHit(Vorlen::TRef<AUnitProxy>& a_rHitUnit) override;
  Vorlen::TFLOAT GetRadius() const override { return m_fRadius; }
  // Hooks of the mini-games' projectiles.
  virtual void OnHitUnit() {}
  virtual void OnLanded() {}

  // Takes another unit: it is activated and steered by a throw-item steer
  // (its own steer's class kept), turning with the flight unless its throw
  // trigger keeps it still.
  void SetUnit(const Vorlen::TRef<AUnitProxy>& a_rUnit);
  Vorlen::TRef<AUnitProxy> GetUnit() const { return m_oUnit; }
  AUnit* GetUnitPointer() const;
  const Vorlen::TClass* GetSavedSteerType() const { return m_pSavedSteerType; }

protected:
  Vorlen::TRef<AUnitProxy> m_oUnit;
  const Vorlen::TClass* m_pSavedSteerType;
  Vorlen::TFLOAT m_fRadius;

private:
  // A unit without a keeping throw trigger waits, fades and goes (at once
  // when no more animated effects can be made).
  void DisposeOf(AUnit* a_pUnit);
};
