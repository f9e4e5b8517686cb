// The animal population: a game-system task.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AAnimalPopulationManager : public Vorlen::TTask, public Vorlen::TSingleton<AAnimalPopulationManager>
{
  TDECLARE_CLASS(AAnimalPopulationManager, Vorlen::TTask)

public:
  AAnimalPopulationManager() = default;
  ~AAnimalPopulationManager() override = default;

  // The animals' markers after the main scene; there are none yet.
  void RenderMarkers(Vorlen::TBOOL a_bHighlight) {}
  void RemoveTemporaryMarkers() {}
};
