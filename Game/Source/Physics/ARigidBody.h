// The rigid body of the vehicle simulation: linear and angular momentum, a
// box or sphere mass distribution, the world transform with the transform
// of the previous step (rows 0 to 2 the body's axes, row 3 the translation;
// +Y points down), a collision shape and material, and the contacts of the
// current step. Gravity is not applied here; the vehicles add it.
//
//   ARigidBody oBody;
//   oBody.SetBoxMass(fMass / (x * y * z), TVector4(x, y, z, 1.0f));
//   oBody.SetPosition(vPosition, TTRUE);
//   oBody.AddForceAtPoint(vForce, vPoint);
//   oBody.Integrate(1.0f / 60.0f);
#pragma once

#include "Math/TMatrix44.h"
#include "Math/TOBBox.h"
#include "Math/TQuaternion.h"
#include "Math/TVector4.h"

class ACollisionObject;
class ARigidBody;

// How a body meets the world: friction and restitution, the object flags
// its shape sweeps may touch (the complement is skipped), the object flags
// it responds to physically (also the complement is what the vehicles'
// ground probes skip), the flags passed to the terrain queries, and a kind.
struct ARigidBodyMaterial
{
  Vorlen::TFLOAT m_fFriction;
  Vorlen::TFLOAT m_fRestitution;
  Vorlen::TUINT32 m_uiSweepMask;
  Vorlen::TUINT32 m_uiResponseMask;
  Vorlen::TUINT32 m_uiQueryFlags;
  Vorlen::TINT32 m_iKind;
};

static_assert(sizeof(ARigidBodyMaterial) == 24);

// The collision shape in body space: a sphere (slot 0: centre in xyz,
// radius in w), a set of small spheres (the first count slots), or a box.
// The bounding sphere around it is recomputed when asked after a change.
class ARigidBodyShape
{
public:
  enum Kind : Vorlen::TINT32
  {
    Kind_None = 0,
    Kind_Sphere = 1,
    Kind_Points = 2,
    Kind_Box = 3,
  };

  static constexpr Vorlen::TINT32 MAX_POINTS = 6;

  ARigidBodyShape();

  void SetKind(Vorlen::TINT32 a_iKind);
  Vorlen::TINT32 GetKind() const { return m_iKind; }
  void SetBox(const Vorlen::TOBBox& a_rBox);
  const Vorlen::TOBBox& GetBox() const { return m_oBox; }
  // Kind 1 with one sphere (centre, radius in w).
  void SetSphere(const Vorlen::TVector4& a_rCentreAndRadius);
  // Kind 2 with the first MAX_POINTS of the spheres given.
  void SetPoints(const Vorlen::TVector4* a_pPoints, Vorlen::TINT32 a_iCount);
  Vorlen::TINT32 GetNumPoints() const { return m_iNumPoints; }
  const Vorlen::TVector4& GetPoint(Vorlen::TINT32 a_iIndex) const { return m_avPoints[a_iIndex]; }

  // The bounding sphere in body space.
  const Vorlen::TVector4& GetCentre() const;
  Vorlen::TFLOAT GetRadius() const;

private:
  void UpdateBounds() const;

  Vorlen::TINT32 m_iKind;
  Vorlen::TINT32 m_iNumPoints;
  Vorlen::TVector4 m_avPoints[MAX_POINTS];
  Vorlen::TOBBox m_oBox;
  mutable Vorlen::TVector4 m_vCentre;
  mutable Vorlen::TFLOAT m_fRadius;
  mutable Vorlen::TBOOL m_bDirty;
};

// One record of the vehicle manager's contact pool, valid for the step that
// took it.
struct ARigidBodyContact
{
  // No other material or body, point zero, normal up (-Y), the other
  // vectors zero, values 0, no surface kind, no object.
  void Reset()
  {
    m_pOtherMaterial = TNULL;
    m_pOtherBody = TNULL;
    m_vPoint.Set(0.0f, 0.0f, 0.0f, 0.0f);
    m_vNormal = Vorlen::TVector4::VEC_NEGY;
    m_vImpulse.Set(0.0f, 0.0f, 0.0f, 0.0f);
    m_vOffset.Set(0.0f, 0.0f, 0.0f, 0.0f);
    m_fMagnitude = 0.0f;
    m_fTimeOfImpact = 0.0f;
    m_iSurfaceKind = -1;
    m_vCorrection.Set(0.0f, 0.0f, 0.0f, 0.0f);
    m_pObject = TNULL;
  }

  // The other body's material for a body contact.
  ARigidBodyMaterial* m_pOtherMaterial = TNULL;
  // Null for a world contact.
  ARigidBody* m_pOtherBody = TNULL;
  Vorlen::TVector4 m_vPoint;
  // From the obstacle towards the body.
  Vorlen::TVector4 m_vNormal;
  // Normal and friction parts together.
  Vorlen::TVector4 m_vImpulse;
  // The point relative to the centre of mass at the moment of impact.
  Vorlen::TVector4 m_vOffset;
  // The normal impulse.
  Vorlen::TFLOAT m_fMagnitude = 0.0f;
  // 0 to 1 along the step's motion.
  Vorlen::TFLOAT m_fTimeOfImpact = 0.0f;
  Vorlen::TINT32 m_iSurfaceKind = -1;
  // The position correction of a body contact.
  Vorlen::TVector4 m_vCorrection;
  // Null for the terrain.
  ACollisionObject* m_pObject = TNULL;
};

// Told about every contact of a body after the step.
class ARigidBodyEventHandler
{
public:
  virtual ~ARigidBodyEventHandler() = default;
  virtual void DoNothing() {}
  virtual void OnWorldContact(ARigidBodyContact* a_pContact) = 0;
  virtual void OnBodyContact(ARigidBodyContact* a_pContact) = 0;
};

class ARigidBody
{
public:
  static constexpr Vorlen::TINT32 MAX_CONTACTS = 16;

  // Identity orientation, the constructed material (friction 1, restitution
  // 0.2, masks 1103, no flags, kind -1), no shape, no contacts, then Reset.
  ARigidBody();
  ARigidBody(const ARigidBody&) = delete;
  ARigidBody& operator=(const ARigidBody&) = delete;

  // The defaults: at rest at the origin, unit mass and inertia, limits 200
  // rad/s and 100, no damping, active, friction 0.5 and restitution 0.2, no
  // contacts and no handler.
  void Reset();

  // Mass properties

  // A solid box of the density and size.
  void SetBoxMass(Vorlen::TFLOAT a_fDensity, const Vorlen::TVector4& a_rSize);
  // A solid sphere of the density relative to water and the radius.
  void SetSphereMass(Vorlen::TFLOAT a_fRelativeDensity, Vorlen::TFLOAT a_fRadius);
  void SetMass(Vorlen::TFLOAT a_fMass) { m_fMass = a_fMass; }
  Vorlen::TFLOAT GetMass() const { return m_fMass; }
  // Ixx, Iyy, Izz in body space.
  const Vorlen::TVector4& GetInertia() const { return m_vInertia; }
  // Rebuilds the world inverse inertia from the rotation, then
  // omega = inverse inertia x L.
  void UpdateWorldInertia();
  const Vorlen::TMatrix44& GetWorldInverseInertia() const { return m_oWorldInverseInertia; }

  // Placement; the centre of mass follows (transform x offset). With
  // a_bResetPrevious the previous transform becomes the current one.

  void SetPosition(const Vorlen::TVector4& a_rPosition, Vorlen::TBOOL a_bResetPrevious);
  // The rotation follows the quaternion, the translation is kept; the
  // world inverse inertia is not recomputed.
  void SetOrientation(const Vorlen::TQuaternion& a_rOrientation, Vorlen::TBOOL a_bResetPrevious);
  void SetPreviousPosition(const Vorlen::TVector4& a_rPosition);
  void SetPreviousOrientation(const Vorlen::TQuaternion& a_rOrientation);
  // The body-space offset of the centre of mass from the origin.
  void SetCentreOfMass(const Vorlen::TVector4& a_rOffset);
  // Moves the translation (the previous transform stays).
  void MoveBy(const Vorlen::TVector4& a_rDelta);

  const Vorlen::TMatrix44& GetMatrix() const { return m_oTransform; }
  const Vorlen::TMatrix44& GetPreviousMatrix() const { return m_oPreviousTransform; }
  const Vorlen::TQuaternion& GetOrientation() const { return m_oOrientation; }
  const Vorlen::TVector4& GetPosition() const { return m_oTransform.GetTranslation(); }
  const Vorlen::TVector4& GetCentreOfMass() const { return m_vCentreOfMass; }
  const Vorlen::TVector4& GetCentreOfMassOffset() const { return m_vCentreOfMassOffset; }

  // Velocities and forces

  void SetLinearVelocity(const Vorlen::TVector4& a_rVelocity) { m_vVelocity = a_rVelocity; }
  // The same as SetLinearVelocity.
  void SetVelocity(const Vorlen::TVector4& a_rVelocity) { m_vVelocity = a_rVelocity; }
  const Vorlen::TVector4& GetVelocity() const { return m_vVelocity; }
  // v normalised.
  Vorlen::TVector4 GetVelocityDirection() const;
  // omega, shortened to the limit; L follows through the inertia.
  void SetAngularVelocity(const Vorlen::TVector4& a_rVelocity);
  const Vorlen::TVector4& GetAngularVelocity() const { return m_vAngularVelocity; }
  const Vorlen::TVector4& GetAngularMomentum() const { return m_vAngularMomentum; }
  // v + omega x (P - centre of mass).
  Vorlen::TVector4 GetPointVelocity(const Vorlen::TVector4& a_rPoint) const;

  void AddTorque(const Vorlen::TVector4& a_rTorque) { m_vTorque.Add(a_rTorque); }
  void AddForce(const Vorlen::TVector4& a_rForce) { m_vForce.Add(a_rForce); }
  // The force, and (P - centre of mass) x F as torque.
  void AddForceAtPoint(const Vorlen::TVector4& a_rForce, const Vorlen::TVector4& a_rPoint);
  const Vorlen::TVector4& GetForce() const { return m_vForce; }
  const Vorlen::TVector4& GetTorque() const { return m_vTorque; }
  void SetForce(const Vorlen::TVector4& a_rForce) { m_vForce = a_rForce; }
  void SetTorque(const Vorlen::TVector4& a_rTorque) { m_vTorque = a_rTorque; }

  void SetMaxAngularSpeed(Vorlen::TFLOAT a_fSpeed) { m_fMaxAngularSpeed = a_fSpeed; }
  void SetMaxSpeed(Vorlen::TFLOAT a_fSpeed) { m_fMaxSpeed = a_fSpeed; }
  // Fractions removed per second.
  void SetAngularDamping(Vorlen::TFLOAT a_fDamping) { m_fAngularDamping = a_fDamping; }
  void SetLinearDamping(Vorlen::TFLOAT a_fDamping) { m_fLinearDamping = a_fDamping; }
  Vorlen::TFLOAT GetAngularDamping() const { return m_fAngularDamping; }
  Vorlen::TFLOAT GetLinearDamping() const { return m_fLinearDamping; }
  // Scales the averaged contact offset when contacts are resolved.
  void SetContactOffsetScale(Vorlen::TFLOAT a_fScale) { m_fContactOffsetScale = a_fScale; }
  Vorlen::TFLOAT GetContactOffsetScale() const { return m_fContactOffsetScale; }

  // Impulses (P a world point, n a unit direction)

  // The impulse along n that stops the point's approach; 0 when it
  // separates or rests (u >= 0).
  Vorlen::TFLOAT ComputeImpulse(const Vorlen::TVector4& a_rPoint, const Vorlen::TVector4& a_rNormal) const;
  // Against a mass (of uniform inverse inertia 1 / (0.4 m)) moving at
  // vOther with its centre at cOther; 0 only while separating (u > 0).
  Vorlen::TFLOAT ComputeImpulseAgainstMass(const Vorlen::TVector4& a_rPoint, const Vorlen::TVector4& a_rNormal, Vorlen::TFLOAT a_fOtherMass,
                                           const Vorlen::TVector4& a_rOtherVelocity, const Vorlen::TVector4& a_rOtherCentre) const;
  Vorlen::TFLOAT ComputeImpulseAgainstBody(const Vorlen::TVector4& a_rPoint, const Vorlen::TVector4& a_rNormal, const ARigidBody& a_rOther) const;
  // The force that brings the point's velocity along n to the target's
  // within a_fScale seconds (no sign test).
  Vorlen::TFLOAT ComputeGripForce(const Vorlen::TVector4& a_rPoint, const Vorlen::TVector4& a_rNormal, Vorlen::TFLOAT a_fScale,
                                  const Vorlen::TVector4& a_rTarget) const;
  // Against the tangential part of the body's velocity, at most jn x mu;
  // zero without a tangential part.
  Vorlen::TVector4 ComputeFrictionImpulse(const Vorlen::TVector4& a_rPoint, const Vorlen::TVector4& a_rNormal, Vorlen::TFLOAT a_fNormalImpulse,
                                          Vorlen::TFLOAT a_fFriction) const;
  // The same against the velocity relative to the other body at P.
  Vorlen::TVector4 ComputeFrictionImpulseAgainstBody(const Vorlen::TVector4& a_rPoint, const Vorlen::TVector4& a_rNormal, const ARigidBody& a_rOther,
                                                     Vorlen::TFLOAT a_fNormalImpulse, Vorlen::TFLOAT a_fFriction) const;

  // Stepping

  // One step: damping, torque into L, rotation by omega (a world-space
  // increment), the force into v (shortened to the limit), and the move.
  void Integrate(Vorlen::TFLOAT a_fDeltaTime);
  // The accumulators (times the scale) into L and v at once; no damping
  // and no move.
  void ApplyImpulses(Vorlen::TFLOAT a_fScale);

  // State

  void SetActive(Vorlen::TBOOL a_bActive) { m_bActive = a_bActive; }
  Vorlen::TBOOL IsActive() const { return m_bActive; }
  ARigidBodyMaterial& GetMaterial() { return m_oMaterial; }
  const ARigidBodyMaterial& GetMaterial() const { return m_oMaterial; }
  ARigidBodyShape& GetShape() { return m_oShape; }
  const ARigidBodyShape& GetShape() const { return m_oShape; }
  void SetEventHandler(ARigidBodyEventHandler* a_pHandler) { m_pEventHandler = a_pHandler; }
  ARigidBodyEventHandler* GetEventHandler() const { return m_pEventHandler; }

  // Contacts of the current step (not owned); the 17th and later of a step
  // are dropped.
  void AddContact(ARigidBodyContact* a_pContact);
  void ClearContacts() { m_iNumContacts = 0; }
  Vorlen::TINT32 GetNumContacts() const { return m_iNumContacts; }
  ARigidBodyContact* GetContact(Vorlen::TINT32 a_iIndex) const { return m_apContacts[a_iIndex]; }

private:
  // The effective-mass term (I^-1 (r x n)) x r.
  Vorlen::TVector4 InertiaTerm(const Vorlen::TVector4& a_rOffset, const Vorlen::TVector4& a_rNormal) const;
  // omega = I^-1 L, both shortened together to the angular limit.
  void UpdateAngularVelocity();
  void UpdateCentreOfMass();
  // The transform's rotation from the orientation, the translation kept.
  void RotationFromOrientation(Vorlen::TMatrix44& a_rTransform) const;

  Vorlen::TMatrix44 m_oWorldInverseInertia;
  Vorlen::TVector4 m_vAngularMomentum;
  Vorlen::TVector4 m_vCentreOfMassOffset;
  Vorlen::TVector4 m_vCentreOfMass;
  Vorlen::TVector4 m_vAngularVelocity;
  // Ixx, Iyy, Izz and 1.
  Vorlen::TVector4 m_vInertia;
  Vorlen::TFLOAT m_fMaxAngularSpeed;
  Vorlen::TFLOAT m_fAngularDamping;
  Vorlen::TVector4 m_vTorque;
  Vorlen::TFLOAT m_fMass;
  Vorlen::TFLOAT m_fMaxSpeed;
  Vorlen::TFLOAT m_fContactOffsetScale;
  Vorlen::TFLOAT m_fLinearDamping;
  Vorlen::TMatrix44 m_oTransform;
  Vorlen::TMatrix44 m_oPreviousTransform;
  Vorlen::TQuaternion m_oOrientation;
  Vorlen::TVector4 m_vVelocity;
  Vorlen::TVector4 m_vForce;
  Vorlen::TBOOL m_bActive;
  ARigidBodyMaterial m_oMaterial;
  ARigidBodyShape m_oShape;
  Vorlen::TINT32 m_iNumContacts;
  ARigidBodyContact* m_apContacts[MAX_CONTACTS];
  ARigidBodyEventHandler* m_pEventHandler;
};
