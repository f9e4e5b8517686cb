// The milk squirt: one press of "Shoot" becomes a 0.3-second squirt from
// the owner's udder, a chain of milk projectiles each carrying the milk
// particles that four emitters spray into it during its first 0.05 seconds
// (or until it holds 40), so that the stream looks continuous and every
// piece of it hits on its own. It has its own milk (capacity 20, 10 at
// first, 0.5 a second), a muzzle flash, a squirt sound, and an out-of-milk
// effect, sound and hint.
#pragma once

#include "Math/TVector4.h"
#include "Units/Projectiles/ALaunchAmmo.h"
#include "Units/Projectiles/AProjectileLauncher.h"

class AMilkProjectile;

// One of the four spray points at the udder.
struct AMilkSquirtEmitter
{
  Vorlen::TVector4 m_vLastPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 0.0f);
  Vorlen::TVector4 m_vLastDirection = Vorlen::TVector4(1.0f, 0.0f, 0.0f, 0.0f);
  // Particles owed but not emitted yet.
  Vorlen::TFLOAT m_fAccumulator = 0.0f;
};

class AMilkSquirtProjectileLauncher : public AProjectileLauncher
{
  TDECLARE_CLASS(AMilkSquirtProjectileLauncher, AProjectileLauncher)

public:
  static constexpr Vorlen::TINT32 NUM_EMITTERS = 4;
  static constexpr Vorlen::TFLOAT SQUIRT_TIME = 0.3f;
  // A stream projectile older than this hands over to a new one.
  static constexpr Vorlen::TFLOAT STREAM_PIECE_AGE = 0.05f;
  // The squirt time while none runs: the negative of 2^-23.
  static constexpr Vorlen::TFLOAT NO_SQUIRT = -1.1920929e-7f;
  static constexpr Vorlen::TINT32 CUE_SQUIRT = 620;
  static constexpr Vorlen::TINT32 CUE_SQUIRT_ALT = 661;
  static constexpr Vorlen::TINT32 CUE_OUT_OF_MILK = 638;
  static constexpr Vorlen::TINT32 CUE_OUT_OF_MILK_ALT = 679;
  static constexpr const char* UDDER_BONE = "cb_udder";

  // Its own milk as the ammunition, launch speed 15; the effect types
  // "outofmilksquirt" and "milkmussleflash" of the current library.
  AMilkSquirtProjectileLauncher();
  ~AMilkSquirtProjectileLauncher() override = default;

  // A running squirt is cut short; ready to fire at once.
  void OnActivate() override;
  void OnDeactivate() override;
  // The base update, then the stream of the squirt. False.
  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime) override;
  // The projectile's launch, then the squirt sound.
  void OnProjectileLaunched(AProjectile* a_pProjectile) override;
  void OnUnitLaunched(AProjectile* a_pProjectile) override;
  // The owner's udder ("cb_udder"); the owner's place when it has none.
  void GetLaunchPosition(Vorlen::TVector4& a_rOut) override;
  // The owner's horizontal facing raised by the vertical angle.
  void GetAimDirection(Vorlen::TVector4& a_rOut) override;
  // A squirt; without milk the out-of-milk reaction instead.
  void Fire() override;
  // Milk that rounds to a shot, and the fire timer at the delay.
  Vorlen::TBOOL CanFire() override;

  // The next projectile of the squirt (the milk it costs given back unless
  // the amount was at the capacity); false when none could be launched.
  Vorlen::TBOOL ContinueStream();

  void SetFireSpeed(Vorlen::TFLOAT a_fSpeed) { m_fLaunchSpeed = a_fSpeed; }
  Vorlen::TFLOAT GetFireSpeed() const { return m_fLaunchSpeed; }
  ALaunchAmmo* GetMilkAmmo() { return &m_oMilkAmmo; }
  Vorlen::TFLOAT GetSquirtTime() const { return m_fSquirtTime; }
  Vorlen::TBOOL IsSquirting() const { return m_fSquirtTime >= 0.0f; }
  AMilkProjectile* GetStreamProjectile() const { return m_pStreamProjectile; }
  const AMilkSquirtEmitter& GetEmitter(Vorlen::TINT32 a_iIndex) const { return m_aEmitters[a_iIndex]; }
  static Vorlen::TINT32 GetSquirtCounter() { return s_iShotCounter; }

protected:
  // Squirt stopped, fresh flag down.
  void StopSquirt();

  ALaunchAmmo m_oMilkAmmo;
  Vorlen::TFLOAT m_fSquirtTime;
  AMilkProjectile* m_pStreamProjectile;
  AMilkSquirtEmitter m_aEmitters[NUM_EMITTERS];
  Vorlen::TBOOL m_bFreshSquirt;
  Vorlen::TINT32 m_iOutOfMilkEffect;
  Vorlen::TINT32 m_iMuzzleFlashEffect;

private:
  // The out-of-milk effect, sound and (for the human player 0) hint.
  void ReactOutOfMilk();
  // The stream's particles of this frame; false when the update stops.
  Vorlen::TBOOL EmitParticles(Vorlen::TFLOAT a_fDeltaTime);
  Vorlen::TBOOL EmitFrom(AMilkSquirtEmitter& a_rEmitter, const Vorlen::TVector4& a_rPoint, const Vorlen::TVector4& a_rAim, const Vorlen::TVector4& a_rSide,
                         Vorlen::TFLOAT a_fDeltaTime);
  // The projectile becomes the stream's, numbered with the stream id.
  void TakeStreamProjectile(AProjectile* a_pProjectile, Vorlen::TINT32 a_iStreamId);
};
