// An effect that carries a unit of the world to a bone of another unit.
// Least version: only what its callers need so far.
#pragma once

#include "FX/AAniEffect.h"
#include "Vorlen/TPString8.h"

class ATrackBoneAniEffect : public AAniEffect
{
  TDECLARE_CLASS(ATrackBoneAniEffect, AAniEffect)

public:
  ATrackBoneAniEffect() = default;
  ~ATrackBoneAniEffect() override = default;

  // The unit, the unit whose bone it goes to, the bone, the speed and a
  // further value; they are only kept yet.
  void Setup(AUnit* a_pUnit, AUnit* a_pTarget, const Vorlen::TPString8& a_rBone, Vorlen::TFLOAT a_fSpeed, Vorlen::TFLOAT a_fValue)
  {
    SetUnit(a_pUnit);
    m_pTarget = a_pTarget;
    m_strBone = a_rBone;
    m_fSpeed = a_fSpeed;
    m_fValue = a_fValue;
  }
  AUnit* GetTarget() const { return m_pTarget; }
  const Vorlen::TPString8& GetBone() const { return m_strBone; }
  Vorlen::TFLOAT GetSpeed() const { return m_fSpeed; }
  Vorlen::TFLOAT GetValue() const { return m_fValue; }

private:
  AUnit* m_pTarget = TNULL;
  Vorlen::TPString8 m_strBone;
  Vorlen::TFLOAT m_fSpeed = 0.0f;
  Vorlen::TFLOAT m_fValue = 0.0f;
};
