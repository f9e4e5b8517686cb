// The base of the managers of one kind of unit component.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"

class AUnitComponentManager : public Vorlen::TObject
{
  TDECLARE_CLASS(AUnitComponentManager, Vorlen::TObject)

public:
  AUnitComponentManager() = default;
  ~AUnitComponentManager() override = default;
};
