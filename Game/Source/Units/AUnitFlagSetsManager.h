// The units' flag sets: a game-system manager object.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"

class AUnitFlagSetsManager : public Vorlen::TObject
{
  TDECLARE_CLASS(AUnitFlagSetsManager, Vorlen::TObject)

public:
  AUnitFlagSetsManager() = default;
  ~AUnitFlagSetsManager() override = default;
};
