// The units' names: a game-system manager object. Only what start-up, the
// frame loop and shutdown need of it exists so far.
#pragma once

#include "Vorlen/TObject.h"
#include "Vorlen/TSingleton.h"

class AUnitNameManager : public Vorlen::TObject, public Vorlen::TSingleton<AUnitNameManager>
{
  TDECLARE_CLASS(AUnitNameManager, Vorlen::TObject)

public:
  AUnitNameManager() = default;
  ~AUnitNameManager() override = default;

  void Reset() {}
};
