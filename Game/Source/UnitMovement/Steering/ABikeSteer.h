// The steer of a unit riding a bicycle: its position, facing and speed come
// from the physics bike it rides; it keeps the rider's trick state, which
// the rider's bike animation controller writes back.
// Least version: only what its callers need so far.
#pragma once

#include "UnitMovement/Steering/ACommonSteer.h"

class APhysicsVehicle;

class ABikeSteer : public ACommonSteer
{
  TDECLARE_CLASS(ABikeSteer, ACommonSteer)

public:
  ABikeSteer();
  ~ABikeSteer() override = default;

  // The rider's control vector is not taken yet.
  Vorlen::TBOOL SetDesiredVelocity(const Vorlen::TVector4&) override { return TFALSE; }
  // The rigid body's position; the origin without a bike.
  void GetPosition(Vorlen::TVector4& a_rOut) override { a_rOut = GetPositionRef(); }
  const Vorlen::TVector4& GetPositionRef() override;
  // The third axis of the body's matrix (GetFacing sets w to 1).
  void GetFacing(Vorlen::TVector4& a_rOut) override;
  const Vorlen::TVector4& GetFacingRef() override;
  // The signed speed along the bike's forward axis; SetSpeed only stores it.
  Vorlen::TFLOAT GetSpeed() override { return m_fForwardSpeed; }
  void SetSpeed(Vorlen::TFLOAT a_fSpeed) override { m_fForwardSpeed = a_fSpeed; }

  // The physics bike ridden; not owned.
  APhysicsVehicle* GetPhysicsVehicle() const { return m_pVehicle; }
  void SetPhysicsVehicle(APhysicsVehicle* a_pVehicle) { m_pVehicle = a_pVehicle; }

  // The rider's control vector of the frame: x steering, y lean, z
  // throttle (above 0 accelerates, below 0 brakes), w jump presses. Only
  // kept yet.
  virtual void SetBikeInput(const Vorlen::TVector4& a_rInput) { m_vBikeInput = a_rInput; }
  const Vorlen::TVector4& GetBikeInput() const { return m_vBikeInput; }
  // A trick may start now; set from outside until the riding update exists.
  Vorlen::TBOOL CanStartTrick() const { return m_bCanStartTrick; }
  void SetCanStartTrick(Vorlen::TBOOL a_bCan) { m_bCanStartTrick = a_bCan; }
  // The bell of the bike's kind; only counted yet.
  void RingBell() { m_iNumBellRings++; }
  Vorlen::TINT32 GetNumBellRings() const { return m_iNumBellRings; }

  // Tricks: held and which (1 left, 2 centre, anything else right), and the
  // rider's trick state (0 riding, 1 starting, 2 in progress, 3 ending).
  void SetTrick(Vorlen::TBOOL a_bHeld, Vorlen::TINT32 a_iKind);
  Vorlen::TBOOL IsTrickHeld() const { return m_bTrickHeld; }
  Vorlen::TINT32 GetTrickKind() const { return m_iTrickKind; }
  Vorlen::TINT32 GetRiderState() const { return m_iRiderState; }
  void SetRiderState(Vorlen::TINT32 a_iState) { m_iRiderState = a_iState; }
  // No wheel on the ground (false without a bike).
  Vorlen::TBOOL IsAirborne() const;
  // A jump was requested or started this frame.
  Vorlen::TBOOL HasJumped() const { return m_bJumped; }
  // The rear wheel slides.
  Vorlen::TBOOL IsSkidding() const { return m_bSkidding; }
  // The rider stands the bike still.
  Vorlen::TBOOL IsHolding() const { return m_bHolding; }
  void SetHolding(Vorlen::TBOOL a_bHolding) { m_bHolding = a_bHolding; }
  // What the riding update leaves behind, until it exists.
  void SetRidingState(Vorlen::TBOOL a_bJumped, Vorlen::TBOOL a_bSkidding)
  {
    m_bJumped = a_bJumped;
    m_bSkidding = a_bSkidding;
  }

  // A crash sound unless one still plays, and the controller's rumble for
  // the first player; only counted yet.
  void PlayCrashFeedback() { m_iNumCrashFeedbacks++; }
  Vorlen::TINT32 GetNumCrashFeedbacks() const { return m_iNumCrashFeedbacks; }

private:
  APhysicsVehicle* m_pVehicle;
  Vorlen::TFLOAT m_fForwardSpeed;
  Vorlen::TBOOL m_bTrickHeld;
  Vorlen::TINT32 m_iTrickKind;
  Vorlen::TINT32 m_iRiderState;
  Vorlen::TBOOL m_bJumped;
  Vorlen::TBOOL m_bSkidding;
  Vorlen::TBOOL m_bHolding;
  Vorlen::TINT32 m_iNumCrashFeedbacks;
  Vorlen::TVector4 m_vFacing;
  Vorlen::TVector4 m_vBikeInput = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 0.0f);
  Vorlen::TBOOL m_bCanStartTrick = TTRUE;
  Vorlen::TINT32 m_iNumBellRings = 0;
};
