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

  virtual AModelInstance* GetModelInstance() = 0;
  // Whether the unit's model instance exists and is shown.
  virtual Vorlen::TBOOL IsModelVisible();
};
