// The units' names: a game-system manager object.
// Least version: only what its callers need so far.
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
