// One wheel of a physics vehicle: it finds the ground with a probe along
// the vehicle's down axis, keeps a smoothed ground normal, its rolling and
// lateral directions (turned by the steering angle when steered), its drift
// angle and spin, and computes a spring-damper suspension force (a
// sub-stepped solver; a hard impulse when it bottoms out) and a tyre force
// (lateral grip with the brake and drive forces put on it). The vehicle
// applies the forces at the wheel's position.
#pragma once

#include "Math/TVector4.h"

class APhysicsVehicle;

// Filled by the riding and driving code, one per wheel.
struct APhysicsWheelSetup
{
  // Lateral grip coefficient.
  Vorlen::TFLOAT m_fGrip;
  Vorlen::TFLOAT m_fRadius;
  Vorlen::TFLOAT m_fSpringRate;
  Vorlen::TFLOAT m_fCompressionDamping;
  Vorlen::TFLOAT m_fReboundDamping;
  // The wheel touches the ground while the ground is nearer than this.
  Vorlen::TFLOAT m_fRestLength;
  // Compressed further, the suspension bottoms out.
  Vorlen::TFLOAT m_fMaxCompression;
  // Stored, not read.
  Vorlen::TFLOAT m_afOffsets[4];
  // Body-space position of the wheel.
  Vorlen::TVector4 m_vMountPoint;
  Vorlen::TBOOL m_bSteered;
  Vorlen::TBOOL m_bDriven;
  // The share of the vehicle's weight it carries.
  Vorlen::TFLOAT m_fStaticLoad;
  // 0 the bike's grip model, 1 the car's; any other gives no tyre force.
  Vorlen::TINT32 m_iTyreModel;
  // Grip factors while sliding, and while sliding with the brake on.
  Vorlen::TFLOAT m_fSlideGrip;
  Vorlen::TFLOAT m_fBrakingSlideGrip;
};

static_assert(sizeof(APhysicsWheelSetup) == 80);

// What the wheels collect when their suspension bottoms out in a step.
struct APhysicsBottomOut
{
  void Clear()
  {
    m_iCount = 0;
    m_fMaxOvershoot = 0.0f;
    m_vImpulse.Set(0.0f, 0.0f, 0.0f, 0.0f);
    m_vAngularImpulse.Set(0.0f, 0.0f, 0.0f, 0.0f);
  }

  Vorlen::TINT32 m_iCount = 0;
  Vorlen::TFLOAT m_fMaxOvershoot = 0.0f;
  Vorlen::TVector4 m_vImpulse = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 0.0f);
  Vorlen::TVector4 m_vAngularImpulse = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 0.0f);
};

class APhysicsWheel
{
public:
  enum TyreModel : Vorlen::TINT32
  {
    TyreModel_Bike = 0,
    TyreModel_Car = 1,
  };

  APhysicsWheel();

  // Stores the owner and copies the set-up.
  void Init(APhysicsVehicle* a_pVehicle, const APhysicsWheelSetup& a_rSetup);
  // The probe and the kinematics; after every step and on placement.
  void UpdateGeometry();
  // The force along the ground normal; a bottomed-out suspension adds its
  // impulse to the accumulator.
  Vorlen::TVector4 ComputeSuspensionForce(APhysicsBottomOut& a_rBottomOut);
  // The spring-damper solver, ten sub-steps towards the compression;
  // clamped to 0..a_fMaxForce.
  Vorlen::TFLOAT SolveSuspension(Vorlen::TFLOAT a_fTarget, Vorlen::TFLOAT a_fMaxForce);
  // Grip, brake and drive; zero on ground steeper than 45 degrees.
  Vorlen::TVector4 ComputeTyreForce(Vorlen::TFLOAT a_fDeltaTime);

  const APhysicsWheelSetup& GetSetup() const { return m_oSetup; }
  const Vorlen::TVector4& GetRollingDirection() const { return m_vRollingDirection; }
  const Vorlen::TVector4& GetLateralDirection() const { return m_vLateralDirection; }
  const Vorlen::TVector4& GetGroundNormal() const { return m_vGroundNormal; }
  const Vorlen::TVector4& GetContactPoint() const { return m_vContactPoint; }
  const Vorlen::TVector4& GetPosition() const { return m_vPosition; }
  const Vorlen::TVector4& GetPointVelocity() const { return m_vPointVelocity; }
  Vorlen::TFLOAT GetDriftAngle() const { return m_fDriftAngle; }
  // Radians per second.
  Vorlen::TFLOAT GetSpin() const { return m_fSpin; }
  void SetSpin(Vorlen::TFLOAT a_fSpin) { m_fSpin = a_fSpin; }
  // Radians, within +-2 pi.
  Vorlen::TFLOAT GetRotation() const { return m_fRotation; }
  Vorlen::TBOOL IsOnGround() const { return m_bOnGround; }
  // The distance to the ground along the down axis; the compression (its
  // negative) once the suspension force is computed.
  Vorlen::TFLOAT GetGroundDistance() const { return m_fGroundDistance; }
  Vorlen::TFLOAT GetPreviousCompression() const { return m_fPreviousCompression; }
  Vorlen::TFLOAT GetSuspensionForce() const { return m_fSuspensionForce; }
  void SetSuspensionForce(Vorlen::TFLOAT a_fForce) { m_fSuspensionForce = a_fForce; }
  Vorlen::TBOOL IsBottomedOut() const { return m_bBottomedOut; }
  Vorlen::TFLOAT GetLateralForce() const { return m_fLateralForce; }
  void SetLateralForce(Vorlen::TFLOAT a_fForce) { m_fLateralForce = a_fForce; }
  Vorlen::TFLOAT GetBrakeForce() const { return m_fBrakeForce; }
  void SetBrakeForce(Vorlen::TFLOAT a_fForce) { m_fBrakeForce = a_fForce; }
  Vorlen::TFLOAT GetDriveForce() const { return m_fDriveForce; }
  void SetDriveForce(Vorlen::TFLOAT a_fForce) { m_fDriveForce = a_fForce; }
  Vorlen::TFLOAT GetExtraLoad() const { return m_fExtraLoad; }
  void SetExtraLoad(Vorlen::TFLOAT a_fLoad) { m_fExtraLoad = a_fLoad; }
  Vorlen::TINT32 GetSurfaceKind() const { return m_iSurfaceKind; }
  Vorlen::TBOOL IsGripEnabled() const { return m_bGripEnabled; }
  void SetGripEnabled(Vorlen::TBOOL a_bEnabled) { m_bGripEnabled = a_bEnabled; }

private:
  // The grip factor while sliding: the slide grip, or with the brake on the
  // braking slide grip (a driven wheel's rising to the slide grip with
  // speed).
  Vorlen::TFLOAT SlideGripFactor() const;
  Vorlen::TVector4 ComputeTyreForceBike(Vorlen::TFLOAT a_fDeltaTime);
  Vorlen::TVector4 ComputeTyreForceCar(Vorlen::TFLOAT a_fDeltaTime);

  APhysicsVehicle* m_pVehicle;
  Vorlen::TVector4 m_vRollingDirection;
  Vorlen::TVector4 m_vLateralDirection;
  Vorlen::TVector4 m_vGroundNormal;
  Vorlen::TVector4 m_vContactPoint;
  Vorlen::TVector4 m_vPosition;
  Vorlen::TVector4 m_vPointVelocity;
  Vorlen::TFLOAT m_fDriftAngle;
  Vorlen::TFLOAT m_fSpin;
  Vorlen::TFLOAT m_fRotation;
  Vorlen::TBOOL m_bOnGround;
  Vorlen::TFLOAT m_fGroundDistance;
  Vorlen::TFLOAT m_fPreviousCompression;
  Vorlen::TFLOAT m_fSuspensionForce;
  Vorlen::TBOOL m_bBottomedOut;
  Vorlen::TFLOAT m_fLateralForce;
  Vorlen::TFLOAT m_fBrakeForce;
  Vorlen::TFLOAT m_fDriveForce;
  Vorlen::TFLOAT m_fExtraLoad;
  Vorlen::TINT32 m_iSurfaceKind;
  Vorlen::TBOOL m_bGripEnabled;
  APhysicsWheelSetup m_oSetup;
};
