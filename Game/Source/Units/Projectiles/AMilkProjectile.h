// One piece of a milk squirt: it flies ballistically carrying the milk
// particles the squirt launcher emitted into it, tests the units and then
// the world every frame (along the segment of its last move), splashes the
// screen once when it comes straight at the camera, and on its first hit
// makes its splat and splash and goes back to its pool.
#pragma once

#include "Units/Projectiles/AProjectile.h"

class AMilkProjectile : public AProjectile
{
  TDECLARE_CLASS(AMilkProjectile, AProjectile)

public:
  static constexpr Vorlen::TINT32 MAX_PARTICLES = 40;
  static constexpr Vorlen::TINT32 CUE_HIT = 619;
  static constexpr Vorlen::TINT32 CUE_HIT_ALT = 660;
  // A floor faces up more steeply than this: a splash instead of effects.
  static constexpr Vorlen::TFLOAT FLOOR_NORMAL_Y = -0.707f;
  static constexpr Vorlen::TFLOAT SPLAT_PROBE_RADIUS = 0.25f;
  // Nearer the camera than this (squared) while coming at it: the screen
  // is splashed.
  static constexpr Vorlen::TFLOAT CAMERA_SPLASH_DISTANCE_SQ = 4.0f;

  // The effect types "milksplat" and "milksplash" of the current library.
  AMilkProjectile();
  // The particles go back.
  ~AMilkProjectile() override;

  // The camera splash, the hit tests (units first), then the flight step;
  // whether it has hit this flight.
  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime) override;
  // The particles go back, then the projectile.
  void Release() override;
  // Not hit, no camera splash, no particles.
  AProjectile* Reset() override;
  // The hit sound; splat and splash on a unit, else a splash on a floor or
  // the effects; then the release.
  void OnHit() override;
  Vorlen::TINT32 GetProjectileType() const override { return 0; }
  // Coming at the current camera from within 2 units.
  virtual Vorlen::TBOOL IsHeadingAtCamera();
  // A white flash over the screen (alpha 127 to 0 in 0.25 s).
  virtual void SplashCamera();

  // Dropped beyond 40.
  void AddParticle(Vorlen::TINT32 a_iIndex);
  Vorlen::TINT32 GetParticleCount() const { return m_iNumParticles; }
  Vorlen::TINT32 GetParticle(Vorlen::TINT32 a_iSlot) const { return m_aiParticles[a_iSlot]; }
  void ReleaseParticles();
  void PlayHitSound();
  void SetStreamId(Vorlen::TINT32 a_iId) { m_iStreamId = a_iId; }
  Vorlen::TINT32 GetStreamId() const { return m_iStreamId; }
  Vorlen::TBOOL HasHit() const { return m_bHit; }
  Vorlen::TBOOL IsCameraSplashed() const { return m_bCameraSplashed; }

protected:
  Vorlen::TINT32 m_iNumParticles;
  Vorlen::TINT32 m_aiParticles[MAX_PARTICLES];
  Vorlen::TBOOL m_bHit;
  Vorlen::TBOOL m_bCameraSplashed;
  Vorlen::TINT32 m_iSplatEffect;
  Vorlen::TINT32 m_iSplashEffect;
  Vorlen::TINT32 m_iStreamId;
};
