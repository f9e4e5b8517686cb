// A unit with a model in the world.
// Least version: only what its callers need so far.
#pragma once

#include "Units/AUnit.h"

class AModelInstance;

class AVisibleUnit : public AUnit
{
  TDECLARE_CLASS(AVisibleUnit, AUnit)

public:
  AVisibleUnit() = default;
  ~AVisibleUnit() override = default;

  // A spawn that asks for it gives the unit a kinematics obstruction that
  // follows it.
  Vorlen::TBOOL OnSpawn(const AUnitSpawnParams& a_rParams) override;
  virtual AModelInstance* GetModelInstance() = 0;
};
