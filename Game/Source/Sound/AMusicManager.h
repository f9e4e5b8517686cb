// The music: a game-system task; it keeps running while the game is paused.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TTask.h"

class AMusicManager : public Vorlen::TTask
{
  TDECLARE_CLASS(AMusicManager, Vorlen::TTask)

public:
  AMusicManager() = default;
  ~AMusicManager() override = default;
};
