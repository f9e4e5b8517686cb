// The vehicle simulation's collision: the ground probe, sphere and box
// sweeps against the terrain and collision objects, the world contact
// response and the resolution of a step's contacts.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "Physics/ACollisionObjectBox.h"
#include "Physics/ACollisionObjectSimple.h"
#include "Game/Physics/VehicleTestSupport.h"
#include "support/TGameServices.h"

using namespace Vorlen;
using namespace collisiontest;
using namespace vehicletest;

namespace {

const TVector4 kVehicleCollisionZero(0.0f, 0.0f, 0.0f, 0.0f);

// A square at height y over x from a_fX to a_fX + 20 and z within 10,
// facing up, or down when flipped, of one surface code.
MeshDesc VehicleCollisionPatch(float a_fX, float a_fY, bool a_bFlipped, int a_iCode)
{
  MeshDesc oMesh;
  const TVector3 a(a_fX, a_fY, -10.0f), b(a_fX + 20.0f, a_fY, -10.0f), c(a_fX + 20.0f, a_fY, 10.0f), d(a_fX, a_fY, 10.0f);
  // The winding sets the facing. For a, b, c the cross product of the edges points along -y, which
  // is up here, and swapping the last two corners turns the face over.
  if (a_bFlipped)
  {
    oMesh.AddTriangle(a, c, b);
    oMesh.AddTriangle(a, d, c);
  }
  else
  {
    oMesh.AddTriangle(a, b, c);
    oMesh.AddTriangle(a, c, d);
  }
  // One group covers both triangles and gives them the surface code.
  oMesh.oGroups.push_back({2, a_iCode});
  return oMesh;
}

// Adds one owned body to the shared world set-up. The manager holds the same body by plain
// pointer, so it has to be registered and removed in step with its lifetime.
class VehicleCollision : public VehicleWorld
{
protected:
  void TearDown() override
  {
    testsupport::TGameServices::Clear();
    // The body leaves the manager while it still exists and before the base class takes the world
    // down; otherwise the manager would be left with a pointer to a body about to be freed.
    if (m_pBody) AVehicleManager::RemoveBody(m_pBody.get());
    VehicleWorld::TearDown();
  }

  // A box body of half size 0.5, registered.
  ARigidBody* Box(const TVector4& a_rPosition)
  {
    // The fixture has room for one body, so a test calls this at most once. The pointer returned
    // stays owned by m_pBody.
    m_pBody = BoxBody(a_rPosition);
    AVehicleManager::AddBody(m_pBody.get());
    return m_pBody.get();
  }
  // Moves the body from one place to another as a step would have.
  static void Move(ARigidBody* a_pBody, const TVector4& a_rFrom, const TVector4& a_rTo)
  {
    // The first call also sets the previous placement and the second leaves it alone. The body
    // therefore ends at a_rTo with a_rFrom as its previous matrix, and the sweeps run between
    // those two.
    a_pBody->SetPosition(a_rFrom, TTRUE);
    a_pBody->SetPosition(a_rTo, TFALSE);
  }

  std::unique_ptr<ARigidBody> m_pBody;
};

}  // namespace

TEST(VehicleRayCast, SurfaceKinds)
{
  // Indexed by surface code, with -1 where a code has no kind. Code 4 gives kind 5, which the
  // ground probe test below relies on.
  const int aiKinds[] = {-1, -1, -1, 0, 5, 2, 4, 1, 3, 6, 7, 8, -1, -1};
  for (int iCode = 0; iCode < 14; iCode++) EXPECT_EQ(AVehicleRayCast::SurfaceKindOfCode(iCode), aiKinds[iCode]) << iCode;
  EXPECT_EQ(AVehicleRayCast::SurfaceKindOfCode(-3), -1);
  EXPECT_EQ(AVehicleRayCast::SurfaceKindOfFlags(16), 2);
  EXPECT_EQ(AVehicleRayCast::SurfaceKindOfFlags(32), 2);
  EXPECT_EQ(AVehicleRayCast::SurfaceKindOfFlags(256), 0);
  // The whole flag word has to match. 16 and 32 each give kind 2, but both together give none, and
  // neither does 256 with another bit set.
  EXPECT_EQ(AVehicleRayCast::SurfaceKindOfFlags(48), -1);
  EXPECT_EQ(AVehicleRayCast::SurfaceKindOfFlags(256 | 2), -1);
}

TEST_F(VehicleCollision, TheGroundProbeFindsTheFacesFacingIt)
{
  AVehicleRayCast oHit;
  ASSERT_TRUE(APhysicsVehicle::ProbeGround(Point(0, kGround - 1.0f, 0), Point(0, kGround + 4.0f, 0), &oHit, 0, 0));
  // The depth is what is left of the probe beyond the hit: it is 5 long and meets the floor after
  // 1.
  EXPECT_FLOAT_EQ(oHit.m_fDepth, 4.0f);
  EXPECT_NEAR(oHit.m_vNormal.x, 0.0f, 1e-6f);
  EXPECT_NEAR(oHit.m_vNormal.y, -1.0f, 1e-6f);
  EXPECT_FLOAT_EQ(oHit.m_vPoint.y, kGround);
  EXPECT_EQ(oHit.m_pObject, nullptr);
  EXPECT_EQ(oHit.m_iSurfaceKind, -1) << "the floor's faces are of code 0";

  // Ground of code 4 away from the floor, and a ceiling facing down.
  m_pTerrain->AddMesh(VehicleCollisionPatch(100.0f, kGround, false, 4));
  // The patches lie far apart in x, and the probes at 110 and 210 run through their middles, so
  // each probe can meet one patch only.
  m_pTerrain->AddMesh(VehicleCollisionPatch(200.0f, kGround, true, 4));
  ASSERT_TRUE(APhysicsVehicle::ProbeGround(Point(110, 0, 0), Point(110, 5, 0), &oHit, 0, 0));
  // Surface code 4 translated to its kind, 5.
  EXPECT_EQ(oHit.m_iSurfaceKind, 5);
  EXPECT_FALSE(APhysicsVehicle::ProbeGround(Point(210, 0, 0), Point(210, 5, 0), &oHit, 0, 0)) << "only its back";
  EXPECT_TRUE(APhysicsVehicle::ProbeGround(Point(210, 5, 0), Point(210, 0, 0), &oHit, 0, 0)) << "met from below";
  // A type-masked face is not there.
  EXPECT_FALSE(APhysicsVehicle::ProbeGround(Point(110, 0, 0), Point(110, 5, 0), &oHit, 0, 1u << 4));
}

TEST_F(VehicleCollision, TheGroundProbeTakesANearerObject)
{
  ACollisionObjectSimple oBall;
  // The ball's centre is 0.5 above the floor and its radius is 0.5, so its top is 1 above the
  // floor. Create puts it into the world, where the probe can find it.
  oBall.Create(Point(10.0f, kGround - 0.5f, 0.0f), 0.5f, 0.0f, 0.0f, 256, TNULL);
  AVehicleRayCast oHit;
  ASSERT_TRUE(APhysicsVehicle::ProbeGround(Point(10, kGround - 3.0f, 0), Point(10, kGround + 2.0f, 0), &oHit, 0, 0));
  EXPECT_EQ(oHit.m_pObject, &oBall);
  EXPECT_NEAR(oHit.m_vPoint.y, kGround - 1.0f, 0.01f);
  // The probe is 5 long and meets the ball's top after 2, so 3 remain.
  EXPECT_NEAR(oHit.m_fDepth, 3.0f, 0.01f);
  EXPECT_EQ(oHit.m_iSurfaceKind, -1) << "its flag word is 256 and the kind bit";
  // Skipped by its flags, the ground is found.
  ASSERT_TRUE(APhysicsVehicle::ProbeGround(Point(10, kGround - 3.0f, 0), Point(10, kGround + 2.0f, 0), &oHit, 256, 0));
  // The same hit record is used again, so the object from the first probe must have been replaced
  // by null.
  EXPECT_EQ(oHit.m_pObject, nullptr);
  EXPECT_FLOAT_EQ(oHit.m_vPoint.y, kGround);
}

TEST_F(VehicleCollision, SphereSweeps)
{
  // The body stands well away from the floor. The sphere's path is passed in separately and does
  // not depend on where the body is.
  ARigidBody* pBody = Box(Point(0, -10, 0));
  AVehicleRayCast oHit;
  // Starting inside the ground: at once, never a negative depth.
  ASSERT_TRUE(AVehicleManager::SweepSphere(pBody, &oHit, Point(0, kGround - 0.2f, 0), Point(0, kGround, 0), 0.5f));
  EXPECT_EQ(oHit.m_fTimeOfImpact, 0.0f);
  // The start is 0.2 above the floor with a radius of 0.5, so the sphere is already 0.3 deep.
  EXPECT_NEAR(oHit.m_fDepth, 0.3f, 1e-5f);
  EXPECT_NEAR(oHit.m_vNormal.y, -1.0f, 1e-6f);
  EXPECT_NEAR(oHit.m_vPoint.y, kGround, 1e-5f);

  // Falling in: met three quarters of the way.
  ASSERT_TRUE(AVehicleManager::SweepSphere(pBody, &oHit, Point(0, kGround - 2.0f, 0), Point(0, kGround, 0), 0.5f));
  // The sphere touches when its centre is 0.5 above the floor, after 1.5 of the 2 units. The depth
  // of 0.5 is how far it has sunk in by the end of the path.
  EXPECT_NEAR(oHit.m_fTimeOfImpact, 0.75f, 0.01f);
  EXPECT_NEAR(oHit.m_fDepth, 0.5f, 0.01f);
  EXPECT_NEAR(oHit.m_vPoint.y, kGround, 0.01f);
  EXPECT_NEAR(oHit.m_vMotion.y, 2.0f, 1e-6f);

  EXPECT_FALSE(AVehicleManager::SweepSphere(pBody, &oHit, Point(0, -5, 0), Point(0, -3, 0), 0.5f));
  // A sweep without motion, clear of the floor, has to report a miss and not divide by its zero
  // length.
  EXPECT_FALSE(AVehicleManager::SweepSphere(pBody, &oHit, Point(0, -5, 0), Point(0, -5, 0), 0.5f));
}

TEST_F(VehicleCollision, TheStepsGravityIsNoBounce)
{
  ARigidBody* pBody = Box(Point(0, kGround - 0.5f, 0));
  const float fStep = ACollisionManager::STEP;
  // One step of gravity, no more.
  pBody->SetLinearVelocity(TVector4(0.0f, APhysicsVehicle::GRAVITY * fStep, 0.0f, 0.0f));
  AVehicleRayCast oHit;
  oHit.m_vPoint = Point(0, kGround, 0);
  oHit.m_fTimeOfImpact = 1.0f;
  // The step length is passed so that the speed gravity adds in one step can be left out of the
  // bounce. The contact is still recorded, with no impulse.
  AVehicleManager::AddWorldContact(pBody, &oHit, fStep);
  EXPECT_EQ(oHit.m_fImpulse, 0.0f);
  ASSERT_EQ(pBody->GetNumContacts(), 1);
  EXPECT_EQ(pBody->GetContact(0)->m_fMagnitude, 0.0f);
  EXPECT_FLOAT_EQ(pBody->GetVelocity().y, APhysicsVehicle::GRAVITY * fStep) << "the velocity is kept";

  // Resting under gravity for a second: it never rises.
  Move(pBody, Point(0, kGround - 0.5f, 0), Point(0, kGround - 0.5f, 0));
  pBody->SetLinearVelocity(kVehicleCollisionZero);
  for (int i = 0; i < 60; i++)
  {
    // A force is spent by the step it acts in, so gravity has to be added again before each one.
    pBody->AddForce(TVector4(0.0f, APhysicsVehicle::GRAVITY * pBody->GetMass(), 0.0f, 0.0f));
    Steps(1);
    // A negative y velocity would mean that the body had hopped upwards.
    ASSERT_GE(pBody->GetVelocity().y, 0.0f) << i;
    ASSERT_NEAR(pBody->GetPosition().y, kGround - 0.5f, 0.03f) << i;
  }
}

TEST_F(VehicleCollision, ObjectsOutsideTheResponseMaskOnlyReport)
{
  ARigidBody* pBody = Box(Point(0, -10, 0));
  // The response mask and the object's flags, 0x10, share no bit, so the contact may be recorded
  // but must neither push nor move the body.
  pBody->GetMaterial().m_uiResponseMask = 0x2;
  pBody->SetLinearVelocity(TVector4(0.0f, 3.0f, 0.0f, 0.0f));
  ACollisionObjectSimple oSoft;
  oSoft.Setup(Point(0, -8, 0), 0.5f, 0.0f, 0.0f, 0x10, TNULL);
  AVehicleRayCast oHit;
  // The hit is filled in by hand: the point is on the underside of the box, 0.5 below its centre
  // at -10.
  oHit.m_vPoint = Point(0, -9.5f, 0);
  oHit.m_fDepth = 0.2f;
  oHit.m_pObject = &oSoft;
  oHit.m_iSurfaceKind = 2;
  AVehicleManager::AddWorldContact(pBody, &oHit, ACollisionManager::STEP);
  ASSERT_EQ(pBody->GetNumContacts(), 1);
  const ARigidBodyContact& rContact = *pBody->GetContact(0);
  EXPECT_EQ(rContact.m_fMagnitude, 0.0f);
  EXPECT_EQ(rContact.m_vImpulse.MagnitudeSq(), 0.0f);
  EXPECT_EQ(rContact.m_pObject, &oSoft);
  EXPECT_EQ(rContact.m_iSurfaceKind, 2);
  EXPECT_EQ(pBody->GetPosition().y, -10.0f);
  TINT32 iCount;
  TVector4 vImpulse;
  // The only contact has no impulse, so there is nothing to resolve: the result is false, the
  // count is zero and the velocity stays.
  EXPECT_FALSE(AVehicleManager::ResolveContacts(pBody, iCount, vImpulse));
  EXPECT_EQ(iCount, 0);
  EXPECT_EQ(pBody->GetVelocity().y, 3.0f);

  // Within the mask it answers.
  oSoft.SetFlags(0x2);
  // A step of zero leaves no allowance for gravity, so the whole falling speed counts. The test
  // leaves the hit's normal at its default, and the expected move from -10 to -10.2 is the depth
  // of 0.2 upwards.
  AVehicleManager::AddWorldContact(pBody, &oHit, 0.0f);
  EXPECT_GT(pBody->GetContact(1)->m_fMagnitude, 0.0f);
  EXPECT_FLOAT_EQ(pBody->GetPosition().y, -10.2f);
}

TEST_F(VehicleCollision, ResolvingAveragesTheContactsThatCount)
{
  ARigidBody* pBody = Box(Point(0, -10, 0));
  ARigidBodyContact aContacts[3];
  // The contacts are reset first, so the third stays blank and stands for one that must not be
  // counted.
  for (ARigidBodyContact& rContact : aContacts) rContact.Reset();
  aContacts[0].m_fMagnitude = 4.0f;
  aContacts[0].m_vImpulse.Set(0.0f, -4.0f, 0.0f, 0.0f);
  aContacts[1].m_fMagnitude = 2.0f;
  aContacts[1].m_vImpulse.Set(2.0f, 0.0f, 0.0f, 0.0f);
  aContacts[1].m_vCorrection.Set(0.0f, 0.0f, 0.5f, 0.0f);
  for (ARigidBodyContact& rContact : aContacts) pBody->AddContact(&rContact);
  pBody->AddForce(TVector4(1.0f, 0.0f, 0.0f, 0.0f));
  TINT32 iCount;
  TVector4 vImpulse;
  ASSERT_TRUE(AVehicleManager::ResolveContacts(pBody, iCount, vImpulse));
  EXPECT_EQ(iCount, 2) << "the one without impulse or body does not count";
  // The sums are divided by the two contacts that count, not by three: x is 2 / 2 and y is -4 / 2.
  // The velocities of 0.1 and -0.2 then follow from a mass of 10.
  EXPECT_FLOAT_EQ(vImpulse.x, 1.0f);
  EXPECT_FLOAT_EQ(vImpulse.y, -2.0f);
  EXPECT_FLOAT_EQ(pBody->GetVelocity().x, 0.1f);
  EXPECT_FLOAT_EQ(pBody->GetVelocity().y, -0.2f);
  // The correction is applied in full; averaged over the two contacts it would have been 0.25.
  EXPECT_FLOAT_EQ(pBody->GetPosition().z, 0.5f);
  EXPECT_EQ(pBody->GetForce().x, 1.0f) << "the step's forces are kept";
}

TEST_F(VehicleCollision, ABoxIsPushedOutOfTheGround)
{
  // Sunk 0.2 into the floor: pushed up by the sink and the margin.
  ARigidBody* pBody = Box(Point(0, kGround - 0.5f, 0));
  // The underside starts 0.5 above the floor and ends 0.2 below it, having moved 0.7.
  Move(pBody, Point(0, kGround - 1.0f, 0), Point(0, kGround - 0.3f, 0));
  AVehicleRayCast oHit;
  const TOBBox& rLocal = pBody->GetShape().GetBox();
  // The boxes are built from the body's previous and current matrices, so Move has to come before
  // them. They are copies and do not follow the body afterwards.
  const TOBBox oPrevious(pBody->GetPreviousMatrix(), rLocal.GetExtents());
  const TOBBox oCurrent(pBody->GetMatrix(), rLocal.GetExtents());
  ASSERT_TRUE(AVehicleManager::SweepBox(pBody, &oHit, oPrevious, oCurrent));
  EXPECT_NEAR(oHit.m_vNormal.y, -1.0f, 1e-5f);
  // The sink of 0.2 plus a margin of 0.01.
  EXPECT_NEAR(oHit.m_fDepth, 0.21f, 1e-4f);
  EXPECT_FLOAT_EQ(oHit.m_fTimeOfImpact, 0.99f) << "nothing swept while the switch is off";
  EXPECT_NEAR(oHit.m_vPoint.y, kGround, 1e-4f);
  EXPECT_NEAR(oHit.m_vMotion.y, 0.7f, 1e-5f);

  // Swept: met on the way, stopped just above.
  APhysicsVehicle::SetObjectCollisionEnabled(TTRUE);
  ASSERT_TRUE(AVehicleManager::SweepBox(pBody, &oHit, oPrevious, oCurrent));
  // The underside covers the 0.5 down to the floor out of a travel of 0.7, so it meets the floor
  // at about 0.714.
  EXPECT_NEAR(oHit.m_fTimeOfImpact, 0.5f / 0.7f, 1e-4f);
  EXPECT_NEAR(oHit.m_fDepth, 0.22f, 1e-4f);

  // The unswept test pushes the deepest contact out.
  ASSERT_TRUE(AVehicleManager::PushOutBox(pBody, &oHit, oPrevious, oCurrent));
  EXPECT_NEAR(oHit.m_vNormal.y, -1.0f, 1e-5f);
  EXPECT_NEAR(oHit.m_fDepth, 0.21f, 1e-4f);
  // Without a sweep the time is estimated from the depth: 1 less the sink of 0.2 as a share of the
  // box's bounding radius.
  EXPECT_NEAR(oHit.m_fTimeOfImpact, 1.0f - 0.2f / oCurrent.GetBoundingRadius(), 1e-4f);

  // Falling fast under gravity, step after step, it never passes through.
  Move(pBody, Point(0, kGround - 1.0f, 0), Point(0, kGround - 0.3f, 0));
  pBody->SetLinearVelocity(TVector4(0.0f, 40.0f, 0.0f, 0.0f));
  float fLowest = 0.0f;
  for (int i = 0; i < 60; i++)
  {
    pBody->AddForce(TVector4(0.0f, APhysicsVehicle::GRAVITY * pBody->GetMass(), 0.0f, 0.0f));
    Steps(1);
    ASSERT_LT(pBody->GetPosition().y, kGround) << i;
    // Up is negative, so the lowest y velocity is the fastest rise. It starts at zero, and so
    // falls below it only if the box really bounced.
    fLowest = std::min(fLowest, pBody->GetVelocity().y);
  }
  EXPECT_LT(fLowest, 0.0f) << "it bounced";
  EXPECT_LT(pBody->GetVelocity().Magnitude(), 5.0f);
}

TEST_F(VehicleCollision, OnlyTheSweepStopsABoxGoingThroughAWall)
{
  // A wall across x = 10 facing -x, from the floor up to 4 above it.
  MeshDesc oWall;
  // Edges a to b and a to c cross to a vector along -x, so the wall faces the approaching body.
  const TVector3 a(10, kGround, -10), b(10, kGround - 4, -10), c(10, kGround - 4, 10), d(10, kGround, 10);
  oWall.AddTriangle(a, b, c);
  oWall.AddTriangle(a, c, d);
  m_pTerrain->AddMesh(oWall);

  ARigidBody* pBody = Box(Point(9, kGround - 1.0f, 0));
  // At the end the box spans x from 11 to 12, wholly past the wall at 10, and its underside stays
  // 0.5 above the floor. Testing the end place alone therefore finds nothing.
  Move(pBody, Point(9, kGround - 1.0f, 0), Point(11.5f, kGround - 1.0f, 0));
  const TOBBox& rLocal = pBody->GetShape().GetBox();
  const TOBBox oPrevious(pBody->GetPreviousMatrix(), rLocal.GetExtents());
  const TOBBox oCurrent(pBody->GetMatrix(), rLocal.GetExtents());
  AVehicleRayCast oHit;
  EXPECT_FALSE(AVehicleManager::SweepBox(pBody, &oHit, oPrevious, oCurrent)) << "beyond the wall nothing is in the way";
  APhysicsVehicle::SetObjectCollisionEnabled(TTRUE);
  ASSERT_TRUE(AVehicleManager::SweepBox(pBody, &oHit, oPrevious, oCurrent));
  EXPECT_NEAR(oHit.m_vNormal.x, -1.0f, 1e-4f);
  // Pushed back, the centre has to be a little short of 9.5, where the half size of 0.5 would just
  // touch the wall. The next check keeps the extra margin below 0.05.
  EXPECT_LT(oCurrent.GetPosition().x + oHit.m_vNormal.x * oHit.m_fDepth, 9.5f);
  EXPECT_GT(oCurrent.GetPosition().x + oHit.m_vNormal.x * oHit.m_fDepth, 9.45f);
}

TEST_F(VehicleCollision, BoxesAgainstCollisionObjects)
{
  // The box is tested directly against each object, so the objects are only set up and not created
  // in the world.
  TOBBox oBox(TMatrix44::IDENTITY, TVector4(0.5f, 0.5f, 0.5f, 1.0f));
  TCollisionContact oContact;

  ACollisionObjectSimple oBall;
  oBall.Setup(Point(0.8f, 0, 0), 0.5f, 0.0f, 0.0f, 0, TNULL);
  ASSERT_TRUE(AVehicleManager::TestBoxObject(oBox, &oBall, oContact));
  EXPECT_NEAR(oContact.m_vNormal.x, -1.0f, 1e-5f) << "from the object to the box";
  // The ball reaches back to x = 0.8 - 0.5 = 0.3 and the box's face is at 0.5.
  EXPECT_NEAR(oContact.m_fDepth, 0.2f, 1e-5f);

  // A post rises from its position.
  ACollisionObjectSimple oPost;
  // With a height of 4 and y running down, the post spans y from 3 up to -1 and so passes beside
  // the box. In z it reaches 0.4, inside the box's face at 0.5.
  oPost.Setup(Point(0.0f, 3.0f, 0.9f), 0.5f, 4.0f, 0.0f, 0, TNULL);
  ASSERT_TRUE(AVehicleManager::TestBoxObject(oBox, &oPost, oContact));
  EXPECT_NEAR(oContact.m_vNormal.z, -1.0f, 1e-5f);
  oPost.Setup(Point(0.0f, -1.0f, 0.9f), 0.5f, 4.0f, 0.0f, 0, TNULL);
  EXPECT_FALSE(AVehicleManager::TestBoxObject(oBox, &oPost, oContact)) << "all of it above the box";

  ACollisionObjectBox oCrate;
  oCrate.SetExtents(TVector4(0.5f, 0.5f, 0.5f, 1.0f));
  TMatrix44 oMatrix = TMatrix44::IDENTITY;
  oMatrix.SetTranslation(Point(0.0f, 0.9f, 0.0f));
  oCrate.SetTransform(oMatrix);
  ASSERT_TRUE(AVehicleManager::TestBoxObject(oBox, &oCrate, oContact));
  EXPECT_NEAR(oContact.m_vNormal.y, -1.0f, 1e-5f);
  // Half sizes of 0.5 and 0.5 less the distance of 0.9 leave 0.1.
  EXPECT_NEAR(oContact.m_fDepth, 0.1f, 1e-5f);
}

TEST_F(VehicleCollision, ABoxIsPushedOutOfACollisionObject)
{
  // A post of the world's hash in the box's path.
  ACollisionObjectSimple oPost;
  oPost.Create(Point(5.0f, kGround, 0.0f), 0.5f, 3.0f, 0.0f, 0, TNULL);
  // This replaces the flag word with 0x10 alone, which is the word that gives surface kind 2
  // below.
  oPost.SetFlags(0x10);
  ARigidBody* pBody = Box(Point(3.5f, kGround - 1.0f, 0));
  pBody->GetMaterial().m_uiSweepMask = 0xFFFFFFFF;
  Move(pBody, Point(3.5f, kGround - 1.0f, 0), Point(4.2f, kGround - 1.0f, 0));
  const TOBBox& rLocal = pBody->GetShape().GetBox();
  const TOBBox oPrevious(pBody->GetPreviousMatrix(), rLocal.GetExtents());
  const TOBBox oCurrent(pBody->GetMatrix(), rLocal.GetExtents());
  AVehicleRayCast oHit;
  ASSERT_TRUE(AVehicleManager::SweepBox(pBody, &oHit, oPrevious, oCurrent));
  EXPECT_EQ(oHit.m_pObject, &oPost);
  EXPECT_EQ(oHit.m_iSurfaceKind, 2);
  EXPECT_LT(oHit.m_vNormal.x, -0.9f);
  // The post's near side is at 5 - 0.5 = 4.5, so the box just touches it with its centre at 4.0.
  // The rest is the margin of 0.01.
  EXPECT_NEAR(oCurrent.GetPosition().x + oHit.m_vNormal.x * oHit.m_fDepth, 4.0f - 0.01f, 1e-3f);

  // Objects the sweep mask leaves out are not met.
  pBody->GetMaterial().m_uiSweepMask = ~0x10u;
  EXPECT_FALSE(AVehicleManager::SweepBox(pBody, &oHit, oPrevious, oCurrent));
}

TEST_F(VehicleCollision, SphereShapesSweepEachSphere)
{
  ARigidBody* pBody = Box(Point(0, -10, 0));
  // The second sphere hangs 0.2 below the first.
  const TVector4 aPoints[2] = {TVector4(-0.5f, 0.0f, 0.0f, 0.2f), TVector4(0.5f, 0.2f, 0.0f, 0.2f)};
  pBody->GetShape().SetPoints(aPoints, 2);
  pBody->SetLinearVelocity(TVector4(0.0f, 3.0f, 0.0f, 0.0f));
  // The first ends 0.1 into the floor, the second 0.3; each is swept from
  // where the one before left the body.
  Move(pBody, Point(0, kGround - 0.5f, 0), Point(0, kGround - 0.1f, 0));
  ASSERT_TRUE(AVehicleManager::CollideShape(pBody, ACollisionManager::STEP));
  ASSERT_EQ(pBody->GetNumContacts(), 2);
  EXPECT_NEAR(pBody->GetContact(0)->m_vPoint.x, -0.5f, 1e-3f);
  EXPECT_NEAR(pBody->GetContact(1)->m_vPoint.x, 0.5f, 1e-3f);
  EXPECT_NEAR(pBody->GetContact(1)->m_vPoint.y, kGround, 0.01f);
  EXPECT_GT(pBody->GetContact(0)->m_fMagnitude, 0.0f);
  // The lower sphere's underside is 0.2 + 0.2 = 0.4 below the body's origin, so the body comes to
  // rest 0.4 above the floor. The first sphere lifts it by about 0.1 and the second by the
  // remaining 0.2.
  EXPECT_NEAR(pBody->GetPosition().y, kGround - 0.4f, 0.01f) << "out of the floor";

  // A single sphere, repeated by the iteration count.
  pBody->ClearContacts();
  pBody->GetShape().SetSphere(TVector4(0.0f, 0.0f, 0.0f, 0.2f));
  Move(pBody, Point(0, kGround - 0.5f, 0), Point(0, kGround - 0.1f, 0));
  AVehicleManager::SetIterationCount(2);
  ASSERT_TRUE(AVehicleManager::CollideShape(pBody, ACollisionManager::STEP));
  // The first pass has already moved the body clear, so the second finds nothing and adds no
  // contact.
  EXPECT_EQ(pBody->GetNumContacts(), 1) << "out after the first";
  TINT32 iCount;
  TVector4 vImpulse;
  EXPECT_TRUE(AVehicleManager::ResolveContacts(pBody, iCount, vImpulse));
  EXPECT_LT(vImpulse.y, 0.0f) << "up";
  EXPECT_LT(pBody->GetVelocity().y, 3.0f);
}
