// Three-dimensional kinematics: gravity, heavy carrying, model tilt, the
// snap onto the desired facing, unit pushes, backing away from walls and
// bodies, and what it takes over from another steer.
#include <gtest/gtest.h>

#include <cmath>

#include "Game/Physics/CollisionWorldSupport.h"
#include "Game/UnitMovement/SteerTestClasses.h"
#include "UnitMovement/Steering/ASteerKinematics3D.h"
#include "UnitMovement/Steering/ASteerTraits.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;

namespace {

// A thirtieth of a second, twice the sixtieth at which a unit push stops growing, so a frame of
// this length gives the full push.
constexpr float kSteerKinematics3DFrame = 1.0f / 30.0f;

// The w of 1 is fixed here. Tests also pass the result as a facing, so directions carry the same w
// as positions.
TVector4 SteerKinematics3DPoint(float x, float y, float z)
{
  return TVector4(x, y, z, 1.0f);
}

// Expected values further down are worked out from these numbers, so changing one here breaks
// them: m_fAcc 2 halved by the carry factor gives a gain of 1 per second, m_fMaxSpeed 4 is the
// divisor of the aesthetic speed ratio, and m_fAnimatedWalkSpeed 1.5 caps the speed shown while
// turning on the spot.
ASteerTraits SteerKinematics3DMakeTraits()
{
  ASteerTraits oTraits;
  oTraits.m_fAcc = 2.0f;
  oTraits.m_fDec = 2.0f;
  oTraits.m_fTurningAcc = 4.0f;
  oTraits.m_fTurningDec = 4.0f;
  oTraits.m_fNHolonomicRate = 4.0f;
  oTraits.m_fMaxSpeed = 4.0f;
  oTraits.m_fGoalToleranceSq = 0.01f;
  oTraits.m_fRadius = 0.5f;
  oTraits.m_fHeavyCarrySpeedFactor = 0.5f;
  oTraits.m_fAnimatedWalkSpeed = 1.5f;
  return oTraits;
}

}  // namespace

// One object runs through all the stages, so later numbers depend on the state left by earlier
// ones: the second fall starts with the speed of the first, and the tilt starts from zero because
// nothing before it sets a tilt.
TEST(ASteerKinematics3D, GravityHeavyCarryAndTilt)
{
  testsupport::TAssertCounter oAsserts;
  ASteerTraits oTraits = SteerKinematics3DMakeTraits();
  ASteerKinematics3D oKinematics;
  oKinematics.Initialise(TVector4::VEC_ZERO, TVector4::VEC_POSX, &oTraits, 0.0f);

  // One second of falling from rest in one call.
  oKinematics.ApplyGravity(1.0f);
  // Falling increases y, so down is +Y: 0.5 * 9.8 * 1 * 1 = 4.9.
  EXPECT_EQ(oKinematics.GetPosition().y, 4.9f);
  EXPECT_EQ(oKinematics.GetVerticalSpeed(), 9.8f);
  EXPECT_EQ(oKinematics.GetAirTime(), 1.0f);
  oKinematics.SetGravityScale(0.5f);
  oKinematics.ApplyGravity(1.0f);
  // The second fall adds the entry speed of 9.8 over one second, plus half of the halved gravity:
  // 4.9 + 9.8 + 2.45 = 17.15. The scale applies to the new acceleration and not to the speed
  // already gained.
  EXPECT_FLOAT_EQ(oKinematics.GetPosition().y, 4.9f + 0.5f * 4.9f + 9.8f);
  EXPECT_FLOAT_EQ(oKinematics.GetVerticalSpeed(), 9.8f + 4.9f);
  oKinematics.ClearAirTime();
  EXPECT_EQ(oKinematics.GetAirTime(), 0.0f);

  // Carrying heavily: half the target and half the acceleration.
  oKinematics.SetPosition(TVector4::VEC_ZERO);
  oKinematics.SetHeavyCarry(TTRUE);
  oKinematics.SetDesiredSpeed(4.0f);
  oKinematics.Update(ASteerKinematics::SUB_STEP, nullptr, nullptr, 0, 0);
  // From rest, a single sub-step shows the raw acceleration, 0.5 * 2 = 1 per second, before the
  // target speed can limit it.
  EXPECT_EQ(oKinematics.GetSpeed(), 0.5f * 2.0f * ASteerKinematics::SUB_STEP);
  // These 120 frames are four seconds. At 1 per second the halved target of 2 is reached after
  // about two, and the exact comparison then requires the speed to settle on the target without
  // swinging around it.
  for (int i = 0; i < 120; i++) oKinematics.Update(kSteerKinematics3DFrame, nullptr, nullptr, 0, 0);
  EXPECT_EQ(oKinematics.GetSpeed(), 2.0f);
  oKinematics.SetHeavyCarry(TFALSE);
  // With the load gone, the desired speed of 4 set earlier counts in full again without a new
  // request. Going from 2 to 4 at 2 per second takes about one second of the four.
  for (int i = 0; i < 120; i++) oKinematics.Update(kSteerKinematics3DFrame, nullptr, nullptr, 0, 0);
  EXPECT_EQ(oKinematics.GetSpeed(), 4.0f);

  // A frozen object eases its tilt all the same, at one per second.
  oKinematics.SetFrozen(TTRUE);
  oKinematics.SetModelTiltTarget(1.0f, -0.5f, TFALSE);
  const TVector4 vFrozen = oKinematics.GetPosition();
  oKinematics.Update(0.25f, nullptr, nullptr, 0, 0);
  EXPECT_TRUE(oKinematics.GetPosition().IsEqual(vFrozen));
  // The starting 9 lies outside the tilts used here, so a value that was not written would show.
  float fTiltA = 9.0f, fTiltB = 9.0f;
  EXPECT_TRUE(oKinematics.GetModelTilt(fTiltA, fTiltB));
  // A quarter of a second at one per second moves both angles by 0.25, the second one downwards.
  // The rate is the same for both, whatever the distance left.
  EXPECT_EQ(fTiltA, 0.25f);
  EXPECT_EQ(fTiltB, -0.25f);
  // A full second allows a change of 1, more than the 0.75 and 0.25 still missing, so both angles
  // have to stop at their targets.
  oKinematics.Update(1.0f, nullptr, nullptr, 0, 0);
  oKinematics.GetModelTilt(fTiltA, fTiltB);
  EXPECT_EQ(fTiltA, 1.0f);
  EXPECT_EQ(fTiltB, -0.5f) << "no further than the target";
  // Tilt off: false, with the values written all the same.
  oKinematics.SetModelTiltFrozen(TTRUE);
  // With TTRUE as the last argument the new tilt is there at once: no Update runs before it is
  // read back.
  oKinematics.SetModelTiltTarget(0.3f, 0.2f, TTRUE);
  EXPECT_FALSE(oKinematics.GetModelTilt(fTiltA, fTiltB));
  EXPECT_EQ(fTiltA, 0.3f);
  EXPECT_EQ(fTiltB, 0.2f);
  // Masking with both flags also shows that switching the tilt off does not set the flag for
  // sliding along walls.
  EXPECT_EQ(oKinematics.GetFlags() & (ASteerKinematics3D::FLAG_TILT_OFF | ASteerKinematics3D::FLAG_SLIDE_ALONG_WALLS),
            TUINT32(ASteerKinematics3D::FLAG_TILT_OFF));
  EXPECT_EQ(oAsserts.Count(), 0) << oAsserts.Describe();
}

// The facing stays +X while the unit moves towards -X. GetSpeed gives the size, while
// GetSignedSpeed, the velocity and the prediction keep the sign.
TEST(ASteerKinematics3D, ANegativeSpeedMovesAgainstTheFacing)
{
  ASteerTraits oTraits = SteerKinematics3DMakeTraits();
  ASteerKinematics3D oKinematics;
  oKinematics.Initialise(TVector4::VEC_ZERO, TVector4::VEC_POSX, &oTraits, -2.0f);
  EXPECT_EQ(oKinematics.GetSpeed(), 2.0f) << "the size";
  EXPECT_EQ(oKinematics.GetSignedSpeed(), -2.0f);
  TVector4 vVelocity;
  EXPECT_EQ(oKinematics.GetVelocity(vVelocity).x, -2.0f);
  // Backwards, about its target: the rule for speeds below zero pulls it a
  // little towards zero, then back, step by step.
  oKinematics.Update(0.5f, nullptr, nullptr, 0, 0);
  // Half a second at -2 would give exactly -1. The margin of 0.05 leaves room for the small swing
  // of the speed.
  EXPECT_NEAR(oKinematics.GetPosition().x, -1.0f, 0.05f);
  // The margin is the speed gained in two sub-steps at the acceleration of 2.
  EXPECT_NEAR(oKinematics.GetSignedSpeed(), -2.0f, 2.0f * 2.0f * ASteerKinematics::SUB_STEP);
  TVector4 vAhead;
  // Predicting one second ahead adds the signed speed once, since the facing is +X, so the point
  // lies behind the unit.
  EXPECT_FLOAT_EQ(oKinematics.PredictPosition(1.0f, vAhead).x, oKinematics.GetPosition().x + oKinematics.GetSignedSpeed());
}

TEST(ASteerKinematics3D, AFacingWithinADegreeSnapsOntoTheDesiredOne)
{
  ASteerTraits oTraits = SteerKinematics3DMakeTraits();
  ASteerKinematics3D oKinematics;
  oKinematics.Initialise(TVector4::VEC_ZERO, TVector4::VEC_POSX, &oTraits, 0.0f);
  TVector4 vDesired = TVector4::VEC_POSX;
  // Half a degree in radians, inside the one-degree limit for snapping.
  vDesired.AsVector3().RotateY(0.5f * TMath::PI / 180.0f);
  oKinematics.SetDesiredFacing(vDesired);
  oKinematics.Update(kSteerKinematics3DFrame, nullptr, nullptr, 0, 0);
  TVector4 vExpected = vDesired;
  vExpected.Normalise();
  EXPECT_TRUE(oKinematics.GetFacing().IsEqual(vExpected));
  // A snap is not a turn: the facing changes in one update and the turn rate stays zero.
  EXPECT_EQ(oKinematics.GetTurnRate(), 0.0f);

  // Further off it turns; turning on the spot shows a walking speed.
  vDesired = TVector4::VEC_POSZ;
  oKinematics.SetDesiredFacing(vDesired);
  oKinematics.Update(kSteerKinematics3DFrame, nullptr, nullptr, 0, 0);
  EXPECT_NE(oKinematics.GetTurnRate(), 0.0f);
  oKinematics.SetDesiredSpeed(1.0f);
  // Both points are the same, so no distance is covered and the speed shown can come from the turn
  // alone.
  oKinematics.ApplyExternalMove(kSteerKinematics3DFrame, TVector4::VEC_ZERO, TVector4::VEC_ZERO);
  // Ten times the turn rate, capped at the animated walk speed of 1.5 from the traits. The next
  // check also limits the rise from zero to 20 per second, about 0.667 in this frame: a turn rate
  // of 0.15 asks for 1.5 but shows 0.667, and one of 0.05 shows 0.5.
  const float fShown = std::fmin(1.5f, 10.0f * std::fabs(oKinematics.GetTurnRate()));
  EXPECT_FLOAT_EQ(oKinematics.GetAestheticSpeed(), std::fmin(20.0f * kSteerKinematics3DFrame, fShown));
  // Standing still without a turn: it follows the distance moved.
  oKinematics.SetDesiredSpeed(0.0f);
  // Setting the facing onto the desired one leaves nothing to turn, so the turning speed no longer
  // hides the moved distance.
  oKinematics.SetFacing(TVector4::VEC_POSZ);
  oKinematics.Update(kSteerKinematics3DFrame, nullptr, nullptr, 0, 0);
  const float fBefore = oKinematics.GetAestheticSpeed();
  oKinematics.ApplyExternalMove(0.5f, TVector4::VEC_ZERO, SteerKinematics3DPoint(0.0f, 0.0f, 1.0f));
  // One unit in half a second is a speed of 2, and this call closes nine tenths of the gap to it:
  // from 0.5 it would go to 0.5 + 1.5 * 0.9 = 1.85.
  EXPECT_FLOAT_EQ(oKinematics.GetAestheticSpeed(), fBefore + (2.0f - fBefore) * 0.9f);
  EXPECT_FLOAT_EQ(oKinematics.GetAestheticSpeedRatio(), oKinematics.GetAestheticSpeed() / 4.0f);
}

TEST(ASteerKinematics3D, SeekPointFacingArrivesExactly)
{
  ASteerTraits oTraits = SteerKinematics3DMakeTraits();
  ASteerKinematics3D oKinematics;
  oKinematics.Initialise(SteerKinematics3DPoint(0.0f, 1.0f, 0.0f), TVector4::VEC_POSX, &oTraits, 0.0f);
  oKinematics.SetArrivalToleranceSq(0.01f);
  oKinematics.SetDesiredSpeed(2.0f);
  const TVector4 vGoal = SteerKinematics3DPoint(2.0f, 1.0f, 1.0f);
  EXPECT_TRUE(oKinematics.SeekPointFacing(vGoal, TVector4::VEC_NEGX, 0.0f));
  // The limit of 600 frames, 20 seconds, keeps a unit that never arrives from hanging the test.
  // The check on IsSeeking after the loop then reports it.
  for (int i = 0; i < 600 && oKinematics.IsSeeking(); i++)
  {
    oKinematics.Update(kSteerKinematics3DFrame, nullptr, nullptr, 0, 0);
    // Seeking with MODE_SEGMENT cleared marks the last stretch. There the speed may be at most 1,
    // although 2 was asked for.
    if (!(oKinematics.GetFlags() & ASteerKinematics::MODE_SEGMENT) && oKinematics.IsSeeking())
    {
      EXPECT_LE(oKinematics.GetSpeed(), 1.0f + 1e-4f) << "the last stretch at the approach speed";
    }
  }
  EXPECT_FALSE(oKinematics.IsSeeking());
  // The tolerance of 0.01 is a squared distance, so arrival counts from 0.1 away. The position
  // must still end on the goal itself, with the requested facing and no speed left.
  EXPECT_TRUE(oKinematics.GetPosition().IsEqual(vGoal));
  EXPECT_TRUE(oKinematics.GetFacing().IsEqual(TVector4::VEC_NEGX));
  EXPECT_EQ(oKinematics.GetSpeed(), 0.0f);
  // Heading over X and Z only.
  oKinematics.SetDesiredFacing(SteerKinematics3DPoint(0.0f, 0.5f, 1.0f));
  oKinematics.SetDesiredHeading(SteerKinematics3DPoint(1.0f, 9.0f, 0.0f));
  // The heading replaces x and z and keeps the y of 0.5 from the desired facing before it. The 9
  // is dropped.
  EXPECT_TRUE(oKinematics.GetDesiredFacing().IsEqual(SteerKinematics3DPoint(1.0f, 0.5f, 0.0f)));
}

TEST(ASteerKinematics3D, UnitPushesScaleWithTheFrameUpToASixtiethOfASecond)
{
  testsupport::TAssertCounter oAsserts;
  ASteerTraits oTraits = SteerKinematics3DMakeTraits();
  ATestObstruction oOther;
  oOther.m_vPosition = SteerKinematics3DPoint(0.0f, 0.0f, 0.5f);
  AKinematicsObstructionList oList;
  oList.PushBack(&oOther);
  AKinematicsObstructionListSet oSet;
  // The set keeps the address of the list and not a copy, so the list and the obstruction in it
  // have to outlive the updates.
  oSet.Add(&oList);
  struct Case
  {
    float fFrame, fPush;
  };
  // Overlap 0.5 straight across the standing unit's +X: half of it per push.
  for (const Case& rCase : {Case{1.0f / 60.0f, 0.25f}, Case{1.0f / 30.0f, 0.25f}, Case{1.0f / 120.0f, 0.125f}})
  {
    ASteerKinematics3D oKinematics;
    oKinematics.Initialise(TVector4::VEC_ZERO, TVector4::VEC_POSX, &oTraits, 0.0f);
    oKinematics.Update(rCase.fFrame, &oSet, nullptr, 0, 0);
    EXPECT_NEAR(oKinematics.GetPosition().z, -rCase.fPush, 1e-6f) << rCase.fFrame;
    EXPECT_EQ(oKinematics.GetPosition().x, 0.0f);
    EXPECT_TRUE(oKinematics.WasPushed());
    // The unit's own obstruction is passed over.
    AKinematicsObstruction* pIgnore = &oOther;
    // Back to the origin, so that the overlap is as large as before and the missing push can come
    // only from the ignore list.
    oKinematics.SetPosition(TVector4::VEC_ZERO);
    oKinematics.Update(rCase.fFrame, &oSet, &pIgnore, 1, 0);
    EXPECT_TRUE(oKinematics.GetPosition().IsEqual(TVector4::VEC_ZERO));
    // The flag describes the latest update: it was set by the push before and has to be cleared
    // again here.
    EXPECT_FALSE(oKinematics.WasPushed());
  }
  EXPECT_EQ(oAsserts.Count(), 0) << oAsserts.Describe();
}

// Two sources are compared, the same kind of kinematics and another kind. Only the first can hand
// over vertical speed, gravity scale, tilt and flags as they are.
TEST(ASteerKinematics3D, TakesTheMotionOfTheSteerBefore)
{
  testsupport::TAssertCounter oAsserts;
  unittest::UnitWorld oWorld;
  KinematicUnit oUnit(oWorld, unittest::TypeBlock("cow", "ATestKinematicSteer").Block("ASteerTraits", unittest::BlockBuilder().Float("GoalToleranceSq", 0.3f)));
  ASteerTraits oTraits = SteerKinematics3DMakeTraits();
  ASteerKinematics3D oFirst;
  oFirst.Initialise(SteerKinematics3DPoint(1.0f, 2.0f, 3.0f), TVector4::VEC_NEGZ, &oTraits, 1.5f);
  oFirst.SetVerticalSpeed(3.0f);
  oFirst.SetGravityScale(0.5f);
  oFirst.SetModelTiltTarget(0.2f, 0.1f, TTRUE);
  oFirst.SetSlideAlongWalls(TTRUE);

  // InitialiseFromSteer reads the kinematics through the steer, so the unit's steer is pointed at
  // oFirst for the time of the call.
  oUnit.m_pSteer->m_pKinematics = &oFirst;
  ASteerKinematics3D oSecond;
  ASSERT_TRUE(oSecond.InitialiseFromSteer(oUnit.m_pSteer));
  // The unit's own kinematics go back in at once. oFirst is declared after oUnit and is destroyed
  // before it, so the steer must not keep its address, and the third case needs the unit's own
  // kinematics.
  oUnit.m_pSteer->m_pKinematics = &oUnit.m_oKinematics;
  EXPECT_TRUE(oSecond.GetPosition().IsEqual(SteerKinematics3DPoint(1.0f, 2.0f, 3.0f)));
  EXPECT_TRUE(oSecond.GetFacing().IsEqual(TVector4::VEC_NEGZ));
  EXPECT_EQ(oSecond.GetSpeed(), 1.5f);
  EXPECT_EQ(oSecond.GetVerticalSpeed(), 3.0f);
  EXPECT_EQ(oSecond.GetGravityScale(), 0.5f);
  EXPECT_EQ(oSecond.GetFlags(), oFirst.GetFlags());
  // Left unset on purpose of the call below: GetModelTilt writes both values even when it answers
  // false.
  float fTiltA, fTiltB;
  oSecond.GetModelTilt(fTiltA, fTiltB);
  EXPECT_EQ(fTiltA, 0.2f);
  // The tolerance comes from the traits of the unit's type, 0.3, and not from the 0.01 in the
  // traits oFirst was started with.
  EXPECT_FLOAT_EQ(oSecond.GetArrivalToleranceSq(), 0.3f);

  // From other kinematics: the motion, but no fall and no tilt.
  oUnit.m_oKinematics.m_vPosition = SteerKinematics3DPoint(4.0f, 5.0f, 6.0f);
  oUnit.m_oKinematics.m_bSeeking = TTRUE;
  ASteerKinematics3D oThird;
  ASSERT_TRUE(oThird.InitialiseFromSteer(oUnit.m_pSteer));
  EXPECT_TRUE(oThird.GetPosition().IsEqual(SteerKinematics3DPoint(4.0f, 5.0f, 6.0f)));
  EXPECT_EQ(oThird.GetVerticalSpeed(), 0.0f);
  EXPECT_EQ(oThird.GetGravityScale(), 1.0f);
  // The source is seeking, which becomes MODE_SEGMENT next to MODE_USER. No other flag is set.
  EXPECT_EQ(oThird.GetFlags(), TUINT32(ASteerKinematics::MODE_USER | ASteerKinematics::MODE_SEGMENT));
  oThird.GetModelTilt(fTiltA, fTiltB);
  EXPECT_EQ(fTiltA, 0.0f);

  // A fresh start keeps the tilt and the tolerance.
  oSecond.Initialise(TVector4::VEC_ZERO, TVector4::VEC_POSX, &oTraits, 0.0f);
  oSecond.GetModelTilt(fTiltA, fTiltB);
  EXPECT_EQ(fTiltA, 0.2f);
  EXPECT_FLOAT_EQ(oSecond.GetArrivalToleranceSq(), 0.3f);
  // Starting afresh resets the flags to MODE_USER alone, so the wall sliding taken over from
  // oFirst is gone although the tilt stays.
  EXPECT_EQ(oSecond.GetFlags(), TUINT32(ASteerKinematics::MODE_USER));
  EXPECT_EQ(oAsserts.Count(), 0) << oAsserts.Describe();
}

namespace collisiontest {

// A unit of its own type with a body of radius 0.5.
struct NamedBody
{
  NamedBody(unittest::UnitWorld& a_rWorld, const char* a_szType, const Vorlen::TVector4& a_rPosition)
      : oKinematic(a_rWorld, unittest::TypeBlock(a_szType, "ATestKinematicSteer")
                                 .Block("AUnitCollisionComponentData",
                                        unittest::BlockBuilder().Float("CollisionRadius", 0.5f).Float("Height", 0.0f).Int("CollideFlags", -1)))
  {
    oKinematic.m_pSteer->SetPosition(a_rPosition);
    ACollisionObjectUnit* pBody = new ACollisionObjectUnit;
    pBody->Create(oKinematic.m_pUnit, TNULL, TFALSE);
    oKinematic.m_pUnit->SetCollisionObject(pBody);
  }
  KinematicUnit oKinematic;
};

// A wall across the floor at x = 1, facing -X.
void AddWall(TestTerrain& a_rTerrain)
{
  MeshDesc oWall;
  const Vorlen::TVector3 a(1.0f, kGround, -5.0f), b(1.0f, kGround, 5.0f), c(1.0f, kGround - 5.0f, 5.0f), d(1.0f, kGround - 5.0f, -5.0f);
  oWall.AddTriangle(a, c, b);
  oWall.AddTriangle(a, d, c);
  a_rTerrain.AddMesh(oWall);
}

TEST_F(CollisionWorld, KinematicsBackAwayFromWallsAndBodiesWhenAsked)
{
  unittest::UnitWorld oUnits;
  NamedBody oSelf(oUnits, "crate", SteerKinematics3DPoint(0.0f, kGround, 0.0f));
  ASteerTraits oTraits = SteerKinematics3DMakeTraits();
  ASteerKinematics3D oKinematics;
  oKinematics.Initialise(SteerKinematics3DPoint(0.0f, kGround, 0.0f), TVector4::VEC_POSX, &oTraits, 0.0f);
  // The owner has a body of its own at the very place of the kinematics. The update below with
  // sliding switched on must not back away from it.
  oKinematics.SetOwnerSteer(oSelf.oKinematic.m_pSteer);

  // Off: nothing. On, with nothing ahead: nothing either.
  oKinematics.Update(kSteerKinematics3DFrame, nullptr, nullptr, 0, 0);
  EXPECT_TRUE(oKinematics.GetPosition().IsEqual(SteerKinematics3DPoint(0.0f, kGround, 0.0f)));
  oKinematics.SetSlideAlongWalls(TTRUE);
  oKinematics.Update(kSteerKinematics3DFrame, nullptr, nullptr, 0, 0);
  EXPECT_TRUE(oKinematics.GetPosition().IsEqual(SteerKinematics3DPoint(0.0f, kGround, 0.0f)));

  // A unit's body ahead: back at one unit per second.
  NamedBody oOther(oUnits, "barrel", SteerKinematics3DPoint(1.5f, kGround, 0.0f));
  oKinematics.Update(kSteerKinematics3DFrame, nullptr, nullptr, 0, 0);
  EXPECT_FLOAT_EQ(oKinematics.GetPosition().x, -kSteerKinematics3DFrame * 1.0f);

  // A wall of the terrain: five units per second, at most 0.5 a frame.
  AddWall(*m_pTerrain);
  oKinematics.SetPosition(SteerKinematics3DPoint(0.0f, kGround, 0.0f));
  oKinematics.Update(kSteerKinematics3DFrame, nullptr, nullptr, 0, 0);
  // The other unit's body is still there, but the rates do not add up: the result is 5 / 30, about
  // 0.167, and not the 0.2 that six units per second would give.
  EXPECT_FLOAT_EQ(oKinematics.GetPosition().x, -kSteerKinematics3DFrame * 5.0f);
  oKinematics.SetPosition(SteerKinematics3DPoint(0.0f, kGround, 0.0f));
  oKinematics.Update(0.2f, nullptr, nullptr, 0, 0);
  // Five units per second over 0.2 seconds would be a whole unit, so the limit of 0.5 decides.
  EXPECT_FLOAT_EQ(oKinematics.GetPosition().x, -0.5f);
}

}  // namespace collisiontest
