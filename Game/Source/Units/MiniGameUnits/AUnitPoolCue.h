// The barn pool's cue: it aims from the cue ball at the aim point, runs the
// power meter that sweeps between 0.01 and its maximum, and plays its
// stroke: a strike toward the ball, a short hold, then a fading withdrawal.
#pragma once

#include "Math/TVector4.h"
#include "Units/Core/AAnimatedUnit.h"

class AUnitPoolCue : public AAnimatedUnit
{
  TDECLARE_CLASS(AUnitPoolCue, AAnimatedUnit)

public:
  enum CueState : Vorlen::TINT32
  {
    CUE_AIMING = 0,
    CUE_STRIKING = 1,
    CUE_HOLDING = 2,
    CUE_WITHDRAWING = 3,
    CUE_DONE = 4,
  };

  static constexpr Vorlen::TFLOAT MIN_POWER = 0.01f;
  static constexpr Vorlen::TFLOAT FADE_TIME = 2.0f;
  static constexpr Vorlen::TFLOAT STRIKE_TIME = 0.06f;
  static constexpr Vorlen::TFLOAT HOLD_TIME = 0.25f;

  AUnitPoolCue();
  ~AUnitPoolCue() override = default;

  // The animated unit's spawn, flags 0x04 and 0x08, skin lighting off.
  Vorlen::TBOOL OnSpawn(const AUnitSpawnParams& a_rParams) override;
  // The stroke's step and the model's pose, then the components.
  void UpdateComponents(Vorlen::TFLOAT a_fDeltaTime) override;
  // Shown again while aiming, it fades in from transparent.
  void SetVisible(Vorlen::TBOOL a_bVisible) override;

  void SetBasePosition(const Vorlen::TVector4& a_rPosition) { m_vBasePosition = a_rPosition; }
  // The aim from the cue ball to the point; +X when they coincide.
  void SetAimPoint(const Vorlen::TVector4& a_rPoint);
  // The meter moves by dt, faster near the top, reversing at 0.01 and at
  // the maximum.
  void ChargePower(Vorlen::TFLOAT a_fDeltaTime);
  // The power drains by a; the cue draws back at the speed that covers the
  // draw in b (kept when b is no time at all).
  void DrainPower(Vorlen::TFLOAT a_fDrain, Vorlen::TFLOAT a_fTime);
  void StartStroke();
  // The power, which then goes to 0; the cue aims again.
  Vorlen::TFLOAT TakePower();
  void GetShotVector(Vorlen::TVector4& a_rOut) const;
  void GetCuePosition(Vorlen::TVector4& a_rOut) const { a_rOut = m_vCuePosition; }
  void SetMaxPower(Vorlen::TFLOAT a_fMax) { m_fMaxPower = a_fMax; }

  Vorlen::TFLOAT GetPower() const { return m_fPower; }
  void SetPower(Vorlen::TFLOAT a_fPower) { m_fPower = a_fPower; }
  Vorlen::TFLOAT GetMaxPower() const { return m_fMaxPower; }
  Vorlen::TBOOL IsPowerFalling() const { return m_bPowerFalling; }
  const Vorlen::TVector4& GetAimDirection() const { return m_vAimDirection; }
  Vorlen::TINT32 GetCueState() const { return m_eCueState; }
  Vorlen::TFLOAT GetStrokeSpeed() const { return m_fStrokeSpeed; }
  Vorlen::TFLOAT GetTimer() const { return m_fTimer; }

private:
  void UpdateAiming(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateStriking(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateWithdrawing(Vorlen::TFLOAT a_fDeltaTime);
  void Shake();
  void Place(const Vorlen::TVector4& a_rFacing);
  void SetModelOpacity(Vorlen::TFLOAT a_fOpacity);

  Vorlen::TVector4 m_vAimPoint;
  Vorlen::TVector4 m_vAimDirection;
  Vorlen::TVector4 m_vBasePosition;
  Vorlen::TVector4 m_vCuePosition;
  Vorlen::TFLOAT m_fPower;
  Vorlen::TFLOAT m_fMaxPower;
  Vorlen::TFLOAT m_fDrawLength;
  Vorlen::TFLOAT m_fDrawOffset;
  Vorlen::TFLOAT m_fStrokeSpeed;
  Vorlen::TFLOAT m_fTimer;
  Vorlen::TINT32 m_eCueState;
  Vorlen::TVector4 m_vStrokeDirection;
  Vorlen::TBOOL m_bPowerFalling;
};
