// The interactions of the units: a game-system task. Only what start-up, the
// frame loop and shutdown need of it exists so far.
#pragma once

#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AInteractionManager : public Vorlen::TTask, public Vorlen::TSingleton<AInteractionManager>
{
  TDECLARE_CLASS(AInteractionManager, Vorlen::TTask)

public:
  AInteractionManager() = default;
  ~AInteractionManager() override = default;
};
