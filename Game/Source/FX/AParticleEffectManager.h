// The particle effects: a game-system task. It holds the particle library
// of the current level (g_pParticleLibrary), makes effects of its types and
// ends them, updates the blob shadows once per frame and draws the effects
// in the world pass.
// Least version: only what its callers need so far.
// An effect is a sprite of its type's texture, lying in its matrix's
// x-z plane; no particles.
#pragma once

#include "FX/AParticleEffect.h"
#include "Vorlen/T2DList.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TString8.h"
#include "Vorlen/TTask.h"

class AParticleLibrary;
class ASysMaterial;
class ASysMesh;

class AParticleEffectManager : public Vorlen::TTask, public Vorlen::TSingleton<AParticleEffectManager>
{
  TDECLARE_CLASS(AParticleEffectManager, Vorlen::TTask)

public:
  // Sprites drawn per effect type and frame.
  static constexpr Vorlen::TINT32 MAX_SPRITES_PER_TYPE = 64;

  AParticleEffectManager();
  // Ends every effect and destroys the library.
  ~AParticleEffectManager() override;

  // The blob shadows' update; the frames are counted.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  Vorlen::TINT32 GetNumUpdates() const { return m_iNumUpdates; }

  // The effects with a sprite, in the world pass.
  void Render();
  // Destroys the current particle library (ending every effect), then
  // makes the named one.
  void LoadParticleLibrary(const char* a_szName);
  void DestroyParticleLibrary();
  // Empty when none is loaded.
  const Vorlen::TString8& GetParticleLibraryName() const;

  // The id of the effect type of that name, or -1 (also without a library).
  Vorlen::TINT32 FindEffectType(const char* a_szName) const;
  // A new effect of the type at the position; null for a type the library
  // does not have (such as -1).
  AParticleEffect* CreateEffect(Vorlen::TINT32 a_iType, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection);
  // Ends the effect (its end callback runs) and frees it.
  void DestroyEffect(AParticleEffect* a_pEffect);
  void DestroyAllEffects();
  Vorlen::TINT32 GetNumEffects() const { return m_oEffects.Size(); }

private:
  // The sprite material and mesh of an effect type with a texture.
  void CreateSprite(Vorlen::TINT32 a_iType);
  void DestroySprites();

  Vorlen::T2DList<AParticleEffect> m_oEffects;
  Vorlen::TINT32 m_iNumUpdates = 0;
  // The sprite material and mesh of each effect type, made when first drawn.
  ASysMaterial** m_apSpriteMaterials;
  ASysMesh** m_apSpriteMeshes;
};
