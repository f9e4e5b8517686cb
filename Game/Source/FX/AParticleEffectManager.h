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

  // Moves the particles on; there are none yet, the frames are counted.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override
  {
    m_iNumUpdates++;
    return TTRUE;
  }
  Vorlen::TINT32 GetNumUpdates() const { return m_iNumUpdates; }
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
  void CreateEffect(Vorlen::TINT32 a_iEffectType, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection)
  {
    m_iNumEffectsCreated++;
    m_iLastEffectType = a_iEffectType;
    m_vLastEffectPosition = a_rPosition;
  }
  Vorlen::TINT32 GetNumEffectsCreated() const { return m_iNumEffectsCreated; }
  // The type and the place of the last effect asked for.
  Vorlen::TINT32 GetLastEffectType() const { return m_iLastEffectType; }
  const Vorlen::TVector4& GetLastEffectPosition() const { return m_vLastEffectPosition; }

private:
  Vorlen::TString8 m_oLibraryName;
  Vorlen::TINT32 m_iNumEffectsCreated = 0;
  Vorlen::TINT32 m_iNumUpdates = 0;
  Vorlen::TINT32 m_iLastEffectType = -1;
  Vorlen::TVector4 m_vLastEffectPosition = Vorlen::TVector4::VEC_ZERO;
};
