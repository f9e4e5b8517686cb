// The HUD: a game-system task.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AHudManager : public Vorlen::TTask, public Vorlen::TSingleton<AHudManager>
{
  TDECLARE_CLASS(AHudManager, Vorlen::TTask)

public:
  AHudManager() = default;
  ~AHudManager() override = default;
};
