// The steer of a unit that a scripted sequence places and turns from
// outside: it never moves the unit itself, but remembers the last point it
// was asked to seek so that arrival can be asked.
#pragma once

#include "UnitMovement/Steering/ACommonSteer.h"

class ASSeqSteer : public ACommonSteer
{
  TDECLARE_CLASS(ASSeqSteer, ACommonSteer)

public:
  ASSeqSteer();
  ~ASSeqSteer() override = default;

  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT) override { return TTRUE; }
  // Within the seek's tolerance of the goal, counting height too.
  Vorlen::TBOOL HasArrived() override;
  // Places the unit and stops it.
  Vorlen::TBOOL SetPosition(const Vorlen::TVector4& a_rPosition) override;
  Vorlen::TBOOL SetPositionVector3(const Vorlen::TVector3&) override { return TFALSE; }
  void SetDirection(const Vorlen::TVector4& a_rDirection) override { m_vFacing = a_rDirection; }
  void GetPosition(Vorlen::TVector4& a_rOut) override { a_rOut = m_vPosition; }
  // Left untouched: the sequence reads the four-component forms.
  void GetPositionVector3(Vorlen::TVector3&) override {}
  const Vorlen::TVector4& GetPositionRef() override { return m_vPosition; }
  void GetFacing(Vorlen::TVector4& a_rOut) override { a_rOut = m_vFacing; }
  void GetFacingVector3(Vorlen::TVector3&) override {}
  const Vorlen::TVector4& GetFacingRef() override { return m_vFacing; }
  Vorlen::TFLOAT GetSpeed() override { return m_fSpeed; }
  Vorlen::TFLOAT GetAestheticSpeed() override { return m_fSpeed; }
  void SetSpeed(Vorlen::TFLOAT a_fSpeed) override { m_fSpeed = a_fSpeed; }
  Vorlen::TFLOAT GetTurnRate() override { return 0.0f; }
  // Remembers the goal and its tolerance; the unit does not move.
  Vorlen::TBOOL SeekPoint(const Vorlen::TVector4& a_rPoint, Vorlen::TFLOAT a_fToleranceSq) override;
  // The facing does not change.
  Vorlen::TBOOL TurnTo(const Vorlen::TVector3&) override { return TTRUE; }
  Vorlen::TBOOL SetDesiredVelocity(const Vorlen::TVector4&) override { return TFALSE; }

private:
  Vorlen::TVector4 m_vPosition;
  Vorlen::TVector4 m_vGoal;
  Vorlen::TVector4 m_vFacing;
  Vorlen::TFLOAT m_fSpeed;
  Vorlen::TFLOAT m_fGoalToleranceSq;
};
