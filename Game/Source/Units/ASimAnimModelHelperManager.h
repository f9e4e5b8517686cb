// The animated model helpers of the world: a game-system task.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TTask.h"

class ASimAnimModelHelperManager : public Vorlen::TTask
{
  TDECLARE_CLASS(ASimAnimModelHelperManager, Vorlen::TTask)

public:
  ASimAnimModelHelperManager() = default;
  ~ASimAnimModelHelperManager() override = default;
};
