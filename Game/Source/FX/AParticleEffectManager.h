// The particle effects: a game-system task.
// Least version: only what its callers need so far.
#pragma once

#include "Math/TVector4.h"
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

  // The id of the library's effect type of that name, or -1; no library
  // holds effect types yet.
  Vorlen::TINT32 FindEffectType(const char* a_szName) const { return -1; }
  // Spawns an effect of the type.
  void CreateEffect(Vorlen::TINT32 a_iEffectType, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection) { m_iNumEffectsCreated++; }
  Vorlen::TINT32 GetNumEffectsCreated() const { return m_iNumEffectsCreated; }

private:
  Vorlen::TString8 m_oLibraryName;
  Vorlen::TINT32 m_iNumEffectsCreated = 0;
};
