// The collision objects: a game-system task.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class ACollisionManager : public Vorlen::TTask, public Vorlen::TSingleton<ACollisionManager>
{
  TDECLARE_CLASS(ACollisionManager, Vorlen::TTask)

public:
  ACollisionManager() = default;
  ~ACollisionManager() override = default;
};
