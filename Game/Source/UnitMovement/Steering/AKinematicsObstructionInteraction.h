// A fixed circle that keeps units off the spot of an interaction; made in
// the obstruction manager's pool.
#pragma once

#include "UnitMovement/Steering/AKinematicsObstruction.h"

class AKinematicsObstructionInteraction : public AKinematicsObstruction
{
  TDECLARE_CLASS(AKinematicsObstructionInteraction, AKinematicsObstruction)

public:
  AKinematicsObstructionInteraction() : m_vPosition(Vorlen::TVector4::VEC_ZERO), m_fRadius(0.0f) {}
  ~AKinematicsObstructionInteraction() override = default;

  const Vorlen::TVector4& GetPosition() override { return m_vPosition; }
  // The x unit vector.
  Vorlen::TVector4& GetForward(Vorlen::TVector4& a_rOut) override;
  // The x unit vector.
  Vorlen::TVector4& GetVelocity(Vorlen::TVector4& a_rOut) override;
  Vorlen::TFLOAT GetRadius() override { return m_fRadius; }
  Vorlen::TINT32 GetKind() override { return KIND_INTERACTION; }

  void SetPosition(const Vorlen::TVector4& a_rPosition) { m_vPosition = a_rPosition; }
  void SetRadius(Vorlen::TFLOAT a_fRadius) { m_fRadius = a_fRadius; }

private:
  Vorlen::TVector4 m_vPosition;
  Vorlen::TFLOAT m_fRadius;
};
