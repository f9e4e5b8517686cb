// An effect that spins its unit at an angular velocity (radians per second
// about each axis): the unit's facing turns every frame. It never finishes:
// it ends with its unit.
#pragma once

#include "FX/AAniEffect.h"
#include "Math/TVector4.h"

class ARotateAniEffect : public AAniEffect
{
  TDECLARE_CLASS(ARotateAniEffect, AAniEffect)

public:
  ARotateAniEffect() = default;
  ~ARotateAniEffect() override = default;

  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime) override;

  void SetAngularVelocity(const Vorlen::TVector4& a_rVelocity) { m_vAngularVelocity = a_rVelocity; }
  const Vorlen::TVector4& GetAngularVelocity() const { return m_vAngularVelocity; }

private:
  Vorlen::TVector4 m_vAngularVelocity = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 0.0f);
};
