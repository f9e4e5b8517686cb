// The mini-games: a game-system task; it keeps running while the game is
// paused.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TTask.h"

class AMiniGameManager : public Vorlen::TTask
{
  TDECLARE_CLASS(AMiniGameManager, Vorlen::TTask)

public:
  AMiniGameManager() = default;
  ~AMiniGameManager() override = default;
};
