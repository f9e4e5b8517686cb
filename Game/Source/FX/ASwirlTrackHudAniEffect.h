// An effect that swirls a unit towards a point of the screen.
// Least version: only what its callers need so far.
#pragma once

#include "FX/AAniEffect.h"
#include "Math/TQuaternion.h"
#include "Math/TVector2.h"

class ASwirlTrackHudAniEffect : public AAniEffect
{
  TDECLARE_CLASS(ASwirlTrackHudAniEffect, AAniEffect)

public:
  ASwirlTrackHudAniEffect() = default;
  ~ASwirlTrackHudAniEffect() override = default;

  // The unit, the screen target, the rotation and the four numbers of the
  // swirl, in the caller's order; they are only kept yet.
  void Setup(AUnit* a_pUnit, const Vorlen::TVector2& a_rTarget, const Vorlen::TQuaternion& a_rRotation, Vorlen::TFLOAT a_fA, Vorlen::TFLOAT a_fB,
             Vorlen::TFLOAT a_fC, Vorlen::TFLOAT a_fD)
  {
    SetUnit(a_pUnit);
    m_vTarget = a_rTarget;
    m_oRotation = a_rRotation;
    m_afParams[0] = a_fA;
    m_afParams[1] = a_fB;
    m_afParams[2] = a_fC;
    m_afParams[3] = a_fD;
  }
  // Radians per second about +Z.
  void SetSpinRate(Vorlen::TFLOAT a_fRate) { m_fSpinRate = a_fRate; }
  Vorlen::TFLOAT GetSpinRate() const { return m_fSpinRate; }
  const Vorlen::TVector2& GetTarget() const { return m_vTarget; }
  const Vorlen::TQuaternion& GetRotation() const { return m_oRotation; }
  Vorlen::TFLOAT GetParam(Vorlen::TINT32 a_iIndex) const { return m_afParams[a_iIndex]; }

private:
  Vorlen::TVector2 m_vTarget = Vorlen::TVector2(0.0f, 0.0f);
  Vorlen::TQuaternion m_oRotation;
  Vorlen::TFLOAT m_afParams[4] = {};
  Vorlen::TFLOAT m_fSpinRate = 0.0f;
};
