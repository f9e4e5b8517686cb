// The animated model helpers of the world: a game-system task. Only what
// start-up, the frame loop and shutdown need of it exists so far.
#pragma once

#include "Vorlen/TTask.h"

class ASimAnimModelHelperManager : public Vorlen::TTask
{
  TDECLARE_CLASS(ASimAnimModelHelperManager, Vorlen::TTask)

public:
  ASimAnimModelHelperManager() = default;
  ~ASimAnimModelHelperManager() override = default;
};
