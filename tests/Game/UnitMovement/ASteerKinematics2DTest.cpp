// Ground-plane kinematics: sub-steps, turning, segments and exact arrival,
// pushes by other units and the walk back to the rest spot, and the blocked
// wait.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Game/UnitMovement/SteerTestClasses.h"
#include "UnitMovement/Steering/AKinematicsObstructionUnit.h"
#include "UnitMovement/Steering/ASteerKinematics2D.h"
#include "UnitMovement/Steering/ASteerTraits.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;

namespace {

// About as long as one sub-step, so the tests that use this frame need not reckon with long frames
// being divided.
constexpr float kSteerKinematics2DFrame = 1.0f / 30.0f;

TVector4 SteerKinematics2DPoint(float x, float y, float z)
{
  return TVector4(x, y, z, 1.0f);
}

// The +X axis turned about Y by the angle (degrees).
TVector4 Turned(float a_fDegrees)
{
  TVector4 vFacing = TVector4::VEC_POSX;
  vFacing.AsVector3().RotateY(a_fDegrees * TMath::PI / 180.0f);
  return vFacing;
}

// A base set that the tests adjust where they need to. The goal tolerance is a squared distance:
// 0.01 means arriving within 0.1 units.
ASteerTraits SteerKinematics2DMakeTraits()
{
  ASteerTraits oTraits;
  oTraits.m_fAcc = 4.0f;
  oTraits.m_fDec = 4.0f;
  oTraits.m_fTurningAcc = 4.0f;
  oTraits.m_fTurningDec = 4.0f;
  oTraits.m_fNHolonomicRate = 4.0f;
  oTraits.m_fMaxSpeed = 4.0f;
  oTraits.m_fGoalToleranceSq = 0.01f;
  oTraits.m_fRadius = 0.5f;
  return oTraits;
}

// One list holding the obstructions given.
struct Obstructions
{
  // The set is given the address of this object's own list, so a copy of the struct would still
  // refer to the first one's list. The list is declared before the set and thus outlives it on
  // destruction.
  explicit Obstructions(std::initializer_list<AKinematicsObstruction*> a_oObstructions)
  {
    for (AKinematicsObstruction* pObstruction : a_oObstructions) oList.PushBack(pObstruction);
    oSet.Add(&oList);
  }
  AKinematicsObstructionList oList;
  AKinematicsObstructionListSet oSet;
};

}  // namespace

// First the division of a frame is checked on its own, then the same division is read back from
// the motion of a unit that speeds up.
TEST(ASteerKinematics2D, SubStepsConsumeTheWholeFrame)
{
  struct Case
  {
    float fFrame;
    std::vector<float> oSteps;
  };
  // Worked out with the same float operations as the sub-steps themselves, because the steps are
  // compared exactly and not within a tolerance.
  const float fAfterOne = 0.07f - ASteerKinematics::SUB_STEP;
  // A sub-step is about 0.0333. 0.05 takes one whole and leaves 0.0167; 0.04 is halved rather than
  // leaving a sliver of 0.0067; 0.07 takes one whole and halves the remaining 0.0367. 0.00005 is
  // too short to give a step.
  const Case aCases[] = {
      {0.04f, {0.02f, 0.02f}},
      {0.05f, {ASteerKinematics::SUB_STEP, 0.05f - ASteerKinematics::SUB_STEP}},
      {0.07f, {ASteerKinematics::SUB_STEP, fAfterOne * 0.5f, fAfterOne - fAfterOne * 0.5f}},
      {0.00005f, {}},
  };
  for (const Case& rCase : aCases)
  {
    // The step starts at -1 so that the zero expected after the loop must have been written by the
    // last, refusing call.
    float fTime = rCase.fFrame, fStep = -1.0f;
    std::vector<float> oSteps;
    while (ASteerKinematics::AdvanceSubStep(fTime, fStep)) oSteps.push_back(fStep);
    EXPECT_EQ(oSteps, rCase.oSteps) << rCase.fFrame;
    EXPECT_EQ(fTime, 0.0f);
    EXPECT_EQ(fStep, 0.0f);
  }
  EXPECT_NEAR(0.05f - ASteerKinematics::SUB_STEP, 0.0166667f, 1e-6f);

  // The steps show in the distance covered while the unit speeds up.
  ASteerTraits oTraits = SteerKinematics2DMakeTraits();
  // At an acceleration of 1 the unit stays far below its desired speed in all the cases, so it
  // speeds up through every sub-step and the distance depends on how the frame was cut.
  oTraits.m_fAcc = 1.0f;
  for (const Case& rCase : aCases)
  {
    ASteerKinematics2D oKinematics;
    oKinematics.Initialise(TVector4::VEC_ZERO, TVector4::VEC_POSX, &oTraits, 0.0f);
    oKinematics.SetDesiredSpeed(10.0f);
    oKinematics.Update(rCase.fFrame, nullptr, nullptr, 0, 0);
    float fSpeed = 0.0f, fX = 0.0f;
    for (float fStep : rCase.oSteps)
    {
      // The speed rises first and the move uses the new speed. For 0.04 that is 0.02 * 0.02 + 0.02
      // * 0.04 = 0.0012, where one undivided step would give 0.0016.
      fSpeed += fStep * 1.0f;
      fX += fStep * fSpeed * 1.0f;
    }
    EXPECT_EQ(oKinematics.GetPosition().x, fX) << rCase.fFrame;
    EXPECT_EQ(oKinematics.GetSpeed(), fSpeed) << rCase.fFrame;
  }

  // A tiny frame is dropped, not carried into the next one.
  ASteerKinematics2D oKinematics;
  oKinematics.Initialise(TVector4::VEC_ZERO, TVector4::VEC_POSX, &oTraits, 0.0f);
  oKinematics.SetDesiredSpeed(10.0f);
  // Two in a row, since time carried over from the first would show after the second, either as
  // speed or as unsimulated time.
  oKinematics.Update(0.00005f, nullptr, nullptr, 0, 0);
  oKinematics.Update(0.00005f, nullptr, nullptr, 0, 0);
  EXPECT_EQ(oKinematics.GetSpeed(), 0.0f);
  EXPECT_EQ(oKinematics.GetUnsimulatedTime(), 0.0f);
}

TEST(ASteerKinematics2D, TurningStopsWithinOneDegree)
{
  // Counts the asserts raised while the test runs. The check for zero at the end makes the test
  // fail on an assert even if the results are right.
  testsupport::TAssertCounter oAsserts;
  ASteerTraits oTraits = SteerKinematics2DMakeTraits();
  ASteerKinematics2D oKinematics;
  oKinematics.Initialise(TVector4::VEC_ZERO, TVector4::VEC_POSX, &oTraits, 0.0f);

  // Half a degree off: no turn at all.
  oKinematics.SetDesiredFacing(Turned(0.5f));
  // Two seconds are ample for a turn to show, so an unchanged facing means that the dead angle
  // held it back.
  for (int i = 0; i < 60; i++) oKinematics.Update(kSteerKinematics2DFrame, nullptr, nullptr, 0, 0);
  EXPECT_TRUE(oKinematics.GetFacing().IsEqual(TVector4::VEC_POSX));

  // A quarter turn ends up to a degree short.
  oKinematics.SetDesiredFacing(Turned(-90.0f));
  for (int i = 0; i < 300; i++) oKinematics.Update(kSteerKinematics2DFrame, nullptr, nullptr, 0, 0);
  const float fDot = TVector4::DotProduct3(oKinematics.GetFacing(), Turned(-90.0f));
  // The cosine grows as the angle shrinks, so a dot product of at least the cosine of the dead
  // angle means within that angle. Staying below 1 shows that the facing was not snapped onto the
  // desired one.
  EXPECT_GE(fDot, std::cos(ASteerKinematics::DEAD_ANGLE) - 1e-6f);
  EXPECT_LT(fDot, 1.0f);
  // The facing is turned step by step, and rounding must not make it drift away from unit length.
  EXPECT_NEAR(oKinematics.GetFacing().MagnitudeSq(), 1.0f, 1e-5f);
  EXPECT_EQ(oAsserts.Count(), 0) << oAsserts.Describe();
}

// The seek has two stages: the segment is followed at the desired speed until within the
// tolerance, then a slower approach ends exactly on the goal with the requested facing.
TEST(ASteerKinematics2D, SeekPointFacingFollowsTheSegmentThenArrivesExactly)
{
  testsupport::TAssertCounter oAsserts;
  ASteerTraits oTraits = SteerKinematics2DMakeTraits();
  ASteerKinematics2D oKinematics;
  oKinematics.Initialise(TVector4::VEC_ZERO, TVector4::VEC_POSX, &oTraits, 0.0f);
  oKinematics.SetArrivalToleranceSq(0.01f);
  oKinematics.SetDesiredSpeed(2.0f);
  const TVector4 vGoal = SteerKinematics2DPoint(3.0f, 0.0f, 0.0f);
  EXPECT_TRUE(oKinematics.SeekPointFacing(vGoal, TVector4::VEC_POSZ, 0.0f));
  EXPECT_EQ(oKinematics.GetFlags(), TUINT32(ASteerKinematics::MODE_USER | ASteerKinematics::MODE_SEGMENT | ASteerKinematics::MODE_ARRIVE));

  int iFrames = 0, iApproachFrames = 0;
  bool bOnSegment = true;
  // The frame limit of 20 seconds turns a unit that never arrives into a failed check instead of
  // an endless loop.
  while (oKinematics.IsSeeking() && iFrames < 600)
  {
    const TVector4 vBefore = oKinematics.GetPosition();
    oKinematics.Update(kSteerKinematics2DFrame, nullptr, nullptr, 0, 0);
    iFrames++;
    // Frames that are still on the segment are skipped. The first one to get past this line is the
    // frame in which the segment ended.
    if (oKinematics.GetFlags() & ASteerKinematics::MODE_SEGMENT) continue;
    if (bOnSegment)
    {
      // The segment ends within the tolerance of 0.1.
      bOnSegment = false;
      // The position is from before the frame, so it may be one frame's travel further out than
      // the tolerance: 0.1 + 2 / 30, about 0.167.
      EXPECT_LE(TVector4::DistanceXZ(vBefore, vGoal), 0.1f + 2.0f * kSteerKinematics2DFrame);
    }
    const float fMoved = TVector4::DistanceXZ(vBefore, oKinematics.GetPosition());
    // Frames that only turn the unit do not count as approach, nor does the one that ends the
    // seek, as the speed is already cleared there.
    if (fMoved > 0.0f && oKinematics.IsSeeking())
    {
      // The last stretch at one unit per second, and the speed says so.
      iApproachFrames++;
      EXPECT_LE(fMoved, kSteerKinematics2DFrame * 1.0001f);
      EXPECT_NEAR(oKinematics.GetSpeed(), fMoved / kSteerKinematics2DFrame, 1e-3f);
      // A move that reaches the goal is cut short to land on it, so only the moves that end before
      // it must have the full length of 1 / 30.
      if (TVector4::DistanceXZ(oKinematics.GetPosition(), vGoal) > 0.0f)
      {
        EXPECT_NEAR(fMoved, kSteerKinematics2DFrame, 1e-5f);
      }
      // Tried once in the middle of the approach, where the speed is distance over time and a
      // frame of zero length has no such quotient.
      if (iApproachFrames == 1)
      {
        // A frame without time moves nothing and reports no speed from it.
        const TVector4 vHere = oKinematics.GetPosition();
        oKinematics.Update(0.0f, nullptr, nullptr, 0, 0);
        EXPECT_TRUE(oKinematics.GetPosition().IsEqual(vHere));
        EXPECT_EQ(oKinematics.GetSpeed(), 0.0f);
      }
    }
  }
  EXPECT_GT(iApproachFrames, 0);
  EXPECT_FALSE(oKinematics.IsSeeking());
  // Compared with the goal itself and not within the tolerance, since the approach has to close
  // the last 0.1 units completely.
  EXPECT_TRUE(oKinematics.GetPosition().IsEqual(vGoal));
  EXPECT_TRUE(oKinematics.GetFacing().IsEqual(TVector4::VEC_POSZ));
  EXPECT_EQ(oKinematics.GetSpeed(), 0.0f);
  // Arrival clears the desired speed as well, otherwise the unit would speed up again from the
  // goal in the next frame.
  EXPECT_EQ(oKinematics.GetDesiredSpeed(), 0.0f);
  EXPECT_EQ(oAsserts.Count(), 0) << oAsserts.Describe();
}

// Within one unit of the segment's end a unit that slows on approach keeps
// a share of its desired speed that grows with how well it faces its way;
// one facing too far off stops (the share is 0, never less), and beyond
// one unit, or without slowing, the share is whole.
TEST(ASteerKinematics2D, SlowingOnApproachScalesTheSpeedNearTheEnd)
{
  testsupport::TAssertCounter oAsserts;
  struct Case
  {
    float fDistance;  // from the segment's end
    float fDegrees;   // facing off the way
    bool bSlow;
    float fShare;     // of the desired speed after one step
  };
  // The cosines of the angles are 1, 0.8, 0, -1, 0.5, 0 and 0. Half a unit from the end a cosine
  // of 0.8 leaves half the speed. At 0.9 units the rule is milder: 0.5 still leaves 0.35. The last
  // two cases face 90 degrees off and keep everything, one for its distance and one because
  // slowing is off.
  const Case aCases[] = {
      {0.5f, 0.0f, true, 1.0f},   {0.5f, 36.869898f, true, 0.5f}, {0.5f, 90.0f, true, 0.0f}, {0.5f, 180.0f, true, 0.0f},
      {0.9f, 60.0f, true, 0.35f}, {2.0f, 90.0f, true, 1.0f},      {0.5f, 90.0f, false, 1.0f},
  };
  ASteerTraits oTraits = SteerKinematics2DMakeTraits();
  // Speed reaches its target within the step.
  oTraits.m_fAcc = 1000.0f;
  oTraits.m_fDec = 1000.0f;
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(testing::Message() << rCase.fDistance << " " << rCase.fDegrees << " " << rCase.bSlow);
    ASteerKinematics2D oKinematics;
    // The segment ends at x = 3, so a distance of 0.5 starts the unit at 2.5. It starts with its
    // facing already off, and one frame gives it little time to turn.
    oKinematics.Initialise(SteerKinematics2DPoint(3.0f - rCase.fDistance, 0.0f, 0.0f), Turned(rCase.fDegrees), &oTraits, 0.0f);
    // That is a distance of 0.01, far below the shortest start of 0.5, so no case begins already
    // arrived.
    oKinematics.SetArrivalToleranceSq(0.0001f);
    ASSERT_TRUE(oKinematics.SeekPoint(SteerKinematics2DPoint(3.0f, 0.0f, 0.0f)));
    oKinematics.SetSlowOnApproach(rCase.bSlow);
    // Its way is along +X, towards the end.
    oKinematics.SetDesiredFacing(TVector4::VEC_POSX);
    oKinematics.SetDesiredSpeed(2.0f);
    oKinematics.Update(kSteerKinematics2DFrame, nullptr, nullptr, 0, 0);
    EXPECT_NEAR(oKinematics.GetSpeed(), 2.0f * rCase.fShare, 1e-4f);
  }
  EXPECT_EQ(oAsserts.Count(), 0) << oAsserts.Describe();
}

TEST(ASteerKinematics2D, SeeksAndHeadings)
{
  ASteerTraits oTraits = SteerKinematics2DMakeTraits();
  ASteerKinematics2D oKinematics;
  oKinematics.Initialise(SteerKinematics2DPoint(1.0f, 2.0f, 1.0f), TVector4::VEC_POSX, &oTraits, 0.0f);
  EXPECT_EQ(oKinematics.GetGroundHeight(), 2.0f);
  EXPECT_EQ(oKinematics.GetArrivalToleranceSq(), 0.01f) << "the traits' tolerance";

  // A segment shorter than 0.001 across is refused, whatever the heights,
  // and the seek under way stays.
  ASSERT_TRUE(oKinematics.SeekPoint(SteerKinematics2DPoint(5.0f, 9.0f, 1.0f)));
  // The goal was given at height 9 but is kept at 2, because the motion stays in the ground plane.
  EXPECT_TRUE(SteerKinematics2DPoint(5.0f, 2.0f, 1.0f).IsEqual(oKinematics.GetGoalPosition())) << "the goal lies at the start's height";
  // The ends are only 0.0005 apart on the ground; the 7 units of height between them do not count.
  // The goal is read again below to show that the refusal left the old seek untouched.
  EXPECT_FALSE(oKinematics.SeekSegment(SteerKinematics2DPoint(3.0f, 0.0f, 3.0f), SteerKinematics2DPoint(3.0005f, 7.0f, 3.0f)));
  EXPECT_TRUE(SteerKinematics2DPoint(5.0f, 2.0f, 1.0f).IsEqual(oKinematics.GetGoalPosition()));
  EXPECT_TRUE(oKinematics.IsSeeking());
  oKinematics.StopSeeking();
  EXPECT_FALSE(oKinematics.IsSeeking());

  // Heading: arrived inside the tolerance, else the desired facing turns.
  oKinematics.SetArrivalToleranceSq(0.25f);
  // 0.4 units away on the ground, squared 0.16 and inside 0.25. The 3 units of height are ignored.
  EXPECT_TRUE(oKinematics.HeadTowards(SteerKinematics2DPoint(1.4f, 5.0f, 1.0f)));
  EXPECT_FALSE(oKinematics.HeadTowards(SteerKinematics2DPoint(1.0f, 5.0f, 3.0f)));
  EXPECT_TRUE(oKinematics.GetDesiredFacing().IsEqual(TVector4::VEC_POSZ));
  // The target is 2 units away. With limits of 1 and 9 it is neither reached nor far enough to
  // turn to; with 4 and 1 it counts as reached and the facing turns all the same. The two limits
  // work independently of each other.
  EXPECT_FALSE(oKinematics.HeadTowardsWithin(SteerKinematics2DPoint(-1.0f, 0.0f, 1.0f), nullptr, 1.0f, 9.0f));
  EXPECT_TRUE(oKinematics.GetDesiredFacing().IsEqual(TVector4::VEC_POSZ)) << "too near to turn";
  EXPECT_TRUE(oKinematics.HeadTowardsWithin(SteerKinematics2DPoint(-1.0f, 0.0f, 1.0f), nullptr, 4.0f, 1.0f));
  EXPECT_TRUE(oKinematics.GetDesiredFacing().IsEqual(TVector4::VEC_NEGX));

  // The owner's move: heights close together are eased.
  oKinematics.ApplyExternalMove(0.5f, SteerKinematics2DPoint(0.0f, 1.0f, 0.0f), SteerKinematics2DPoint(1.0f, 1.4f, 0.0f));
  // The height starts 0.4 off the new one and keeps four tenths of that: 1.4 - 0.16 = 1.24. The
  // ground height takes the new value at once.
  EXPECT_FLOAT_EQ(oKinematics.GetPosition().y, 1.4f + (1.0f - 1.4f) * 0.4f);
  EXPECT_EQ(oKinematics.GetGroundHeight(), 1.4f);
  // One unit in half a second is a speed of 2, and nine tenths of it are taken over from a
  // standing start: 1.8.
  EXPECT_FLOAT_EQ(oKinematics.GetAestheticSpeed(), 0.9f * 2.0f);
  oKinematics.ApplyExternalMove(0.0f, SteerKinematics2DPoint(0.0f, 1.0f, 0.0f), SteerKinematics2DPoint(0.0f, 3.0f, 0.0f));
  // A height difference of 2 is too large to be eased, so the position takes the new height
  // directly.
  EXPECT_EQ(oKinematics.GetPosition().y, 3.0f);
  EXPECT_FLOAT_EQ(oKinematics.GetAestheticSpeed(), 0.9f * 2.0f) << "no time, no new speed";
  // 1.8 over the maximum speed of 4 from the traits.
  EXPECT_FLOAT_EQ(oKinematics.GetAestheticSpeedRatio(), 0.45f);
}

TEST(ASteerKinematics2D, TakesTheMotionOfTheSteerBefore)
{
  testsupport::TAssertCounter oAsserts;
  unittest::UnitWorld oWorld;
  // The unit's steer carries test kinematics of a different class, so only the general queries can
  // supply the motion. Its own tolerance of 0.3 differs from the other tests' 0.01, which shows
  // where the value comes from.
  KinematicUnit oUnit(oWorld, unittest::TypeBlock("cow", "ATestKinematicSteer").Block("ASteerTraits", unittest::BlockBuilder().Float("GoalToleranceSq", 0.3f)));

  // Another class of kinematics: what its queries answer.
  oUnit.m_oKinematics.m_vPosition = SteerKinematics2DPoint(1.0f, 2.0f, 3.0f);
  oUnit.m_oKinematics.m_vFacing = TVector4::VEC_NEGZ;
  oUnit.m_oKinematics.m_fSpeed = 1.5f;
  oUnit.m_oKinematics.m_fDesiredSpeed = 2.5f;
  oUnit.m_oKinematics.m_vGoal = SteerKinematics2DPoint(4.0f, 2.0f, 3.0f);
  oUnit.m_oKinematics.m_bSeeking = TTRUE;
  ASteerKinematics2D oFirst;
  ASSERT_TRUE(oFirst.InitialiseFromSteer(oUnit.m_pSteer));
  EXPECT_TRUE(oFirst.GetPosition().IsEqual(SteerKinematics2DPoint(1.0f, 2.0f, 3.0f)));
  EXPECT_TRUE(oFirst.GetDesiredFacing().IsEqual(TVector4::VEC_NEGZ));
  EXPECT_EQ(oFirst.GetSpeed(), 1.5f);
  EXPECT_EQ(oFirst.GetDesiredSpeed(), 2.5f);
  EXPECT_TRUE(oFirst.GetGoalPosition().IsEqual(SteerKinematics2DPoint(4.0f, 2.0f, 3.0f)));
  // A seek taken over by its goal alone becomes a plain segment, without the arrival stage that
  // SeekPointFacing adds.
  EXPECT_EQ(oFirst.GetFlags(), TUINT32(ASteerKinematics::MODE_USER | ASteerKinematics::MODE_SEGMENT));
  EXPECT_FLOAT_EQ(oFirst.GetArrivalToleranceSq(), 0.3f);
  EXPECT_EQ(oFirst.GetGroundHeight(), 2.0f);

  // Another ground-plane object: its state whole.
  oFirst.SetFrozen(TTRUE);
  oFirst.Update(0.01f, nullptr, nullptr, 0, 0);
  // The steer is lent the first object so that the second finds kinematics of its own class. The
  // pointer has to be put back right afterwards: oFirst is declared after oUnit and is destroyed
  // before it, which would leave the steer pointing at a dead object.
  oUnit.m_pSteer->m_pKinematics = &oFirst;
  ASteerKinematics2D oSecond;
  ASSERT_TRUE(oSecond.InitialiseFromSteer(oUnit.m_pSteer));
  oUnit.m_pSteer->m_pKinematics = &oUnit.m_oKinematics;
  EXPECT_EQ(oSecond.GetFlags(), oFirst.GetFlags());
  EXPECT_TRUE(oSecond.GetPosition().IsEqual(oFirst.GetPosition()));
  EXPECT_TRUE(oSecond.GetGoalPosition().IsEqual(oFirst.GetGoalPosition()));
  // The owner is the steer that was asked, not something taken along from the first object.
  EXPECT_EQ(oSecond.GetOwnerSteer(), oUnit.m_pSteer);
  EXPECT_EQ(oAsserts.Count(), 0) << oAsserts.Describe();
}

TEST(ASteerKinematics2D, ABumpedIdleUnitWalksBackAndTurnsToItsOldFacing)
{
  testsupport::TAssertCounter oAsserts;
  ASteerTraits oTraits = SteerKinematics2DMakeTraits();
  // The same shove with and without the return, so that the walk back is shown to depend on this
  // setting alone.
  for (bool bReturn : {true, false})
  {
    ASteerKinematics2D oKinematics;
    oKinematics.Initialise(TVector4::VEC_ZERO, TVector4::VEC_POSX, &oTraits, 0.0f);
    oKinematics.SetReturnToRestSpot(bReturn);
    // A big unit shoves it away, off to -Z, by a unit.
    ATestObstruction oOther;
    // Slightly to +Z of the unit and overlapping it, so the push goes to -Z. Both have the same x,
    // which is why no sideways drift is expected.
    oOther.m_vPosition = SteerKinematics2DPoint(0.0f, 0.0f, 0.1f);
    oOther.m_fRadius = 1.0f;
    {
      Obstructions oLists({&oOther});
      // Stops as soon as the unit has been moved one unit, with a limit of two seconds in case the
      // push fails.
      for (int i = 0; i < 60 && oKinematics.GetPosition().z > -1.0f; i++)
        oKinematics.Update(kSteerKinematics2DFrame, &oLists.oSet, nullptr, 0, ASteerKinematics::UPDATE_NO_WAITING);
    }
    const TVector4 vShoved = oKinematics.GetPosition();
    EXPECT_LE(vShoved.z, -1.0f);
    EXPECT_NEAR(vShoved.x, 0.0f, 1e-6f);
    if (!bReturn)
    {
      for (int i = 0; i < 30; i++) oKinematics.Update(kSteerKinematics2DFrame, nullptr, nullptr, 0, ASteerKinematics::UPDATE_NO_WAITING);
      EXPECT_TRUE(oKinematics.GetPosition().IsEqual(vShoved)) << "it stays where it was shoved";
      continue;
    }
    // The spot and facing kept are those from before the shove, even though the push lasted
    // several frames.
    EXPECT_TRUE(oKinematics.GetRestSpot().IsEqual(TVector4::VEC_ZERO));
    EXPECT_TRUE(oKinematics.GetRestFacing().IsEqual(TVector4::VEC_POSX));

    // The other unit gone: back at two units per second, slower within 1.
    int iFrames = 0;
    do
    {
      const TVector4 vBefore = oKinematics.GetPosition();
      const float fLeft = TVector4::DistanceXZ(vBefore, TVector4::VEC_ZERO);
      oKinematics.Update(kSteerKinematics2DFrame, nullptr, nullptr, 0, ASteerKinematics::UPDATE_NO_WAITING);
      // The step is 2 / 30 of a unit while more than 1 is left, and below that it shrinks with the
      // distance: with 0.6 left it is 0.04.
      EXPECT_NEAR(TVector4::DistanceXZ(vBefore, oKinematics.GetPosition()), kSteerKinematics2DFrame * 2.0f * std::min(fLeft, 1.0f), 1e-5f);
      // Near the end each step is only a fifteenth of what is left, so the unit can never pass the
      // rest spot.
      EXPECT_LT(oKinematics.GetPosition().z, 0.0f);
    } while (oKinematics.IsReturningToRestSpot() && ++iFrames < 200);
    EXPECT_FALSE(oKinematics.IsReturningToRestSpot());
    // The walk ends near the spot, not on it: a squared distance of 0.4 is about 0.63 units.
    EXPECT_LT(TVector4::DistanceSqXZ(oKinematics.GetPosition(), TVector4::VEC_ZERO), 0.4f);
    EXPECT_TRUE(oKinematics.GetDesiredFacing().IsEqual(TVector4::VEC_POSX));
    const TVector4 vBack = oKinematics.GetPosition();
    // Four seconds are enough to finish the turn to the old facing. The position must not change
    // meanwhile, so the remaining gap does not set off another walk back.
    for (int i = 0; i < 120; i++) oKinematics.Update(kSteerKinematics2DFrame, nullptr, nullptr, 0, ASteerKinematics::UPDATE_NO_WAITING);
    EXPECT_TRUE(oKinematics.GetPosition().IsEqual(vBack)) << "it stays there";
    EXPECT_TRUE(oKinematics.IsFacingDesired(std::cos(ASteerKinematics::DEAD_ANGLE) - 1e-6f));
  }
  EXPECT_EQ(oAsserts.Count(), 0) << oAsserts.Describe();
}

TEST(ASteerKinematics2D, OnlyAStandingPlayerPushesAUnitThatWalksIntoIt)
{
  testsupport::TAssertCounter oAsserts;
  unittest::UnitWorld oWorld;
  KinematicUnit oPlayer(oWorld, unittest::TypeBlock("player", "ATestKinematicSteer"));
  // About 0.32 units from the walker's start and so inside its radius of 0.5. The two overlap in
  // all the cases and only the speeds decide.
  oPlayer.m_oKinematics.m_vPosition = SteerKinematics2DPoint(0.3f, 0.0f, 0.1f);
  Vorlen::TRef<AUnitProxy> oProxy;
  AKinematicsObstructionUnit oObstruction(oPlayer.m_pUnit->GetProxyRef(oProxy));
  ASteerTraits oTraits = SteerKinematics2DMakeTraits();

  struct Case
  {
    float fPlayerSpeed, fOwnSpeed;
    bool bPushed;
  };
  // Standing player and walking unit: pushed. Both walking: not pushed. Both standing: not pushed
  // either, so the overlap alone is not enough.
  for (const Case& rCase : {Case{0.0f, 1.0f, true}, Case{1.0f, 1.0f, false}, Case{0.0f, 0.0f, false}})
  {
    oPlayer.m_oKinematics.m_fSpeed = rCase.fPlayerSpeed;
    // A new object for each case, so that a push recorded in the first cannot leak into the next.
    ASteerKinematics2D oKinematics;
    oKinematics.Initialise(TVector4::VEC_ZERO, TVector4::VEC_POSX, &oTraits, rCase.fOwnSpeed);
    Obstructions oLists({&oObstruction});
    oKinematics.Update(kSteerKinematics2DFrame, &oLists.oSet, nullptr, 0, 0);
    EXPECT_EQ(oKinematics.WasPushed(), rCase.bPushed) << rCase.fPlayerSpeed << " " << rCase.fOwnSpeed;
  }
  EXPECT_EQ(oAsserts.Count(), 0) << oAsserts.Describe();
}

// The flags pass through blocked, then waiting together with the cool-down, then the cool-down
// alone, and back to blocked if something is still in the way.
TEST(ASteerKinematics2D, ABlockedUnitStandsThenWaitsThenCoolsDown)
{
  testsupport::TAssertCounter oAsserts;
  ASteerTraits oTraits = SteerKinematics2DMakeTraits();
  ASteerKinematics2D oKinematics;
  oKinematics.Initialise(TVector4::VEC_ZERO, TVector4::VEC_POSX, &oTraits, 1.0f);
  // Added to the flags already set, as SetFlags is given the whole value and the others would be
  // lost.
  oKinematics.SetFlags(oKinematics.GetFlags() | ASteerKinematics2D::FLAG_LOOK_AHEAD);
  // 20 units long, so the unit cannot arrive during the test and end the seek before the states
  // have been gone through.
  ASSERT_TRUE(oKinematics.SeekSegment(SteerKinematics2DPoint(0.0f, 0.0f, -0.05f), SteerKinematics2DPoint(20.0f, 0.0f, -0.05f)));
  // A unit ahead, walking the same way.
  ATestObstruction oAhead;
  oAhead.m_vPosition = SteerKinematics2DPoint(1.5f, 0.0f, 0.0f);
  Obstructions oLists({&oAhead});
  // Tenths of a second, so the three second periods below take about 30 updates.
  const float fFrame = 0.1f;

  auto fnFlags = [&oKinematics]() {
    // Masks out the seek modes and the look-ahead flag, which are also set, so that the states can
    // be compared exactly.
    return oKinematics.GetFlags() & (ASteerKinematics2D::FLAG_BLOCKED | ASteerKinematics2D::FLAG_WAITING | ASteerKinematics2D::FLAG_WAIT_COOLDOWN);
  };
  oKinematics.Update(fFrame, &oLists.oSet, nullptr, 0, 0);
  EXPECT_EQ(fnFlags(), TUINT32(ASteerKinematics2D::FLAG_BLOCKED));
  // Being blocked already counts as waiting for this query, before the waiting flag itself is set.
  EXPECT_TRUE(oKinematics.IsWaitingForObstruction());

  // Three seconds standing.
  const TVector4 vStood = oKinematics.GetPosition();
  int iFrames = 0;
  while (fnFlags() == ASteerKinematics2D::FLAG_BLOCKED && iFrames < 100)
  {
    oKinematics.Update(fFrame, &oLists.oSet, nullptr, 0, 0);
    EXPECT_EQ(oKinematics.GetSpeed(), 0.0f);
    iFrames++;
  }
  // The margin allows for one frame more or less, plus rounding.
  EXPECT_NEAR(iFrames * fFrame, 3.0f, 0.11f);
  EXPECT_EQ(fnFlags(), TUINT32(ASteerKinematics2D::FLAG_WAITING | ASteerKinematics2D::FLAG_WAIT_COOLDOWN));
  EXPECT_FLOAT_EQ(oKinematics.GetWaitTimer(), 3.0f) << "the second wait is short with the look-ahead";

  // Still blocked at the first recheck; the way clears, and the next
  // recheck ends the wait.
  for (int i = 0; i < 4; i++) oKinematics.Update(fFrame, &oLists.oSet, nullptr, 0, 0);
  EXPECT_NE(fnFlags() & ASteerKinematics2D::FLAG_WAITING, 0u);
  oAhead.m_vPosition = SteerKinematics2DPoint(30.0f, 0.0f, 0.0f);
  iFrames = 0;
  while ((fnFlags() & ASteerKinematics2D::FLAG_WAITING) && iFrames < 10)
  {
    oKinematics.Update(fFrame, &oLists.oSet, nullptr, 0, 0);
    iFrames++;
  }
  // The end of the wait may lag behind the cleared way by up to one recheck interval, which fits
  // into four updates or 0.4 seconds.
  EXPECT_LE(iFrames, 4);
  EXPECT_EQ(fnFlags(), TUINT32(ASteerKinematics2D::FLAG_WAIT_COOLDOWN));
  EXPECT_TRUE(oKinematics.GetPosition().IsEqual(vStood)) << "it stood until the wait ended";

  // Moving again; no new wait during the three seconds of cool-down.
  oAhead.m_vPosition = SteerKinematics2DPoint(4.0f, 0.0f, 0.0f);
  oKinematics.Update(fFrame, &oLists.oSet, nullptr, 0, 0);
  EXPECT_GT(oKinematics.GetPosition().x, vStood.x);
  // Starts at 1 because the update above already used up a tenth of the cool-down.
  iFrames = 1;
  while (fnFlags() == ASteerKinematics2D::FLAG_WAIT_COOLDOWN && iFrames < 100)
  {
    // Keeps the other unit at the very distance that blocked at the start. It is moved along each
    // frame, so only the cool-down can be what keeps the unit from being blocked.
    oAhead.m_vPosition = oKinematics.GetPosition() + SteerKinematics2DPoint(1.5f, 0.0f, 0.0f);
    oKinematics.Update(fFrame, &oLists.oSet, nullptr, 0, 0);
    iFrames++;
  }
  EXPECT_NEAR(iFrames * fFrame, 3.0f, 0.11f);
  EXPECT_EQ(fnFlags(), TUINT32(ASteerKinematics2D::FLAG_BLOCKED)) << "blocked again once the cool-down is over";

  // Called while the unit is blocked again, so there is a wait under way to cancel; both the state
  // and its timer have to be cleared.
  oKinematics.CancelObstructionWait();
  EXPECT_FALSE(oKinematics.IsWaitingForObstruction());
  EXPECT_EQ(oKinematics.GetWaitTimer(), 0.0f);
  EXPECT_EQ(oAsserts.Count(), 0) << oAsserts.Describe();
}
