// The high scores: a game-system task.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AHighScoreManager : public Vorlen::TTask, public Vorlen::TSingleton<AHighScoreManager>
{
  TDECLARE_CLASS(AHighScoreManager, Vorlen::TTask)

public:
  AHighScoreManager() = default;
  ~AHighScoreManager() override = default;
};
