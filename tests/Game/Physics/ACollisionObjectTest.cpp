// Collision objects: life in the manager's list and the hash, and how each
// kind answers rays, sweeps, sphere and box queries.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "Assets/AModelInstance.h"
#include "Game/Physics/CollisionTestSupport.h"
#include "Game/UnitMovement/SteerTestClasses.h"
#include "Game/Units/UnitTestSupport.h"
#include "Math/TOBBox.h"
#include "Physics/ACollisionManager.h"
#include "Physics/ACollisionModelRayHitList.h"
#include "Physics/ACollisionObjectBox.h"
#include "Physics/ACollisionObjectMesh.h"
#include "Physics/ACollisionObjectModel.h"
#include "Physics/ACollisionObjectSimple.h"
#include "Physics/ACollisionObjectUnit.h"
#include "Physics/AHitResult.h"
#include "Physics/AObjectHash.h"
#include "Physics/APhysics.h"
#include "Render/TManagedModel.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Components/AUnitCollisionComponentData.h"
#include "Units/Core/AUnitType.h"
#include "Units/Core/AVisibleUnit.h"
#include "support/TAssertCounter.h"
#include "support/TGameServices.h"

using namespace Vorlen;
using namespace collisiontest;

namespace {

// A unit of a type with the given collision data, spawned with a steer
// whose kinematics keep what they are told.
struct TestUnit
{
  // The temporary string from NextName lives until oKinematic is fully built, so its c_str() stays
  // valid while the type block is put together. The default flags of -1 set every bit; tests that
  // check the flag word pass their own.
  TestUnit(unittest::UnitWorld& a_rWorld, const TVector4& a_rPosition, float a_fRadius = 0.5f, float a_fHeight = 0.0f, int a_iFlags = -1)
      : oKinematic(a_rWorld, unittest::TypeBlock(NextName().c_str(), "ATestKinematicSteer")
                                 .Block("AUnitCollisionComponentData", unittest::BlockBuilder()
                                                                           .Float("CollisionRadius", a_fRadius)
                                                                           .Float("Height", a_fHeight)
                                                                           .Float("SphereRaise", 0.25f)
                                                                           .Int("CollideFlags", a_iFlags))),
        pUnit(oKinematic.m_pUnit),
        oSteer(*oKinematic.m_pSteer)
  {
    // Placed before any collision object is made for the unit, because Create takes its first
    // position from the steering.
    oSteer.SetPosition(a_rPosition);
  }

  // Each unit its own type.
  static std::string NextName()
  {
    // The counter is shared by all tests in the process, so names run on (crate1, crate2, ...) and
    // two units in one world never ask for the same type name.
    static int s_iCount = 0;
    return "crate" + std::to_string(++s_iCount);
  }

  // Must stay the first member: members are initialised in declaration order, and the two below
  // are taken from it.
  KinematicUnit oKinematic;
  AUnit* pUnit;
  // Refers to the steer that oKinematic points at and does not keep it alive, so it must not be
  // used once the unit has been destroyed.
  ASteer& oSteer;
};


// A position with w set to 1.
TVector4 CollisionObjectPoint(float x, float y, float z)
{
  return TVector4(x, y, z, 1.0f);
}

class CollisionObjects : public CollisionTest
{
protected:
  void SetUp() override
  {
    CollisionTest::SetUp();
    // The manager and the hash must stand before a test body makes its objects, since Create
    // enters an object into both.
    m_pManager = std::make_unique<ACollisionManager>();
    m_pHash = std::make_unique<AObjectHashMain>(6500);
    m_pHash->Setup(-400.0f, -200.0f, 400.0f, 200.0f, 18, 18);
    testsupport::TGameServices::Set();
  }
  void TearDown() override
  {
    // Objects local to a test body are already destroyed when this runs, so they could still leave
    // the list and the hash. The rest is taken down in the reverse order of SetUp.
    testsupport::TGameServices::Clear();
    m_pHash.reset();
    m_pManager.reset();
    CollisionTest::TearDown();
  }

  // The objects the hash reports around a point.
  std::vector<AHashedObject*> Near(const TVector4& a_rCentre, float a_fRadius)
  {
    TINT32 iCount;
    AHashedObject** ppResults = m_pHash->ForEachObjectInRange(a_rCentre, a_fRadius, iCount, TFALSE, 20);
    // Copied out, so that a caller may keep the answer while it changes the hash and asks again.
    return std::vector<AHashedObject*>(ppResults, ppResults + iCount);
  }

  std::unique_ptr<ACollisionManager> m_pManager;
  std::unique_ptr<AObjectHashMain> m_pHash;
};

}  // namespace

TEST_F(CollisionObjects, CreatedObjectsAreListedAndHashedUntilDisabled)
{
  testsupport::TAssertCounter oCounter;
  ACollisionObjectSimple oSimple;
  EXPECT_EQ(oSimple.GetFlags(), 0x2u);
  ASSERT_TRUE(oSimple.Create(CollisionObjectPoint(10, 0, 5), 1.0f, 0.0f, 0.0f, 0x100, TNULL));
  // The flags passed to Create are added to the bit the object is born with: 0x2 | 0x100 = 0x102.
  // A unit object treats its flags differently.
  EXPECT_EQ(oSimple.GetFlags(), 0x102u);
  EXPECT_TRUE(oSimple.IsEnabled());
  EXPECT_EQ(m_pManager->GetObjectList().Size(), 1);
  EXPECT_EQ(Near(CollisionObjectPoint(10, 0, 5), 0.1f).size(), 1u);
  // The hash uses a wider radius than the object has, 1.2 for a radius of 1, while the bounding
  // sphere below keeps the plain 1.
  EXPECT_FLOAT_EQ(oSimple.GetHashRadius(), 1.2f);
  EXPECT_EQ(oSimple.GetBoundingSphere()->GetRadius(), 1.0f);
  EXPECT_EQ(oSimple.GetBoundingSphere()->GetOrigin().x, 10.0f);

  // Setters rehash; Move does not.
  oSimple.SetPosition(CollisionObjectPoint(100, 0, 5));
  // Rehashing has to take the object out of its old cells as well as put it into the new ones.
  EXPECT_TRUE(Near(CollisionObjectPoint(10, 0, 5), 0.1f).empty());
  EXPECT_EQ(Near(CollisionObjectPoint(100, 0, 5), 0.1f).size(), 1u);
  // The head of the object's cell list is kept to compare by address: if Move rehashed, the object
  // would no longer hang on to the same cells in the same way.
  const AObjectHashCellObject* pCells = oSimple.GetHashHead();
  oSimple.Move(TVector4(1, 0, 0, 1), 50.0f);
  EXPECT_EQ(oSimple.GetPosition()->x, 150.0f);
  EXPECT_EQ(oSimple.GetHashHead(), pCells);
  // Position and hash now disagree. The object stands at 100 + 1 * 50 = 150 but is still filed
  // around 100, so a query at its true place misses it until something rehashes it.
  EXPECT_TRUE(Near(CollisionObjectPoint(150, 0, 5), 0.1f).empty());

  oSimple.Disable();
  EXPECT_FALSE(oSimple.IsEnabled());
  EXPECT_EQ(m_pManager->GetObjectList().Size(), 0);
  // Disable undoes both halves of Create: the list entry and the hash cells.
  EXPECT_EQ(oSimple.GetHashHead(), nullptr);

  // Set up on the stack: never listed nor hashed, whatever its setters do.
  ACollisionObjectSimpleDummy oDummy;
  // Setup fills in the shape without enabling the object, which is the difference from Create.
  oDummy.Setup(CollisionObjectPoint(0, 0, 0), 1.0f, 0.0f, 0.0f, 0, TNULL);
  EXPECT_FALSE(oDummy.IsEnabled());
  oDummy.SetPosition(CollisionObjectPoint(3, 0, 3));
  oDummy.SetRadius(2.0f);
  oDummy.SetRadiusAndPosition(3.0f, CollisionObjectPoint(4, 0, 4));
  EXPECT_EQ(oDummy.GetHashHead(), nullptr);
  EXPECT_EQ(oDummy.GetRadius(), 3.0f);
  EXPECT_EQ(oDummy.GetPosition()->x, 4.0f);
  // A Simple's setter hashes it even while disabled.
  oSimple.SetRadius(2.0f);
  // Being hashed and being listed are separate states: after this setter the object has cells
  // again although Disable took it off the manager's list.
  EXPECT_NE(oSimple.GetHashHead(), nullptr);
  EXPECT_EQ(oCounter.Count(), 0);
}

TEST_F(CollisionObjects, ASimpleOfNoHeightIsASphereForSpheresAndAPointCapsuleForRaysAndSweeps)
{
  // All have radius 1. oTarget and oTall share a place 1.5 from the mover and differ only in
  // height, so a different answer comes from the shape alone.
  ACollisionObjectSimple oMover, oTarget, oTall;
  oMover.Create(CollisionObjectPoint(0, 0, 0), 1.0f, 0.0f, 0.0f, 0, TNULL);
  oTarget.Create(CollisionObjectPoint(1.5f, 0, 0), 1.0f, 0.0f, 0.0f, 0, TNULL);
  oTall.Create(CollisionObjectPoint(1.5f, 0, 0), 1.0f, 2.0f, 0.0f, 0, TNULL);

  // Spheres overlapping strictly; the distance is not touched.
  TFLOAT fDistance = 5.0f;
  TVector4 vNormal(0, 0, 0, 1);
  // The centres are 1.5 apart and the radii add up to 2, so the spheres overlap by 0.5.
  EXPECT_TRUE(oMover.CollideSphere(&oTarget, CollisionObjectPoint(0, 0, 0), fDistance, vNormal));
  EXPECT_EQ(fDistance, 5.0f);
  oTarget.SetPosition(CollisionObjectPoint(2.0f, 0, 0));  // touching
  // At exactly 2.0 apart the distance equals the sum of the radii, and the strict comparison turns
  // it down.
  EXPECT_FALSE(oMover.CollideSphere(&oTarget, CollisionObjectPoint(0, 0, 0), fDistance, vNormal));
  oTarget.SetPosition(CollisionObjectPoint(1.5f, 0, 0));
  // A capsule gives a depth and a normal.
  EXPECT_TRUE(oMover.CollideSphere(&oTall, CollisionObjectPoint(0, 0, 0), fDistance, vNormal));
  // The depth is 1 + 1 - 1.5 = 0.5 plus a margin of 0.001. The tolerance of 1e-4 is tight enough
  // to notice if that margin went missing.
  EXPECT_NEAR(fDistance, 0.501f, 1e-4f);
  // The normal points from the target towards the asker: the capsule lies on the +x side, so it is
  // -x.
  EXPECT_NEAR(vNormal.x, -1.0f, 1e-5f);

  // A ray meets the sphere at its surface (less the tolerance).
  AHitResult oResult;
  // The sphere's near surface is at x 1.5 - 1 = 0.5, which is 5.5 from the start at x -5.
  EXPECT_TRUE(oTarget.CollideRay(APhysics::ARay(CollisionObjectPoint(-5, 0, 0), TVector4(1, 0, 0, 1), 10.0f), oResult));
  EXPECT_EQ(oResult.m_pObject, &oTarget);
  EXPECT_NEAR(oResult.m_fDistance, 5.5f, 0.01f);
  EXPECT_NEAR(oResult.m_vNormal.x, -1.0f, 1e-4f);
  // A ray of length 4 ends at x -1, short of the surface at 0.5. The result still holds the
  // previous hit, so the checks that follow show that a miss clears the object and sets the
  // distance to the ray's length.
  EXPECT_FALSE(oTarget.CollideRay(APhysics::ARay(CollisionObjectPoint(-5, 0, 0), TVector4(1, 0, 0, 1), 4.0f), oResult));
  EXPECT_EQ(oResult.m_pObject, nullptr);
  EXPECT_EQ(oResult.m_fDistance, 4.0f);

  // A sweep stops where the two spheres touch.
  TFLOAT t = 10.0f, fGap = 0.0f;
  vNormal.Set(0, 0, 0, 1);
  // The sweep starts from the position passed in, not from the mover's own. t goes in as the
  // longest distance allowed and comes out as the distance to contact: the centres are 2 apart at
  // x -0.5, which is 4.5 from -5.
  EXPECT_TRUE(oMover.SweepAgainst(&oTarget, t, TVector4(1, 0, 0, 1), CollisionObjectPoint(-5, 0, 0), vNormal, 0.0f, fGap));
  EXPECT_NEAR(t, 4.5f, 0.01f);
  EXPECT_NEAR(vNormal.x, -1.0f, 1e-4f);
  // Asked from the target's side, the same.
  t = 10.0f;
  // The roles are swapped but not the motion: direction and start still describe the mover, which
  // is now the argument.
  EXPECT_TRUE(oTarget.CollideSweptSphere(&oMover, t, TVector4(1, 0, 0, 1), CollisionObjectPoint(-5, 0, 0), vNormal, 0.0f, fGap));
  EXPECT_NEAR(t, 4.5f, 0.01f);
}

TEST_F(CollisionObjects, ContactNormalsPointingDownAreFlattenedAndSweepsThatGainNothingLeaveTheNormal)
{
  ACollisionObjectSimple oMover, oTarget;
  oMover.Create(CollisionObjectPoint(0, 0, 0), 1.0f, 0.0f, 0.0f, 0, TNULL);
  oTarget.Create(CollisionObjectPoint(0.5f, -3.0f, 0), 1.0f, 0.0f, 0.0f, 0, TNULL);

  // Moving up (-y) into a sphere above: its contact normal points down
  // (+y) and is laid flat.
  TFLOAT t = 10.0f, fGap = 0.0f;
  TVector4 vNormal(0, 0, 0, 1);
  // The spheres touch when their centres are 2 apart. With 0.5 between them in x, that leaves
  // sqrt(4 - 0.25), about 1.94, in y, so t is about 3 - 1.94 = 1.06. The raw normal is about
  // (-0.25, 0.97, 0); dropping y and bringing it back to unit length gives (-1, 0, 0).
  ASSERT_TRUE(oMover.SweepAgainst(&oTarget, t, TVector4(0, -1, 0, 1), CollisionObjectPoint(0, 0, 0), vNormal, 0.0f, fGap));
  EXPECT_LT(t, 2.0f);
  EXPECT_EQ(vNormal.y, 0.0f);
  EXPECT_NEAR(vNormal.x, -1.0f, 1e-5f);

  // Too short to reach it: no gain, the normal as it was.
  t = 0.5f;
  // The sevens are a marker no contact could produce, so any write to the normal would show.
  // Contact needs about 1.06 and only 0.5 is allowed.
  vNormal.Set(7, 7, 7, 1);
  EXPECT_FALSE(oMover.SweepAgainst(&oTarget, t, TVector4(0, -1, 0, 1), CollisionObjectPoint(0, 0, 0), vNormal, 0.0f, fGap));
  EXPECT_EQ(t, 0.5f);
  EXPECT_TRUE(vNormal.IsEqual(TVector4(7, 7, 7, 1)));
}

TEST_F(CollisionObjects, UnitObjectsFollowTheirUnits)
{
  testsupport::TAssertCounter oCounter;
  unittest::UnitWorld oWorld;
  TestUnit oUnit(oWorld, CollisionObjectPoint(5, 0, 5), 0.75f, 1.5f, 0x24);
  ACollisionObjectUnit oObject;
  EXPECT_EQ(oObject.GetFlags(), 0x4u);
  ASSERT_TRUE(oObject.Create(oUnit.pUnit, TNULL, TFALSE));
  // The word survives as 0x24 only because the data itself carries the 0x4 bit; nothing of the
  // earlier word is merged in.
  EXPECT_EQ(oObject.GetFlags(), 0x24u);  // the data's flags replace the word
  // With TFALSE as Create's last argument only bit 0x1 is set; with TTRUE, as further down, bit
  // 0x2 joins it and the word is 0x3.
  EXPECT_EQ(oObject.GetUnitFlags(), 0x1u);
  EXPECT_EQ(oObject.GetRadius(), 0.75f);
  EXPECT_EQ(oObject.GetHeight(), 1.5f);
  EXPECT_EQ(oObject.GetHeightOffset(), 0.25f);
  EXPECT_EQ(oObject.GetPosition()->x, 5.0f);
  EXPECT_EQ(oObject.GetUnit(), oUnit.pUnit);
  EXPECT_TRUE(oObject.IsEnabled());

  oUnit.oSteer.SetPosition(CollisionObjectPoint(20, 0, 5));
  // Update is what carries the steering's new position over to the object and files it anew in the
  // hash; moving the steering alone does neither.
  oObject.Update(0.1f);
  EXPECT_EQ(oObject.GetPosition()->x, 20.0f);
  EXPECT_EQ(Near(CollisionObjectPoint(20, 0, 5), 0.1f).size(), 1u);

  // Moving takes the steering along; the hash waits for the next update.
  const AObjectHashCellObject* pCells = oObject.GetHashHead();
  oObject.Move(TVector4(0, 0, 1, 1), 2.0f);
  TVector4 vSteer;
  oUnit.oSteer.GetPosition(vSteer);
  // z goes from 5 to 5 + 1 * 2 = 7 in the steering and in the object alike, so the next Update
  // does not pull the object back.
  EXPECT_EQ(vSteer.z, 7.0f);
  EXPECT_EQ(oObject.GetPosition()->z, 7.0f);
  EXPECT_EQ(oObject.GetHashHead(), pCells);
  oObject.SetVelocity(TVector4(0, 0, 3, 0));
  // The velocity is split into a speed, its length of 3, and a facing, its direction +z.
  // GetVelocity puts the two together again.
  EXPECT_EQ(oUnit.oSteer.GetSpeed(), 3.0f);
  EXPECT_EQ(oUnit.oSteer.GetFacingRef().z, 1.0f);
  TVector4 vVelocity;
  oObject.GetVelocity(vVelocity);
  EXPECT_EQ(vVelocity.z, 3.0f);
  oObject.SetVelocity(TVector4(0, 0, 0, 0));
  EXPECT_EQ(oUnit.oSteer.GetSpeed(), 0.0f);
  // A zero velocity has no direction, so only the speed changes and the unit keeps the way it
  // faced.
  EXPECT_EQ(oUnit.oSteer.GetFacingRef().z, 1.0f);

  // A destroyed unit (marked for deletion until it is freed) is not followed.
  oWorld.Units().DestroyUnit(oUnit.pUnit);
  oUnit.oKinematic.m_pSteer = nullptr;
  oObject.Update(0.1f);
  // The object keeps the last position it was given rather than reading from a unit that is on its
  // way out.
  EXPECT_EQ(oObject.GetPosition()->x, 20.0f);
  EXPECT_EQ(oCounter.Count(), 0);

  // Following a bone: the translation of its world matrix.
  TTestVisibleUnit& oVisible = *static_cast<TTestVisibleUnit*>(oWorld.Spawn(
      oWorld.MakeType(unittest::TypeBlock("post", nullptr, "TTestVisibleUnit").Block("AUnitCollisionComponentData", unittest::BlockBuilder()))));
  oVisible.m_oSceneObject.GetTransform().SetTranslate(TVector3(-7, 2, 9));
  ACollisionObjectUnit oBoneObject;
  ASSERT_TRUE(oBoneObject.Create(&oVisible, TNULL, TTRUE));
  EXPECT_EQ(oBoneObject.GetUnitFlags(), 0x3u);
  // The bone is chosen before Update, which is the call that reads the bone's matrix into the
  // position.
  oBoneObject.SetBone(0);
  oBoneObject.Update(0.1f);
  EXPECT_EQ(oBoneObject.GetPosition()->x, -7.0f);
  EXPECT_EQ(oBoneObject.GetPosition()->z, 9.0f);

  // A type without collision data gives no object.
  AUnit* pBare = oWorld.Spawn(oWorld.MakeType(unittest::TypeBlock("bare")));
  ACollisionObjectUnit oNone;
  EXPECT_FALSE(oNone.Create(pBare, TNULL, TFALSE));
  EXPECT_FALSE(oNone.IsEnabled());
  // The count was 0 at the last check; refusing a type without collision data raises one assert
  // besides returning false.
  EXPECT_EQ(oCounter.Count(), 1);
}

TEST_F(CollisionObjects, AnInertUnitIsStillHitButNeitherSweepsNorAsks)
{
  unittest::UnitWorld oWorld;
  TestUnit oUnit(oWorld, CollisionObjectPoint(0, 0, 0), 1.0f);
  ACollisionObjectUnit oInert;
  // TTRUE as the last argument is what makes this unit inert; the other unit tests pass TFALSE
  // when they want it to sweep.
  ASSERT_TRUE(oInert.Create(oUnit.pUnit, TNULL, TTRUE));
  ACollisionObjectSimple oOther;
  oOther.Create(CollisionObjectPoint(1.5f, 0, 0), 1.0f, 0.0f, 0.0f, 0, TNULL);

  AHitResult oResult;
  EXPECT_TRUE(oInert.CollideRay(APhysics::ARay(CollisionObjectPoint(-5, 0, 0), TVector4(1, 0, 0, 1), 10.0f), oResult));
  EXPECT_EQ(oResult.m_pObject, &oInert);

  TFLOAT t = 10.0f, fGap = 0.0f, fDistance = 1.0f;
  TVector4 vNormal(0, 0, 0, 1);
  // Another mover still meets it, through the target's dispatch.
  EXPECT_TRUE(oInert.CollideSweptSphere(&oOther, t, TVector4(-1, 0, 0, 1), CollisionObjectPoint(5, 0, 0), vNormal, 0.0f, fGap));
  // The assignment inside the call resets t, which the sweep before it has shortened, and still
  // passes t itself, since an assignment yields the variable. From x 5 the spheres touch at x 2,
  // after 3 units.
  EXPECT_TRUE(oOther.SweepAgainst(&oInert, t = 10.0f, TVector4(-1, 0, 0, 1), CollisionObjectPoint(5, 0, 0), vNormal, 0.0f, fGap));
  EXPECT_TRUE(oOther.CollideSphere(&oInert, CollisionObjectPoint(1.5f, 0, 0), fDistance, vNormal));
  // Its own sweeps and sphere queries answer nothing.
  t = 10.0f;
  // The same motion would meet oOther after 4.5 units if the mover were not inert, so the false
  // comes from the inert state and not from a miss.
  EXPECT_FALSE(oInert.SweepAgainst(&oOther, t, TVector4(1, 0, 0, 1), CollisionObjectPoint(-5, 0, 0), vNormal, 0.0f, fGap));
  EXPECT_FALSE(oInert.SweepAgainstNoNormal(&oOther, t, TVector4(1, 0, 0, 1), CollisionObjectPoint(-5, 0, 0), 0.0f, fGap));
  // The centres are 1.5 apart with radii adding up to 2, so this too would be a hit for any
  // ordinary asker.
  EXPECT_FALSE(oInert.CollideSphere(&oOther, CollisionObjectPoint(0, 0, 0), fDistance, vNormal));
}

TEST_F(CollisionObjects, IgnoreListsWorkBothWaysInSweepsAndOneWayInSphereQueries)
{
  unittest::UnitWorld oWorld;
  TestUnit oUnitA(oWorld, CollisionObjectPoint(0, 0, 0), 1.0f), oUnitB(oWorld, CollisionObjectPoint(1.5f, 0, 0), 1.0f);
  ACollisionObjectUnit oA, oB;
  oA.Create(oUnitA.pUnit, TNULL, TFALSE);
  oB.Create(oUnitB.pUnit, TNULL, TFALSE);
  ACollisionObjectSimple oPlain;
  oPlain.Create(CollisionObjectPoint(-5, 0, 0), 1.0f, 0.0f, 0.0f, 0, TNULL);

  TFLOAT t, fGap = 0.0f, fDistance = 1.0f;
  TVector4 vNormal(0, 0, 0, 1);
  // Run first without any list, to show that the geometry does give a hit; the same sweep has to
  // fail once oB's unit is ignored.
  EXPECT_TRUE(oA.SweepAgainst(&oB, t = 10.0f, TVector4(1, 0, 0, 1), CollisionObjectPoint(-5, 0, 0), vNormal, 0.0f, fGap));
  oA.AddIgnoredUnit(oUnitB.pUnit);
  oA.AddIgnoredUnit(oUnitB.pUnit);  // once only
  EXPECT_TRUE(oA.IsIgnoring(&oB));
  // oB has an empty list of its own. IsIgnoring looks at both objects' lists, which is why one
  // entry silences sweeps in either direction.
  EXPECT_TRUE(oB.IsIgnoring(&oA));
  EXPECT_FALSE(oA.SweepAgainst(&oB, t = 10.0f, TVector4(1, 0, 0, 1), CollisionObjectPoint(-5, 0, 0), vNormal, 0.0f, fGap));
  EXPECT_FALSE(oB.SweepAgainst(&oA, t = 10.0f, TVector4(-1, 0, 0, 1), CollisionObjectPoint(5, 0, 0), vNormal, 0.0f, fGap));
  EXPECT_FALSE(oB.SweepAgainstNoNormal(&oA, t = 10.0f, TVector4(-1, 0, 0, 1), CollisionObjectPoint(5, 0, 0), 0.0f, fGap));
  // Sphere queries: only the asker's list.
  EXPECT_FALSE(oA.CollideSphere(&oB, CollisionObjectPoint(0, 0, 0), fDistance, vNormal));
  // oB's list is empty, and a sphere query does not look into oA's, so the overlap of 0.5 counts.
  EXPECT_TRUE(oB.CollideSphere(&oA, CollisionObjectPoint(1.5f, 0, 0), fDistance, vNormal));
  // Other movers pay no heed to the lists.
  EXPECT_TRUE(oPlain.SweepAgainst(&oA, t = 10.0f, TVector4(1, 0, 0, 1), CollisionObjectPoint(-5, 0, 0), vNormal, 0.0f, fGap));

  // Five at most.
  testsupport::TAssertCounter oCounter;
  // All units are kept alive through the loop. Were each freed at once, the next could get the
  // same address and be taken for one already ignored.
  std::vector<std::unique_ptr<AUnit>> oUnits;
  for (int i = 0; i < 6; i++)
  {
    oUnits.push_back(std::make_unique<AUnit>());
    oA.AddIgnoredUnit(oUnits.back().get());
  }
  // One place was taken by oUnitB before the loop, so four more units fit and the fifth runs into
  // the full list.
  EXPECT_TRUE(oCounter.Saw("m_iNumElements < CAPACITY"));
}

TEST_F(CollisionObjects, BoxesTestBoxesCapsulesSpheresAndModels)
{
  testsupport::TAssertCounter oCounter;
  // oMover is never placed: a box query works with the box passed to it, and the asking object
  // only supplies the dispatch.
  ACollisionObjectBox oMover, oBox;
  TMatrix44 oTransform = TMatrix44::IDENTITY;
  oTransform.SetTranslation(CollisionObjectPoint(10, 0, 0));
  oBox.SetTransform(oTransform);
  oBox.SetExtents(TVector4(1, 1, 1, 1));
  EXPECT_FALSE(oBox.IsEnabled());
  EXPECT_NE(oBox.GetHashHead(), nullptr);  // its setters hash it
  // The extents are half sizes, so a corner lies sqrt(1 + 1 + 1) from the centre. Unlike a
  // Simple's, this hash radius has no margin added.
  EXPECT_FLOAT_EQ(oBox.GetHashRadius(), std::sqrt(3.0f));
  EXPECT_EQ(oBox.GetBoundingSphere()->GetOrigin().x, 10.0f);

  ACollisionObjectSimple oCapsule, oBall;
  oCapsule.Create(CollisionObjectPoint(0, 5, 5), 0.5f, 10.0f, 0.0f, 0, TNULL);  // from its top at y 5 along -y to y -5
  oBall.Create(CollisionObjectPoint(0, 0, -5), 0.5f, 0.0f, 0.0f, 0, TNULL);

  ACollisionObjectHitList oHits;
  TFLOAT fValue = 42.0f;
  TVector4 vNormal(1, 2, 3, 4);
  // All queries share the hit list, value and normal, so the checks afterwards cover the whole
  // series: hits pile up in order, and the other two must come through unchanged.
  auto Query = [&](const TVector4& a_rAt, ACollisionObject* a_pTarget) {
    TMatrix44 oAt = TMatrix44::IDENTITY;
    oAt.SetTranslation(a_rAt);
    return oMover.CollideBox(a_pTarget, TOBBox(oAt, TVector4(1, 1, 1, 1)), TNULL, &oHits, fValue, vNormal);
  };
  // oBox spans x 9 to 11. A query box at 11.5 starts at 10.5 and overlaps; one at 12.5 starts at
  // 11.5 and does not.
  EXPECT_TRUE(Query(CollisionObjectPoint(11.5f, 0, 0), &oBox));
  EXPECT_FALSE(Query(CollisionObjectPoint(12.5f, 0, 0), &oBox));
  // The box begins at z 5.2, 0.2 from the capsule's axis at z 5 and so within its radius of 0.5.
  EXPECT_TRUE(Query(CollisionObjectPoint(0, 3, 6.2f), &oCapsule));
  // The rounded end reaches 0.5 past the top, to y 5.5, while the box begins at 5.6.
  EXPECT_FALSE(Query(CollisionObjectPoint(0, 6.6f, 5), &oCapsule));
  // The ball reaches z -4.5. The box here goes down to -4.6 and touches it; the next one stops at
  // -4.
  EXPECT_TRUE(Query(CollisionObjectPoint(0, 0, -3.6f), &oBall));
  EXPECT_FALSE(Query(CollisionObjectPoint(0, 0, -3.0f), &oBall));
  // One entry for each of the three hits; the misses added nothing.
  ASSERT_EQ(oHits.m_iCount, 3);
  EXPECT_EQ(oHits.m_apObjects[0], &oBox);
  EXPECT_EQ(oHits.m_apObjects[1], &oCapsule);
  EXPECT_EQ(fValue, 42.0f);
  EXPECT_TRUE(vNormal.IsEqual(TVector4(1, 2, 3, 4)));

  // A target with models: the faces the box touches go to the contacts.
  MeshDesc oMesh;
  AddFloor(oMesh, 0.0f, 2.0f);
  TTestModel oModel;
  oModel.SetMeshes({oMesh});
  ACollisionModelSet oSet;
  oSet.Create(&oModel);
  ACollisionData oData;
  oData.Setup(&oSet, &m_oSceneObject);
  TTransformObject oPlace;
  oPlace.SetTranslate(TVector3(50, 0, 0));
  ACollisionObjectModel oModelObject;
  oModelObject.Create(CollisionObjectPoint(50, 0, 0), 3.0f, 0.0f, TVector4::VEC_NEGY, 0, &oData, &oPlace);
  ACollisionModelRayHitList oContacts;
  TMatrix44 oAt = TMatrix44::IDENTITY;
  oAt.SetTranslation(CollisionObjectPoint(51, 0.5f, 0));
  EXPECT_TRUE(oMover.CollideBox(&oModelObject, TOBBox(oAt, TVector4(1, 1, 1, 1)), &oContacts, &oHits, fValue, vNormal));
  // The box spans y -0.5 to 1.5 and so cuts the floor at y 0, in both of its faces.
  EXPECT_EQ(oContacts.m_iNumHits, 2);
  // The data was set up with the fixture's scene object, but it now answers from the model
  // object's own transform, and that is where the floor's place at x 50 comes from.
  EXPECT_EQ(oData.GetTransform(), &oModelObject.GetTransform());
  oAt.SetTranslation(CollisionObjectPoint(1, 0.5f, 0));  // over where the floor would be unplaced
  oContacts.Clear();
  EXPECT_FALSE(oMover.CollideBox(&oModelObject, TOBBox(oAt, TVector4(1, 1, 1, 1)), &oContacts, &oHits, fValue, vNormal));
  EXPECT_EQ(oCounter.Count(), 0);

  // A box that goes gives its cells back.
  {
    ACollisionObjectBox oBrief;
    oBrief.SetTransform(oTransform);
  }
  // Only oBox is left here. Had oBrief kept its cells, the query would report a second object that
  // no longer exists.
  EXPECT_EQ(Near(CollisionObjectPoint(10, 0, 0), 0.1f).size(), 1u);
}

TEST_F(CollisionObjects, ModelObjectsHashAroundTheirMiddleAndLetTheirModelsDecide)
{
  ACollisionObjectModel oPlain;
  oPlain.Create(CollisionObjectPoint(3, 0, 4), 2.0f, 0.0f, TVector4::VEC_NEGY, 0, TNULL, TNULL);
  // Half the height plus the radius, times 1.5: (0 + 2) * 1.5 = 3. For oLying below it is (2 + 1)
  // * 1.5 = 4.5.
  EXPECT_FLOAT_EQ(oPlain.GetHashRadius(), 3.0f);
  const TVector4 vHash = *oPlain.GetHashPosition();
  EXPECT_EQ(vHash.x, 3.0f);
  // Even with no height the hash centre sits 0.5 away from the position, along -y.
  EXPECT_EQ(vHash.y, -0.5f);
  EXPECT_EQ(vHash.z, 4.0f);
  EXPECT_EQ(oPlain.GetHeight(), -0.0f);
  ACollisionObjectModel oLying;
  oLying.Create(CollisionObjectPoint(0, 0, 0), 1.0f, 4.0f, TVector4(1, 0, 0, 1), 0, TNULL, TNULL);
  EXPECT_FLOAT_EQ(oLying.GetHashRadius(), (1.0f * 4.0f * 0.5f + 1.0f) * 1.5f);

  // A floor at the model's y 0, its capsule around it; placed at x 50.
  MeshDesc oMesh;
  AddFloor(oMesh, 0.0f, 2.0f);
  TTestModel oModel;
  oModel.SetMeshes({oMesh});
  ACollisionModelSet oSet;
  oSet.Create(&oModel);
  ACollisionData oData;
  oData.Setup(&oSet, &m_oSceneObject);
  TTransformObject oPlace;
  oPlace.SetTranslate(TVector3(50, 0, 0));
  ACollisionObjectModel oObject;
  oObject.Create(CollisionObjectPoint(50, 0, 0), 3.0f, 0.0f, TVector4::VEC_NEGY, 0, &oData, &oPlace);

  // A ray from inside the capsule skips it; the floor decides. Its normal
  // (-y, along (0, -1, 0)) is tilted by a degree about x.
  AHitResult oResult;
  // The start is about 1.22 from the capsule's centre and so inside its radius of 3. If the
  // capsule were not skipped, it could answer in place of the floor, which lies 1 further along
  // +y.
  ASSERT_TRUE(oObject.CollideRay(APhysics::ARay(CollisionObjectPoint(50.5f, -1.0f, 0.5f), TVector4(0, 1, 0, 1), 10.0f), oResult));
  EXPECT_EQ(oResult.m_pObject, &oObject);
  EXPECT_FLOAT_EQ(oResult.m_fDistance, 1.0f);
  EXPECT_NEAR(oResult.m_vNormal.y, -std::cos(0.01745329f), 1e-6f);
  EXPECT_NEAR(oResult.m_vNormal.z, -std::sin(0.01745329f), 1e-6f);
  // From below, the floor faces away: its normal is not summed, and the
  // sum (nothing) gives a unit normal all the same.
  ASSERT_TRUE(oObject.CollideRay(APhysics::ARay(CollisionObjectPoint(50.5f, 1.0f, 0.5f), TVector4(0, -1, 0, 1), 10.0f), oResult));
  EXPECT_FLOAT_EQ(oResult.m_fDistance, 1.0f);
  EXPECT_NEAR(oResult.m_vNormal.Magnitude(), 1.0f, 1e-5f);
  // A face whose normal is +y is not tilted.
  MeshDesc oCeiling;
  AddFloor(oCeiling, 0.0f, 2.0f);
  // Swapping two corners of each triangle reverses its winding, which turns the face normal from
  // -y to +y.
  for (size_t f = 0; f < oCeiling.oIndices.size(); f += 3) std::swap(oCeiling.oIndices[f + 1], oCeiling.oIndices[f + 2]);
  TTestModel oCeilingModel;
  oCeilingModel.SetMeshes({oCeiling});
  ACollisionModelSet oCeilingSet;
  oCeilingSet.Create(&oCeilingModel);
  ACollisionData oCeilingData;
  oCeilingData.Setup(&oCeilingSet, &m_oSceneObject);
  ACollisionObjectModel oCeilingObject;
  oCeilingObject.Create(CollisionObjectPoint(50, 0, 0), 3.0f, 0.0f, TVector4::VEC_NEGY, 0, &oCeilingData, &oPlace);
  ASSERT_TRUE(oCeilingObject.CollideRay(APhysics::ARay(CollisionObjectPoint(50.5f, 1.0f, 0.5f), TVector4(0, -1, 0, 1), 10.0f), oResult));
  EXPECT_NEAR(oResult.m_vNormal.y, 1.0f, 1e-6f);
  EXPECT_EQ(oResult.m_vNormal.z, 0.0f);

  // A mover starting inside (negative t): the models sweep the positive
  // value and hand it back negative.
  ACollisionObjectSimple oMover;
  oMover.Setup(CollisionObjectPoint(50.5f, -3.0f, 0.5f), 0.5f, 0.0f, 0.0f, 0, TNULL);
  TFLOAT t = -10.0f, fGap = 0.0f;
  TVector4 vNormal(0, 0, 0, 1);
  // The start is about 3.08 from the capsule's centre, within 3 + 0.5, so the mover begins inside.
  // The floor at y 0 is 3 away and the mover's radius is 0.5, giving contact at 2.5, handed back
  // as -2.5.
  ASSERT_TRUE(oObject.CollideSweptSphere(&oMover, t, TVector4(0, 1, 0, 1), CollisionObjectPoint(50.5f, -3.0f, 0.5f), vNormal, 0.0f, fGap));
  EXPECT_LT(t, -2.0f);
  EXPECT_GT(t, -2.6f);
  EXPECT_NEAR(vNormal.y, -1.0f, 1e-5f);

  // Synchronising moves the data's scene object.
  oObject.GetTransform().SetTranslate(TVector3(60, 0, 0));
  oObject.SyncTransform();
  EXPECT_EQ(m_oSceneObject.GetTransform().GetTranslation().x, 60.0f);
  EXPECT_EQ(oData.GetTransform(), &oObject.GetTransform());
}

TEST_F(CollisionObjects, MeshObjectsAnswerThroughTheirModelsWhileTheirSceneObjectIsEnabled)
{
  // Two collision meshes, floors at y 2 (type 3) and 1.5 (type 5).
  MeshDesc oFloorA, oFloorB;
  AddFloor(oFloorA, 2.0f, 3.0f);
  AddFloor(oFloorB, 1.5f, 3.0f);
  oFloorA.oGroups = {{2, 3}};
  oFloorB.oGroups = {{2, 5}};
  // The managed model owns the model.
  TTestModel* pModel = new TTestModel();
  pModel->SetMeshes({oFloorA, oFloorB});
  pModel->SetNumLODs(1);
  // The bounding sphere is in model space. The placement at (100, 0, 20) turns its centre into
  // (100, 1, 20), which is the position the mesh object is checked for below.
  pModel->GetLOD(0).m_BoundingSphere = TSphere(0.0f, 1.0f, 0.0f, 4.0f);
  TManagedModel oManaged;
  oManaged.SetModel(pModel);
  TSceneObject oScene;
  oScene.Create(&oManaged);
  SetPlacement(oScene, TVector3(100, 0, 20), 1.0f);

  ACollisionObjectMesh oMesh;
  EXPECT_EQ(oMesh.GetFlags(), 0x8u);
  ASSERT_TRUE(oMesh.CreateFromSceneObject(&oScene));
  // Creating a second time from the same scene object is accepted and must not double anything:
  // there are still two models and one hash entry.
  EXPECT_TRUE(oMesh.CreateFromSceneObject(&oScene));
  ASSERT_NE(oMesh.GetCollisionData(), nullptr);
  EXPECT_EQ(oMesh.GetModelSet()->GetNumModels(), 2);
  EXPECT_TRUE(oMesh.IsEnabled());
  EXPECT_EQ(oMesh.GetRadius(), 4.0f);
  EXPECT_EQ(oMesh.GetPosition()->x, 100.0f);
  EXPECT_EQ(oMesh.GetPosition()->y, 1.0f);
  EXPECT_EQ(Near(CollisionObjectPoint(100, 0, 20), 0.1f).size(), 1u);

  // The nearest floor gives the surface; object and normal are not written.
  AHitResult oResult;
  // Filled in beforehand so that the check after the ray can tell a pointer left alone from one
  // that was cleared.
  oResult.m_pObject = &oMesh;
  ASSERT_TRUE(oMesh.CollideRay(APhysics::ARay(CollisionObjectPoint(100.5f, -5.0f, 20.5f), TVector4(0, 1, 0, 1), 10.0f), oResult));
  // From y -5 the floor at 1.5 is 6.5 away and the one at 2 is 7 away, so the nearer one wins and
  // brings its type 5 along.
  EXPECT_FLOAT_EQ(oResult.m_fDistance, 6.5f);
  EXPECT_EQ(oResult.m_uiSurface, 5u);
  EXPECT_TRUE(oResult.m_vNormal.IsEqual(TVector4(0, 0, 0, 0)));
  EXPECT_EQ(oResult.m_pObject, &oMesh);

  // A sphere asked by the mesh of another target's models.
  ACollisionObjectSimple oPlain;
  oPlain.Setup(CollisionObjectPoint(0, 0, 0), 1.0f, 0.0f, 0.0f, 0, TNULL);
  TFLOAT fDistance = 0.0f;
  TVector4 vNormal(0, 0, 0, 1);
  // A Simple has no models to test the sphere against, so the answer is false.
  EXPECT_FALSE(oMesh.CollideSphere(&oPlain, CollisionObjectPoint(100, 0, 20), fDistance, vNormal));
  EXPECT_TRUE(oMesh.CollideSphere(&oMesh, CollisionObjectPoint(100.5f, -1.0f, 20.5f), fDistance, vNormal));
  // The distance from the sphere's centre at y -1 to the nearer floor at 1.5, not a depth of
  // overlap.
  EXPECT_NEAR(fDistance, 2.5f, 1e-5f);

  // Movers sweep into its models.
  TFLOAT t = 10.0f, fGap = 0.0f;
  EXPECT_TRUE(oPlain.SweepAgainst(&oMesh, t, TVector4(0, 1, 0, 1), CollisionObjectPoint(100.5f, -5.0f, 20.5f), vNormal, 10.0f, fGap));
  // The floor is 6.5 below the start, less the mover's radius of 1.
  EXPECT_NEAR(t, 5.5f, 0.01f);

  // Moved: the bounds follow on request.
  SetPlacement(oScene, TVector3(-100, 0, 20), 1.0f);
  // The collision object keeps its old sphere until this call, which also files it anew in the
  // hash.
  oMesh.RefreshBounds();
  EXPECT_EQ(oMesh.GetPosition()->x, -100.0f);
  EXPECT_TRUE(Near(CollisionObjectPoint(100, 0, 20), 0.1f).empty());

  // Its scene object no longer updated: nothing answers.
  oScene.DisableSkeletonUpdate();
  EXPECT_FALSE(oMesh.CollideRay(APhysics::ARay(CollisionObjectPoint(-99.5f, -5.0f, 20.5f), TVector4(0, 1, 0, 1), 10.0f), oResult));
  // Reset because the earlier sweep left t at about 5.5. Ray and sweep repeat the earlier hits,
  // shifted to the new place, so only the disabled update can make them fail.
  t = 10.0f;
  EXPECT_FALSE(oPlain.SweepAgainst(&oMesh, t, TVector4(0, 1, 0, 1), CollisionObjectPoint(-99.5f, -5.0f, 20.5f), vNormal, 10.0f, fGap));
  EXPECT_FALSE(oMesh.SweepOwnSphereThroughModels(t, TVector4(0, 1, 0, 1), vNormal, 0.0f, fGap, fDistance));
}

TEST_F(CollisionObjects, AMeshRayWhoseHitsLieBeyondItsLengthAnswersFalse)
{
  // Placed at half size, the list keeps model distances: a face at model
  // distance 15 lies at world distance 7.5, within a ray of 10.
  MeshDesc oFloor;
  AddFloor(oFloor, 10.0f, 5.0f);
  TTestModel* pModel = new TTestModel();
  pModel->SetMeshes({oFloor});
  pModel->SetNumLODs(1);
  pModel->GetLOD(0).m_BoundingSphere = TSphere(0.0f, 10.0f, 0.0f, 8.0f);
  TManagedModel oManaged;
  oManaged.SetModel(pModel);
  TSceneObject oScene;
  oScene.Create(&oManaged);
  SetPlacement(oScene, TVector3(0, 0, 0), 0.5f);
  ACollisionObjectMesh oMesh;
  ASSERT_TRUE(oMesh.CreateFromSceneObject(&oScene));

  const APhysics::ARay oRay(CollisionObjectPoint(0.5f, -2.5f, 0.5f), TVector4(0, 1, 0, 1), 10.0f);
  // Goes in as the longest distance allowed and comes out as the distance to the nearest hit, in
  // world units.
  TFLOAT fDistance = oRay.m_fLength;
  ACollisionModelRayHitList oHits;
  ASSERT_TRUE(oMesh.GetCollisionData()->CollideRayHits(oRay.m_vOrigin, oRay.m_vDirection, fDistance, &oHits, 0, TFALSE));
  // At half size the floor at y 10 lies at world y 5, which is 7.5 from the start at -2.5. The
  // list entry below holds the same stretch in model units: 7.5 / 0.5 = 15.
  EXPECT_FLOAT_EQ(fDistance, 7.5f);
  ASSERT_EQ(oHits.m_iNumHits, 1);
  EXPECT_FLOAT_EQ(oHits.m_aHits[0].m_fDistance, 15.0f);
  AHitResult oResult;
  EXPECT_FALSE(oMesh.CollideRay(oRay, oResult));
}
