// The particle effects: a game-system task.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TSingleton.h"
#include "Vorlen/TString8.h"
#include "Vorlen/TTask.h"

class AParticleEffectManager : public Vorlen::TTask, public Vorlen::TSingleton<AParticleEffectManager>
{
  TDECLARE_CLASS(AParticleEffectManager, Vorlen::TTask)

public:
  AParticleEffectManager() = default;
  ~AParticleEffectManager() override = default;

  // The particles, in the world pass; there are none yet.
  void Render() {}
  // Destroys the current particle library, then takes the named one.
  void LoadParticleLibrary(const char* a_szName);
  void DestroyParticleLibrary() { m_oLibraryName = ""; }
  // Empty when none is loaded.
  const Vorlen::TString8& GetParticleLibraryName() const { return m_oLibraryName; }

private:
  Vorlen::TString8 m_oLibraryName;
};
