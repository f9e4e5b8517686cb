// The targets: a game-system task.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TTask.h"

class ATarget : public Vorlen::TTask
{
  TDECLARE_CLASS(ATarget, Vorlen::TTask)

public:
  ATarget() = default;
  ~ATarget() override = default;
};
