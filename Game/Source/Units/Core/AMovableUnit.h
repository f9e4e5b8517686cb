// The plain animated unit that moves on its own and casts a blob shadow.
#pragma once

#include "Units/Core/AAnimatedUnit.h"

class AMovableUnit : public AAnimatedUnit
{
  TDECLARE_CLASS(AMovableUnit, AAnimatedUnit)

public:
  static constexpr Vorlen::TFLOAT SHADOW_SIZE = 1.25f;
  static constexpr Vorlen::TFLOAT SHADOW_OFFSET = -0.1f;

  AMovableUnit() = default;
  ~AMovableUnit() override = default;

  // The animated unit's spawn, then flag 0x08 and the shadow (true whatever
  // the shadow manager answers).
  Vorlen::TBOOL OnSpawn(const AUnitSpawnParams& a_rParams) override;
};
