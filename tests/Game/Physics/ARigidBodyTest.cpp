// The rigid body: mass set-ups, the world inverse inertia, the angular and
// linear limits, integration with a centre-of-mass offset, the impulse
// queries and the contact list.
#include <gtest/gtest.h>

#include <cmath>

#include "Physics/ARigidBody.h"

using namespace Vorlen;

namespace {

const TVector4 kRigidBodyZero(0.0f, 0.0f, 0.0f, 0.0f);
// One step of about a sixtieth of a second. Torques below are divided by it so that a single step
// adds a chosen angular momentum.
constexpr float kRigidBodyStep = 0.016666668f;

// The angle is in radians.
TQuaternion Rotation(const TVector3& a_rAxis, float a_fAngle)
{
  TQuaternion oRotation;
  oRotation.SetRotation(a_rAxis, a_fAngle);
  return oRotation;
}

// A body whose principal inertia is (a, b, c): a unit-density box has
// Ixx = (y^2 + z^2) / 12, ...
void SetInertia(ARigidBody& a_rBody, float a_fMass, const TVector4& a_rSize)
{
  // SetBoxMass takes a density, so the wanted mass is divided by the volume. A mass of 12 and a
  // size of 1 by 2 by 3 give a density of 2 and an inertia of (13, 10, 5). SetMass then makes the
  // mass exact whatever rounding the division left.
  a_rBody.SetBoxMass(a_fMass / (a_rSize.x * a_rSize.y * a_rSize.z), a_rSize);
  a_rBody.SetMass(a_fMass);
}

}  // namespace

TEST(RigidBody, MassSetUps)
{
  ARigidBody oBody;
  EXPECT_EQ(oBody.GetMass(), 1.0f);
  EXPECT_EQ(oBody.GetMaterial().m_fFriction, 0.5f) << "the reset after construction";
  EXPECT_EQ(oBody.GetMaterial().m_uiSweepMask, 1103u);
  EXPECT_EQ(oBody.GetMaterial().m_iKind, -1);

  oBody.SetBoxMass(2.0f, TVector4(1.0f, 2.0f, 3.0f, 1.0f));
  // Density times volume: 2 * (1 * 2 * 3) = 12. The sizes are full edges, not half extents.
  EXPECT_FLOAT_EQ(oBody.GetMass(), 12.0f);
  EXPECT_FLOAT_EQ(oBody.GetInertia().x, 12.0f * 13.0f / 12.0f);
  EXPECT_FLOAT_EQ(oBody.GetInertia().y, 12.0f * 10.0f / 12.0f);
  EXPECT_FLOAT_EQ(oBody.GetInertia().z, 12.0f * 5.0f / 12.0f);
  EXPECT_EQ(oBody.GetInertia().w, 1.0f);

  oBody.SetSphereMass(0.5f, 2.0f);
  // Volume times density, with a further factor of 1000 that SetBoxMass does not apply. Radius 2
  // and density 0.5 give about 16755, so the tolerances are scaled by the mass.
  const float fMass = 3.1415927f * 8.0f * 4.0f / 3.0f * 0.5f * 1000.0f;
  EXPECT_NEAR(oBody.GetMass(), fMass, fMass * 1e-6f);
  EXPECT_NEAR(oBody.GetInertia().y, 0.4f * fMass * 4.0f, fMass * 1e-5f);
}

TEST(RigidBody, WorldInverseInertiaFollowsTheRotation)
{
  ARigidBody oBody;
  SetInertia(oBody, 12.0f, TVector4(1.0f, 2.0f, 3.0f, 1.0f));  // 13, 10, 5
  // A quarter turn about z carries the body's y axis onto world -x.
  oBody.SetOrientation(Rotation(TVector3(0.0f, 0.0f, 1.0f), 1.5707964f), TTRUE);
  // The world inertia has to be brought up to date after the turn and before the velocity is set,
  // because the momentum is worked out from it. With the unturned axes the momentum would be 2 *
  // 13 = 26 and not 20.
  oBody.UpdateWorldInertia();
  oBody.SetAngularVelocity(TVector4(2.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_NEAR(oBody.GetAngularMomentum().x, 2.0f * 10.0f, 1e-4f) << "Iyy about world x";
  EXPECT_NEAR(oBody.GetAngularMomentum().y, 0.0f, 1e-4f);
  oBody.UpdateWorldInertia();
  // The way back: a momentum of 20 over an inertia of 10 is again 2 rad/s.
  EXPECT_NEAR(oBody.GetAngularVelocity().x, 2.0f, 1e-5f);
}

TEST(RigidBody, AngularSpeedIsLimitedWithItsMomentum)
{
  // Set directly: omega shortened, L from the shortened omega.
  ARigidBody oBody;
  SetInertia(oBody, 12.0f, TVector4(1.0f, 2.0f, 3.0f, 1.0f));
  oBody.SetAngularVelocity(TVector4(250.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_EQ(oBody.GetAngularVelocity().x, 200.0f);
  EXPECT_FLOAT_EQ(oBody.GetAngularMomentum().x, 200.0f * 13.0f);

  // Reached by integration: both scaled by 200 / 250.
  ARigidBody oSpun;
  SetInertia(oSpun, 12.0f, TVector4(1.0f, 2.0f, 3.0f, 1.0f));
  // One step of this torque adds a momentum of 250 * 13 = 3250, which would spin the body at 250
  // rad/s. The limit scales both by 0.8, leaving 200 rad/s and 2600.
  oSpun.AddTorque(TVector4(250.0f * 13.0f / kRigidBodyStep, 0.0f, 0.0f, 0.0f));
  oSpun.ApplyImpulses(kRigidBodyStep);
  EXPECT_FLOAT_EQ(oSpun.GetAngularVelocity().x, 200.0f);
  EXPECT_FLOAT_EQ(oSpun.GetAngularMomentum().x, 250.0f * 13.0f * 0.8f);

  ARigidBody oIntegrated;
  // No mass is set here, so the numbers rest on a new body having an inertia of 1 about z: a
  // momentum of 250 is then also 250 rad/s.
  oIntegrated.AddTorque(TVector4(0.0f, 0.0f, 250.0f / kRigidBodyStep, 0.0f));
  oIntegrated.Integrate(kRigidBodyStep);
  EXPECT_FLOAT_EQ(oIntegrated.GetAngularMomentum().z, 200.0f);
  // One step at 200 rad/s about z.
  TQuaternion oExpected = Rotation(TVector3(0.0f, 0.0f, 1.0f), 200.0f * kRigidBodyStep);
  // The step turns the body by about 3.33 radians, more than half a turn, so w comes out slightly
  // negative, near -0.096. The check therefore needs a true rotation by the full angle and an
  // unchanged quaternion sign; a small-angle update would not match.
  EXPECT_NEAR(oIntegrated.GetOrientation().z, oExpected.z, 1e-5f);
  EXPECT_NEAR(oIntegrated.GetOrientation().w, oExpected.w, 1e-5f);
}

TEST(RigidBody, AtRestTheOrientationStaysAndTinySpinsStop)
{
  ARigidBody oBody;
  const TQuaternion oTurned = Rotation(TVector3(0.0f, 1.0f, 0.0f), 0.5f);
  oBody.SetOrientation(oTurned, TTRUE);
  oBody.UpdateWorldInertia();
  oBody.Integrate(kRigidBodyStep);
  // The expected parts are divided by the length because integration leaves a quaternion of unit
  // length, and the one built here may be off by rounding.
  const float fLength = oTurned.Magnitude();
  EXPECT_FLOAT_EQ(oBody.GetOrientation().y, oTurned.y / fLength);
  EXPECT_FLOAT_EQ(oBody.GetOrientation().w, oTurned.w / fLength);

  ARigidBody oIdentity;
  oIdentity.SetAngularVelocity(TVector4(5e-9f, 0.0f, 0.0f, 0.0f));
  oIdentity.Integrate(kRigidBodyStep);
  EXPECT_EQ(oIdentity.GetAngularVelocity().x, 0.0f);
  // Momentum has to go to zero together with the velocity, or the next velocity worked out from it
  // would bring the spin back.
  EXPECT_EQ(oIdentity.GetAngularMomentum().x, 0.0f) << "snapped together";
  EXPECT_EQ(oIdentity.GetOrientation().w, 1.0f);
  EXPECT_EQ(oIdentity.GetOrientation().x, 0.0f);
}

TEST(RigidBody, TurningWithAnOffsetCentreKeepsTheTranslation)
{
  ARigidBody oBody;
  oBody.SetCentreOfMass(TVector4(0.0f, -1.0f, 0.5f, 1.0f));
  oBody.SetPosition(TVector4(3.0f, 2.0f, 1.0f, 1.0f), TTRUE);
  // The turn is about the body's origin. An offset centre of mass swings round that origin, so the
  // stored centre has to move for the translation to stay at (3, 2, 1).
  oBody.SetOrientation(Rotation(TVector3(1.0f, 0.0f, 0.0f), 1.0f), TTRUE);
  oBody.Integrate(kRigidBodyStep);
  EXPECT_NEAR(oBody.GetPosition().x, 3.0f, 1e-5f);
  EXPECT_NEAR(oBody.GetPosition().y, 2.0f, 1e-5f);
  EXPECT_NEAR(oBody.GetPosition().z, 1.0f, 1e-5f);
  // The centre of mass turned with the body.
  TVector4 vOffset;
  TMatrix44::RotateVector(vOffset, oBody.GetMatrix(), TVector4(0.0f, -1.0f, 0.5f, 1.0f));
  // GetCentreOfMass gives a world point: the position plus the local offset turned by the body's
  // matrix.
  EXPECT_NEAR(oBody.GetCentreOfMass().y, 2.0f + vOffset.y, 1e-5f);
  EXPECT_NEAR(oBody.GetCentreOfMass().z, 1.0f + vOffset.z, 1e-5f);
}

TEST(RigidBody, ForcesDampingAndTheSpeedLimit)
{
  ARigidBody oBody;
  oBody.SetMass(2.0f);
  oBody.SetPosition(TVector4(0.0f, 0.0f, 0.0f, 1.0f), TTRUE);
  oBody.AddForce(TVector4(4.0f, 0.0f, 0.0f, 0.0f));
  oBody.Integrate(0.5f);
  // The acceleration is 4 / 2 = 2, so half a second adds a speed of 1. The position then moves by
  // the new speed, 1 * 0.5, and not by the old speed of zero.
  EXPECT_FLOAT_EQ(oBody.GetVelocity().x, 1.0f);
  EXPECT_FLOAT_EQ(oBody.GetPosition().x, 0.5f);
  EXPECT_EQ(oBody.GetPreviousMatrix().GetTranslation().x, 0.0f);
  EXPECT_EQ(oBody.GetForce().x, 0.0f) << "spent";

  oBody.SetLinearDamping(0.5f);
  oBody.Integrate(0.5f);
  // The force was spent in the step before, so only damping acts: 1 * (1 - 0.5 * 0.5) = 0.75.
  EXPECT_FLOAT_EQ(oBody.GetVelocity().x, 0.75f);

  oBody.SetLinearVelocity(TVector4(0.0f, 0.0f, 300.0f, 0.0f));
  oBody.AddForce(TVector4(0.0f, 0.0f, 1.0f, 0.0f));
  oBody.ApplyImpulses(1.0f);
  EXPECT_FLOAT_EQ(oBody.GetVelocity().z, 100.0f);

  // A force off the centre also turns it.
  ARigidBody oPushed;
  oPushed.AddForceAtPoint(TVector4(0.0f, 0.0f, 1.0f, 0.0f), TVector4(1.0f, 0.0f, 0.0f, 1.0f));
  // The torque is the arm crossed with the force: (1, 0, 0) x (0, 0, 1) = (0, -1, 0).
  EXPECT_FLOAT_EQ(oPushed.GetTorque().y, -1.0f);
  EXPECT_FLOAT_EQ(oPushed.GetForce().z, 1.0f);
}

TEST(RigidBody, Impulses)
{
  ARigidBody oBody;
  oBody.SetMass(2.0f);
  // The y axis runs down in this world, so up is -y and a positive y velocity is a fall.
  const TVector4 vUp(0.0f, -1.0f, 0.0f, 1.0f);
  // Impulses are taken at the centre of mass, where they cause no spin, so the expected values
  // depend on mass and speed alone.
  const TVector4& rAt = oBody.GetCentreOfMass();

  // Falling onto a floor: the impulse that stops it.
  oBody.SetLinearVelocity(TVector4(0.0f, 3.0f, 0.0f, 0.0f));
  // Mass times closing speed, 2 * 3 = 6: enough to stop the body, with no bounce added.
  EXPECT_FLOAT_EQ(oBody.ComputeImpulse(rAt, vUp), 6.0f);
  // Resting or leaving: none.
  oBody.SetLinearVelocity(kRigidBodyZero);
  EXPECT_EQ(oBody.ComputeImpulse(rAt, vUp), 0.0f);
  oBody.SetLinearVelocity(TVector4(0.0f, -1.0f, 0.0f, 0.0f));
  EXPECT_EQ(oBody.ComputeImpulse(rAt, vUp), 0.0f);

  // Against a mass: leaving it, none; approaching it shares the effective
  // mass.
  EXPECT_EQ(oBody.ComputeImpulseAgainstMass(rAt, vUp, 2.0f, kRigidBodyZero, rAt), 0.0f);
  oBody.SetLinearVelocity(TVector4(0.0f, 3.0f, 0.0f, 0.0f));
  // Two masses of 2 act as an effective mass of 2 * 2 / (2 + 2) = 1, which times the closing speed
  // of 3 gives 3.
  EXPECT_FLOAT_EQ(oBody.ComputeImpulseAgainstMass(rAt, vUp, 2.0f, kRigidBodyZero, rAt), 3.0f);

  ARigidBody oOther;
  oOther.SetMass(2.0f);
  oOther.SetLinearVelocity(TVector4(0.0f, -1.0f, 0.0f, 0.0f));
  // The speed that counts is the relative one: 3 down against 1 up closes at 4, times the
  // effective mass of 1.
  EXPECT_FLOAT_EQ(oBody.ComputeImpulseAgainstBody(rAt, vUp, oOther), 4.0f);
  oOther.SetLinearVelocity(TVector4(0.0f, 3.0f, 0.0f, 0.0f));
  EXPECT_EQ(oBody.ComputeImpulseAgainstBody(rAt, vUp, oOther), 0.0f) << "moving together";

  // The force that stops the point's motion along n within the scale.
  oBody.SetLinearVelocity(TVector4(0.5f, 0.0f, 0.0f, 0.0f));
  // The momentum to remove is 2 * 0.5 = 1. Spread over a scale of 0.25 it needs a force of 4
  // against the motion.
  EXPECT_FLOAT_EQ(oBody.ComputeGripForce(rAt, TVector4(1.0f, 0.0f, 0.0f, 1.0f), 0.25f, kRigidBodyZero), -4.0f);
}

TEST(RigidBody, FrictionOpposesSlidingWithinItsLimit)
{
  ARigidBody oBody;
  oBody.SetMass(2.0f);
  const TVector4 vUp(0.0f, -1.0f, 0.0f, 1.0f);
  oBody.SetLinearVelocity(TVector4(3.0f, 1.0f, 0.0f, 0.0f));
  // The part of the velocity along the normal is left out, so the body slides at 3 along x.
  // Stopping that takes 2 * 3 = 6, but the limit is 10 * 0.1 = 1.
  TVector4 vFriction = oBody.ComputeFrictionImpulse(oBody.GetCentreOfMass(), vUp, 10.0f, 0.1f);
  EXPECT_FLOAT_EQ(vFriction.x, -1.0f) << "limited to jn mu";
  EXPECT_NEAR(vFriction.y, 0.0f, 1e-6f);
  vFriction = oBody.ComputeFrictionImpulse(oBody.GetCentreOfMass(), vUp, 10.0f, 1.0f);
  EXPECT_FLOAT_EQ(vFriction.x, -6.0f) << "enough to stop the slide";

  // Straight into the surface there is nothing to rub.
  oBody.SetLinearVelocity(TVector4(0.0f, 3.0f, 0.0f, 0.0f));
  vFriction = oBody.ComputeFrictionImpulse(oBody.GetCentreOfMass(), vUp, 10.0f, 1.0f);
  // With no sliding speed there is no direction to push against, so the result has to be a plain
  // zero and not the outcome of normalising a zero vector.
  EXPECT_EQ(vFriction.MagnitudeSq(), 0.0f);
  oBody.SetLinearVelocity(kRigidBodyZero);
  EXPECT_EQ(oBody.ComputeFrictionImpulse(oBody.GetCentreOfMass(), vUp, 10.0f, 1.0f).MagnitudeSq(), 0.0f);
}

TEST(RigidBody, TheContactListHoldsSixteen)
{
  ARigidBody oBody;
  ARigidBodyContact aContacts[17];
  for (ARigidBodyContact& rContact : aContacts) oBody.AddContact(&rContact);
  EXPECT_EQ(oBody.GetNumContacts(), 16);
  // The body keeps the addresses it is given, so the contacts have to outlive their use. The
  // seventeenth is dropped and does not replace the last one.
  EXPECT_EQ(oBody.GetContact(15), &aContacts[15]);
  oBody.ClearContacts();
  EXPECT_EQ(oBody.GetNumContacts(), 0);
}

TEST(RigidBody, ShapeBounds)
{
  ARigidBodyShape oShape;
  EXPECT_EQ(oShape.GetRadius(), 0.0f);
  TMatrix44 oMatrix = TMatrix44::IDENTITY;
  oMatrix.SetTranslation(TVector4(0.0f, -1.0f, 0.0f, 1.0f));
  oShape.SetKind(ARigidBodyShape::Kind_Box);
  oShape.SetBox(TOBBox(oMatrix, TVector4(3.0f, 4.0f, 0.0f, 1.0f)));
  // The radius is the half diagonal, sqrt(9 + 16) = 5; the w of the extents takes no part. The
  // centre comes from the box's matrix.
  EXPECT_FLOAT_EQ(oShape.GetRadius(), 5.0f);
  EXPECT_EQ(oShape.GetCentre().y, -1.0f);

  oShape.SetSphere(TVector4(1.0f, 2.0f, 3.0f, 0.5f));
  EXPECT_EQ(oShape.GetCentre().z, 3.0f);
  EXPECT_EQ(oShape.GetRadius(), 0.5f);

  const TVector4 aPoints[8] = {TVector4(-1, 0, 0, 0.5f), TVector4(1, 0, 0, 0.5f), TVector4(0, 0, 0, 0.1f), TVector4(0, 0, 0, 0.1f),
                               TVector4(0, 0, 0, 0.1f),  TVector4(0, 0, 0, 0.1f), TVector4(0, 0, 0, 0.1f), TVector4(0, 0, 0, 0.1f)};
  oShape.SetPoints(aPoints, 8);
  EXPECT_EQ(oShape.GetNumPoints(), ARigidBodyShape::MAX_POINTS);
  // The w of each point is its own radius, so the bound reaches 1 + 0.5 from the middle.
  EXPECT_FLOAT_EQ(oShape.GetRadius(), 1.5f);
}
