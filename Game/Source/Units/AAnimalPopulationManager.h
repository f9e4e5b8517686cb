// The animal population: a game-system task. Only what start-up, the frame
// loop and shutdown need of it exists so far.
#pragma once

#include "Vorlen/TTask.h"

class AAnimalPopulationManager : public Vorlen::TTask
{
  TDECLARE_CLASS(AAnimalPopulationManager, Vorlen::TTask)

public:
  AAnimalPopulationManager() = default;
  ~AAnimalPopulationManager() override = default;
};
