// The particle-effect locators: a game-system task.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AParticleEffectLocatorManager : public Vorlen::TTask, public Vorlen::TSingleton<AParticleEffectLocatorManager>
{
  TDECLARE_CLASS(AParticleEffectLocatorManager, Vorlen::TTask)

public:
  AParticleEffectLocatorManager() = default;
  ~AParticleEffectLocatorManager() override = default;
};
