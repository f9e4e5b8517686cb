// The animated effects: a game-system task. Only what start-up, the frame
// loop and shutdown need of it exists so far.
#pragma once

#include "Vorlen/TTask.h"

class AFXManager : public Vorlen::TTask
{
  TDECLARE_CLASS(AFXManager, Vorlen::TTask)

public:
  AFXManager() = default;
  ~AFXManager() override = default;
};
