// An object the player can pick up (an egg, a tool, a vegetable): an
// animated unit that embeds its carry state and breaks, when its traits say
// so, on reaching the ground after a throw.
#pragma once

#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/ACarryableUnitHelper.h"

class ACarryableUnit : public AAnimatedUnit
{
  TDECLARE_CLASS(ACarryableUnit, AAnimatedUnit)

public:
  ACarryableUnit();
  ~ACarryableUnit() override;

  ACarryableUnitHelper* GetCarryableHelper() override { return &m_oCarryHelper; }
  // The animated unit's spawn, then component and movement updates.
  Vorlen::TBOOL OnSpawn(const AUnitSpawnParams& a_rParams) override;
  // The decoration copies go before the unit's object (which would take
  // them along), then the animated unit's despawn.
  void OnDespawn() override;
  void UpdateComponents(Vorlen::TFLOAT a_fElapsed) override;
  // The visible unit's movement (its result), then the thrown check.
  Vorlen::TBOOL UpdateMovement(Vorlen::TFLOAT a_fElapsed) override;

private:
  ACarryableUnitHelper m_oCarryHelper;
};
