// One record of a unit type's data: the settings of one block of the type.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"

class AUnitStaticData : public Vorlen::TObject
{
  TDECLARE_CLASS(AUnitStaticData, Vorlen::TObject)

public:
  AUnitStaticData() = default;
  ~AUnitStaticData() override = default;
};
