// The thing a unit shoots with: it belongs to one owner unit, knows where
// its projectiles start and how fast they leave, limits the rate of fire,
// draws on ammunition records it does not own, takes projectiles from the
// projectile manager and sets them flying; it can also throw the unit its
// owner carries in the hand ("cb_rlocator"). Owners make it, give it an
// owner and ammunition, feed it the "Shoot" and "ShootAlt" commands and
// update it while it is their active launcher.
#pragma once

#include "Input/TInputInterface.h"
#include "Math/TVector4.h"
#include "Units/Core/AUnitProxy.h"
#include "Vorlen/TGenericEmitter.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TRefCounted.h"

class ALaunchAmmo;
class AProjectile;
class ASteer;
class AUnit;

class AProjectileLauncher : public Vorlen::TObject
{
  TDECLARE_CLASS(AProjectileLauncher, Vorlen::TObject)

public:
  static constexpr Vorlen::TINT32 COMMAND_SHOOT = 55;
  static constexpr Vorlen::TINT32 COMMAND_SHOOT_ALT = 56;
  // Throw speed of a unit whose type has no throw trigger.
  static constexpr Vorlen::TFLOAT DEFAULT_THROW_SPEED = 15.0f;
  static constexpr Vorlen::TFLOAT UNIT_LIFETIME = 10.0f;
  // The owner's hand, where carried units hang.
  static constexpr const char* HAND_BONE = "cb_rlocator";

  AProjectileLauncher();
  // The owner reference goes; the hit emitter's listeners are let go.
  ~AProjectileLauncher() override;

  // Becoming or ceasing to be the active launcher: ready to fire at once.
  virtual void OnActivate();
  virtual void OnDeactivate();
  // "Shoot": a press fires when allowed (true), a release ends the shot
  // (false); "ShootAlt": a press throws the held unit when allowed. Any
  // other command: false. A missing event counts as a press.
  virtual Vorlen::TBOOL ProcessCommand(Vorlen::TINT32 a_iCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL a_bCanFire,
                                       Vorlen::TBOOL a_bCanFireUnit);
  // The fire timer runs and the ammunition recharges; false.
  virtual Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime);
  // The base velocity, its horizontal part scaled, plus a share of the
  // owner's own velocity.
  virtual void GetLaunchVelocity(Vorlen::TVector4& a_rOut);
  virtual void OnProjectileLaunched(AProjectile*) {}
  virtual void OnUnitLaunched(AProjectile*) {}
  // The owner steer's position and facing.
  virtual void GetLaunchPosition(Vorlen::TVector4& a_rOut);
  virtual void GetAimDirection(Vorlen::TVector4& a_rOut);
  virtual void GetBaseVelocity(Vorlen::TVector4& a_rOut);
  // The owner's hand for an animated owner, else the launch position.
  virtual void GetUnitLaunchPosition(Vorlen::TVector4& a_rOut);
  virtual void GetUnitLaunchDirection(Vorlen::TVector4& a_rOut, AUnit* a_pUnit);
  // The unit speed scale times the throw speed of the unit's traits.
  virtual Vorlen::TFLOAT GetUnitLaunchSpeed(AUnit* a_pUnit);
  virtual void GetUnitLaunchVelocity(Vorlen::TVector4& a_rOut, AUnit* a_pUnit);
  // When it can fire: a launch, then the fire animation.
  virtual void Fire();
  virtual void OnFireReleased() {}
  // Throws the unit in the owner's hand when its type can be thrown.
  virtual Vorlen::TBOOL FireUnit();
  virtual void OnFireUnitReleased() {}
  virtual Vorlen::TFLOAT GetFireDelay() { return m_fFireDelay; }
  virtual void SetFireDelay(Vorlen::TFLOAT a_fDelay) { m_fFireDelay = a_fDelay; }
  // The fire timer has reached the delay.
  virtual Vorlen::TBOOL CanFire();
  // Unit ammunition that rounds to a shot, and the timer at the delay.
  virtual Vorlen::TBOOL CanFireUnit();
  // "squirt" queued on a slow owner that has it (a player only while it
  // walks, its animations stopped first).
  virtual void PlayFireAnimation();

  void SetOwner(AUnit* a_pUnit);
  Vorlen::TRef<AUnitProxy> GetOwner() const { return m_oOwner; }
  // Null when there is none or it has gone.
  AUnit* GetOwnerUnit() const;
  void SetAmmo(ALaunchAmmo* a_pAmmo) { m_pAmmo = a_pAmmo; }
  ALaunchAmmo* GetAmmo() const { return m_pAmmo; }
  void SetUnitAmmo(ALaunchAmmo* a_pAmmo) { m_pUnitAmmo = a_pAmmo; }
  ALaunchAmmo* GetUnitAmmo() const { return m_pUnitAmmo; }
  Vorlen::TINT32 GetGender() const { return m_eGender; }
  void SetGender(Vorlen::TINT32 a_eGender) { m_eGender = a_eGender; }
  // The main player profile's gender.
  void UpdateGender();
  void SetVerticalAngle(Vorlen::TFLOAT a_fAngle) { m_fVerticalAngle = a_fAngle; }
  Vorlen::TFLOAT GetVerticalAngle() const { return m_fVerticalAngle; }
  Vorlen::TFLOAT GetFireTimer() const { return m_fFireTimer; }
  Vorlen::TFLOAT GetLaunchSpeed() const { return m_fLaunchSpeed; }
  void SetLaunchSpeed(Vorlen::TFLOAT a_fSpeed) { m_fLaunchSpeed = a_fSpeed; }
  void SetOwnerVelocityShare(Vorlen::TFLOAT a_fShare) { m_fOwnerVelocityShare = a_fShare; }
  void SetHorizontalScale(Vorlen::TFLOAT a_fScale) { m_fHorizontalScale = a_fScale; }
  void SetUnitSpeedScale(Vorlen::TFLOAT a_fScale) { m_fUnitSpeedScale = a_fScale; }
  void SetInfiniteAmmo(Vorlen::TBOOL a_bInfinite) { m_bInfiniteAmmo = a_bInfinite; }
  // Thrown when a projectile of this launcher hits a unit: the launcher is
  // the sender, a TRef<AUnitProxy> of the hit unit the data.
  Vorlen::TGenericEmitter& GetHitEmitter() { return m_oHitEmitter; }
  void ThrowHitEvent(AUnit* a_pHitUnit);
  // A projectile of the ammunition's type, launched; null when none could
  // be had (no ammunition record, no pool).
  AProjectile* Launch();
  // The projectile placed at the launch position with the launch velocity
  // and a 3-second life; a shot that the ammunition rounds to consumes it
  // and restarts the fire timer.
  AProjectile* LaunchProjectile(AProjectile* a_pProjectile);
  // The unit carried by the projectile from the hand with the unit launch
  // velocity; no ammunition is used.
  void LaunchUnitProjectile(AProjectile* a_pProjectile, AUnit* a_pUnit);
  // The unit in the owner's hand, taken out of the hand and thrown.
  void LaunchCarriedUnit();
  // The unit attached at the owner's hand, or null.
  AUnit* GetHeldUnit() const;
  // Turns the owner toward the target, then throws the unit in his hand
  // (a_bUnit) or fires a projectile along the arc of the elevation angle
  // (radians) that reaches the target; the launcher's own velocity when no
  // such arc exists. False when nothing left.
  Vorlen::TBOOL LaunchAt(const Vorlen::TVector4& a_rTarget, Vorlen::TFLOAT a_fAngle, Vorlen::TBOOL a_bUnit);
  // Squirt numbers start again from 1 (the counter every squirt launcher
  // shares).
  static void ResetShotCounter() { s_iShotCounter = 0; }

protected:
  // The owner's steer, or null.
  ASteer* GetOwnerSteer() const;
  // The world translation of the owner's bone (w 1); false without it.
  Vorlen::TBOOL GetOwnerBonePosition(const char* a_szBone, Vorlen::TVector4& a_rOut) const;

  Vorlen::TRef<AUnitProxy> m_oOwner;
  Vorlen::TFLOAT m_fOwnerVelocityShare;
  Vorlen::TFLOAT m_fLaunchSpeed;
  Vorlen::TFLOAT m_fFireDelay;
  Vorlen::TFLOAT m_fFireTimer;
  Vorlen::TFLOAT m_fHorizontalScale;
  Vorlen::TFLOAT m_fUnitSpeedScale;
  Vorlen::TINT32 m_eGender;
  ALaunchAmmo* m_pAmmo;
  ALaunchAmmo* m_pUnitAmmo;
  Vorlen::TBOOL m_bInfiniteAmmo;
  Vorlen::TFLOAT m_fVerticalAngle;
  Vorlen::TGenericEmitter m_oHitEmitter;

  // Numbers the squirts of every squirt launcher.
  static Vorlen::TINT32 s_iShotCounter;
};
