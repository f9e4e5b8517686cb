// The gopher of the golf mini-game: a mound that travels underground,
// surfaces on one kind of ground, runs about above ground and dives on
// another. The golf mini-game pushes it every frame and keeps it out of a
// circle around a point.
#pragma once

#include "UnitMovement/Steering/ASteer.h"

class AAnimatableObject;

class AGopherMoundSteer : public ASteer
{
  TDECLARE_CLASS(AGopherMoundSteer, ASteer)

public:
  enum State : Vorlen::TINT32
  {
    STATE_UNDERGROUND = 0,
    STATE_SURFACING = 1,
    STATE_ABOVE_GROUND = 2,
    STATE_DIVING = 3,
  };
  static constexpr Vorlen::TINT32 GROUND_SURFACE = 5;
  static constexpr Vorlen::TINT32 GROUND_DIVE = 3;
  static constexpr Vorlen::TINT32 CUE_MOVE = 89;
  static constexpr Vorlen::TUINT32 GROUND_MASK = 0x80000;
  static constexpr Vorlen::TUINT32 SLIDE_MASK = 0x8C028;
  static constexpr Vorlen::TINT32 MAX_SLIDES = 16;
  // The circle's margin beyond the avoidance radius.
  static constexpr Vorlen::TFLOAT AVOID_MARGIN = 0.3f;

  AGopherMoundSteer();
  ~AGopherMoundSteer() override = default;

  Vorlen::TBOOL TakeOver(ASteer* a_pPrevious, Vorlen::TINT32 a_iLevel) override;
  Vorlen::TBOOL Initialise(AUnit* a_pUnit, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection,
                           Vorlen::TINT32 a_iLevel) override;
  // Moves while the unit is shown; the move request is used up.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  // Onto the ground there, above or under it by the ground's kind.
  Vorlen::TBOOL SetPosition(const Vorlen::TVector4& a_rPosition) override;
  Vorlen::TBOOL SetPositionVector3(const Vorlen::TVector3& a_rPosition) override;
  void SetDirection(const Vorlen::TVector4& a_rDirection) override { m_vFacing = a_rDirection; }
  void GetPosition(Vorlen::TVector4& a_rOut) override { a_rOut = m_vPosition; }
  void GetPositionVector3(Vorlen::TVector3& a_rOut) override;
  const Vorlen::TVector4& GetPositionRef() override { return m_vPosition; }
  void GetFacing(Vorlen::TVector4& a_rOut) override { a_rOut = m_vFacing; }
  const Vorlen::TVector4& GetFacingRef() override { return m_vFacing; }
  void GetVelocityPoint(Vorlen::TVector4& a_rOut) override;
  Vorlen::TVector4& GetVelocity(Vorlen::TVector4& a_rOut) override;
  Vorlen::TFLOAT GetSpeed() override { return m_fSpeed; }
  Vorlen::TFLOAT GetAestheticSpeed() override { return 0.0f; }
  void SetVelocity(const Vorlen::TVector4& a_rVelocity) override { m_vVelocity = a_rVelocity; }

  // Adds to the movement request of this frame (units per second).
  void AddMove(const Vorlen::TVector4& a_rMove);
  void SetAvoidCircle(const Vorlen::TVector4& a_rCentre, Vorlen::TFLOAT a_fRadius);
  void SetHoldUnderground(Vorlen::TBOOL a_bHold) { m_bHoldUnderground = a_bHold; }
  Vorlen::TBOOL IsUnderground() const { return m_eState == STATE_UNDERGROUND; }
  Vorlen::TINT32 GetState() const { return m_eState; }
  Vorlen::TINT32 GetMoveCue() const { return m_iMoveCue; }
  // The surface type of the ground at the point; -1 when none.
  static Vorlen::TINT32 GetSurfaceType(const Vorlen::TVector4& a_rPoint);

private:
  void Move(Vorlen::TFLOAT a_fDeltaTime);
  void MoveWithCollision(const Vorlen::TVector4& a_rStart, Vorlen::TVector4& a_rTarget);
  void UpdateRunAnimation(Vorlen::TFLOAT a_fLength);
  void StopMoveSound();
  AAnimatableObject* GetAnimatableObject();

  Vorlen::TVector4 m_vPosition;
  Vorlen::TVector4 m_vVelocity;
  Vorlen::TVector4 m_vMove;
  Vorlen::TVector4 m_vFacing;
  Vorlen::TVector4 m_vAvoidCentre;
  Vorlen::TFLOAT m_fSpeed;
  Vorlen::TFLOAT m_fAvoidRadius;
  Vorlen::TFLOAT m_fIdleTime;
  Vorlen::TINT32 m_iMoveCue;
  Vorlen::TINT32 m_eState;
  Vorlen::TBOOL m_bHoldUnderground;
};
