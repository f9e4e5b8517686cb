// A hovering craft that follows a target unit: a fixed height above it with
// a slow bob, faster when the target is far and slow when near, its course
// turned towards the target when it lies well off it, its heading following
// the course and its body leaning forward with speed. No physics, no
// collision: the steer writes its unit's model matrix every frame.
#pragma once

#include "Math/TMatrix44.h"
#include "UnitMovement/Steering/ASteer.h"

class ACarHeliSteer : public ASteer
{
  TDECLARE_CLASS(ACarHeliSteer, ASteer)

public:
  static constexpr Vorlen::TFLOAT SPEED_RATE = 30.0f;
  static constexpr Vorlen::TFLOAT COURSE_TURN_RATE = 3.1415927f;
  static constexpr Vorlen::TFLOAT COURSE_TURN_GATE = 0.5f;
  static constexpr Vorlen::TFLOAT HEADING_TURN_RATE = 0.5235988f;
  static constexpr Vorlen::TFLOAT HEADING_TURN_GATE = 0.3926991f;
  static constexpr Vorlen::TFLOAT BOB_RATE = 90.0f;
  static constexpr Vorlen::TFLOAT LEAN_LIMIT = 0.76f;

  ACarHeliSteer();
  ~ACarHeliSteer() override = default;

  AFunctionTable* GetFunctionTable() override { return &ms_oFunctionTable; }
  Vorlen::TBOOL TakeOver(ASteer* a_pPrevious, Vorlen::TINT32 a_iLevel) override;
  Vorlen::TBOOL Initialise(AUnit* a_pUnit, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection,
                           Vorlen::TINT32 a_iLevel) override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  Vorlen::TBOOL SetPosition(const Vorlen::TVector4& a_rPosition) override;
  Vorlen::TBOOL SetPositionVector3(const Vorlen::TVector3& a_rPosition) override;
  // Not normalised.
  void SetDirection(const Vorlen::TVector4& a_rDirection) override { m_vForward = a_rDirection; }
  void GetPosition(Vorlen::TVector4& a_rOut) override { a_rOut = m_vPosition; }
  void GetPositionVector3(Vorlen::TVector3& a_rOut) override;
  const Vorlen::TVector4& GetPositionRef() override { return m_vPosition; }
  void GetFacing(Vorlen::TVector4& a_rOut) override { a_rOut = m_vForward; }
  void GetFacingVector3(Vorlen::TVector3& a_rOut) override;
  const Vorlen::TVector4& GetFacingRef() override { return m_vForward; }
  void GetVelocityPoint(Vorlen::TVector4& a_rOut) override { a_rOut = m_vVelocity; }
  Vorlen::TVector4& GetVelocity(Vorlen::TVector4& a_rOut) override;
  // The velocity's length.
  Vorlen::TFLOAT GetSpeed() override { return m_vVelocity.Magnitude(); }
  // The speed, and the velocity at that length.
  void SetSpeed(Vorlen::TFLOAT a_fSpeed) override;
  // The speed is left alone.
  void SetVelocity(const Vorlen::TVector4& a_rVelocity) override { m_vVelocity = a_rVelocity; }

  // The unit followed (held through its proxy) and the activity switch,
  // off at creation; an active craft without a target with a steer only
  // keeps its body upright.
  void SetTarget(AUnit* a_pTarget);
  AUnit* GetTarget() const;
  void SetActive(Vorlen::TBOOL a_bActive) { m_bActive = a_bActive; }
  Vorlen::TBOOL IsActive() const { return m_bActive; }
  Vorlen::TFLOAT GetCourseSpeed() const { return m_fSpeed; }
  Vorlen::TFLOAT GetBobPhase() const { return m_fBobPhase; }
  const Vorlen::TMatrix44& GetModelMatrix() const { return m_mModel; }
  const Vorlen::TVector4& GetUp() const { return m_vUp; }

  static AFunctionTable ms_oFunctionTable;

private:
  // The body from the velocity: lean, axes, model matrix, the unit's model.
  void UpdateBody();

  Vorlen::TRef<AUnitProxy> m_oTarget;
  Vorlen::TFLOAT m_fHoverHeight;
  Vorlen::TFLOAT m_fBobAmplitude;
  Vorlen::TFLOAT m_fBobPhase;
  Vorlen::TFLOAT m_fNearDistanceSq;
  Vorlen::TFLOAT m_fSpeed;
  Vorlen::TFLOAT m_fMaxSpeed;
  Vorlen::TFLOAT m_fMinSpeed;
  Vorlen::TBOOL m_bActive;
  Vorlen::TVector4 m_vPosition;
  Vorlen::TVector4 m_vVelocity;
  Vorlen::TVector4 m_vForward;
  Vorlen::TVector4 m_vUp;
  Vorlen::TVector4 m_vRight;
  Vorlen::TMatrix44 m_mModel;
};
