// The units' flag sets: a game-system manager object. Only what start-up,
// the frame loop and shutdown need of it exists so far.
#pragma once

#include "Vorlen/TObject.h"

class AUnitFlagSetsManager : public Vorlen::TObject
{
  TDECLARE_CLASS(AUnitFlagSetsManager, Vorlen::TObject)

public:
  AUnitFlagSetsManager() = default;
  ~AUnitFlagSetsManager() override = default;
};
