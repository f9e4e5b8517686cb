/*
 * Moves one rigid body through time and keeps the bounding sphere of its shape. Forces and torques
 * gather until Integrate or ApplyImpulses turns them into velocity and clears them. Angular
 * momentum leads the spin: the angular velocity is derived from it through the world inverse
 * inertia, which UpdateWorldInertia builds from the inertia and the transform's axes. Placing the
 * body derives the centre of mass from the transform, while Integrate moves the centre and derives
 * the translation from it. The Compute methods change nothing and return an impulse or a force for
 * the caller to apply.
 */
#include "Physics/ARigidBody.h"

#include "Math/TMath.h"

using namespace Vorlen;

namespace {

const TVector4 kRigidBodyZero(0.0f, 0.0f, 0.0f, 0.0f);

TVector4 RigidBodyCross(const TVector4& a_rA, const TVector4& a_rB)
{
  TVector4 vOut;
  vOut.CrossProduct(a_rA, a_rB);
  return vOut;
}

TFLOAT RigidBodyDot(const TVector4& a_rA, const TVector4& a_rB)
{
  return TVector4::DotProduct3(a_rA, a_rB);
}

// An exact comparison: it stops a zero vector from being normalised, but lets through tiny ones.
TBOOL IsZero3(const TVector4& a_rVec)
{
  return a_rVec.x == 0.0f && a_rVec.y == 0.0f && a_rVec.z == 0.0f;
}

}  // namespace

// Shape

ARigidBodyShape::ARigidBodyShape() : m_iKind(Kind_None), m_iNumPoints(0), m_vCentre(0.0f, 0.0f, 0.0f, 1.0f), m_fRadius(0.0f), m_bDirty(TTRUE)
{
  for (TVector4& rPoint : m_avPoints) rPoint.Set(0.0f, 0.0f, 0.0f, 0.0f);
}

// Changes only the kind; the stored points and box stay, and the bounds are worked out again at
// the next query.
void ARigidBodyShape::SetKind(TINT32 a_iKind)
{
  m_iKind = a_iKind;
  m_bDirty = TTRUE;
}

// Leaves the kind alone, so the box shapes the bounds only once the kind is Kind_Box.
void ARigidBodyShape::SetBox(const TOBBox& a_rBox)
{
  m_oBox = a_rBox;
  m_bDirty = TTRUE;
}

void ARigidBodyShape::SetSphere(const TVector4& a_rCentreAndRadius)
{
  m_iKind = Kind_Sphere;
  m_iNumPoints = 1;
  // The sphere shares the point storage: the first point holds its centre, with the radius in w.
  m_avPoints[0] = a_rCentreAndRadius;
  m_bDirty = TTRUE;
}

void ARigidBodyShape::SetPoints(const TVector4* a_pPoints, TINT32 a_iCount)
{
  m_iKind = Kind_Points;
  // A negative count becomes an empty set, and points past MAX_POINTS are left out.
  m_iNumPoints = a_iCount < 0 ? 0 : (a_iCount > MAX_POINTS ? MAX_POINTS : a_iCount);
  for (TINT32 i = 0; i < m_iNumPoints; i++) m_avPoints[i] = a_pPoints[i];
  m_bDirty = TTRUE;
}

// The bounds are worked out on demand, so the first query after a change writes the cached centre
// and radius although the method is const.
const TVector4& ARigidBodyShape::GetCentre() const
{
  if (m_bDirty) UpdateBounds();
  return m_vCentre;
}

TFLOAT ARigidBodyShape::GetRadius() const
{
  if (m_bDirty) UpdateBounds();
  return m_fRadius;
}

void ARigidBodyShape::UpdateBounds() const
{
  m_bDirty = TFALSE;
  m_vCentre.Set(0.0f, 0.0f, 0.0f, 1.0f);
  m_fRadius = 0.0f;
  switch (m_iKind)
  {
  case Kind_Sphere:
    m_vCentre.Set(m_avPoints[0].x, m_avPoints[0].y, m_avPoints[0].z, 1.0f);
    m_fRadius = m_avPoints[0].w;
    break;
  case Kind_Points:
    // Without points the centre stays at the origin with radius 0, and the division by the count
    // is avoided.
    if (m_iNumPoints <= 0) break;
    for (TINT32 i = 0; i < m_iNumPoints; i++) m_vCentre.Add(m_avPoints[i]);
    m_vCentre.Multiply(1.0f / TFLOAT(m_iNumPoints));
    // The centre is the average of the points, and the radius reaches the farthest one with its w
    // added, so w acts as a radius around each point.
    for (TINT32 i = 0; i < m_iNumPoints; i++)
      m_fRadius = TMath::Max(m_fRadius, (m_avPoints[i] - m_vCentre).Magnitude() + m_avPoints[i].w);
    break;
  case Kind_Box:
    m_vCentre.Set(m_oBox.GetPosition().x, m_oBox.GetPosition().y, m_oBox.GetPosition().z, 1.0f);
    m_fRadius = m_oBox.GetBoundingRadius();
    break;
  default:
    break;
  }
}

// Body

ARigidBody::ARigidBody()
    : m_oWorldInverseInertia(TMatrix44::IDENTITY),
      m_oTransform(TMatrix44::IDENTITY),
      m_oPreviousTransform(TMatrix44::IDENTITY),
      m_oOrientation(TQuaternion::IDENTITY),
      m_oMaterial{1.0f, 0.2f, 1103, 1103, 0, -1},
      m_iNumContacts(0),
      m_apContacts{},
      m_pEventHandler(TNULL)
{
  // Sets friction to 0.5 and restitution to 0.2 over the initial material; the material's other
  // fields keep the values listed above.
  Reset();
}

void ARigidBody::Reset()
{
  m_vAngularMomentum = kRigidBodyZero;
  m_vCentreOfMassOffset = kRigidBodyZero;
  m_vCentreOfMass = kRigidBodyZero;
  m_vAngularVelocity = kRigidBodyZero;
  m_vInertia.Set(1.0f, 1.0f, 1.0f, 1.0f);
  m_fMaxAngularSpeed = 200.0f;
  m_fAngularDamping = 0.0f;
  m_vTorque = kRigidBodyZero;
  m_fMass = 1.0f;
  m_fMaxSpeed = 100.0f;
  m_fContactOffsetScale = 1.0f;
  m_fLinearDamping = 0.0f;
  m_oTransform = TMatrix44::IDENTITY;
  m_oPreviousTransform = TMatrix44::IDENTITY;
  m_oOrientation = TQuaternion::IDENTITY;
  m_vVelocity = kRigidBodyZero;
  m_vForce = kRigidBodyZero;
  m_bActive = TTRUE;
  m_oMaterial.m_fFriction = 0.5f;
  m_oMaterial.m_fRestitution = 0.2f;
  // Only the count is cleared; the old pointers stay in the array but are no longer counted.
  m_iNumContacts = 0;
  m_pEventHandler = TNULL;
  // Must come last, as it reads the inertia, transform and momentum set above.
  UpdateWorldInertia();
}

// Takes full edge lengths, not half extents. A 2 x 1 x 1 box of density 3 has mass 6 and inertia 6
// * 2 / 12 = 1 about x and 6 * 5 / 12 = 2.5 about y and z.
void ARigidBody::SetBoxMass(TFLOAT a_fDensity, const TVector4& a_rSize)
{
  const TFLOAT x = a_rSize.x, y = a_rSize.y, z = a_rSize.z;
  m_fMass = a_fDensity * x * y * z;
  m_vInertia.Set(m_fMass * (y * y + z * z) / 12.0f, m_fMass * (x * x + z * z) / 12.0f, m_fMass * (x * x + y * y) / 12.0f, 1.0f);
  UpdateWorldInertia();
}

void ARigidBody::SetSphereMass(TFLOAT a_fRelativeDensity, TFLOAT a_fRadius)
{
  m_fMass = TMath::PI * a_fRadius * a_fRadius * a_fRadius * 4.0f / 3.0f * a_fRelativeDensity * 1000.0f;
  const TFLOAT fI = 0.4f * m_fMass * a_fRadius * a_fRadius;
  m_vInertia.Set(fI, fI, fI, 1.0f);
  UpdateWorldInertia();
}

void ARigidBody::UpdateWorldInertia()
{
  // The inertia must have no zero component, as each is inverted here.
  const TFLOAT afInverse[3] = {1.0f / m_vInertia.x, 1.0f / m_vInertia.y, 1.0f / m_vInertia.z};
  TFLOAT afOut[3][3] = {};
  for (TINT32 k = 0; k < 3; k++)
  {
    const TFLOAT* pfAxis = m_oTransform.AsBasisVector4(k).AsArray();
    // Adds each body axis's outer product with itself, weighted by its inverse inertia. This turns
    // the diagonal body-space tensor into world space, and the result is symmetric.
    for (TINT32 i = 0; i < 3; i++)
      for (TINT32 j = 0; j < 3; j++) afOut[i][j] += pfAxis[i] * afInverse[k] * pfAxis[j];
  }
  m_oWorldInverseInertia.Set(afOut[0][0], afOut[0][1], afOut[0][2], 0.0f, afOut[1][0], afOut[1][1], afOut[1][2], 0.0f, afOut[2][0], afOut[2][1],
                             afOut[2][2], 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
  // The momentum is kept, so the angular velocity has to follow the new tensor.
  TMatrix44::RotateVector(m_vAngularVelocity, m_oWorldInverseInertia, m_vAngularMomentum);
}

// Placement

void ARigidBody::UpdateCentreOfMass()
{
  // The offset is fixed in the body, so it must turn with the body before the translation is
  // added.
  TVector4 vRotated;
  TMatrix44::RotateVector(vRotated, m_oTransform, m_vCentreOfMassOffset);
  const TVector4& rTranslation = m_oTransform.GetTranslation();
  m_vCentreOfMass.Set(vRotated.x + rTranslation.x, vRotated.y + rTranslation.y, vRotated.z + rTranslation.z, 1.0f);
}

void ARigidBody::RotationFromOrientation(TMatrix44& a_rTransform) const
{
  // Saved and put back, so that only the rotation changes whatever SetFromQuaternion writes.
  const TVector4 vTranslation = a_rTransform.GetTranslation();
  a_rTransform.SetFromQuaternion(m_oOrientation);
  a_rTransform.SetTranslation(vTranslation);
}

// With the flag set, the previous transform is made equal too, so no movement shows between the
// two.
void ARigidBody::SetPosition(const TVector4& a_rPosition, TBOOL a_bResetPrevious)
{
  m_oTransform.SetTranslation(TVector4(a_rPosition.x, a_rPosition.y, a_rPosition.z, 1.0f));
  UpdateCentreOfMass();
  if (a_bResetPrevious) m_oPreviousTransform = m_oTransform;
}

void ARigidBody::SetOrientation(const TQuaternion& a_rOrientation, TBOOL a_bResetPrevious)
{
  m_oOrientation = a_rOrientation;
  RotationFromOrientation(m_oTransform);
  UpdateCentreOfMass();
  if (a_bResetPrevious) m_oPreviousTransform = m_oTransform;
}

void ARigidBody::SetPreviousPosition(const TVector4& a_rPosition)
{
  // Touches only the earlier placement, which the next Integrate overwrites with the current one.
  m_oPreviousTransform.SetTranslation(TVector4(a_rPosition.x, a_rPosition.y, a_rPosition.z, 1.0f));
}

void ARigidBody::SetPreviousOrientation(const TQuaternion& a_rOrientation)
{
  const TVector4 vTranslation = m_oPreviousTransform.GetTranslation();
  m_oPreviousTransform.SetFromQuaternion(a_rOrientation);
  m_oPreviousTransform.SetTranslation(vTranslation);
}

void ARigidBody::SetCentreOfMass(const TVector4& a_rOffset)
{
  m_vCentreOfMassOffset = a_rOffset;
  UpdateCentreOfMass();
}

void ARigidBody::MoveBy(const TVector4& a_rDelta)
{
  TVector4& rTranslation = m_oTransform.GetTranslation();
  rTranslation.Add(a_rDelta);
  UpdateCentreOfMass();
}

// Velocities and forces

TVector4 ARigidBody::GetVelocityDirection() const
{
  TVector4 vDirection = m_vVelocity;
  vDirection.Normalise();
  return vDirection;
}

// Caps the speed, then works out the matching momentum. Setting the velocity alone would not last,
// as the next step derives it from the momentum again.
void ARigidBody::SetAngularVelocity(const TVector4& a_rVelocity)
{
  m_vAngularVelocity = a_rVelocity;
  const TFLOAT fSpeed = m_vAngularVelocity.Magnitude();
  if (fSpeed > m_fMaxAngularSpeed) m_vAngularVelocity.Multiply(m_fMaxAngularSpeed / fSpeed);
  // L = R (I (R^T omega)).
  TVector4 vMomentum = kRigidBodyZero;
  const TFLOAT* pfInertia = m_vInertia.AsArray();
  for (TINT32 k = 0; k < 3; k++)
  {
    const TVector4& rAxis = m_oTransform.AsBasisVector4(k);
    vMomentum.Add(rAxis * (RigidBodyDot(rAxis, m_vAngularVelocity) * pfInertia[k]));
  }
  m_vAngularMomentum = vMomentum;
}

// Adds the spin's share to the linear velocity: an angular velocity of (0, 0, 2) at an offset of
// (3, 0, 0) adds (0, 6, 0).
TVector4 ARigidBody::GetPointVelocity(const TVector4& a_rPoint) const
{
  return m_vVelocity + RigidBodyCross(m_vAngularVelocity, a_rPoint - m_vCentreOfMass);
}

void ARigidBody::AddForceAtPoint(const TVector4& a_rForce, const TVector4& a_rPoint)
{
  // The lever arm starts at the centre of mass: a force of (0, 10, 0) at an offset of (2, 0, 0)
  // adds a torque of (0, 0, 20). Nothing moves until the next step.
  m_vTorque.Add(RigidBodyCross(a_rPoint - m_vCentreOfMass, a_rForce));
  m_vForce.Add(a_rForce);
}

// Impulses

TVector4 ARigidBody::InertiaTerm(const TVector4& a_rOffset, const TVector4& a_rNormal) const
{
  // The velocity the point gains through spin alone from a unit impulse along the normal; it is
  // zero when the normal passes through the centre of mass.
  TVector4 vTurned;
  TMatrix44::RotateVector(vTurned, m_oWorldInverseInertia, RigidBodyCross(a_rOffset, a_rNormal));
  return RigidBodyCross(vTurned, a_rOffset);
}

TFLOAT ARigidBody::ComputeImpulse(const TVector4& a_rPoint, const TVector4& a_rNormal) const
{
  const TFLOAT u = RigidBodyDot(GetPointVelocity(a_rPoint), a_rNormal);
  // The point is already moving along the normal or resting, so there is nothing to stop.
  if (u >= 0.0f) return 0.0f;
  const TVector4 vK = a_rNormal / m_fMass + InertiaTerm(a_rPoint - m_vCentreOfMass, a_rNormal);
  // Divides the approach speed by the speed one unit of impulse gives at the point. With mass 2, a
  // normal through the centre and u = -3, this is 3 / 0.5 = 6, which just stops the point; there
  // is no bounce in it.
  return -u / RigidBodyDot(vK, a_rNormal);
}

TFLOAT ARigidBody::ComputeImpulseAgainstMass(const TVector4& a_rPoint, const TVector4& a_rNormal, TFLOAT a_fOtherMass, const TVector4& a_rOtherVelocity,
                                             const TVector4& a_rOtherCentre) const
{
  const TFLOAT u = RigidBodyDot(GetPointVelocity(a_rPoint) - a_rOtherVelocity, a_rNormal);
  if (u > 0.0f) return 0.0f;
  const TVector4 vOtherOffset = a_rPoint - a_rOtherCentre;
  // The other side has no tensor here, so its inertia is taken as 0.4 times its mass about every
  // axis, as for a solid sphere of radius 1.
  const TVector4 vOther = RigidBodyCross(RigidBodyCross(vOtherOffset, a_rNormal) * (1.0f / (0.4f * a_fOtherMass)), vOtherOffset);
  const TVector4 vK = a_rNormal * (1.0f / m_fMass + 1.0f / a_fOtherMass) + InertiaTerm(a_rPoint - m_vCentreOfMass, a_rNormal) + vOther;
  return -u / RigidBodyDot(vK, a_rNormal);
}

TFLOAT ARigidBody::ComputeImpulseAgainstBody(const TVector4& a_rPoint, const TVector4& a_rNormal, const ARigidBody& a_rOther) const
{
  const TFLOAT u = RigidBodyDot(GetPointVelocity(a_rPoint) - a_rOther.GetPointVelocity(a_rPoint), a_rNormal);
  if (u > 0.0f) return 0.0f;
  // Both bodies give way, so their inverse masses and spin terms add up.
  const TVector4 vK = a_rNormal * (1.0f / a_rOther.m_fMass + 1.0f / m_fMass) + InertiaTerm(a_rPoint - m_vCentreOfMass, a_rNormal) +
                      a_rOther.InertiaTerm(a_rPoint - a_rOther.m_vCentreOfMass, a_rNormal);
  return -u / RigidBodyDot(vK, a_rNormal);
}

// The force that, acting for a_fScale, brings the point's speed along the normal to the target's.
// With mass 2, no lever arm, a speed of 1, a target of 0 and a scale of 0.1, it is -1 / (0.1 *
// 0.5) = -20. It may have either sign, and the scale must not be zero.
TFLOAT ARigidBody::ComputeGripForce(const TVector4& a_rPoint, const TVector4& a_rNormal, TFLOAT a_fScale, const TVector4& a_rTarget) const
{
  const TVector4 vK = a_rNormal / m_fMass + InertiaTerm(a_rPoint - m_vCentreOfMass, a_rNormal);
  return -RigidBodyDot(GetPointVelocity(a_rPoint) - a_rTarget, a_rNormal) / (a_fScale * RigidBodyDot(vK, a_rNormal));
}

TVector4 ARigidBody::ComputeFrictionImpulse(const TVector4& a_rPoint, const TVector4& a_rNormal, TFLOAT a_fNormalImpulse, TFLOAT a_fFriction) const
{
  if (IsZero3(m_vVelocity)) return kRigidBodyZero;
  // Against the tangential part of the velocity; a body moving straight
  // along the normal has none, and gets no friction.
  TVector4 vTangent = RigidBodyCross(a_rNormal, RigidBodyCross(a_rNormal, m_vVelocity));
  if (IsZero3(vTangent)) return kRigidBodyZero;
  vTangent.Normalise();
  const TFLOAT c = ComputeImpulse(a_rPoint, vTangent);
  // Friction stops the sliding at most and never exceeds its share of the normal impulse: 6
  // needed, with a normal impulse of 10 and friction of 0.5, gives 5.
  return vTangent * TMath::Min(c, a_fNormalImpulse * a_fFriction);
}

TVector4 ARigidBody::ComputeFrictionImpulseAgainstBody(const TVector4& a_rPoint, const TVector4& a_rNormal, const ARigidBody& a_rOther,
                                                       TFLOAT a_fNormalImpulse, TFLOAT a_fFriction) const
{
  const TVector4 vRelative = GetPointVelocity(a_rPoint) - a_rOther.GetPointVelocity(a_rPoint);
  if (vRelative.MagnitudeSq() == 0.0f) return kRigidBodyZero;
  // The same reversed tangent, taken from the relative velocity at the point, so the spin of both
  // bodies counts.
  TVector4 vTangent = RigidBodyCross(a_rNormal, RigidBodyCross(a_rNormal, vRelative));
  if (IsZero3(vTangent)) return kRigidBodyZero;
  vTangent.Normalise();
  const TFLOAT c = ComputeImpulseAgainstBody(a_rPoint, vTangent, a_rOther);
  return vTangent * TMath::Min(c, a_fNormalImpulse * a_fFriction);
}

// Stepping

void ARigidBody::UpdateAngularVelocity()
{
  TMatrix44::RotateVector(m_vAngularVelocity, m_oWorldInverseInertia, m_vAngularMomentum);
  const TFLOAT fSpeed = m_vAngularVelocity.Magnitude();
  if (fSpeed > m_fMaxAngularSpeed)
  {
    // One factor serves both, as velocity is linear in momentum; scaling only the velocity would
    // bring the excess back at the next update.
    const TFLOAT fScale = m_fMaxAngularSpeed / fSpeed;
    m_vAngularMomentum.Multiply(fScale);
    m_vAngularVelocity.Multiply(fScale);
  }
}

void ARigidBody::Integrate(TFLOAT a_fDeltaTime)
{
  // Taken before anything moves, so it holds the placement at the start of the step.
  m_oPreviousTransform = m_oTransform;
  // The time step times the damping should stay below 1, or the factor turns negative and reverses
  // the spin.
  if (m_fAngularDamping > 0.0f) m_vAngularMomentum.Multiply(1.0f - a_fDeltaTime * m_fAngularDamping);
  if (m_fLinearDamping > 0.0f) m_vVelocity.Multiply(1.0f - a_fDeltaTime * m_fLinearDamping);

  m_vAngularMomentum.Add(m_vTorque * a_fDeltaTime);
  // Cleared once used, so a lasting torque must be added again for every step.
  m_vTorque = kRigidBodyZero;
  UpdateAngularVelocity();

  const TFLOAT fSpeed = m_vAngularVelocity.Magnitude();
  // Too slow to give a usable axis: dividing by this speed would be unsound, so the spin is
  // stopped outright.
  if (fSpeed <= 1e-8f)
  {
    m_vAngularVelocity = kRigidBodyZero;
    m_vAngularMomentum = kRigidBodyZero;
  }
  else
  {
    // A world-space increment: it acts after the present orientation.
    const TVector4 vAxis = m_vAngularVelocity * (1.0f / fSpeed);
    TQuaternion oIncrement;
    // The angle is speed times time: 3 over a step of 0.02 turns the body by 0.06 radians.
    oIncrement.SetRotation(vAxis.AsVector3(), fSpeed * a_fDeltaTime);
    m_oOrientation = oIncrement * m_oOrientation;
  }
  // Repeated products drift away from unit length, and the rotation matrix is built from this
  // quaternion.
  const TFLOAT fLength = m_oOrientation.Magnitude();
  m_oOrientation.Set(m_oOrientation.x / fLength, m_oOrientation.y / fLength, m_oOrientation.z / fLength, m_oOrientation.w / fLength);
  RotationFromOrientation(m_oTransform);
  // The axes have just turned, so the world tensor and the angular velocity must be renewed from
  // them.
  UpdateWorldInertia();

  m_vVelocity.Add(m_vForce * a_fDeltaTime / m_fMass);
  m_vForce = kRigidBodyZero;
  const TFLOAT fLinear = m_vVelocity.Magnitude();
  if (fLinear > m_fMaxSpeed) m_vVelocity.Multiply(m_fMaxSpeed / fLinear);

  // Uses the velocity just updated and capped, so this step's force already moves the body.
  m_vCentreOfMass.Add(m_vVelocity * a_fDeltaTime);
  TVector4 vRotated;
  TMatrix44::RotateVector(vRotated, m_oTransform, m_vCentreOfMassOffset);
  TVector4& rTranslation = m_oTransform.GetTranslation();
  // Puts the origin back around the centre, so the body turns about its centre of mass. With the
  // centre at (5, 5, 0) and an offset of (0, 1, 0) turned a quarter about z to (-1, 0, 0), the
  // origin lands at (6, 5, 0).
  rTranslation.Set(m_vCentreOfMass.x - vRotated.x, m_vCentreOfMass.y - vRotated.y, m_vCentreOfMass.z - vRotated.z, rTranslation.w);
}

// Turns the gathered torque and force into velocity at once, under the same speed limits as a step
// but without damping or movement. With a scale of 1 they act as plain impulses.
void ARigidBody::ApplyImpulses(TFLOAT a_fScale)
{
  m_vAngularMomentum.Add(m_vTorque * a_fScale);
  m_vTorque = kRigidBodyZero;
  UpdateAngularVelocity();
  m_vVelocity.Add(m_vForce * a_fScale / m_fMass);
  m_vForce = kRigidBodyZero;
  const TFLOAT fLinear = m_vVelocity.Magnitude();
  if (fLinear > m_fMaxSpeed) m_vVelocity.Multiply(m_fMaxSpeed / fLinear);
}

void ARigidBody::AddContact(ARigidBodyContact* a_pContact)
{
  // Contacts beyond MAX_CONTACTS are dropped without notice.
  if (m_iNumContacts >= MAX_CONTACTS) return;
  m_apContacts[m_iNumContacts++] = a_pContact;
}
