// A ball of the pool mini-game: it rolls in the table's plane with rolling
// friction, bounces off the cushions, hits the other balls elastically and
// sinks into a pocket, after which it is parked. The pool game sets the
// pockets, the table and the parking place, strikes balls with
// SetVelocity and reads the hits the steer records.
#pragma once

#include "UnitMovement/Steering/ASteer.h"

class APoolBallSteer : public ASteer
{
  TDECLARE_CLASS(APoolBallSteer, ASteer)

public:
  enum State : Vorlen::TINT32
  {
    STATE_RESTING = 0,
    STATE_ROLLING = 1,
    STATE_SINKING = 2,
    STATE_POCKETED = 3,
  };
  static constexpr Vorlen::TINT32 MAX_PASSES = 7;
  static constexpr Vorlen::TFLOAT SINK_SPEED = 2.0f;

  APoolBallSteer();
  ~APoolBallSteer() override = default;

  AFunctionTable* GetFunctionTable() override { return &ms_oFunctionTable; }
  Vorlen::TBOOL TakeOver(ASteer* a_pPrevious, Vorlen::TINT32 a_iLevel) override;
  Vorlen::TBOOL Initialise(AUnit* a_pUnit, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection,
                           Vorlen::TINT32 a_iLevel) override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  // At rest there.
  Vorlen::TBOOL SetPosition(const Vorlen::TVector4& a_rPosition) override;
  Vorlen::TBOOL SetPositionVector3(const Vorlen::TVector3& a_rPosition) override;
  void SetDirection(const Vorlen::TVector4& a_rDirection) override { m_vFacing = a_rDirection; }
  void GetPosition(Vorlen::TVector4& a_rOut) override { a_rOut = m_vPosition; }
  void GetPositionVector3(Vorlen::TVector3& a_rOut) override;
  const Vorlen::TVector4& GetPositionRef() override { return m_vPosition; }
  void GetFacing(Vorlen::TVector4& a_rOut) override { a_rOut = m_vFacing; }
  void GetFacingVector3(Vorlen::TVector3& a_rOut) override;
  const Vorlen::TVector4& GetFacingRef() override { return m_vFacing; }
  void GetVelocityPoint(Vorlen::TVector4& a_rOut) override;
  Vorlen::TVector4& GetVelocity(Vorlen::TVector4& a_rOut) override;
  Vorlen::TFLOAT GetSpeed() override { return m_vVelocity.Magnitude(); }
  Vorlen::TFLOAT GetAestheticSpeed() override { return 0.0f; }
  // Rolling with the velocity's horizontal part.
  void SetVelocity(const Vorlen::TVector4& a_rVelocity) override;
  Vorlen::TFLOAT GetRadius() override { return m_fRadius; }

  // The pocket centres are the caller's and must outlive the ball's play.
  void SetPockets(Vorlen::TINT32 a_iCount, const Vorlen::TVector4* a_pCentres, Vorlen::TFLOAT a_fRadius);
  void SetParkingPosition(const Vorlen::TVector4& a_rPosition) { m_vParkingPosition = a_rPosition; }
  void SetTablePoint(const Vorlen::TVector4& a_rPoint) { m_vTablePoint = a_rPoint; }
  // Another pool ball's sphere overlaps this one's.
  Vorlen::TBOOL IsOverlappingAnotherBall();

  Vorlen::TINT32 GetState() const { return m_iState; }
  Vorlen::TINT32 GetPocket() const { return m_iPocket; }
  AUnit* GetFirstBallHit() const { return m_pFirstBallHit; }
  Vorlen::TBOOL HasHitBall() const { return m_bHitBall; }
  Vorlen::TBOOL HasHitCushion() const { return m_bHitCushion; }
  Vorlen::TBOOL IsPocketed() const { return m_bPocketed; }
  // Between shots: the hit flags and the first ball hit.
  void ClearHits();
  // Only the first ball hit is forgotten.
  void ClearFirstBallHit() { m_pFirstBallHit = TNULL; }

  static AFunctionTable ms_oFunctionTable;

private:
  void Roll(Vorlen::TFLOAT a_fDeltaTime);
  void Sink(Vorlen::TFLOAT a_fDeltaTime);
  // Each shortens the distance to its contact; the ball or pocket met.
  APoolBallSteer* SweepBalls(const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT& a_rfDistance);
  Vorlen::TINT32 SweepPockets(const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT& a_rfDistance);

  Vorlen::TFLOAT m_fMinSpeed;
  Vorlen::TFLOAT m_fFriction;
  Vorlen::TFLOAT m_fRadius;
  Vorlen::TVector4 m_vPosition;
  Vorlen::TVector4 m_vVelocity;
  Vorlen::TVector4 m_vFacing;
  Vorlen::TVector4 m_vParkingPosition;
  Vorlen::TVector4 m_vTablePoint;
  Vorlen::TINT32 m_iState;
  const Vorlen::TVector4* m_pPockets;
  Vorlen::TINT32 m_iNumPockets;
  Vorlen::TINT32 m_iPocket;
  Vorlen::TFLOAT m_fPocketRadius;
  AUnit* m_pFirstBallHit;
  Vorlen::TBOOL m_bHitBall;
  Vorlen::TBOOL m_bHitCushion;
  Vorlen::TBOOL m_bPocketed;
};
