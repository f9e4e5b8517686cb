// The cameras: a game-system task. Only what start-up, the frame loop and
// shutdown need of it exists so far.
#pragma once

#include "Vorlen/TTask.h"

class ACameraManager : public Vorlen::TTask
{
  TDECLARE_CLASS(ACameraManager, Vorlen::TTask)

public:
  ACameraManager() = default;
  ~ACameraManager() override = default;
};
