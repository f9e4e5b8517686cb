// A scarecrow of the precision squirt: it turns to face the player; a
// squirt swaps it for its broken body and throws its hat off, once.
#pragma once

#include "Units/Core/AAnimatedUnit.h"

class APrecisionScarecrow : public AAnimatedUnit
{
  TDECLARE_CLASS(APrecisionScarecrow, AAnimatedUnit)

public:
  static constexpr Vorlen::TUINT32 COLLISION_FLAGS = 2;
  // The hat starts this far above the scarecrow (y points down).
  static constexpr Vorlen::TFLOAT HAT_RISE = 2.0f;
  static constexpr Vorlen::TFLOAT HAT_THROW_SPEED = 3.0f;

  APrecisionScarecrow();
  ~APrecisionScarecrow() override = default;

  // The animated unit's spawn, flag 0x04, hashed, its body enabled with
  // the collision flags 2.
  Vorlen::TBOOL OnSpawn(const AUnitSpawnParams& a_rParams) override;
  // The broken unit is forgotten first.
  void OnDespawn() override;
  // Faces the target, then the components.
  void UpdateComponents(Vorlen::TFLOAT a_fDeltaTime) override;

  void SetTarget(AUnit* a_pTarget) { m_pTarget = a_pTarget; }
  // Hidden, its body off, at the scarecrow; null clears it.
  void SetHat(AUnit* a_pHat);
  void SetBrokenUnit(AUnit* a_pBroken);
  // Hit: the broken body shown and the hat (while it has one) thrown.
  // Reset: whole again. Nothing without a broken unit.
  void OnSquirted(Vorlen::TBOOL a_bHit);

  Vorlen::TBOOL IsSquirted() const { return m_bSquirted; }
  AUnit* GetHat() const { return m_pHat; }
  AUnit* GetBrokenUnit() const { return m_pBrokenUnit; }
  AUnit* GetTarget() const { return m_pTarget; }

private:
  // Hidden with its body off, placed at the scarecrow.
  void Stow(AUnit* a_pUnit);
  void ThrowHat();

  Vorlen::TBOOL m_bSquirted;
  AUnit* m_pBrokenUnit;
  AUnit* m_pTarget;
  AUnit* m_pHat;
};
