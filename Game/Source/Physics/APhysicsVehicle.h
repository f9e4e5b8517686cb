// The base of the physics vehicles (the bike and the car): the rigid body,
// up to four wheels, the engine records, the rider's or driver's inputs,
// the gear (drive direction), the resting state, the contacts of the step
// and the common forces (gravity, drag, damping of rotations, steering).
// Vehicles come from the vehicle manager's pools, are initialised with
// set-up records by the code that rides or drives them, placed, registered
// with the manager and stepped by it at 1/60 s.
//
// Axes: X, Y and Z are the rows of the body's transform, Y pointing down
// (the world's up is -Y) and Z forward.
#pragma once

#include "Physics/APhysicsEngine.h"
#include "Physics/APhysicsWheel.h"
#include "Physics/ARigidBody.h"

struct AVehicleRayCast;

// Given to the bike's and the car's initialisation.
struct APhysicsVehicleSetup
{
  // The body gets the mass and inertia of a solid box of this mass.
  Vorlen::TFLOAT m_fMass;
  // The box's size.
  Vorlen::TVector4 m_vSize;
  // Seconds the brake must be held while stopped before reverse engages.
  Vorlen::TFLOAT m_fReverseDelay;
  // Radians.
  Vorlen::TFLOAT m_fMaxSteeringAngle;
  // k of the speed-dependent steering limit.
  Vorlen::TFLOAT m_fSteeringSpeedFactor;
  // Below this wheel speed the tyres use the grip-force model.
  Vorlen::TFLOAT m_fGripSpeed;
  // 2 for the bike, 4 for the car.
  Vorlen::TINT32 m_iNumWheels;
  Vorlen::TFLOAT m_fRollingDrag;
  // Quadratic drag by the surface kind under a wheel.
  Vorlen::TFLOAT m_fSurfaceDragOther;
  Vorlen::TFLOAT m_fSurfaceDragKind1;
  Vorlen::TFLOAT m_fSurfaceDragKind7;
  Vorlen::TFLOAT m_fSurfaceDragKind0;
};

static_assert(sizeof(APhysicsVehicleSetup) == 60);

class APhysicsVehicle
{
public:
  static constexpr Vorlen::TINT32 MAX_WHEELS = 4;
  static constexpr Vorlen::TINT32 MAX_CONTACTS = 20;
  static constexpr Vorlen::TFLOAT GRAVITY = 19.6f;

  // One contact of the step, written by the body's event handler.
  struct Contact
  {
    Vorlen::TVector4 vNormal = Vorlen::TVector4::VEC_NEGY;
    Vorlen::TVector4 vPoint = Vorlen::TVector4::VEC_ZERO;
    // The vehicle's velocity, less the other body's for a body contact.
    Vorlen::TVector4 vRelativeVelocity = Vorlen::TVector4::VEC_ZERO;
    // The normal impulse.
    Vorlen::TFLOAT fMagnitude = 0.0f;
    Vorlen::TINT32 iSurfaceKind = -1;
    ARigidBody* pOtherBody = TNULL;
    ACollisionObject* pObject = TNULL;
  };

  APhysicsVehicle();
  // The body is made inactive; the vehicle leaves the manager's list.
  virtual ~APhysicsVehicle();
  APhysicsVehicle(const APhysicsVehicle&) = delete;
  APhysicsVehicle& operator=(const APhysicsVehicle&) = delete;

  // The step (the manager's)

  // Stores the step time, clears the bottom-out accumulator and the
  // contacts, and takes the local velocity.
  virtual void Update(Vorlen::TFLOAT a_fDeltaTime);
  // Keeps the pose and velocities as the previous ones.
  virtual void PostUpdate(Vorlen::TFLOAT a_fDeltaTime);
  virtual Vorlen::TBOOL IsCrashed() { return TFALSE; }
  virtual Vorlen::TBOOL IsSliding() { return TFALSE; }
  virtual Vorlen::TBOOL IsWheelie() { return TFALSE; }
  virtual Vorlen::TBOOL IsStoppie() { return TFALSE; }
  virtual void DoNothing() {}
  // Every wheel's suspension force at its position, then the bottom-out.
  virtual void ApplySuspension();
  // Puts the vehicle back on its wheels when it may.
  virtual void Recover() = 0;
  // The own shape against the world, contacts made vehicle contacts.
  virtual void CollideOwnShape(Vorlen::TFLOAT a_fDeltaTime) = 0;

  // Placement and rest

  // At the pose (also the previous one), at rest, awake, wheels updated.
  void Place(const Vorlen::TVector4& a_rPosition, const Vorlen::TQuaternion& a_rOrientation);
  // The same at the present pose.
  void Stop();
  // At rest with no forces computed (when awake).
  void PutToSleep();
  // Sets the asleep flag directly (the rider holding the vehicle); wheels
  // stop spinning when set.
  void SetControlFlag(Vorlen::TBOOL a_bAsleep);
  Vorlen::TBOOL IsAsleep() const { return m_bAsleep; }
  void WakeUp() { m_bAsleep = TFALSE; }
  void SetActive(Vorlen::TBOOL a_bActive) { m_bActive = a_bActive; }
  Vorlen::TBOOL IsActive() const { return m_bActive; }

  // Inputs

  // -1..1 through the response curve (0.2 at 0.8, then steeper).
  void SetSteering(Vorlen::TFLOAT a_fSteering);
  Vorlen::TFLOAT GetSteering() const { return m_fSteering; }
  // 0..maximum throttle.
  void SetThrottle(Vorlen::TFLOAT a_fThrottle);
  Vorlen::TFLOAT GetThrottle() const { return m_fThrottle; }
  void SetMaxThrottle(Vorlen::TFLOAT a_fMax) { m_fMaxThrottle = a_fMax; }
  Vorlen::TFLOAT GetMaxThrottle() const { return m_fMaxThrottle; }
  // 0..1.
  void SetBrake(Vorlen::TFLOAT a_fBrake);
  Vorlen::TFLOAT GetBrake() const { return m_fBrake; }
  void SetHandbrake(Vorlen::TFLOAT a_fHandbrake);
  Vorlen::TFLOAT GetHandbrake() const { return m_fHandbrake; }
  // The body's angular velocity.
  void SetControlVector(const Vorlen::TVector4& a_rVector) { m_oBody.SetAngularVelocity(a_rVector); }
  void SetBoosted(Vorlen::TBOOL a_bBoosted) { m_bBoosted = a_bBoosted; }
  Vorlen::TBOOL IsBoosted() const { return m_bBoosted; }

  // State the riding and driving code reads and writes

  // 0 reverse, 1 neutral (stopped), 2 and up forward; kept within the
  // gear table.
  Vorlen::TINT32 GetGear() const { return m_oGear.m_iGear; }
  void SetGear(Vorlen::TINT32 a_iGear);
  Vorlen::TINT32 GetPreviousGear() const { return m_oGear.m_iPrevious; }
  APhysicsGear& GetGearState() { return m_oGear; }
  Vorlen::TBOOL IsReverseAllowed() const { return m_bReverseAllowed; }
  void SetReverseAllowed(Vorlen::TBOOL a_bAllowed) { m_bReverseAllowed = a_bAllowed; }
  // The player drives it: a racing steer ramps its pedals instead of
  // jumping them.
  Vorlen::TBOOL IsPlayerDriven() const { return m_bPlayerDriven; }
  void SetPlayerDriven(Vorlen::TBOOL a_bPlayer) { m_bPlayerDriven = a_bPlayer; }
  // Cleared, the vehicle waits at the start line: the throttle revs the
  // engine in neutral and no gear engages (set by default).
  Vorlen::TBOOL IsGo() const { return m_bGo; }
  void SetGo(Vorlen::TBOOL a_bGo) { m_bGo = a_bGo; }
  // Two flag words the driving games may mark; nothing in the simulation
  // reads them yet.
  static constexpr Vorlen::TINT32 NUM_FLAG_WORDS = 2;
  Vorlen::TUINT32 GetFlagWord(Vorlen::TINT32 a_iWord) const { return a_iWord >= 0 && a_iWord < NUM_FLAG_WORDS ? m_auiFlagWords[a_iWord] : 0u; }
  void SetFlagWord(Vorlen::TINT32 a_iWord, Vorlen::TUINT32 a_uiFlags)
  {
    if (a_iWord >= 0 && a_iWord < NUM_FLAG_WORDS) m_auiFlagWords[a_iWord] = a_uiFlags;
  }
  Vorlen::TBOOL IsAutomaticFirstGear() const { return m_bAutomaticFirstGear; }
  void SetAutomaticFirstGear(Vorlen::TBOOL a_bAutomatic) { m_bAutomaticFirstGear = a_bAutomatic; }
  Vorlen::TBOOL IsAutoRecover() const { return m_bAutoRecover; }
  void SetAutoRecover(Vorlen::TBOOL a_bAutoRecover) { m_bAutoRecover = a_bAutoRecover; }
  Vorlen::TBOOL IsSlideEnabled() const { return m_bSlideEnabled; }
  void SetSlideEnabled(Vorlen::TBOOL a_bEnabled) { m_bSlideEnabled = a_bEnabled; }
  Vorlen::TINT32 GetNumWheelsOnGround() const { return m_iWheelsOnGround; }
  void SetNumWheelsOnGround(Vorlen::TINT32 a_iCount) { m_iWheelsOnGround = a_iCount; }
  // Radians, applied to the steered wheels.
  Vorlen::TFLOAT GetSteeringAngle() const { return m_fSteeringAngle; }
  void SetSteeringAngle(Vorlen::TFLOAT a_fAngle) { m_fSteeringAngle = a_fAngle; }
  // Radians per second; wheel 0 is the front wheel.
  Vorlen::TFLOAT GetWheelSpin(Vorlen::TINT32 a_iWheel) const { return IsWheel(a_iWheel) ? m_aWheels[a_iWheel].GetSpin() : 0.0f; }
  void SetWheelSpin(Vorlen::TINT32 a_iWheel, Vorlen::TFLOAT a_fSpin)
  {
    if (IsWheel(a_iWheel)) m_aWheels[a_iWheel].SetSpin(a_fSpin);
  }
  // The bike's signed lean of the last step (0 for the car).
  Vorlen::TFLOAT GetLean() const { return m_fLean; }
  void SetLean(Vorlen::TFLOAT a_fLean) { m_fLean = a_fLean; }
  // The speeds the rider's animation and camera blend between (the bike's
  // normal and boost top speeds).
  Vorlen::TFLOAT GetMinSpeed() const { return m_fMinSpeed; }
  Vorlen::TFLOAT GetMaxSpeed() const { return m_fMaxSpeed; }
  void SetSpeedRange(Vorlen::TFLOAT a_fMin, Vorlen::TFLOAT a_fMax)
  {
    m_fMinSpeed = a_fMin;
    m_fMaxSpeed = a_fMax;
  }

  ARigidBody& GetRigidBody() { return m_oBody; }
  const ARigidBody& GetRigidBody() const { return m_oBody; }
  APhysicsWheel& GetWheel(Vorlen::TINT32 a_iWheel) { return m_aWheels[a_iWheel]; }
  Vorlen::TINT32 GetNumWheels() const { return m_oSetup.m_iNumWheels; }
  const APhysicsVehicleSetup& GetSetup() const { return m_oSetup; }
  APhysicsEngine& GetEngine() { return m_oEngine; }
  APhysicsEngine2& GetGearboxEngine() { return m_oGearboxEngine; }
  // The body's velocity in the vehicle's axes at the start of the step (z
  // the forward speed), and that of the step before.
  const Vorlen::TVector4& GetLocalVelocity() const { return m_vLocalVelocity; }
  const Vorlen::TVector4& GetPreviousLocalVelocity() const { return m_vPreviousLocalVelocity; }
  const Vorlen::TVector4& GetPreviousPosition() const { return m_vPreviousPosition; }
  const Vorlen::TQuaternion& GetPreviousOrientation() const { return m_oPreviousOrientation; }
  const Vorlen::TVector4& GetPreviousVelocity() const { return m_vPreviousVelocity; }
  Vorlen::TFLOAT GetStepTime() const { return m_fStepTime; }
  Vorlen::TFLOAT GetStopTimer() const { return m_fStopTimer; }
  APhysicsBottomOut& GetBottomOut() { return m_oBottomOut; }

  // The body's centre of mass while the forces are computed and it is
  // integrated, and while the world collision runs.
  void SetDynamicsCentre(const Vorlen::TVector4& a_rCentre) { m_vDynamicsCentre = a_rCentre; }
  void SetCollisionCentre(const Vorlen::TVector4& a_rCentre) { m_vCollisionCentre = a_rCentre; }
  const Vorlen::TVector4& GetDynamicsCentre() const { return m_vDynamicsCentre; }
  const Vorlen::TVector4& GetCollisionCentre() const { return m_vCollisionCentre; }
  void UseDynamicsCentre() { m_oBody.SetCentreOfMass(m_vDynamicsCentre); }
  void UseCollisionCentre() { m_oBody.SetCentreOfMass(m_vCollisionCentre); }

  // Contacts of the step. GetContact gives a record for any index below
  // MAX_CONTACTS, else null; AddContact the next record, reset, while fewer
  // than MAX_CONTACTS are used.
  Vorlen::TINT32 GetNumContacts() const { return m_iNumContacts; }
  Contact* GetContact(Vorlen::TINT32 a_iIndex) { return a_iIndex >= 0 && a_iIndex < MAX_CONTACTS ? &m_aContacts[a_iIndex] : TNULL; }
  Contact* AddContact();
  void ClearContacts() { m_iNumContacts = 0; }

  // Every used wheel's geometry; counts the wheels on the ground.
  void UpdateWheels();

  // The common forces (into the body's accumulators)

  // Narrower with speed: max / (k |v|^2 + 1).
  void UpdateSteeringAngle();
  void ApplyGravity();
  void ApplyRollingDrag();
  void ApplySurfaceDrag();
  void ApplyTyreForces();
  void DampPitchRate();
  // Once per flight, while rising or level.
  void DampAirbornePitch();
  void DampAirborneRoll();
  // The wheels' bottom-out impulses, averaged and clamped, at once.
  void ApplyBottomOut();

  // The switches of the box sweeps (on during rides, races and chases).
  static void SetObjectCollisionEnabled(Vorlen::TBOOL a_bEnabled);
  static void SetUsePlaneNormals(Vorlen::TBOOL a_bEnabled);

  // The ground between two points: the nearest terrain face facing the
  // probe, or a nearer collision object facing it (skip flags for the
  // objects, query flags for the terrain). After a miss the record means
  // nothing.
  static Vorlen::TBOOL ProbeGround(const Vorlen::TVector4& a_rFrom, const Vorlen::TVector4& a_rTo, AVehicleRayCast* a_pOut, Vorlen::TUINT32 a_uiSkipFlags,
                                   Vorlen::TUINT32 a_uiQueryFlags);

protected:
  static Vorlen::TBOOL IsWheel(Vorlen::TINT32 a_iWheel) { return a_iWheel >= 0 && a_iWheel < MAX_WHEELS; }
  // The number of wheels in use.
  Vorlen::TINT32 NumWheels() const;
  // The body's X, Y, Z axes.
  const Vorlen::TVector4& AxisX() const { return m_oBody.GetMatrix().AsBasisVector4(0); }
  const Vorlen::TVector4& AxisY() const { return m_oBody.GetMatrix().AsBasisVector4(1); }
  const Vorlen::TVector4& AxisZ() const { return m_oBody.GetMatrix().AsBasisVector4(2); }
  // Copies the set-up, wheel count kept within the wheels.
  void SetSetup(const APhysicsVehicleSetup& a_rSetup);
  // The body from the set-up: a solid box of the mass, at rest at the
  // origin.
  void SetupBody();
  // The vehicle contacts of the step (read after the step).
  Vorlen::TBOOL HadContacts() const { return m_iNumContacts > 0; }

  ARigidBody m_oBody;
  APhysicsWheel m_aWheels[MAX_WHEELS];
  APhysicsGear m_oGear;
  // The bike's time with the brake held while stopped.
  Vorlen::TFLOAT m_fGearTimer;
  Vorlen::TBOOL m_bReverseAllowed;
  Vorlen::TBOOL m_bAutomaticFirstGear;
  APhysicsEngine m_oEngine;
  APhysicsEngine2 m_oGearboxEngine;
  APhysicsBottomOut m_oBottomOut;
  Contact m_aContacts[MAX_CONTACTS];
  Vorlen::TINT32 m_iNumContacts;
  // -1..1 after the response curve.
  Vorlen::TFLOAT m_fSteering;
  Vorlen::TFLOAT m_fThrottle;
  Vorlen::TFLOAT m_fBrake;
  Vorlen::TFLOAT m_fHandbrake;
  Vorlen::TFLOAT m_fSteeringAngle;
  Vorlen::TFLOAT m_fStepTime;
  // Time spent slow while waiting to come to rest.
  Vorlen::TFLOAT m_fStopTimer;
  Vorlen::TBOOL m_bAsleep;
  Vorlen::TBOOL m_bAutoRecover;
  Vorlen::TBOOL m_bSlideEnabled;
  Vorlen::TINT32 m_iWheelsOnGround;
  Vorlen::TBOOL m_bAirborneDampingDone;
  Vorlen::TVector4 m_vLocalVelocity;
  Vorlen::TVector4 m_vPreviousLocalVelocity;
  Vorlen::TVector4 m_vPreviousPosition;
  Vorlen::TQuaternion m_oPreviousOrientation;
  Vorlen::TVector4 m_vPreviousVelocity;
  Vorlen::TVector4 m_vDynamicsCentre;
  Vorlen::TVector4 m_vCollisionCentre;
  Vorlen::TBOOL m_bActive;
  APhysicsVehicleSetup m_oSetup;
  Vorlen::TBOOL m_bBoosted;
  Vorlen::TFLOAT m_fMaxThrottle;
  Vorlen::TFLOAT m_fLean;
  Vorlen::TFLOAT m_fMinSpeed;
  Vorlen::TFLOAT m_fMaxSpeed;
  Vorlen::TBOOL m_bPlayerDriven;
  Vorlen::TBOOL m_bGo;
  Vorlen::TUINT32 m_auiFlagWords[NUM_FLAG_WORDS];
};
