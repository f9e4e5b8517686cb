// The base of the physics vehicles (the bike and the car): the rigid body,
// the wheels' spin, the rider's or driver's inputs, the drive direction
// (gear), the contacts of the last step and the crash, wheelie and stoppie
// tests, which the kinds answer.
// Least version: only what its callers need so far.
#pragma once

#include "Physics/ARigidBody.h"

class APhysicsVehicle
{
public:
  static constexpr Vorlen::TINT32 MAX_WHEELS = 4;
  static constexpr Vorlen::TINT32 MAX_CONTACTS = 20;

  // One contact of the last step.
  struct Contact
  {
    Vorlen::TVector4 vNormal = Vorlen::TVector4::VEC_NEGY;
    Vorlen::TVector4 vPoint = Vorlen::TVector4::VEC_ZERO;
    Vorlen::TVector4 vRelativeVelocity = Vorlen::TVector4::VEC_ZERO;
    // The normal impulse.
    Vorlen::TFLOAT fMagnitude = 0.0f;
    Vorlen::TINT32 iSurfaceKind = -1;
  };

  APhysicsVehicle() = default;
  virtual ~APhysicsVehicle() = default;
  APhysicsVehicle(const APhysicsVehicle&) = delete;
  APhysicsVehicle& operator=(const APhysicsVehicle&) = delete;

  virtual Vorlen::TBOOL IsCrashed() { return TFALSE; }
  virtual Vorlen::TBOOL IsSliding() { return TFALSE; }
  virtual Vorlen::TBOOL IsWheelie() { return TFALSE; }
  virtual Vorlen::TBOOL IsStoppie() { return TFALSE; }

  ARigidBody& GetRigidBody() { return m_oBody; }
  // The body's angular velocity.
  void SetControlVector(const Vorlen::TVector4& a_rVector) { m_oBody.SetAngularVelocity(a_rVector); }

  // Radians per second; wheel 0 is the front wheel, 1 the rear.
  Vorlen::TFLOAT GetWheelSpin(Vorlen::TINT32 a_iWheel) const { return IsWheel(a_iWheel) ? m_afWheelSpin[a_iWheel] : 0.0f; }
  void SetWheelSpin(Vorlen::TINT32 a_iWheel, Vorlen::TFLOAT a_fSpin)
  {
    if (IsWheel(a_iWheel)) m_afWheelSpin[a_iWheel] = a_fSpin;
  }
  // Radians, applied to the steered wheels.
  Vorlen::TFLOAT GetSteeringAngle() const { return m_fSteeringAngle; }
  void SetSteeringAngle(Vorlen::TFLOAT a_fAngle) { m_fSteeringAngle = a_fAngle; }
  // The bike's signed lean of the last step.
  Vorlen::TFLOAT GetLean() const { return m_fLean; }
  void SetLean(Vorlen::TFLOAT a_fLean) { m_fLean = a_fLean; }
  Vorlen::TFLOAT GetThrottle() const { return m_fThrottle; }
  Vorlen::TFLOAT GetBrake() const { return m_fBrake; }
  void SetThrottle(Vorlen::TFLOAT a_fThrottle) { m_fThrottle = a_fThrottle; }
  void SetBrake(Vorlen::TFLOAT a_fBrake) { m_fBrake = a_fBrake; }
  // 0 reverse (the brake drives), 1 stopped, 2 and up forward.
  Vorlen::TINT32 GetGear() const { return m_iGear; }
  void SetGear(Vorlen::TINT32 a_iGear) { m_iGear = a_iGear; }
  Vorlen::TINT32 GetNumWheelsOnGround() const { return m_iWheelsOnGround; }
  void SetNumWheelsOnGround(Vorlen::TINT32 a_iCount) { m_iWheelsOnGround = a_iCount; }
  // At rest: no forces are computed.
  Vorlen::TBOOL IsAsleep() const { return m_bAsleep; }
  void SetControlFlag(Vorlen::TBOOL a_bAsleep) { m_bAsleep = a_bAsleep; }
  // The speeds the drive works between.
  Vorlen::TFLOAT GetMinSpeed() const { return m_fMinSpeed; }
  Vorlen::TFLOAT GetMaxSpeed() const { return m_fMaxSpeed; }
  void SetSpeedRange(Vorlen::TFLOAT a_fMin, Vorlen::TFLOAT a_fMax)
  {
    m_fMinSpeed = a_fMin;
    m_fMaxSpeed = a_fMax;
  }

  // Contacts of the last step. GetContact gives a record for any index below
  // MAX_CONTACTS, else null; AddContact the next record, reset, while fewer
  // than MAX_CONTACTS are used.
  Vorlen::TINT32 GetNumContacts() const { return m_iNumContacts; }
  Contact* GetContact(Vorlen::TINT32 a_iIndex) { return a_iIndex >= 0 && a_iIndex < MAX_CONTACTS ? &m_aContacts[a_iIndex] : TNULL; }
  Contact* AddContact()
  {
    if (m_iNumContacts >= MAX_CONTACTS) return TNULL;
    m_aContacts[m_iNumContacts] = Contact();
    return &m_aContacts[m_iNumContacts++];
  }
  void ClearContacts() { m_iNumContacts = 0; }

private:
  static Vorlen::TBOOL IsWheel(Vorlen::TINT32 a_iWheel) { return a_iWheel >= 0 && a_iWheel < MAX_WHEELS; }

  ARigidBody m_oBody;
  Vorlen::TFLOAT m_afWheelSpin[MAX_WHEELS] = {};
  Vorlen::TFLOAT m_fSteeringAngle = 0.0f;
  Vorlen::TFLOAT m_fLean = 0.0f;
  Vorlen::TFLOAT m_fThrottle = 0.0f;
  Vorlen::TFLOAT m_fBrake = 0.0f;
  Vorlen::TINT32 m_iGear = 1;
  Vorlen::TINT32 m_iWheelsOnGround = 2;
  Vorlen::TBOOL m_bAsleep = TFALSE;
  Vorlen::TFLOAT m_fMinSpeed = 0.0f;
  Vorlen::TFLOAT m_fMaxSpeed = 1.0f;
  Vorlen::TINT32 m_iNumContacts = 0;
  Contact m_aContacts[MAX_CONTACTS];
};
