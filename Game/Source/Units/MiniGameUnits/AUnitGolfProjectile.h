// The golf ball: an animated unit with no behaviour of its own.
#pragma once

#include "Units/Core/AAnimatedUnit.h"

class AUnitGolfProjectile : public AAnimatedUnit
{
  TDECLARE_CLASS(AUnitGolfProjectile, AAnimatedUnit)

public:
  AUnitGolfProjectile() = default;
  ~AUnitGolfProjectile() override = default;

  // The animated unit's creation, then the active flag 0x08.
  Vorlen::TBOOL OnSpawn(const AUnitSpawnParams& a_rParams) override;
};
