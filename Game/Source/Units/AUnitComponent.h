// The base of the components a unit carries.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"

class AUnitComponent : public Vorlen::TObject
{
  TDECLARE_CLASS(AUnitComponent, Vorlen::TObject)

public:
  AUnitComponent() = default;
  ~AUnitComponent() override = default;
};
