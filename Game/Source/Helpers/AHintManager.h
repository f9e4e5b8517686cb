// The hints: a game-system task. Only what start-up, the frame loop and
// shutdown need of it exists so far.
#pragma once

#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AHintManager : public Vorlen::TTask, public Vorlen::TSingleton<AHintManager>
{
  TDECLARE_CLASS(AHintManager, Vorlen::TTask)

public:
  AHintManager() = default;
  ~AHintManager() override = default;
};
