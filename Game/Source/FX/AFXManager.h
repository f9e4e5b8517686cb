// The animated effects: a game-system task.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TTask.h"

class AFXManager : public Vorlen::TTask
{
  TDECLARE_CLASS(AFXManager, Vorlen::TTask)

public:
  AFXManager() = default;
  ~AFXManager() override = default;
};
