// The interactions of the units: a game-system task.
// Least version: only what its callers need so far.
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
