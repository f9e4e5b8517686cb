// The simple projectiles: a game-system task. Only what start-up, the frame
// loop and shutdown need of it exists so far.
#pragma once

#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class ASimpleProjectileManager : public Vorlen::TTask, public Vorlen::TSingleton<ASimpleProjectileManager>
{
  TDECLARE_CLASS(ASimpleProjectileManager, Vorlen::TTask)

public:
  ASimpleProjectileManager() = default;
  ~ASimpleProjectileManager() override = default;
};
