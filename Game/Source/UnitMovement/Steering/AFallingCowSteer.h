// Lets a unit thrown off a bike fall as a body: it reports when the body has
// hit the ground, how long it has been without contact and when it has come
// to rest. It keeps its own position and facing.
// Least version: only what its callers need so far.
#pragma once

#include "UnitMovement/Steering/ASteer.h"

class AFallingCowSteer : public ASteer
{
  TDECLARE_CLASS(AFallingCowSteer, ASteer)

public:
  AFallingCowSteer();
  ~AFallingCowSteer() override = default;

  Vorlen::TBOOL Initialise(AUnit* a_pUnit, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection,
                           Vorlen::TINT32 a_iLevel) override;
  Vorlen::TBOOL SetPosition(const Vorlen::TVector4& a_rPosition) override;
  void SetDirection(const Vorlen::TVector4& a_rDirection) override { m_vFacing = a_rDirection; }
  void GetPosition(Vorlen::TVector4& a_rOut) override { a_rOut = m_vPosition; }
  const Vorlen::TVector4& GetPositionRef() override { return m_vPosition; }
  void GetFacing(Vorlen::TVector4& a_rOut) override { a_rOut = m_vFacing; }
  const Vorlen::TVector4& GetFacingRef() override { return m_vFacing; }

  Vorlen::TBOOL HasHitGround() const { return m_bHitGround; }
  Vorlen::TBOOL IsAtRest() const { return m_bAtRest; }
  // Seconds without any contact: since the launch while falling.
  Vorlen::TFLOAT GetAirTime() const { return m_fAirTime; }
  // What the fall's simulation leaves behind, until it exists.
  void SetFallState(Vorlen::TBOOL a_bHitGround, Vorlen::TBOOL a_bAtRest, Vorlen::TFLOAT a_fAirTime);

private:
  Vorlen::TVector4 m_vPosition;
  Vorlen::TVector4 m_vFacing;
  Vorlen::TBOOL m_bAtRest;
  Vorlen::TBOOL m_bHitGround;
  Vorlen::TFLOAT m_fAirTime;
};
