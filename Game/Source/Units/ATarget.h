// The targets: a game-system task. Only what start-up, the frame loop and
// shutdown need of it exists so far.
#pragma once

#include "Vorlen/TTask.h"

class ATarget : public Vorlen::TTask
{
  TDECLARE_CLASS(ATarget, Vorlen::TTask)

public:
  ATarget() = default;
  ~ATarget() override = default;
};
