// The cameras: a game-system task.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TTask.h"

class ACameraManager : public Vorlen::TTask
{
  TDECLARE_CLASS(ACameraManager, Vorlen::TTask)

public:
  ACameraManager() = default;
  ~ACameraManager() override = default;
};
