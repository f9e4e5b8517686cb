// An effect that swirls a unit (or an animatable object) towards a point of
// the screen: it flies to the place ahead of the camera that shows at that point, speeding
// up by the acceleration to the top speed, turned by the rotation and spun
// about +Z by the spin rate, and finishes within the arrival distance.
#pragma once

#include "FX/AAniEffect.h"
#include "Math/TQuaternion.h"
#include "Math/TVector2.h"
#include "Math/TVector4.h"

class ASwirlTrackHudAniEffect : public AAniEffect
{
  TDECLARE_CLASS(ASwirlTrackHudAniEffect, AAniEffect)

public:
  // How far ahead of the camera the screen point lies.
  static constexpr Vorlen::TFLOAT SCREEN_DEPTH = 6.0f;

  ASwirlTrackHudAniEffect() = default;
  ~ASwirlTrackHudAniEffect() override = default;

  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime) override;

  // The unit, the screen point, the rotation, then the acceleration, the
  // top speed, the start speed and the arrival distance.
  void Setup(AUnit* a_pUnit, const Vorlen::TVector2& a_rTarget, const Vorlen::TQuaternion& a_rRotation, Vorlen::TFLOAT a_fAcceleration,
             Vorlen::TFLOAT a_fTopSpeed, Vorlen::TFLOAT a_fStartSpeed, Vorlen::TFLOAT a_fArrival);
  // The same for an animatable object of a scene.
  void Setup(AAnimatableObject* a_pObject, const Vorlen::TVector2& a_rTarget, const Vorlen::TQuaternion& a_rRotation,
             Vorlen::TFLOAT a_fAcceleration, Vorlen::TFLOAT a_fTopSpeed, Vorlen::TFLOAT a_fStartSpeed, Vorlen::TFLOAT a_fArrival);
  // Radians per second about +Z.
  void SetSpinRate(Vorlen::TFLOAT a_fRate) { m_fSpinRate = a_fRate; }
  Vorlen::TFLOAT GetSpinRate() const { return m_fSpinRate; }
  const Vorlen::TVector2& GetTarget() const { return m_vTarget; }
  const Vorlen::TQuaternion& GetRotation() const { return m_oRotation; }
  Vorlen::TFLOAT GetParam(Vorlen::TINT32 a_iIndex) const { return m_afParams[a_iIndex]; }
  Vorlen::TFLOAT GetSpeed() const { return m_fSpeed; }

private:
  Vorlen::TVector2 m_vTarget = Vorlen::TVector2(0.0f, 0.0f);
  Vorlen::TQuaternion m_oRotation;
  Vorlen::TFLOAT m_afParams[4] = {};
  Vorlen::TFLOAT m_fSpinRate = 0.0f;
  Vorlen::TFLOAT m_fSpin = 0.0f;
  Vorlen::TFLOAT m_fSpeed = 0.0f;
};
