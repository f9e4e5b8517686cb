// The particle effects: a game-system task. It holds the particle library
// of the current level (g_pParticleLibrary), makes effects of its types and
// ends them, updates the blob shadows once per frame and draws the effects
// in the world pass. It is the world's effects service too: splashes,
// animated effects, screen fades, locators and rumble go to their owners
// when they exist.
// Least version: only what its callers need so far.
// An effect is a sprite of its type's texture, lying in its matrix's
// x-z plane; no particles.
#pragma once

#include "FX/AParticleEffect.h"
#include "Services/AEffectService.h"
#include "Vorlen/T2DList.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TString8.h"
#include "Vorlen/TTask.h"

class AParticleLibrary;
class ASysMaterial;
class ASysMesh;

class AParticleEffectManager : public Vorlen::TTask, public Vorlen::TSingleton<AParticleEffectManager>, public AEffectService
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
  void LoadParticleLibrary(const char* a_szName) override;
  void DestroyParticleLibrary() override;
  // Empty when none is loaded.
  const Vorlen::TString8& GetParticleLibraryName() const;

  // The id of the effect type of that name, or -1 (also without a library).
  Vorlen::TINT32 FindEffectType(const char* a_szName) const override;
  // A new effect of the type at the position; null for a type the library
  // does not have (such as -1).
  AParticleEffect* CreateEffect(Vorlen::TINT32 a_iType, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection) override;
  // Ends the effect (its end callback runs) and frees it.
  void DestroyEffect(AParticleEffect* a_pEffect) override;
  void DestroyAllEffects();
  Vorlen::TINT32 GetNumEffects() const { return m_oEffects.Size(); }

  // The rest of the effects service.
  Vorlen::TMatrix44& GetEffectMatrix(AParticleEffect* a_pEffect) override { return a_pEffect->GetModelInstance()->GetMatrix(); }
  void SetEffectEndCallback(AParticleEffect* a_pEffect, t_EffectEnded a_fnCallback, void* a_pUserData) override
  {
    a_pEffect->SetEndCallback(a_fnCallback, a_pUserData);
  }
  void AttachEffect(AParticleEffect* a_pEffect, AModelInstance* a_pInstance, Vorlen::TINT32 a_iBone, Vorlen::TINT32 a_iFollowFlags,
                    Vorlen::TINT32 a_iOptions) override
  {
    a_pEffect->AttachTo(a_pInstance, a_iBone, a_iFollowFlags, a_iOptions);
  }
  void ReleaseEffectMaterials(AParticleEffect* a_pEffect) override { a_pEffect->GetModelInstance()->ReleaseMaterialOverrides(); }
  void UpdateEffects(Vorlen::TFLOAT a_fDeltaTime) override { OnUpdate(a_fDeltaTime); }
  Vorlen::TBOOL GetEffectCullPlanes(const Vorlen::TPlane*& a_rpPlanes, Vorlen::TINT32& a_riCount) const override;
  void LoadEffectLocators(const char* a_szName) override;
  void CreateSplash(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT a_fSize, Vorlen::TINT32 a_iCount) override;
  Vorlen::TBOOL HasAniEffects() const override;
  Vorlen::TBOOL CanCreateAniEffects(Vorlen::TINT32 a_iCount) const override;
  void RemoveAniEffectsOfUnit(AUnit* a_pUnit) override;
  void ScheduleUnitRemoval(AUnit* a_pUnit, Vorlen::TFLOAT a_fWait, Vorlen::TFLOAT a_fFade) override;
  void FlyPickupToScreen(AUnit* a_pUnit, AUnit* a_pReceiver, const Vorlen::TVector2& a_rTarget) override;
  void FlyTakeOutToReceiver(AUnit* a_pUnit, AUnit* a_pReceiver, const TakeOutFlight& a_rFlight) override;
  void FlyItemToBone(AUnit* a_pUnit, AUnit* a_pReceiver, const Vorlen::TPString8& a_rBone, Vorlen::TFLOAT a_fSpeed, Vorlen::TFLOAT a_fValue) override;
  AFade* StartScreenFade(Vorlen::TUINT32 a_uiFrom, Vorlen::TUINT32 a_uiTo, Vorlen::TFLOAT a_fSeconds) override;
  Vorlen::TGenericEmitter& GetFadeOverEmitter(AFade* a_pFade) override;
  void RumbleMainPad(Vorlen::TFLOAT a_fStrength, Vorlen::TFLOAT a_fDuration) override;
  // The milk particles: there while their manager exists; it emits none
  // yet (rate 0, no particle to spawn).
  Vorlen::TBOOL HasMilkParticles() const override;
  // The bone-tracking effects: kept by the animated effects' manager, which
  // runs none yet; a release leaves one inactive.
  AAniEffect* CreateTrackBoneEffect(AUnit* a_pTracked, const TrackBone& a_rTrack) override;
  void SetTrackBoneTarget(AAniEffect* a_pEffect, AUnit* a_pTarget, const char* a_szBone) override;
  void SetAniEffectActive(AAniEffect* a_pEffect, Vorlen::TBOOL a_bActive) override;
  Vorlen::TBOOL IsAniEffectActive(const AAniEffect* a_pEffect) const override;
  void ReleaseAniEffect(AAniEffect* a_pEffect) override;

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
