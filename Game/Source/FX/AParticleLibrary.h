// The particle library the particle-effect manager has loaded: its effect
// types by name, and the view-culling planes of the current frame (a point
// is inside a plane when normal . point - d >= 0). g_pParticleLibrary is the
// library while one exists, null otherwise.
// Least version: only what its callers need so far.
// Effect types are named, with an optional sprite texture; nothing is
// read from files yet.
#pragma once

#include "Math/TPlane.h"
#include "Vorlen/TString8.h"

namespace Vorlen {
class TTexture;
}

class AParticleLibrary
{
public:
  static constexpr Vorlen::TINT32 MAX_EFFECT_TYPES = 64;
  static constexpr Vorlen::TINT32 MAX_CULL_PLANES = 8;

  // Becomes the library of g_pParticleLibrary.
  explicit AParticleLibrary(const char* a_szName);
  ~AParticleLibrary();
  AParticleLibrary(const AParticleLibrary&) = delete;
  AParticleLibrary& operator=(const AParticleLibrary&) = delete;

  const Vorlen::TString8& GetName() const { return m_oName; }

  // A new effect type: its id, or -1 when the library is full. Effects of a
  // type with a texture are drawn as a flat square of side 1 in their
  // matrix's x-z plane.
  Vorlen::TINT32 AddEffectType(const char* a_szName, Vorlen::TTexture* a_pTexture);
  // The id of the type of that name (case ignored), or -1.
  Vorlen::TINT32 FindEffectType(const char* a_szName) const;
  Vorlen::TINT32 GetNumEffectTypes() const { return m_iNumEffectTypes; }
  Vorlen::TTexture* GetEffectTexture(Vorlen::TINT32 a_iType) const;

  // At most MAX_CULL_PLANES are kept.
  void SetCullPlanes(const Vorlen::TPlane* a_pPlanes, Vorlen::TINT32 a_iNumPlanes);
  const Vorlen::TPlane* GetCullPlanes() const { return m_aCullPlanes; }
  Vorlen::TINT32 GetNumCullPlanes() const { return m_iNumCullPlanes; }

private:
  struct EffectType
  {
    Vorlen::TString8 m_oName;
    Vorlen::TTexture* m_pTexture = TNULL;
  };

  Vorlen::TString8 m_oName;
  EffectType m_aEffectTypes[MAX_EFFECT_TYPES];
  Vorlen::TINT32 m_iNumEffectTypes;
  Vorlen::TPlane m_aCullPlanes[MAX_CULL_PLANES];
  Vorlen::TINT32 m_iNumCullPlanes;
};

extern AParticleLibrary* g_pParticleLibrary;
