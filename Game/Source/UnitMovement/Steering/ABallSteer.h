// A unit moved like a loose ball on the terrain: at rest until given a
// velocity, then flying under gravity, bouncing (keeping 0.35 of the speed
// into the surface) and rolling down slopes without friction. It simulates
// in steps of at least 1/230 s gathered from the frames, and keeps its own
// place, facing and velocity; it has no kinematics object.
#pragma once

#include "UnitMovement/Steering/ASteer.h"

class ABallSteer : public ASteer
{
  TDECLARE_CLASS(ABallSteer, ASteer)

public:
  enum State : Vorlen::TINT32
  {
    STATE_RESTING = 0,
    STATE_ROLLING = 1,
    STATE_FLYING = 2,
  };

  static constexpr Vorlen::TFLOAT RESTITUTION = 0.35f;
  static constexpr Vorlen::TFLOAT GRAVITY = 9.8f;
  static constexpr Vorlen::TFLOAT MIN_STEP = 0.004347826f;
  // The terrain the ball meets.
  static constexpr Vorlen::TUINT32 TERRAIN_MASK = 0x88003;
  // The passes of flying and rolling one step may take.
  static constexpr Vorlen::TINT32 MAX_PASSES = 16;

  ABallSteer();
  ~ABallSteer() override = default;

  // Resting where the steer before stood, moving as it moved.
  Vorlen::TBOOL TakeOver(ASteer* a_pPrevious, Vorlen::TINT32 a_iLevel) override;
  Vorlen::TBOOL Initialise(AUnit* a_pUnit, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection,
                           Vorlen::TINT32 a_iLevel) override;
  // Gathers the frame's time and simulates once a step is due; true.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  // Placed out of the terrain, at rest.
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
  Vorlen::TFLOAT GetSpeed() override { return m_fSpeed; }
  // Flying with that velocity.
  void SetVelocity(const Vorlen::TVector4& a_rVelocity) override;

  Vorlen::TINT32 GetState() const { return m_iState; }
  const Vorlen::TVector4& GetDirection() const { return m_vDirection; }
  const Vorlen::TVector4& GetContactNormal() const { return m_vContactNormal; }
  Vorlen::TFLOAT GetStepTime() const { return m_fStepTime; }

private:
  Vorlen::TFLOAT GetBallRadius() const;
  // Direction and speed from a velocity; a zero velocity keeps the direction.
  void SetMotion(const Vorlen::TVector4& a_rVelocity);
  // Pushes the ball out of the terrain, when the terrain is loaded.
  void Settle();
  // Sweeps the ball along a_rDirection over at most a_rfDistance; true on a
  // hit, with the distance shortened and the surface's normal.
  Vorlen::TBOOL Sweep(const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT& a_rfDistance, Vorlen::TVector4& a_rNormal) const;
  void Step(Vorlen::TFLOAT a_fTime);
  void Fly(Vorlen::TFLOAT a_fTime);
  void Roll(Vorlen::TFLOAT a_fTime);

  Vorlen::TVector4 m_vPosition;
  Vorlen::TVector4 m_vDirection;
  Vorlen::TVector4 m_vFacing;
  // The normal of the surface it last landed on.
  Vorlen::TVector4 m_vContactNormal;
  Vorlen::TFLOAT m_fSpeed;
  // Time gathered towards the next step.
  Vorlen::TFLOAT m_fStepTime;
  Vorlen::TINT32 m_iState;
  // Passes left in the current step.
  Vorlen::TINT32 m_iPassesLeft;
};
