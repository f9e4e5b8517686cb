// The animal population: a game-system task.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TTask.h"

class AAnimalPopulationManager : public Vorlen::TTask
{
  TDECLARE_CLASS(AAnimalPopulationManager, Vorlen::TTask)

public:
  AAnimalPopulationManager() = default;
  ~AAnimalPopulationManager() override = default;
};
