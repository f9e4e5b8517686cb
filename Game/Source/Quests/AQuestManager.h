// The quests: a game-system task.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TTask.h"

class AQuestManager : public Vorlen::TTask
{
  TDECLARE_CLASS(AQuestManager, Vorlen::TTask)

public:
  AQuestManager() = default;
  ~AQuestManager() override = default;
};
