// The bikes: a game-system task.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TTask.h"

class ABikeManager : public Vorlen::TTask
{
  TDECLARE_CLASS(ABikeManager, Vorlen::TTask)

public:
  ABikeManager() = default;
  ~ABikeManager() override = default;
};
