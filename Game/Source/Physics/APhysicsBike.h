// The two-wheeled vehicle the characters ride: a speed-limited drive
// without a gearbox, reverse by holding the brake, a jump, wheelies and
// stoppies held by a pitch controller, a lean controller, steering in the
// air, a power slide, crash detection (with the direction and velocity of
// the rider's fall), putting itself back on its wheels, and coming to rest.
// Wheel 0 is the front wheel, 1 the rear; gears 0 reverse, 1 stopped, 2
// forward.
//
//   APhysicsBike* pBike = AVehicleManager::CreateBike();
//   pBike->Init(oBikeSetup, oVehicleSetup, oFront, oRear);
//   pBike->Place(vPosition, qOrientation);
//   AVehicleManager::AddVehicle(pBike);
//   pBike->SetThrottle(1.0f);
#pragma once

#include "Physics/ABikePhysicsEventHandler.h"
#include "Physics/APhysicsVehicle.h"

struct APhysicsBikeSetup
{
  // Not read.
  Vorlen::TINT32 m_iCount;
  Vorlen::TFLOAT m_fNormalTopSpeed;
  // With a throttle above 1.
  Vorlen::TFLOAT m_fBoostTopSpeed;
  Vorlen::TFLOAT m_fReverseTopSpeed;
  Vorlen::TFLOAT m_fWheelieTopSpeed;
  // Radians.
  Vorlen::TFLOAT m_fMaxLeanAngle;
  Vorlen::TFLOAT m_fDriveForce;
  Vorlen::TFLOAT m_fBoostDriveForce;
  Vorlen::TFLOAT m_fBrakeForce;
  Vorlen::TFLOAT m_fJumpForce;
  // Wheelies and stoppies start above the minimum and reach their full
  // angle at the full speed.
  Vorlen::TFLOAT m_fStuntMinSpeed;
  Vorlen::TFLOAT m_fStuntFullSpeed;
  Vorlen::TFLOAT m_fMaxWheelieAngle;
  Vorlen::TFLOAT m_fMaxStoppieAngle;
  // The riding code switches the body to the second when the rider falls.
  ARigidBodyShape m_oRidingShape;
  ARigidBodyShape m_oCrashedShape;
};

class APhysicsBike : public APhysicsVehicle
{
public:
  // cos 85 and cos 60 degrees, as the double cosines stored as floats.
  static const Vorlen::TFLOAT COS_85;
  static const Vorlen::TFLOAT COS_60;

  enum CrashKind : Vorlen::TINT32
  {
    CrashKind_None = 0,
    CrashKind_Forward = 1,
    CrashKind_Backward = 2,
  };

  APhysicsBike();
  // Unhooks the handler and leaves the manager's body list.
  ~APhysicsBike() override;

  // The set-ups copied; the body a solid box of the mass, damped, with the
  // riding shape and the bike's material (registered with the manager).
  void Init(const APhysicsBikeSetup& a_rBike, const APhysicsVehicleSetup& a_rVehicle, const APhysicsWheelSetup& a_rFront,
            const APhysicsWheelSetup& a_rRear);

  // APhysicsVehicle
  void Update(Vorlen::TFLOAT a_fDeltaTime) override;
  void PostUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  Vorlen::TBOOL IsCrashed() override { return m_bCrashed; }
  Vorlen::TBOOL IsSliding() override { return m_bPowerSlide; }
  Vorlen::TBOOL IsWheelie() override { return m_bWheelie; }
  Vorlen::TBOOL IsStoppie() override { return m_bStoppie; }
  void DoNothing() override {}
  // On its side or upside down with the ground within 1.5 below: upright.
  void Recover() override;
  void CollideOwnShape(Vorlen::TFLOAT a_fDeltaTime) override;

  // The rider: leaning back (negative) or forward, -1..1.
  void SetPitchInput(Vorlen::TFLOAT a_fInput);
  Vorlen::TFLOAT GetPitchInput() const { return m_fPitchInput; }
  void RequestJump() { m_bJumpRequest = TTRUE; }
  Vorlen::TBOOL IsJumpRequested() const { return m_bJumpRequest; }
  Vorlen::TBOOL IsJumping() const { return m_bJumping; }
  void SetJumping(Vorlen::TBOOL a_bJumping) { m_bJumping = a_bJumping; }
  // The riding code's: the rider has fallen off, or a crash is forced.
  void SetCrashed(Vorlen::TBOOL a_bCrashed) { m_bCrashed = a_bCrashed; }
  void SetCrashRequest(Vorlen::TBOOL a_bRequest) { m_bCrashRequest = a_bRequest; }
  // A crash was detected (until ClearCrash): its kind, the velocity and the
  // flat direction of the rider's fall.
  Vorlen::TBOOL IsCrashing() const { return m_bCrashing; }
  Vorlen::TINT32 GetCrashKind() const { return m_iCrashKind; }
  const Vorlen::TVector4& GetCrashVelocity() const { return m_vCrashVelocity; }
  const Vorlen::TVector4& GetCrashDirection() const { return m_vCrashDirection; }
  void ClearCrash();
  // asin of -Z.y after each step, and the step before's.
  Vorlen::TFLOAT GetPitch() const { return m_fPitch; }
  Vorlen::TFLOAT GetPreviousPitch() const { return m_fPreviousPitch; }
  const APhysicsBikeSetup& GetBikeSetup() const { return m_oBikeSetup; }
  ABikePhysicsEventHandler& GetEventHandler() { return m_oEventHandler; }

  // The parts of the step, in the update's order.
  void UpdateDriveState();
  void UpdateJump();
  void ApplyDrive();
  void ApplyBrakes();
  void ApplyWheelie();
  void ApplyStoppie();
  void ApplyAirControl();
  void ApplySlideTorque();
  void UpdateSlide();
  void ApplyLean();
  void UpdateRest();
  // The post-update's.
  void DetectCrash();
  void UpdateCrashedRest();

private:
  Vorlen::TFLOAT ForwardSpeed() const { return m_vLocalVelocity.z; }
  Vorlen::TBOOL BothWheelsDown() const { return m_iWheelsOnGround >= 2; }
  // The bike's tilt from upright in radians, signed by its side.
  Vorlen::TFLOAT GetTilt() const;

  Vorlen::TFLOAT m_fPitchInput;
  Vorlen::TBOOL m_bJumpRequest;
  Vorlen::TBOOL m_bJumping;
  Vorlen::TFLOAT m_fPitch;
  Vorlen::TFLOAT m_fPreviousPitch;
  Vorlen::TBOOL m_bCrashed;
  Vorlen::TBOOL m_bCrashRequest;
  Vorlen::TBOOL m_bWheelie;
  Vorlen::TBOOL m_bStoppie;
  Vorlen::TVector4 m_vCrashVelocity;
  Vorlen::TVector4 m_vCrashDirection;
  Vorlen::TBOOL m_bCrashing;
  Vorlen::TINT32 m_iCrashKind;
  Vorlen::TBOOL m_bPowerSlide;
  ABikePhysicsEventHandler m_oEventHandler;
  APhysicsBikeSetup m_oBikeSetup;
};
