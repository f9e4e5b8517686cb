// The behaviour of the non-player characters: a game-system task.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TTask.h"

class ANPCBehaviourManager : public Vorlen::TTask
{
  TDECLARE_CLASS(ANPCBehaviourManager, Vorlen::TTask)

public:
  ANPCBehaviourManager() = default;
  ~ANPCBehaviourManager() override = default;
};
