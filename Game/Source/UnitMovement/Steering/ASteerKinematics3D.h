// Free three-dimensional motion: moves along its whole facing, and signs its
// speed so that its unit can move backwards.
// Least version: only what its callers need so far.
#pragma once

#include "UnitMovement/Steering/ASteerKinematics.h"

class ASteerKinematics3D : public ASteerKinematics
{
  TDECLARE_CLASS(ASteerKinematics3D, ASteerKinematics)

public:
  ASteerKinematics3D() : m_vPosition(Vorlen::TVector4::VEC_ZERO), m_vFacing(Vorlen::TVector4::VEC_POSZ), m_fSpeed(0.0f) {}
  ~ASteerKinematics3D() override = default;

  const Vorlen::TVector4& GetPosition() override { return m_vPosition; }
  const Vorlen::TVector4& GetFacing() override { return m_vFacing; }
  // The size of the speed; GetSignedSpeed keeps its sign.
  Vorlen::TFLOAT GetSpeed() override { return m_fSpeed < 0.0f ? -m_fSpeed : m_fSpeed; }
  Vorlen::TBOOL SetPosition(const Vorlen::TVector4& a_rPosition) override
  {
    m_vPosition = a_rPosition;
    return TTRUE;
  }
  void SetFacing(const Vorlen::TVector4& a_rFacing) override { m_vFacing = a_rFacing; }
  // Negative: moving backwards.
  void SetSpeed(Vorlen::TFLOAT a_fSpeed) override { m_fSpeed = a_fSpeed; }

  // Negative while moving backwards.
  Vorlen::TFLOAT GetSignedSpeed() const { return m_fSpeed; }

private:
  Vorlen::TVector4 m_vPosition;
  Vorlen::TVector4 m_vFacing;
  Vorlen::TFLOAT m_fSpeed;
};
