// An effect that moves a tracked unit towards a bone of a target unit,
// speeding up by the acceleration to the top speed; the unit fades within
// the fade distance of the arrival distance, and the effect finishes once
// within the arrival distance.
#pragma once

#include "FX/AAniEffect.h"
#include "Vorlen/TPString8.h"

class ATrackBoneAniEffect : public AAniEffect
{
  TDECLARE_CLASS(ATrackBoneAniEffect, AAniEffect)

public:
  ATrackBoneAniEffect() = default;
  ~ATrackBoneAniEffect() override = default;

  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime) override;
  Vorlen::TBOOL ActsOn(const AUnit* a_pUnit) const override { return AAniEffect::ActsOn(a_pUnit) || (a_pUnit && a_pUnit == m_pTarget); }

  // The unit, the unit whose bone it goes to, the bone, the top speed and
  // the acceleration.
  void Setup(AUnit* a_pUnit, AUnit* a_pTarget, const Vorlen::TPString8& a_rBone, Vorlen::TFLOAT a_fTopSpeed, Vorlen::TFLOAT a_fAcceleration)
  {
    SetUnit(a_pUnit);
    m_pTarget = a_pTarget;
    m_strBone = a_rBone;
    m_fTopSpeed = a_fTopSpeed;
    m_fAcceleration = a_fAcceleration;
  }
  void SetTrackedUnit(AUnit* a_pUnit) { SetUnit(a_pUnit); }
  void SetTargetUnit(AUnit* a_pUnit) { m_pTarget = a_pUnit; }
  void SetTargetBone(const Vorlen::TPString8& a_rBone) { m_strBone = a_rBone; }
  void SetMaxSpeed(Vorlen::TFLOAT a_fSpeed) { m_fTopSpeed = a_fSpeed; }
  void SetAcceleration(Vorlen::TFLOAT a_fAcceleration) { m_fAcceleration = a_fAcceleration; }
  void SetArrivalDistance(Vorlen::TFLOAT a_fDistance) { m_fArrivalDistance = a_fDistance; }
  void SetFadeDistance(Vorlen::TFLOAT a_fDistance) { m_fFadeDistance = a_fDistance; }

  AUnit* GetTarget() const { return m_pTarget; }
  const Vorlen::TPString8& GetBone() const { return m_strBone; }
  Vorlen::TFLOAT GetSpeed() const { return m_fTopSpeed; }
  Vorlen::TFLOAT GetValue() const { return m_fAcceleration; }
  Vorlen::TFLOAT GetCurrentSpeed() const { return m_fSpeed; }

private:
  AUnit* m_pTarget = TNULL;
  Vorlen::TPString8 m_strBone;
  Vorlen::TFLOAT m_fTopSpeed = 0.0f;
  Vorlen::TFLOAT m_fAcceleration = 0.0f;
  Vorlen::TFLOAT m_fArrivalDistance = 0.1f;
  Vorlen::TFLOAT m_fFadeDistance = 0.0f;
  Vorlen::TFLOAT m_fSpeed = 0.0f;
};
