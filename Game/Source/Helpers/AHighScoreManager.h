// The high scores: a game-system task. Only what start-up, the frame loop
// and shutdown need of it exists so far.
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
