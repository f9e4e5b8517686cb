// The particle effects: a game-system task. It makes the particle system
// (its blocks) and holds the particle library of the current level
// (g_pParticleLibrary): effects of its types are made, run once a frame
// after the animatable objects are placed (Update, through the effects
// service), ended and freed at the next update; the blob shadows' update
// runs with them. In the world pass every shown effect is drawn through the
// effects shader family: its particles are camera-facing quads, each bound
// to a bone of the effect's skeleton instance, 28 to a sub-mesh; a flat
// quad is one bone placed by the effect's matrix.
//
// It is the world's effects service too: splashes, animated effects, milk
// particles, screen fades, locators and rumble go to their owners when
// they exist.
#pragma once

#include "FX/AParticleEffect.h"
#include "Services/AEffectService.h"
#include "Vorlen/T2DList.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TString8.h"
#include "Vorlen/TTask.h"

class AFXMaterial;
class AMaterialLibrary;
class AParticleLibrary;
class ARenderer;
namespace Vorlen {
class TSkeleton;
}

class AParticleEffectManager : public Vorlen::TTask, public Vorlen::TSingleton<AParticleEffectManager>, public AEffectService
{
  TDECLARE_CLASS(AParticleEffectManager, Vorlen::TTask)

public:
  // Blocks of each size of the particle system.
  static constexpr Vorlen::TINT32 NUM_PARTICLE_BLOCKS = 2048;
  // Particles one effect shows at most (bones of its skeleton instance).
  static constexpr Vorlen::TINT32 MAX_PARTICLES_PER_EFFECT = 112;
  static constexpr Vorlen::TINT32 BONES_PER_SUBMESH = 28;

  AParticleEffectManager();
  // Ends every effect, destroys the library and the particle system.
  ~AParticleEffectManager() override;

  // One frame, once the animatable objects are placed (the effects
  // service's UpdateEffects): materials made, effects run (those that end
  // run their end callbacks), ended ones freed, the blob shadows updated.
  // A task of the scheduler's tree takes its frame from there only (that
  // update does not run while the game pauses): the scheduler's own call
  // does nothing.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  // Ends every effect.
  Vorlen::TBOOL Reset() override;
  Vorlen::TINT32 GetNumUpdates() const { return m_iNumUpdates; }

  // The shown effects, in the world pass.
  void Render();
  // A create-shaders function for the renderer: the default families and
  // the effects shader (ARenderer::SetCreateShadersFunction).
  static void CreateShadersWithEffects(ARenderer* a_pRenderer);

  // Destroys the current particle library (ending every effect), then loads
  // the named one: its textures "<name>.mlq" and its types "<name>.kvz".
  // A file that cannot be read leaves an empty library (logged).
  void LoadParticleLibrary(const char* a_szName) override;
  void DestroyParticleLibrary() override;
  // Empty when none is loaded.
  const Vorlen::TString8& GetParticleLibraryName() const;
  // The locators go, and their effects.
  void ClearLocatorList();

  // The id of the effect type of that name, or -1 (also without a library):
  // a type the data lacks is reported missing.
  Vorlen::TINT32 FindEffectType(const char* a_szName) const override;
  // A new effect of the type at the position, looking along the direction;
  // null for a type the library does not have (such as -1) or when the
  // particle system has no block left.
  AParticleEffect* CreateEffect(Vorlen::TINT32 a_iType, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection) override;
  // Ends the effect (its end callback runs) and frees it.
  void DestroyEffect(AParticleEffect* a_pEffect) override;
  void DestroyAllEffects() override;
  // Effects alive, ended ones not yet freed included.
  Vorlen::TINT32 GetNumEffects() const { return m_oEffects.Size(); }
  Vorlen::T2DList<AParticleEffect>& GetEffects() { return m_oEffects; }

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
  void StopEffect(AParticleEffect* a_pEffect) override { a_pEffect->GetModelInstance()->ResetMaterialSlots(); }
  void SetEffectColour(AParticleEffect* a_pEffect, Vorlen::TUINT32 a_uiColour) override { a_pEffect->SetColour(a_uiColour); }
  void SetEffectTextureAddressing(AParticleEffect* a_pEffect, Vorlen::TUINT32 a_uiMode) override;
  void UpdateEffects(Vorlen::TFLOAT a_fDeltaTime) override;
  Vorlen::TBOOL GetEffectCullPlanes(const Vorlen::TPlane*& a_rpPlanes, Vorlen::TINT32& a_riCount) const override;
  void LoadEffectLocators(const char* a_szName) override;
  void CreateSplash(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT a_fSize, Vorlen::TINT32 a_iType) override;
  Vorlen::TBOOL HasAniEffects() const override;
  Vorlen::TBOOL CanCreateAniEffects(Vorlen::TINT32 a_iCount) const override;
  void RemoveAniEffectsOfUnit(AUnit* a_pUnit) override;
  void ScheduleUnitRemoval(AUnit* a_pUnit, Vorlen::TFLOAT a_fWait, Vorlen::TFLOAT a_fFade) override;
  void SpinUnit(AUnit* a_pUnit, const Vorlen::TVector4& a_rAngularVelocity) override;
  void FlyPickupToScreen(AUnit* a_pUnit, AUnit* a_pReceiver, const Vorlen::TVector2& a_rTarget) override;
  void FlyTakeOutToReceiver(AUnit* a_pUnit, AUnit* a_pReceiver, const TakeOutFlight& a_rFlight) override;
  void FlyItemToBone(AUnit* a_pUnit, AUnit* a_pReceiver, const Vorlen::TPString8& a_rBone, Vorlen::TFLOAT a_fSpeed, Vorlen::TFLOAT a_fValue) override;
  Vorlen::TBOOL HasMilkParticles() const override;
  Vorlen::TBOOL GetMilkParticleData(MilkParticleData& a_rOut) const override;
  Vorlen::TINT32 SpawnMilkParticle(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rVelocity) override;
  void AdvanceMilkParticle(Vorlen::TINT32 a_iIndex, Vorlen::TFLOAT a_fSeconds) override;
  Vorlen::TBOOL GetMilkParticlePosition(Vorlen::TINT32 a_iIndex, Vorlen::TVector4& a_rOut) const override;
  void ReleaseMilkParticles(Vorlen::TINT32 a_iCount, const Vorlen::TINT32* a_piIndices) override;
  AFade* StartScreenFade(Vorlen::TUINT32 a_uiFrom, Vorlen::TUINT32 a_uiTo, Vorlen::TFLOAT a_fSeconds) override;
  Vorlen::TGenericEmitter& GetFadeOverEmitter(AFade* a_pFade) override;
  void RumbleMainPad(Vorlen::TFLOAT a_fStrength, Vorlen::TFLOAT a_fDuration) override;
  // The bone-tracking effects: kept by the animated effects' manager; a
  // release leaves one inactive.
  AniEffectHandle CreateTrackBoneEffect(AUnit* a_pTracked, const TrackBone& a_rTrack) override;
  void SetTrackBoneTarget(AniEffectHandle a_uiEffect, AUnit* a_pTarget, const char* a_szBone) override;
  void SetAniEffectActive(AniEffectHandle a_uiEffect, Vorlen::TBOOL a_bActive) override;
  Vorlen::TBOOL IsAniEffectActive(AniEffectHandle a_uiEffect) const override;
  void ReleaseAniEffect(AniEffectHandle a_uiEffect) override;
  void ClearEffectLocators() override { ClearLocatorList(); }

  // The skeletons every effect's skeleton instance comes from: one bone for
  // a flat quad, MAX_PARTICLES_PER_EFFECT for particles.
  Vorlen::TSkeleton* GetQuadSkeleton() const { return m_pQuadSkeleton; }
  Vorlen::TSkeleton* GetParticleSkeleton() const { return m_pParticleSkeleton; }

private:
  void FreeEndedEffects();
  void FreeEffect(AParticleEffect* a_pEffect);
  // The library's materials in the effects shader, once it exists.
  void CreateMaterials();
  void DestroyMaterials();
  void DestroyTextures();
  // Drawing (AParticleEffectRender.cpp).
  Vorlen::TBOOL PrepareMesh(AParticleEffect* a_pEffect);
  Vorlen::TINT32 FillParticles(AParticleEffect* a_pEffect, const Vorlen::TMatrix44& a_rCamera);
  Vorlen::TINT32 FillQuad(AParticleEffect* a_pEffect);
  void FillStrips(AParticleEffect* a_pEffect, Vorlen::TINT32 a_iNumQuads);
  void ReleaseDrawing(AParticleEffect* a_pEffect);

  Vorlen::T2DList<AParticleEffect> m_oEffects;
  Vorlen::TINT32 m_iNumUpdates = 0;
  Vorlen::TSkeleton* m_pQuadSkeleton;
  Vorlen::TSkeleton* m_pParticleSkeleton;
  // The texture library of the particle library, and its materials in the
  // effects shader (one per library material).
  AMaterialLibrary* m_pTextures;
  AFXMaterial** m_apMaterials;
  Vorlen::TBOOL m_bUpdating;
  // Inside UpdateEffects.
  Vorlen::TBOOL m_bFrameCall;
};
