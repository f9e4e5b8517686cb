// The steering of a unit: where it is, which way it moves and how fast.
// Least version: only what its callers need so far.
#pragma once

#include "Math/TVector4.h"
#include "Vorlen/TObject.h"

class ASteer : public Vorlen::TObject
{
  TDECLARE_CLASS(ASteer, Vorlen::TObject)

public:
  ASteer();
  ~ASteer() override = default;

  void GetPosition(Vorlen::TVector4& a_rOut) const { a_rOut = m_vPosition; }
  Vorlen::TBOOL SetPosition(const Vorlen::TVector4& a_rPosition)
  {
    m_vPosition = a_rPosition;
    return TTRUE;
  }
  // The direction times the speed.
  void GetVelocity(Vorlen::TVector4& a_rOut) const;
  // A unit vector.
  void SetDirection(const Vorlen::TVector4& a_rDirection) { m_vDirection = a_rDirection; }
  const Vorlen::TVector4& GetDirection() const { return m_vDirection; }
  void SetSpeed(Vorlen::TFLOAT a_fSpeed) { m_fSpeed = a_fSpeed; }
  Vorlen::TFLOAT GetSpeed() const { return m_fSpeed; }

private:
  Vorlen::TVector4 m_vPosition;
  Vorlen::TVector4 m_vDirection;
  Vorlen::TFLOAT m_fSpeed;
};
