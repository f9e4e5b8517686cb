// The behaviour of the non-player characters: a game-system task. Only what
// start-up, the frame loop and shutdown need of it exists so far.
#pragma once

#include "Vorlen/TTask.h"

class ANPCBehaviourManager : public Vorlen::TTask
{
  TDECLARE_CLASS(ANPCBehaviourManager, Vorlen::TTask)

public:
  ANPCBehaviourManager() = default;
  ~ANPCBehaviourManager() override = default;
};
