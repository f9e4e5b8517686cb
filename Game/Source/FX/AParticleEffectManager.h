// The particle effects: a game-system task.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AParticleEffectManager : public Vorlen::TTask, public Vorlen::TSingleton<AParticleEffectManager>
{
  TDECLARE_CLASS(AParticleEffectManager, Vorlen::TTask)

public:
  AParticleEffectManager() = default;
  ~AParticleEffectManager() override = default;

  // The particles, in the world pass; there are none yet.
  void Render() {}
};
