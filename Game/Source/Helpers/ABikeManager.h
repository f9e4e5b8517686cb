// The bikes: a game-system task. Only what start-up, the frame loop and
// shutdown need of it exists so far.
#pragma once

#include "Vorlen/TTask.h"

class ABikeManager : public Vorlen::TTask
{
  TDECLARE_CLASS(ABikeManager, Vorlen::TTask)

public:
  ABikeManager() = default;
  ~ABikeManager() override = default;
};
