// The simple projectiles: a game-system task.
// Least version: only what its callers need so far.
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
