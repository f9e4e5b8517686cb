// A unit moved like a thrown ball: it flies under gravity with drag,
// bounces off collision objects and the terrain (by the type's "Bounce"),
// slides off movable objects it lands on, comes to rest after a few still
// frames and can then hand its unit to another steer class. Thrown objects
// and the pieces of broken ones use it. It keeps its own place, facing and
// velocity; it has no kinematics object.
#pragma once

#include "UnitMovement/Steering/ASteer.h"

class ACollisionObject;

class ABallSteer2 : public ASteer
{
  TDECLARE_CLASS(ABallSteer2, ASteer)

public:
  // More still frames than this and the ball rests.
  static constexpr Vorlen::TINT32 REST_FRAMES = 5;
  static constexpr Vorlen::TINT32 CUE_BOUNCE = 259;
  // The flag of movable objects, which the ball slides off.
  static constexpr Vorlen::TUINT32 MOVABLE_FLAG = 0x80;
  // The bounces one move may take.
  static constexpr Vorlen::TINT32 MAX_BOUNCES = 16;

  ABallSteer2();
  ~ABallSteer2() override = default;

  // Where the steer before stood, moving along its own facing.
  Vorlen::TBOOL TakeOver(ASteer* a_pPrevious, Vorlen::TINT32 a_iLevel) override;
  Vorlen::TBOOL Initialise(AUnit* a_pUnit, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection,
                           Vorlen::TINT32 a_iLevel) override;
  // One frame of flight; at rest, the unit is handed to the rest steer
  // class (this steer is then gone) and the answer is false.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  Vorlen::TBOOL SetPosition(const Vorlen::TVector4& a_rPosition) override;
  Vorlen::TBOOL SetPositionVector3(const Vorlen::TVector3& a_rPosition) override;
  void SetDirection(const Vorlen::TVector4& a_rDirection) override { m_vFacing = a_rDirection; }
  void GetPosition(Vorlen::TVector4& a_rOut) override { a_rOut = m_vPosition; }
  void GetPositionVector3(Vorlen::TVector3& a_rOut) override;
  const Vorlen::TVector4& GetPositionRef() override { return m_vPosition; }
  void GetFacing(Vorlen::TVector4& a_rOut) override { a_rOut = m_vFacing; }
  const Vorlen::TVector4& GetFacingRef() override { return m_vFacing; }
  Vorlen::TFLOAT GetSpeed() override { return m_fSpeed; }
  Vorlen::TFLOAT GetDesiredSpeed() override { return 0.0f; }
  Vorlen::TFLOAT GetAestheticSpeed() override { return 0.0f; }
  void SetSpeed(Vorlen::TFLOAT) override {}
  // Flying again with that velocity.
  void SetVelocity(const Vorlen::TVector4& a_rVelocity) override;

  virtual void SetDrag(Vorlen::TFLOAT a_fDrag) { m_fDrag = a_fDrag; }
  virtual void SetBounceTravel(Vorlen::TFLOAT a_fShare) { m_fBounceTravel = a_fShare; }
  virtual void SetAlignToGround(Vorlen::TBOOL a_bOn) { m_bAlignToGround = a_bOn; }
  virtual Vorlen::TBOOL IsAtRest() { return m_iRestCount > REST_FRAMES; }

  void SetRestSteerClass(Vorlen::TClass* a_pClass) { m_pRestSteerClass = a_pClass; }
  // The simulated sphere's centre is the unit's position minus the shift.
  void SetCentreShift(const Vorlen::TVector4& a_rShift) { m_vCentreShift = a_rShift; }
  const Vorlen::TVector4& GetCentreShift() const { return m_vCentreShift; }

  const Vorlen::TVector4& GetDirection() const { return m_vDirection; }
  Vorlen::TINT32 GetRestCount() const { return m_iRestCount; }
  Vorlen::TFLOAT GetDrag() const { return m_fDrag; }
  Vorlen::TFLOAT GetSoundTimer() const { return m_fSoundTimer; }
  void SetGravity(Vorlen::TFLOAT a_fGravity) { m_fGravity = a_fGravity; }
  void SetCollisionMask(Vorlen::TUINT32 a_uiMask) { m_uiCollisionMask = a_uiMask; }
  Vorlen::TUINT32 GetCollisionMask() const { return m_uiCollisionMask; }

private:
  Vorlen::TFLOAT GetBallRadius() const;
  void SetMotion(const Vorlen::TVector4& a_rVelocity);
  // The ball's sphere swept along its direction through the objects (the
  // unit's own body passed over) and the terrain: the hit word, with the
  // travel shortened and the hit's normal and object.
  Vorlen::TUINT32 Sweep(Vorlen::TFLOAT& a_rfDistance, Vorlen::TVector4& a_rNormal, ACollisionObject*& a_rpObject, Vorlen::TUINT32 a_uiObjectMask);
  // Moves the centre a_fDistance along the direction, bouncing; a_fLift is
  // the frame's gravity share of the travel.
  Vorlen::TBOOL Move(Vorlen::TFLOAT a_fDistance, Vorlen::TFLOAT a_fLift, Vorlen::TBOOL a_bAllowRest, Vorlen::TINT32 a_iBounces);

  // The unit's position; the sphere's centre is this minus the shift.
  Vorlen::TVector4 m_vPosition;
  Vorlen::TVector4 m_vDirection;
  Vorlen::TVector4 m_vFacing;
  Vorlen::TVector4 m_vCentreShift;
  Vorlen::TFLOAT m_fGravity;
  // The object categories the sphere passes over.
  Vorlen::TUINT32 m_uiCollisionMask;
  Vorlen::TFLOAT m_fSpeed;
  // Frames counted towards rest.
  Vorlen::TINT32 m_iRestCount;
  // Share of the speed lost per second.
  Vorlen::TFLOAT m_fDrag;
  // Share of the frame's remaining travel kept after a bounce.
  Vorlen::TFLOAT m_fBounceTravel;
  // Time left before the next bounce sound may play.
  Vorlen::TFLOAT m_fSoundTimer;
  // At rest, the facing turns to the ground's normal.
  Vorlen::TBOOL m_bAlignToGround;
  Vorlen::TClass* m_pRestSteerClass;
};
