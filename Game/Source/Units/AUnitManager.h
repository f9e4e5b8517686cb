// The units of the world: a game-system task.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AUnitManager : public Vorlen::TTask, public Vorlen::TSingleton<AUnitManager>
{
  TDECLARE_CLASS(AUnitManager, Vorlen::TTask)

public:
  AUnitManager() = default;
  ~AUnitManager() override = default;

  // Destroys every unit; there are none yet.
  void DestroyAllUnits() {}
  // The renderer's per-frame late update of the units; there are none yet.
  void LateUpdateUnits(Vorlen::TFLOAT a_fDeltaTime) {}
};
