// The milk particles of free roaming, made from a particle data file by the
// play state on insertion, updated and drawn by it every frame and deleted
// on its removal. One at most (GetSingleton; null while none exists).
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TSingleton.h"
#include "Vorlen/TString8.h"

class AMilkParticleManager : public Vorlen::TSingleton<AMilkParticleManager>
{
public:
  // The manager of the data file; null when one exists already.
  static AMilkParticleManager* Create(const char* a_szDataPath);

  ~AMilkParticleManager() = default;
  AMilkParticleManager(const AMilkParticleManager&) = delete;
  AMilkParticleManager& operator=(const AMilkParticleManager&) = delete;

  // No particles are emitted yet: the time run is kept.
  void Update(Vorlen::TFLOAT a_fDeltaTime) { m_fTime += a_fDeltaTime; }
  // Nothing to draw yet.
  void Render() {}

  const Vorlen::TString8& GetDataPath() const { return m_strDataPath; }
  Vorlen::TFLOAT GetTime() const { return m_fTime; }

private:
  explicit AMilkParticleManager(const char* a_szDataPath) : m_strDataPath(a_szDataPath) {}

  Vorlen::TString8 m_strDataPath;
  Vorlen::TFLOAT m_fTime = 0.0f;
};
