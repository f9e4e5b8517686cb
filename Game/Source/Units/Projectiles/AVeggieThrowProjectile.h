// A unit thrown in the veggie-patch defender (pool type 3): it flies
// through vegetables and knocked-out thieves and knocks out a thief it
// hits.
#pragma once

#include "Units/Projectiles/AProjectileWithUnit.h"

class AVeggieThrowProjectile : public AProjectileWithUnit
{
  TDECLARE_CLASS(AVeggieThrowProjectile, AProjectileWithUnit)

public:
  AVeggieThrowProjectile() = default;
  ~AVeggieThrowProjectile() override = default;

  // The base flight, its unit kept out of the world's searches meanwhile.
  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime) override;
  Vorlen::TINT32 GetProjectileType() const override { return 3; }
  Vorlen::TBOOL CheckUnitHit(Vorlen::TRef<AUnitProxy>& a_rHitUnit) override;
  Vorlen::TFLOAT GetRadius() const override { return m_fHitRadius; }
  void OnHitUnit() override;

  // A vegetable or a thief already knocked out does not stop a shot.
  static Vorlen::TBOOL PassesThrough(const AUnit* a_pUnit);

private:
  Vorlen::TFLOAT m_fHitRadius = 1.0f;
};
