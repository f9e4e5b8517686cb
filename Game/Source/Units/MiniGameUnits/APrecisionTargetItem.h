// A can, bottle or pumpkin on a post in the precision squirt. It spins in
// place and fades in; a squirt knocks it away from the shooter, tumbling
// and fading out over one second. The game scores each hit once.
#pragma once

#include "Math/TVector4.h"
#include "Units/Core/AAnimatedUnit.h"

class APrecisionTargetItem : public AAnimatedUnit
{
  TDECLARE_CLASS(APrecisionTargetItem, AAnimatedUnit)

public:
  static constexpr Vorlen::TINT32 CUE_HIT = 485;
  static constexpr Vorlen::TFLOAT SPIN_SPEED = 3.0f;
  static constexpr Vorlen::TFLOAT FLIGHT_SPEED = 5.0f;
  // The flight direction's y before normalising (y points down: upward).
  static constexpr Vorlen::TFLOAT FLIGHT_RISE = -2.0f;
  // A sunken item comes back this far above the ground.
  static constexpr Vorlen::TFLOAT GROUND_CLEARANCE = 1.0f;

  APrecisionTargetItem();
  ~APrecisionTargetItem() override = default;

  // The animated unit's spawn, skin lighting off, flag 0x04.
  Vorlen::TBOOL OnSpawn(const AUnitSpawnParams& a_rParams) override;
  // Ground, spin, tumble or fade-in, then the components; nothing while
  // inactive.
  void UpdateComponents(Vorlen::TFLOAT a_fDeltaTime) override;

  // Hit (once until reset): it flies off away from the shooter carrying the
  // squirt's id. Not hit: the reset, back home and transparent.
  void SetHit(Vorlen::TBOOL a_bHit, Vorlen::TINT32 a_iSquirtId);
  // True once per hit: the game counts it.
  Vorlen::TBOOL ConsumeHit();
  // Its place on the post; the steer goes there and the unit is hashed anew.
  void SetHome(const Vorlen::TVector4& a_rHome);
  // False stops it at home, hidden; true does nothing.
  void Park(Vorlen::TBOOL a_bPark);
  // False also makes it fully transparent.
  void SetActive(Vorlen::TBOOL a_bActive);
  void SetShooter(AUnit* a_pShooter) { m_pShooter = a_pShooter; }

  Vorlen::TBOOL IsHit() const { return m_bHit; }
  Vorlen::TBOOL IsScored() const { return m_bScored; }
  Vorlen::TBOOL IsActive() const { return m_bActive; }
  Vorlen::TFLOAT GetFade() const { return m_fFade; }
  AUnit* GetShooter() const { return m_pShooter; }
  const Vorlen::TVector4& GetHome() const { return m_vHome; }
  Vorlen::TINT32 GetSquirtId() const { return m_iSquirtId; }
  Vorlen::TINT32 GetMapIcon() const { return m_iMapIcon; }
  void SetMapIcon(Vorlen::TINT32 a_iIcon) { m_iMapIcon = a_iIcon; }

private:
  // Away from the shooter in x and z, rising; speed 5.
  Vorlen::TVector4 GetFlightVelocity() const;
  // The ground height under the point (y points down).
  Vorlen::TFLOAT GetGroundHeightUnder(const Vorlen::TVector4& a_rPoint) const;
  void UpdateShown(Vorlen::TFLOAT a_fDeltaTime);
  void Tumble(const Vorlen::TVector4& a_rPosition, Vorlen::TFLOAT a_fDeltaTime);
  void FadeIn(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rFacing, Vorlen::TFLOAT a_fDeltaTime);

  Vorlen::TBOOL m_bHit;
  Vorlen::TBOOL m_bScored;
  Vorlen::TBOOL m_bActive;
  Vorlen::TFLOAT m_fFade;
  AUnit* m_pShooter;
  Vorlen::TVector4 m_vHome;
  Vorlen::TINT32 m_iSquirtId;
  Vorlen::TINT32 m_iMapIcon;
};
