// The quests: a game-system task. Only what start-up, the frame loop and
// shutdown need of it exists so far.
#pragma once

#include "Vorlen/TTask.h"

class AQuestManager : public Vorlen::TTask
{
  TDECLARE_CLASS(AQuestManager, Vorlen::TTask)

public:
  AQuestManager() = default;
  ~AQuestManager() override = default;
};
