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

  // Loads one named set of locators.
  void LoadLocators(const char* a_szName) { m_iNumLocatorSets++; }
  Vorlen::TINT32 GetNumLocatorSets() const { return m_iNumLocatorSets; }

private:
  Vorlen::TINT32 m_iNumLocatorSets = 0;
};
