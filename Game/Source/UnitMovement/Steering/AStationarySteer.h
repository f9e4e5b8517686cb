// The steer that holds a unit still: it keeps the place and facing it is
// given, every speed reads 0, motion requests are accepted and ignored, and
// only a turn changes the facing, at once. It is the steer of unit types that
// name none, and what units are switched to while frozen.
#pragma once

#include "UnitMovement/Steering/ACommonSteer.h"

class AStationarySteer : public ACommonSteer
{
  TDECLARE_CLASS(AStationarySteer, ACommonSteer)

public:
  AStationarySteer();
  ~AStationarySteer() override = default;

  // Keeps the previous steer's position and facing.
  Vorlen::TBOOL TakeOver(ASteer* a_pPrevious, Vorlen::TINT32 a_iLevel) override;
  Vorlen::TBOOL Initialise(AUnit* a_pUnit, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection,
                           Vorlen::TINT32 a_iLevel) override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT) override { return TTRUE; }
  Vorlen::TBOOL IsCommandFinished() override { return TTRUE; }
  Vorlen::TFLOAT GetHashRadius() override { return 0.0f; }
  Vorlen::TBOOL SetPosition(const Vorlen::TVector4& a_rPosition) override;
  Vorlen::TBOOL SetPositionVector3(const Vorlen::TVector3& a_rPosition) override;
  void SetDirection(const Vorlen::TVector4& a_rDirection) override { m_vFacing = a_rDirection; }
  Vorlen::TBOOL TurnTo(const Vorlen::TVector3& a_rDirection) override;
  void GetPosition(Vorlen::TVector4& a_rOut) override { a_rOut = m_vPosition; }
  void GetPositionVector3(Vorlen::TVector3& a_rOut) override;
  const Vorlen::TVector4& GetPositionRef() override { return m_vPosition; }
  Vorlen::TVector4& GetGroundPosition(Vorlen::TVector4& a_rOut) override;
  Vorlen::TVector4& PredictPosition(Vorlen::TFLOAT, Vorlen::TVector4& a_rOut) override;
  Vorlen::TFLOAT GetGroundHeight() override { return m_vPosition.y; }
  void GetFacingVector3(Vorlen::TVector3& a_rOut) override;
  const Vorlen::TVector4& GetFacingRef() override { return m_vFacing; }
  void GetVelocityPoint(Vorlen::TVector4& a_rOut) override { a_rOut = Vorlen::TVector4::VEC_ZERO; }
  Vorlen::TVector4& GetVelocity(Vorlen::TVector4& a_rOut) override;
  Vorlen::TFLOAT GetSpeed() override { return 0.0f; }
  Vorlen::TFLOAT GetDesiredSpeed() override { return 0.0f; }
  Vorlen::TFLOAT GetSpeedRatio() override { return 0.0f; }
  Vorlen::TFLOAT GetAestheticSpeedRatio() override { return 0.0f; }
  Vorlen::TFLOAT GetAestheticSpeed() override { return 0.0f; }
  Vorlen::TFLOAT GetTurnRate() override { return 0.0f; }
  Vorlen::TFLOAT GetSpeedForFactor(Vorlen::TFLOAT) override { return 0.0f; }
  void SetSpeed(Vorlen::TFLOAT) override {}
  void SetDesiredSpeed(Vorlen::TFLOAT) override {}
  // Nothing moves: the unit is neither placed nor turned.
  Vorlen::TBOOL Stop() override { return TTRUE; }
  Vorlen::TBOOL StopAt(const Vorlen::TVector3&) override { return TTRUE; }
  Vorlen::TBOOL StopFacing(const Vorlen::TVector3&) override { return TTRUE; }
  Vorlen::TBOOL IsSeeking() override { return TFALSE; }
  Vorlen::TBOOL IsFacingDesiredClosely() override { return TTRUE; }
  Vorlen::TBOOL SetDesiredVelocity(const Vorlen::TVector4&) override { return TFALSE; }

private:
  Vorlen::TVector4 m_vPosition;
  Vorlen::TVector4 m_vFacing;
};
