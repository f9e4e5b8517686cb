// Plays a sound cue and spawns a particle effect at a bone, chosen by the
// surface under it when it depends on the surface. Filled from the
// sound-breakpoint table, not from animation data.
#pragma once

#include "Animation/AAnimationBreakpoint.h"
#include "Math/TVector4.h"

class ACollisionModelRayHitList;
struct AAnimSoundBreakpoint;

class AAnimationBreakpointSoundParticle : public AAnimationBreakpoint
{
  TDECLARE_CLASS(AAnimationBreakpointSoundParticle, AAnimationBreakpoint)

public:
  // Entry 0 without surface dependence, entries 1 to 9 for surface classes
  // 0 to 8.
  static constexpr Vorlen::TINT32 NUM_PARTICLE_EFFECTS = 10;
  // The largest distance of a surface below (or above) the bone.
  static constexpr Vorlen::TFLOAT MAX_SURFACE_DISTANCE = 50.0f;

  AAnimationBreakpointSoundParticle();

  void Fire(AAnimatableObject* a_pObject, Vorlen::TFLOAT a_fLateness) override;
  virtual Vorlen::TBOOL CreateFromSoundTable(const AAnimSoundBreakpoint* a_pEntry);

  // The surface class of a collision surface id; -1 for ids that make no
  // sound.
  static Vorlen::TINT32 GetSurfaceClass(Vorlen::TINT32 a_iSurfaceId);

  Vorlen::TINT32 GetSoundCue() const { return m_iSoundCue; }
  Vorlen::TFLOAT GetVolume() const { return m_fVolume; }
  Vorlen::TBOOL IsSurfaceDependent() const { return m_bSurfaceDependent; }
  const Vorlen::TPString8& GetBoneName() const { return m_strBoneName; }
  Vorlen::TBOOL IsDirectionDown() const { return m_bDirectionDown; }
  Vorlen::TINT32 GetParticleEffect(Vorlen::TINT32 a_iIndex) const { return m_aiParticleEffects[a_iIndex]; }
  Vorlen::TINT32 GetRainEffectHeavy() const { return m_iRainEffectHeavy; }
  Vorlen::TINT32 GetRainEffectLight() const { return m_iRainEffectLight; }
  Vorlen::TBOOL IsVoiceOver() const { return m_bVoiceOver; }

protected:
  // A ray (unit direction) against the world's collision, each hit into the
  // list: the terrain's.
  virtual Vorlen::TBOOL CastSurfaceRay(const Vorlen::TVector4& a_rOrigin, const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT& a_rfLength,
                                       ACollisionModelRayHitList* a_pHits, Vorlen::TBOOL a_bCull);

private:
  Vorlen::TINT32 m_iSoundCue;
  Vorlen::TFLOAT m_fVolume;
  Vorlen::TBOOL m_bSurfaceDependent;
  Vorlen::TPString8 m_strBoneName;
  Vorlen::TBOOL m_bDirectionDown;
  Vorlen::TINT32 m_aiParticleEffects[NUM_PARTICLE_EFFECTS];
  Vorlen::TINT32 m_iRainEffectHeavy;
  Vorlen::TINT32 m_iRainEffectLight;
  Vorlen::TBOOL m_bVoiceOver;
};
