// Anything thrown or squirted: a plain object (not a unit) that flies under
// gravity, tests itself against the world and the units, and reports a hit
// through its virtual operations. Projectiles are never made per shot: the
// projectile manager keeps them in pools by type, hands them to launchers
// and updates every live one once a frame. Up is -Y: gravity adds to y.
#pragma once

#include "Math/TVector4.h"
#include "Units/Core/AUnitProxy.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TRefCounted.h"

class AProjectileLauncher;
class AUnit;

class AProjectile : public Vorlen::TObject
{
  TDECLARE_CLASS(AProjectile, Vorlen::TObject)

public:
  // The flight's own gravity (the launch velocities use the shared one).
  static constexpr Vorlen::TFLOAT GRAVITY = 9.8f;
  static constexpr Vorlen::TFLOAT LAUNCH_LIFETIME = 3.0f;
  static constexpr Vorlen::TUINT32 DEFAULT_COLLISION_MASK = 0x80000;
  // Units are looked for within this distance of a hit test's start.
  static constexpr Vorlen::TFLOAT UNIT_SEARCH_RADIUS = 10.0f;

  // Reset, lifetime 5 s.
  AProjectile();
  // Reset (the hit unit's reference goes).
  ~AProjectile() override;

  // Age 0 and no previous position; position and velocity stay.
  virtual void ResetFlight();
  // The flight step: age, previous position, the move with the velocity
  // from before this frame's gravity, then gravity; released once the age
  // passes a positive lifetime. False.
  virtual Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime);
  // Back to the projectile manager.
  virtual void Release();
  virtual void SetVelocity(const Vorlen::TVector4& a_rVelocity) { m_vVelocity = a_rVelocity; }
  virtual void OnLaunched() {}
  // Position, previous position and velocity zero, no hit unit, age 0.
  virtual AProjectile* Reset();
  virtual void OnHit() {}
  virtual Vorlen::TINT32 GetProjectileType() const { return 0; }
  // The segment of the last move against the terrain and the world's
  // collision objects (not those of units); a hit moves the projectile to
  // the hit point.
  virtual Vorlen::TBOOL CheckWorldHit();
  // The segment of the last move against the units (the launcher's owner
  // left out), else a sphere of the radius at the position; the hit unit
  // goes into the reference, which a miss clears.
  virtual Vorlen::TBOOL CheckUnitHit(Vorlen::TRef<AUnitProxy>& a_rHitUnit);
  virtual Vorlen::TFLOAT GetRadius() const { return 0.5f; }

  void SetLauncher(AProjectileLauncher* a_pLauncher) { m_pLauncher = a_pLauncher; }
  AProjectileLauncher* GetLauncher() const { return m_pLauncher; }
  void SetLifetime(Vorlen::TFLOAT a_fLifetime) { m_fLifetime = a_fLifetime; }
  Vorlen::TFLOAT GetLifetime() const { return m_fLifetime; }
  void SetPosition(const Vorlen::TVector4& a_rPosition) { m_vPosition = a_rPosition; }
  const Vorlen::TVector4& GetPosition() const { return m_vPosition; }
  const Vorlen::TVector4& GetPrevPosition() const { return m_vPrevPosition; }
  const Vorlen::TVector4& GetVelocity() const { return m_vVelocity; }
  // The velocity normalised ((0, 0, 1) when it is zero).
  void GetDirection(Vorlen::TVector4& a_rOut) const;
  Vorlen::TINT32 GetPoolIndex() const { return m_iPoolIndex; }
  void SetPoolIndex(Vorlen::TINT32 a_iIndex) { m_iPoolIndex = a_iIndex; }
  Vorlen::TFLOAT GetAge() const { return m_fAge; }
  Vorlen::TBOOL IsLive() const { return m_iPoolIndex >= 0; }
  AUnit* GetHitUnit() const;
  void SetCollisionMask(Vorlen::TUINT32 a_uiMask) { m_uiCollisionMask = a_uiMask; }

  // The launch velocity that carries a projectile from the origin to the
  // target under the shared gravity, its horizontal speed growing with the
  // square root of the distance (flight time 3 sqrt(distance) / k).
  static void CalculateLaunchVelocity(const Vorlen::TVector4& a_rTarget, const Vorlen::TVector4& a_rOrigin, Vorlen::TFLOAT a_fSpeedFactor,
                                      Vorlen::TVector4& a_rOut);

protected:
  // CheckUnitHit with these units left out.
  Vorlen::TBOOL CheckUnitHitIgnoring(Vorlen::TRef<AUnitProxy>& a_rHitUnit, AUnit* const* a_ppIgnore, Vorlen::TINT32 a_iNumIgnore);
  // The launcher's owner, or null.
  AUnit* GetLauncherOwner() const;
  // There is a last move to test: a previous position away from the origin
  // that differs from the position.
  Vorlen::TBOOL HasMoved() const;

  AProjectileLauncher* m_pLauncher;
  Vorlen::TFLOAT m_fLifetime;
  Vorlen::TFLOAT m_fAge;
  Vorlen::TVector4 m_vVelocity;
  Vorlen::TVector4 m_vPrevPosition;
  Vorlen::TVector4 m_vPosition;
  Vorlen::TRef<AUnitProxy> m_oHitUnit;
  Vorlen::TUINT32 m_uiCollisionMask;
  Vorlen::TINT32 m_iPoolIndex;

private:
  // The world's collision objects that are not a unit's, along the segment.
  Vorlen::TBOOL CheckObjectHit(const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT a_fLength, Vorlen::TFLOAT& a_rfHit) const;
};
