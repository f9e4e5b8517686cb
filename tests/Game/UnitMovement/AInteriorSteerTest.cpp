// The interior steer on real networks and units: walking to goals and
// points, the nearby fallback, the staggered first update, following and
// fleeing, waiting for a blocking unit, modes, warps and the script table.
#include <gtest/gtest.h>

#include <cmath>

#include "FSM/AFunction.h"
#include "FSM/AFunctionTable.h"
#include "FSM/ATaggedObjectRef.h"
#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Game/UnitMovement/NavTestSupport.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "UnitMovement/Steering/ASteerKinematics2D.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"
#include "support/TGameServices.h"

using namespace Vorlen;
using navtest::Box;

namespace {

// Fixture for an interior steer on a network. No game loop runs: a test loads a network, spawns a
// walker, puts it there with SetNetwork, gives a command and then calls OnUpdate by hand with a
// fixed step. What the steer did is read back from its path state, its flags and its kinematics.
class AInteriorSteerTest : public navtest::NavTest
{
protected:
  // Set in the constructor because gtest runs that before SetUp, so the flag stands by the time
  // any set-up code can read it.
  AInteriorSteerTest() { m_bWithUnits = true; }

  // The services and the main-game flag are global and would leak into the next test. gtest calls
  // TearDown even after a fatal assertion has left the test body, so tests may set the flag
  // without taking it back. The base class goes last.
  void TearDown() override
  {
    testsupport::TGameServices::Clear();
    AGameLoader::SetMainGameLoaded(TFALSE);
    navtest::NavTest::TearDown();
  }

  // A character with an interior steer, standing at the place.
  AInteriorSteer* SpawnWalker(const TVector4& a_rAt, AUnit** a_ppUnit = nullptr)
  {
    // Made on the first spawn and shared by further walkers of the same test. gtest builds a new
    // fixture object for each test, so no type is carried over from one to the next.
    if (!m_pWalkerType) m_pWalkerType = m_pUnits->MakeType(unittest::TypeBlock("cow", "AInteriorSteer", "TTestVisibleUnit"));
    AUnit* pUnit = m_pUnits->Spawn(m_pWalkerType, a_rAt);
    // The fatal ASSERT macros need a function returning void, so a failure here is only recorded
    // and the function runs on. That is why pUnit is tested again before its steer is fetched.
    EXPECT_TRUE(pUnit != nullptr);
    if (a_ppUnit) *a_ppUnit = pUnit;
    ASteer* pSteer = pUnit ? pUnit->GetSteer() : nullptr;
    EXPECT_TRUE(pSteer && pSteer->IsA(&TGetClass(AInteriorSteer)));
    return static_cast<AInteriorSteer*>(pSteer);
  }

  // Updates until the steer arrives (true) or the frames run out.
  static bool WalkUntilArrived(AInteriorSteer* a_pSteer, int a_iFrames, float a_fStep = 1.0f / 30.0f)
  {
    // At the default step, 900 frames are 30 simulated seconds. The frame limit turns a walk that
    // never ends into a failed test instead of a hang.
    for (int i = 0; i < a_iFrames; i++)
    {
      // The update comes before the question, so a steer that already counts as arrived is still
      // moved by one step.
      a_pSteer->OnUpdate(a_fStep);
      if (a_pSteer->HasArrived()) return true;
    }
    return false;
  }

  // Three areas in a row, (0, 0)-(12, 4), with "goal01" in the last.
  fixtures::Network RowWithGoal()
  {
    // Each area is 4 wide along x, so "goal01" at (10, 2) is the middle of area 2 (8 to 12) and
    // "gate" lies in area 1 (4 to 8). The goals get the indices 0 and 1 in the order they are
    // pushed.
    fixtures::Network oNetwork = navtest::Row(3);
    oNetwork.oGoals.push_back(fixtures::NetworkGoal::At(10.0f, 2.0f, 2, "goal01"));
    fixtures::NetworkGoal oFacing = fixtures::NetworkGoal::At(6.0f, 3.0f, 1, "gate");
    // Entries 0 and 2 are x and z, so "gate" faces +Z, across the row. A walk along x cannot end
    // in that facing by chance.
    oFacing.afFacing[0] = 0.0f;
    oFacing.afFacing[2] = 1.0f;
    oNetwork.oGoals.push_back(oFacing);
    return oNetwork;
  }

  // Null until the first SpawnWalker of the test.
  AUnitType* m_pWalkerType = nullptr;
};

TEST_F(AInteriorSteerTest, SeekGoalWalksTheUnitToTheGoal)
{
  AInteriorNetwork* pNetwork = Load("row", RowWithGoal());
  AInteriorSteer* pSteer = SpawnWalker(TVector4(1, 0, 2, 1));
  ASSERT_TRUE(pSteer->SetNetwork(pNetwork));
  // SetNetwork finds the area from where the unit stands: x = 1 lies in area 0. A steer that has
  // no command yet counts as arrived.
  EXPECT_EQ(pSteer->GetPathState().m_iArea, 0);
  EXPECT_TRUE(pSteer->HasArrived());

  ASSERT_TRUE(pSteer->Command_SeekGoal(TPString8("goal01")));
  EXPECT_FALSE(pSteer->HasArrived());
  EXPECT_TRUE(pSteer->IsPathActive());
  // A point command refuses while the walk goes on.
  pSteer->OnUpdate(0.1f);
  EXPECT_FALSE(pSteer->Command_SeekPointXYZ(2, 0, 2));

  ASSERT_TRUE(WalkUntilArrived(pSteer, 900));
  // Arrival means near the goal, not on it, hence the tolerance of a whole unit.
  EXPECT_NEAR(pSteer->GetPositionRef().x, 10.0f, 1.0f);
  EXPECT_NEAR(pSteer->GetPositionRef().z, 2.0f, 1.0f);
  EXPECT_EQ(pSteer->GetPathState().m_iArea, 2);
  // Arriving also takes the wanted speed back to zero, so the unit does not drift on past the
  // goal.
  EXPECT_EQ(pSteer->GetDesiredSpeed(), 0.0f);

  // Once arrived, a point command is taken again.
  EXPECT_TRUE(pSteer->Command_SeekPointXYZ(2, 0, 2));
  EXPECT_TRUE(WalkUntilArrived(pSteer, 900));
  EXPECT_NEAR(pSteer->GetPositionRef().x, 2.0f, 1.0f);

  // Unknown goals, and no network at all.
  EXPECT_FALSE(pSteer->Command_SeekGoal(TPString8("nowhere")));
  // A goal name that is not found leaves no half-begun walk behind.
  EXPECT_TRUE(pSteer->HasArrived());
  EXPECT_TRUE(pSteer->Command_DisconnectFromNetwork());
  // This name does exist in the network, so the refusal comes from the missing connection and not
  // from the lookup.
  EXPECT_FALSE(pSteer->Command_SeekGoal(TPString8("goal01")));
  EXPECT_FALSE(pSteer->Command_SeekPointXYZ(10, 0, 2));
  EXPECT_FALSE(pSteer->IsNetworkValid());
}

TEST_F(AInteriorSteerTest, SeekGoalWithFacingArrivesFacingTheGoal)
{
  AInteriorNetwork* pNetwork = Load("row", RowWithGoal());
  AInteriorSteer* pSteer = SpawnWalker(TVector4(1, 0, 2, 1));
  ASSERT_TRUE(pSteer->SetNetwork(pNetwork));
  ASSERT_TRUE(pSteer->Command_SeekGoalAndUseFacing(TPString8("gate")));
  ASSERT_TRUE(WalkUntilArrived(pSteer, 900));
  // Turning to the goal's facing may go on after the arrival, so two more seconds are run before
  // the facing is read.
  for (int i = 0; i < 60; i++) pSteer->OnUpdate(1.0f / 30.0f);
  EXPECT_NEAR(pSteer->GetPositionRef().x, 6.0f, 0.6f);
  EXPECT_NEAR(pSteer->GetFacingRef().z, 1.0f, 0.05f);
}

TEST_F(AInteriorSteerTest, SeekPointOrNearbyFallsBackTowardsTheNearestCentre)
{
  // Area 0 (0, 0)-(4, 4) with centre (2, 2); area 1 far away, unlinked.
  fixtures::Network oNetwork;
  oNetwork.oAreas.push_back(Box(0, 0, 4, 4, "near"));
  oNetwork.oAreas.push_back(Box(20, 0, 24, 4, "island"));
  AInteriorNetwork* pNetwork = Load("two", oNetwork);
  AInteriorSteer* pSteer = SpawnWalker(TVector4(1, 0, 1, 1));
  ASSERT_TRUE(pSteer->SetNetwork(pNetwork));

  // 4.9 past the centre, outside the area: the candidates at 5/6, 4/6 and
  // 3/6 lie outside, the one at 2/6 is the first that can be reached.
  ASSERT_TRUE(pSteer->SeekPointOrNearby(TVector4(2, 0, 2 + 4.9f, 1)));
  // The candidates lie on the line from the centre to the target. The one at 3/6 is z = 2 + 2.45 =
  // 4.45, beyond the side z = 4; the one at 2/6 is z = 2 + 1.63 = 3.63, inside.
  EXPECT_NEAR(pSteer->GetPathState().m_oPath.m_vDestination.z, 2.0f + 4.9f * 2.0f / 6.0f, 1e-4f);
  EXPECT_NEAR(pSteer->GetPathState().m_oPath.m_vDestination.x, 2.0f, 1e-4f);

  // At 5.0 from the nearest centre: false at once.
  EXPECT_FALSE(pSteer->SeekPointOrNearby(TVector4(2, 0, 7.0f, 1)));
  // The call before had planned a walk. The refusal leaves the steer arrived, so that older walk
  // does not go on either.
  EXPECT_TRUE(pSteer->HasArrived());

  // Near the unreachable island: no candidate works, the answer is true.
  EXPECT_TRUE(pSteer->SeekPointOrNearby(TVector4(22, 0, 2 + 4.9f, 1)));
  // A true answer does not promise a route: a caller has to ask IsPathFailed as well.
  EXPECT_TRUE(pSteer->IsPathFailed());
  // A failed search holds off point commands until a cancel.
  EXPECT_FALSE(pSteer->SeekPoint(TVector4(1, 0, 3, 1)));
  // The cancel takes away the mark of the failed search, and the same point that was just refused
  // is then accepted.
  pSteer->Command_CancelCurrentCommand();
  EXPECT_TRUE(pSteer->SeekPoint(TVector4(1, 0, 3, 1)));
}

TEST_F(AInteriorSteerTest, SeekUnitPointCancelsTheWalkAndPlansAnew)
{
  AInteriorNetwork* pNetwork = Load("row", RowWithGoal());
  AInteriorSteer* pSteer = SpawnWalker(TVector4(1, 0, 2, 1));
  AUnit* pOther = SpawnUnit(TVector4(6, 0, 1, 1));
  ASSERT_TRUE(pSteer->SetNetwork(pNetwork));
  ASSERT_TRUE(pSteer->Command_SeekGoal(TPString8("goal01")));
  // Unlike Command_SeekPointXYZ, which refuses during a walk, this command replaces the walk to
  // the goal. The destination becomes the place of the other unit, (6, 1).
  EXPECT_TRUE(pSteer->Command_SeekUnitPoint(pOther));
  EXPECT_NEAR(pSteer->GetPathState().m_oPath.m_vDestination.x, 6.0f, 1e-4f);
  EXPECT_NEAR(pSteer->GetPathState().m_oPath.m_vDestination.z, 1.0f, 1e-4f);
  // The commands that take a unit answer false for null, even with a valid network and, in the
  // last one, a goal that exists.
  EXPECT_FALSE(pSteer->Command_SeekUnitPoint(nullptr));
  EXPECT_FALSE(pSteer->Command_SeekUnitPointOver(nullptr));
  EXPECT_FALSE(pSteer->Command_PatrolUnitPoint(nullptr, 2, 1));
  EXPECT_FALSE(pSteer->Command_SeekFarGoalUnit(TPString8("goal01"), nullptr));
}

TEST_F(AInteriorSteerTest, ANewSteerUpdatesFullyOnItsFirstFrame)
{
  // The stagger is a static counter shared by the steers, so it is set to a known value before the
  // first spawn. A new steer starts its timer at the counter plus 0.1 and moves the counter on by
  // 0.01: 0.495 gives 0.595, and the counter becomes 0.505, which is past 0.5.
  AInteriorSteer::SetStartStagger(0.495f);
  AInteriorSteer* pFirst = SpawnWalker(TVector4(1, 0, 1, 1));
  AInteriorSteer* pSecond = SpawnWalker(TVector4(2, 0, 1, 1));
  EXPECT_NEAR(pFirst->GetUpdateTimer(), 0.595f, 1e-5f);
  // The counter went past 0.5 and started again at 0.01.
  EXPECT_NEAR(pSecond->GetUpdateTimer(), 0.11f, 1e-5f);
  // The second steer took 0.01 and moved the counter on to 0.02 for the next one.
  EXPECT_NEAR(AInteriorSteer::GetStartStagger(), 0.02f, 1e-5f);

  // A step of 0.001 alone would be too short for a full update. The timer starts at 0.11, already
  // past the 0.01 needed, so the first frame updates fully and sets it to zero.
  pSecond->OnUpdate(0.001f);
  EXPECT_EQ(pSecond->GetUpdateTimer(), 0.0f);
  // Then only once 0.01 s has gathered.
  pSecond->OnUpdate(0.004f);
  EXPECT_NEAR(pSecond->GetUpdateTimer(), 0.004f, 1e-6f);
  // 0.004 and 0.006 add up to 0.01, and reaching the limit is enough.
  pSecond->OnUpdate(0.006f);
  EXPECT_EQ(pSecond->GetUpdateTimer(), 0.0f);
}

TEST_F(AInteriorSteerTest, FollowingAndFleeingUnits)
{
  AInteriorNetwork* pNetwork = Load("row", navtest::Row(4));
  AInteriorSteer* pSteer = SpawnWalker(TVector4(1, 0, 2, 1));
  AUnit* pTarget = SpawnUnit(TVector4(14, 0, 2, 1));
  ASSERT_TRUE(pSteer->SetNetwork(pNetwork));

  // Fleeing a unit farther than the distance ends at the first re-plan.
  EXPECT_FALSE(pSteer->Command_AvoidUnit(pTarget, 5.0f, TFALSE));
  // The units stand 13 apart and the distance asked for is 5, so there is nothing to flee from.
  // The command ends inside the call itself, leaving neither the flag nor the target set.
  EXPECT_FALSE(pSteer->GetFlags() & AInteriorSteer::FLAG_AVOIDING_UNIT);
  EXPECT_EQ(pSteer->GetTargetUnit(), nullptr);
  EXPECT_FALSE(pSteer->Command_AvoidUnit(nullptr, 5.0f, TFALSE));

  // Following walks up behind the target and keeps the flag.
  ASSERT_TRUE(pSteer->Command_SeekUnit(pTarget, 1.0f));
  EXPECT_TRUE(pSteer->GetFlags() & AInteriorSteer::FLAG_SEEKING_UNIT);
  EXPECT_EQ(pSteer->GetTargetUnit(), pTarget);
  // These are 20 seconds. The follower keeps behind its target at x = 14, so the test only asks
  // that it comes past 9.5. Coming close does not end the command, and the flag stays set.
  for (int i = 0; i < 600; i++) pSteer->OnUpdate(1.0f / 30.0f);
  EXPECT_GT(pSteer->GetPositionRef().x, 9.5f);
  EXPECT_TRUE(pSteer->GetFlags() & AInteriorSteer::FLAG_SEEKING_UNIT);

  // Fleeing a near unit plans away from it.
  ASSERT_TRUE(pSteer->Command_AvoidUnit(pTarget, 6.0f, TTRUE));
  // The two unit commands exclude each other: starting to flee ends the following.
  EXPECT_FALSE(pSteer->GetFlags() & AInteriorSteer::FLAG_SEEKING_UNIT);
  // The target is near the east end of the row, so away from it means towards smaller x.
  EXPECT_LT(pSteer->GetPathState().m_oPath.m_vDestination.x, pSteer->GetPositionRef().x);

  // The target goes: the next re-plan ends the command.
  m_pUnits->Destroy(pTarget);
  // 40 frames are 1.3 seconds, long enough for a re-plan to come due. The steer must then let go
  // of the destroyed unit by itself, as nothing here cancels the command.
  for (int i = 0; i < 40; i++) pSteer->OnUpdate(1.0f / 30.0f);
  EXPECT_FALSE(pSteer->GetFlags() & AInteriorSteer::FLAG_AVOIDING_UNIT);
  EXPECT_EQ(pSteer->GetTargetUnit(), nullptr);
}

TEST_F(AInteriorSteerTest, ABlockedUnitWaitsThenWaitsAgainRecheckingTheWay)
{
  AGameLoader::SetMainGameLoaded(TTRUE);
  // A corridor too narrow to step aside in.
  AInteriorNetwork* pNetwork = Load("corridor", navtest::Row(4, 4.0f, 1.6f));
  // z = 0.8 is the middle of the corridor, which is 1.6 wide. A side step of 2.5 would end outside
  // it on either hand.
  AInteriorSteer* pSteer = SpawnWalker(TVector4(1, 0, 0.8f, 1));
  ASSERT_TRUE(pSteer->GetKinematics());
  ASteerKinematics2D* pKinematics = static_cast<ASteerKinematics2D*>(pSteer->GetKinematics());
  // The steer has set this bit on its kinematics itself; the test only checks that it is there
  // before relying on the waiting.
  EXPECT_TRUE(pKinematics->GetFlags() & AInteriorSteer::KINEMATICS_WAIT_FOR_BLOCKING);
  ASSERT_TRUE(pSteer->SetNetwork(pNetwork));
  AUnit* pBlocker = SpawnUnit(TVector4(6, 0, 0.8f, 1));
  // A spawned unit is not on the network by itself. The walker meets it as a blocker through the
  // network's register, and taking it out again further down ends the wait.
  pNetwork->RegisterUnit(pBlocker);

  ASSERT_TRUE(pSteer->SeekPoint(TVector4(14, 0, 0.8f, 1)));
  const float fStep = 0.05f;
  // -1 stands for not seen yet, so each time records only the first frame that shows its flag. The
  // loop ends with the first wait, or after 20 seconds.
  float fTime = 0.0f, fBlockedAt = -1.0f, fWaitingAt = -1.0f;
  for (int i = 0; i < 400 && fWaitingAt < 0.0f; i++, fTime += fStep)
  {
    pSteer->OnUpdate(fStep);
    const TUINT32 uiFlags = pKinematics->GetFlags();
    if (fBlockedAt < 0.0f && (uiFlags & ASteerKinematics2D::FLAG_BLOCKED)) fBlockedAt = fTime;
    if (fWaitingAt < 0.0f && (uiFlags & ASteerKinematics2D::FLAG_WAITING)) fWaitingAt = fTime;
  }
  ASSERT_GE(fBlockedAt, 0.0f);
  ASSERT_GE(fWaitingAt, 0.0f);
  // Being blocked turns into waiting after 3 seconds. The tolerance of 0.15 is three frames of
  // 0.05.
  EXPECT_NEAR(fWaitingAt - fBlockedAt, 3.0f, 0.15f);
  // The second wait is the short one, and the unit stays short of the blocker.
  EXPECT_NEAR(pKinematics->GetWaitTimer(), 3.0f, 0.1f);
  EXPECT_LT(pSteer->GetPositionRef().x, 6.0f);
  EXPECT_EQ(pKinematics->GetSpeed(), 0.0f);
  // No room beside it: no detour was taken.
  EXPECT_FALSE(pSteer->GetPathState().m_oPath.m_uiFlags & AInteriorNetworkPath::FLAG_OVERRIDE_POINT);

  // The blocker leaves: the next re-check, 0.3 s after the last, ends the wait.
  pNetwork->UnregisterUnit(pBlocker);
  int iFrames = 0;
  while ((pKinematics->GetFlags() & ASteerKinematics2D::FLAG_WAITING) && iFrames < 20)
  {
    pSteer->OnUpdate(fStep);
    iFrames++;
  }
  // The re-check can only fall on a frame, so up to one step is added to the 0.3 seconds: 0.35, or
  // seven frames. The 1e-4 takes up float rounding.
  EXPECT_LE(iFrames * fStep, 0.3f + fStep + 1e-4f);
  EXPECT_TRUE(WalkUntilArrived(pSteer, 900));
}

TEST_F(AInteriorSteerTest, AWaitingUnitStepsAsideAtMostOnceASecond)
{
  // The side-step test runs on the scheduler's clock.
  ASSERT_EQ(g_oSystemManager.GetScheduler(), nullptr);
  // From here a global scheduler exists. The first check of the test makes sure that none was left
  // over from before.
  TSystemManager::Create();
  // A local object's destructor also runs when an ASSERT returns early, so the scheduler never
  // outlives the test body. It is gone before TearDown runs.
  struct SchedulerScope
  {
    ~SchedulerScope() { TSystemManager::DestroySystemTimer(); }
  } oScope;
  TScheduler* pScheduler = g_oSystemManager.GetScheduler();
  // Moves only the scheduler's clock. OnUpdate does not move it, so a test has to drive both, each
  // on its own. The margin of 1e-4 keeps rounding in the sum from adding a step: 1.0 gives exactly
  // 20 updates.
  auto fnAdvance = [&](float a_fSeconds) {
    for (float f = 0.0f; f < a_fSeconds - 1e-4f; f += 0.05f) pScheduler->Update(0.05f);
  };
  AGameLoader::SetMainGameLoaded(TTRUE);
  // The hall is 8 wide and the walk runs along its middle, z = 4, so a step of 2.5 fits on both
  // sides, at z = 1.5 and z = 6.5.
  AInteriorNetwork* pNetwork = Load("hall", navtest::Row(4, 4.0f, 8.0f));
  AInteriorSteer* pSteer = SpawnWalker(TVector4(1, 0, 4, 1));
  ASteerKinematics2D* pKinematics = static_cast<ASteerKinematics2D*>(pSteer->GetKinematics());
  ASSERT_TRUE(pSteer->SetNetwork(pNetwork));
  ASSERT_TRUE(pSteer->SeekPoint(TVector4(14, 0, 4, 1)));
  pSteer->OnUpdate(0.05f);
  // Attempts are held at least a second apart, so the clock is moved on before the first one is
  // wanted.
  fnAdvance(1.0f);

  // Waiting for an obstruction: a step of 2.5 to the side of the way.
  pKinematics->SetFlags(pKinematics->GetFlags() | ASteerKinematics2D::FLAG_BLOCKED);
  // Read before the update, which may move the unit and turn its wanted facing towards the detour.
  // The expected point is worked out from where the unit stood and headed.
  const TVector4 vFrom = pSteer->GetPositionRef();
  const TVector4 vWant = pKinematics->GetDesiredFacing();
  pSteer->OnUpdate(0.05f);
  // A reference to the steer's own path, not a copy: the loop below watches the flag change
  // through it.
  const AInteriorNetworkPath& rPath = pSteer->GetPathState().m_oPath;
  ASSERT_TRUE(rPath.m_uiFlags & AInteriorNetworkPath::FLAG_OVERRIDE_POINT);
  // Turning (x, z) to (z, -x) gives the direction square to the way. Heading (1, 0) gives (0,
  // -2.5). Either side is a correct choice, so the nearer of the two candidates is compared.
  const TVector4 vSide(vWant.z * 2.5f, 0.0f, -vWant.x * 2.5f, 1.0f);
  const float fOneSide = TVector4::DistanceXZ(rPath.m_vOverridePoint, TVector4(vFrom.x + vSide.x, 0, vFrom.z + vSide.z, 1));
  const float fOtherSide = TVector4::DistanceXZ(rPath.m_vOverridePoint, TVector4(vFrom.x - vSide.x, 0, vFrom.z - vSide.z, 1));
  EXPECT_LT(std::min(fOneSide, fOtherSide), 1e-3f);
  // A step that was taken leaves 3.0 here after one second on the clock, while a failed attempt,
  // as in the next test, leaves the clock's own time.
  EXPECT_FLOAT_EQ(pSteer->GetSideStepTimer(), 3.0f);

  // The detour ends near its point, which is no arrival: the way is taken
  // again to the destination.
  int iFrames = 0;
  while ((rPath.m_uiFlags & AInteriorNetworkPath::FLAG_OVERRIDE_POINT) && iFrames < 400)
  {
    pSteer->OnUpdate(0.05f);
    iFrames++;
  }
  EXPECT_FALSE(rPath.m_uiFlags & AInteriorNetworkPath::FLAG_OVERRIDE_POINT);
  EXPECT_TRUE(WalkUntilArrived(pSteer, 900));
  // The detour began near x = 1. An end beyond 12 shows that the walk went on to its real
  // destination at 14 and did not finish at the detour point.
  EXPECT_GT(pSteer->GetPositionRef().x, 12.0f);
}

TEST_F(AInteriorSteerTest, AFailedSideStepIsNotTriedAgainWithinASecond)
{
  ASSERT_EQ(g_oSystemManager.GetScheduler(), nullptr);
  TSystemManager::Create();
  struct SchedulerScope
  {
    ~SchedulerScope() { TSystemManager::DestroySystemTimer(); }
  } oScope;
  TScheduler* pScheduler = g_oSystemManager.GetScheduler();
  auto fnAdvance = [&](float a_fSeconds) {
    for (float f = 0.0f; f < a_fSeconds - 1e-4f; f += 0.05f) pScheduler->Update(0.05f);
  };
  AGameLoader::SetMainGameLoaded(TTRUE);
  // Too narrow for a step to either side.
  AInteriorNetwork* pNetwork = Load("corridor", navtest::Row(4, 4.0f, 1.6f));
  AInteriorSteer* pSteer = SpawnWalker(TVector4(1, 0, 0.8f, 1));
  ASteerKinematics2D* pKinematics = static_cast<ASteerKinematics2D*>(pSteer->GetKinematics());
  ASSERT_TRUE(pSteer->SetNetwork(pNetwork));
  ASSERT_TRUE(pSteer->SeekPoint(TVector4(14, 0, 0.8f, 1)));
  pSteer->OnUpdate(0.05f);
  // Two seconds on the clock, so that the time stamped by the attempt can be told from a timer
  // that was never set.
  fnAdvance(2.0f);

  // Heading along the corridor: both sides lie outside it.
  pKinematics->SetDesiredFacing(TVector4(1, 0, 0, 1));
  // Waiting sets off an attempt just as the blocked flag does in the test before. The flag is set
  // by hand, so no real blocker is needed.
  pKinematics->SetFlags(pKinematics->GetFlags() | ASteerKinematics2D::FLAG_WAITING);
  pSteer->OnUpdate(0.05f);
  // The failed attempt still records the time it was made. That stamp, not a step taken, is what
  // holds off the next attempt.
  const float fStamp = pSteer->GetSideStepTimer();
  EXPECT_NEAR(fStamp, pScheduler->GetTotalTime(), 1e-4f);
  EXPECT_GT(fStamp, 1.0f);
  EXPECT_FALSE(pSteer->GetPathState().m_oPath.m_uiFlags & AInteriorNetworkPath::FLAG_OVERRIDE_POINT);
  // Still waiting within the second: no new attempt.
  fnAdvance(0.9f);
  // Facing and flag are set again before each update, since the update before may have changed
  // them. Otherwise a missing attempt could come from the unit no longer waiting.
  pKinematics->SetDesiredFacing(TVector4(1, 0, 0, 1));
  pKinematics->SetFlags(pKinematics->GetFlags() | ASteerKinematics2D::FLAG_WAITING);
  pSteer->OnUpdate(0.05f);
  EXPECT_EQ(pSteer->GetSideStepTimer(), fStamp);
  // 0.9 and 0.15 make 1.05 seconds since the stamp, just past the limit, so this update tries
  // again and stamps anew.
  fnAdvance(0.15f);
  pKinematics->SetDesiredFacing(TVector4(1, 0, 0, 1));
  pKinematics->SetFlags(pKinematics->GetFlags() | ASteerKinematics2D::FLAG_WAITING);
  pSteer->OnUpdate(0.05f);
  EXPECT_GT(pSteer->GetSideStepTimer(), fStamp + 1.0f);
}

// A stop ends the walk, also one whose next waypoint is still ahead and one
// that follows a unit; under direct control the path waits for the steer's
// own movement to resume.
TEST_F(AInteriorSteerTest, StopEndsTheCommandUnlessUnderDirectControl)
{
  // Around a corner: a, b east of it, c north of b; "far" lies in c.
  fixtures::Network oNetwork;
  // The straight line from (1, 1) to the goal at (6, 7) crosses x = 4 at z = 4.6, above the
  // opening between a and b, which ends at z = 4. The route therefore has to turn at a corner
  // first.
  oNetwork.oAreas = {Box(0, 0, 4, 4, "a"), Box(4, 0, 8, 4, "b"), Box(4, 4, 8, 8, "c")};
  fixtures::LinkSharedEdges(oNetwork);
  oNetwork.oGoals.push_back(fixtures::NetworkGoal::At(6.0f, 7.0f, 2, "far"));
  AInteriorNetwork* pNetwork = Load("bend", oNetwork);
  AInteriorSteer* pSteer = SpawnWalker(TVector4(1, 0, 1, 1));
  AUnit* pTarget = SpawnUnit(TVector4(6, 0, 7, 1));
  ASSERT_TRUE(pSteer->SetNetwork(pNetwork));
  // A third of a second: enough to get moving, so that the stop comes in the middle of a walk.
  const auto WalkAWhile = [&] {
    for (int i = 0; i < 10; i++) pSteer->OnUpdate(1.0f / 30.0f);
  };
  // Runs two more seconds, so that a re-plan would have time to start the walk again. The limit is
  // a squared distance: 0.0025 allows 0.05 of movement.
  const auto StandsStill = [&](const char* a_szWhat) {
    const TVector4 vStop = pSteer->GetPositionRef();
    for (int i = 0; i < 60; i++) pSteer->OnUpdate(1.0f / 30.0f);
    EXPECT_LT(TVector4::DistanceSq(pSteer->GetPositionRef(), vStop), 0.0025f) << a_szWhat;
    EXPECT_TRUE(pSteer->HasArrived()) << a_szWhat;
    EXPECT_EQ(pSteer->GetDesiredSpeed(), 0.0f) << a_szWhat;
  };

  ASSERT_TRUE(pSteer->Command_SeekGoal(TPString8("far")));
  // A precondition of the case: if the first waypoint were already the destination, the stop with
  // a waypoint still ahead would not be tested.
  ASSERT_FALSE(pSteer->GetPathState().m_oPath.IsWaypointDestination()) << "the corner first";
  WalkAWhile();
  EXPECT_TRUE(pSteer->Stop());
  StandsStill("walking a path");

  ASSERT_TRUE(pSteer->Command_SeekUnit(pTarget, 1.0f));
  WalkAWhile();
  EXPECT_TRUE(pSteer->Stop());
  // The flag has to go as well as the path, or the next re-plan would set the unit walking to its
  // target again.
  EXPECT_FALSE(pSteer->GetFlags() & AInteriorSteer::FLAG_SEEKING_UNIT);
  StandsStill("following a unit, past its re-plan");

  ASSERT_TRUE(pSteer->Command_SeekGoal(TPString8("far")));
  WalkAWhile();
  pSteer->SetDirectControl(TTRUE);
  // Stop answers true here too, but the path stays active. A caller cannot take the answer to mean
  // that the command is over.
  EXPECT_TRUE(pSteer->Stop());
  EXPECT_TRUE(pSteer->IsPathActive());
  pSteer->SetDirectControl(TFALSE);
  // No new command is given: once direct control ends, the kept path is walked to the goal at z =
  // 7.
  ASSERT_TRUE(WalkUntilArrived(pSteer, 900));
  EXPECT_NEAR(pSteer->GetPositionRef().z, 7.0f, 1.0f);
}

TEST_F(AInteriorSteerTest, AWalkToTheLineBetweenTwoAreasArrives)
{
  fixtures::Network oNetwork;
  oNetwork.oAreas = {Box(0, 0, 4, 4, "a"), Box(4, 0, 8, 4, "b"), Box(0, 4, 4, 8, "c")};
  fixtures::LinkSharedEdges(oNetwork);
  AInteriorNetwork* pNetwork = Load("shared", oNetwork);
  AInteriorSteer* pSteer = SpawnWalker(TVector4(2, 0, 7, 1));
  ASSERT_TRUE(pSteer->SetNetwork(pNetwork));
  // (4, 2) lies on the side that a and b share, and the unit starts in c. The point belongs to one
  // of the two areas, or the command would refuse it as outside the network.
  ASSERT_TRUE(pSteer->Command_SeekPointXYZ(4, 0, 2));
  ASSERT_TRUE(WalkUntilArrived(pSteer, 900));
  EXPECT_LT(TVector4::DistanceSqXZ(pSteer->GetPositionRef(), TVector4(4, 0, 2, 1)), 1.0f);
}

TEST_F(AInteriorSteerTest, StillModeHoldsTheUnitOnItsFloor)
{
  fixtures::Network oNetwork;
  oNetwork.oAreas.push_back(Box(0, 0, 4, 4, "raised", 2.0f));
  AInteriorNetwork* pNetwork = Load("raised", oNetwork);
  AInteriorSteer* pSteer = SpawnWalker(TVector4(2, 0, 2, 1));
  ASSERT_TRUE(pSteer->SetNetwork(pNetwork));
  // There is no still mode to end yet, so the answer is false and the mode stays as it was.
  EXPECT_FALSE(pSteer->Command_EndStateStill());
  EXPECT_EQ(pSteer->GetSteerMode(), AInteriorSteer::MODE_MOVING);
  EXPECT_TRUE(pSteer->Command_StateStill());
  pSteer->OnUpdate(0.1f);
  // A floor height of 2 in the network data is y = -2 in the world. The unit was spawned at y = 0,
  // so holding it still also sets it on the floor of its area, while x does not change.
  EXPECT_FLOAT_EQ(pSteer->GetPositionRef().y, -2.0f);
  EXPECT_FLOAT_EQ(pSteer->GetPositionRef().x, 2.0f);
  EXPECT_TRUE(pSteer->Command_EndStateStill());
  EXPECT_EQ(pSteer->GetSteerMode(), AInteriorSteer::MODE_MOVING);
}

TEST_F(AInteriorSteerTest, AHeldUnitStandsUntilReleased)
{
  AInteriorNetwork* pNetwork = Load("row", RowWithGoal());
  AInteriorSteer* pSteer = SpawnWalker(TVector4(1, 0, 2, 1));
  ASSERT_TRUE(pSteer->SetNetwork(pNetwork));
  // The hold comes before the command on purpose: a held steer still accepts a goal and keeps the
  // path active, but does not walk it until it is released.
  pSteer->SetHold(TTRUE);
  EXPECT_TRUE(pSteer->IsHeld());
  ASSERT_TRUE(pSteer->Command_SeekGoal(TPString8("goal01")));
  for (int i = 0; i < 120; i++) pSteer->OnUpdate(1.0f / 30.0f);
  EXPECT_NEAR(pSteer->GetPositionRef().x, 1.0f, 0.01f) << "held: the walk waits";
  EXPECT_TRUE(pSteer->IsPathActive());
  EXPECT_EQ(pSteer->GetSteerMode(), AInteriorSteer::MODE_MOVING) << "the hold leaves the mode alone";
  pSteer->SetHold(TFALSE);
  ASSERT_TRUE(WalkUntilArrived(pSteer, 900));
  EXPECT_NEAR(pSteer->GetPositionRef().x, 10.0f, 1.0f);
}

TEST_F(AInteriorSteerTest, WanderingKeepsToTheAreaTheSteerIsRestrictedTo)
{
  AInteriorNetwork* pNetwork = Load("row", navtest::Row(3));
  AInteriorSteer* pSteer = SpawnWalker(TVector4(1, 0, 2, 1));
  EXPECT_FALSE(pSteer->SetArea(TPString8("area2"))) << "no network yet";
  ASSERT_TRUE(pSteer->SetNetwork(pNetwork));
  EXPECT_FALSE(pSteer->SetArea(TPString8("nowhere")));
  // -1 means no restriction, and a name that is not found leaves it at that.
  EXPECT_EQ(pSteer->GetRestrictedArea(), -1);
  ASSERT_TRUE(pSteer->SetArea(TPString8("area2")));
  EXPECT_EQ(pSteer->GetRestrictedArea(), 2);
  // Every wander heads into the last area (8 to 12 along x), from wherever
  // the unit stands.
  for (int iWalk = 0; iWalk < 8; iWalk++)
  {
    ASSERT_TRUE(pSteer->Command_WanderPathfindingSpecific()) << iWalk;
    const TVector4 vDestination = pSteer->GetPathState().m_oPath.m_vDestination;
    // A wander picks its own place, so only the bounds of the area are checked and not a certain
    // point.
    EXPECT_GE(vDestination.x, 8.0f) << iWalk;
    EXPECT_LE(vDestination.x, 12.0f) << iWalk;
    pSteer->Command_CancelCurrentCommand();
    // The start moves through x = 1, 5 and 9, one place in each area, so wandering is also tried
    // from inside the area it is restricted to.
    pSteer->SetPositionXYZ(float(iWalk % 3) * 4.0f + 1.0f, 0.0f, 2.0f);
    pSteer->Relocate();
  }
}

TEST_F(AInteriorSteerTest, EnteringFromOutsideWalksToTheCentreUntilItFits)
{
  AInteriorNetwork* pNetwork = Load("row", navtest::Row(1));
  AInteriorSteer* pSteer = SpawnWalker(TVector4(-3, 0, 2, 1));
  ASSERT_TRUE(pSteer->SetNetwork(pNetwork));
  // x = -3 lies outside the only area, so SetNetwork succeeds but leaves the steer in its entering
  // state. Until that ends, a velocity from outside is refused.
  EXPECT_TRUE(pSteer->GetFlags() & AInteriorSteer::FLAG_ENTERING_NETWORK);
  EXPECT_FALSE(pSteer->SetDesiredVelocity(TVector4(1, 0, 0, 1)));
  for (int i = 0; i < 600 && (pSteer->GetFlags() & AInteriorSteer::FLAG_ENTERING_NETWORK); i++) pSteer->OnUpdate(1.0f / 30.0f);
  EXPECT_FALSE(pSteer->GetFlags() & AInteriorSteer::FLAG_ENTERING_NETWORK);
  EXPECT_TRUE(pSteer->HasArrived());
  // Twice the radius fits: the unit stopped inside, short of the centre.
  EXPECT_GE(pSteer->GetPositionRef().x, 1.0f);
  // The centre of the area is at x = 2. A value below it shows that the steer gave up the walk as
  // soon as the unit fitted.
  EXPECT_LT(pSteer->GetPositionRef().x, 2.0f);

  // A small desired velocity sets the speed but keeps the facing.
  const TVector4 vFacing = pSteer->GetKinematics()->GetDesiredFacing();
  EXPECT_TRUE(pSteer->SetDesiredVelocity(TVector4(0.05f, 0, 0, 1)));
  EXPECT_FLOAT_EQ(pSteer->GetDesiredSpeed(), 0.05f);
  EXPECT_TRUE(pSteer->GetKinematics()->GetDesiredFacing().IsEqual(vFacing));
}

TEST_F(AInteriorSteerTest, WarpsTurnsAndNetworkQueries)
{
  AInteriorNetwork* pNetwork = Load("row", RowWithGoal());
  AUnit* pUnit = nullptr;
  AInteriorSteer* pSteer = SpawnWalker(TVector4(1, 0, 2, 1), &pUnit);
  EXPECT_FALSE(pSteer->Command_SnapToGoal(TPString8("goal01")));
  EXPECT_FALSE(pSteer->WillGoalBeInFrustum(TPString8("goal01")));
  // Without a network there is nothing to test a place against, so even a far one counts as valid,
  // while the goal calls above answer false.
  EXPECT_TRUE(pSteer->IsValidPosition(TVector4(100, 0, 0, 1)));
  ASSERT_TRUE(pSteer->SetNetwork(pNetwork));

  ASSERT_TRUE(pSteer->Command_SnapToGoal(TPString8("goal01")));
  EXPECT_FLOAT_EQ(pSteer->GetPositionRef().x, 10.0f);
  EXPECT_EQ(pSteer->GetPathState().m_iArea, 2);
  EXPECT_TRUE(pSteer->IsCloseToGoal(TPString8("goal01"), 0.5f));
  // The unit stands at (10, 2) and "gate" is at (6, 3), about 4.1 away.
  EXPECT_FALSE(pSteer->IsCloseToGoal(TPString8("gate"), 0.5f));

  EXPECT_TRUE(pSteer->Command_SnapToNamedArea(TPString8("area1")));
  EXPECT_FLOAT_EQ(pSteer->GetPositionRef().x, 6.0f);
  EXPECT_EQ(pSteer->GetPathState().m_iArea, 1);
  EXPECT_FALSE(pSteer->Command_SnapToNamedArea(TPString8("attic")));
  EXPECT_TRUE(pSteer->IsValidPosition(TVector4(6, 0, 2, 1)));
  // The point is inside area 1 but only 0.1 from the wall z = 4. A valid position needs room for
  // the unit, not just an area around it.
  EXPECT_FALSE(pSteer->IsValidPosition(TVector4(6, 0, 3.9f, 1)));

  pSteer->GetKinematics()->SetFacing(TVector4(0, 0, 1, 1));
  EXPECT_TRUE(pSteer->Command_RotateFacing(90.0f));
  // A quarter turn from +Z gives +X or -X. The absolute value leaves open which way the unit
  // turns.
  const TVector4& rWanted = pSteer->GetKinematics()->GetDesiredFacing();
  EXPECT_NEAR(std::fabs(rWanted.x), 1.0f, 1e-5f);
  EXPECT_NEAR(rWanted.z, 0.0f, 1e-5f);
  EXPECT_TRUE(pSteer->Command_FaceGoal(TPString8("goal01")));
  // The unit stands at (6, 2) since the warp to area1, so "goal01" at (10, 2) lies straight along
  // +X.
  EXPECT_NEAR(pSteer->GetKinematics()->GetDesiredFacing().x, 1.0f, 1e-5f);
  EXPECT_TRUE(pSteer->Command_FaceGoalFacing(TPString8("gate")));
  EXPECT_NEAR(pSteer->GetKinematics()->GetDesiredFacing().z, 1.0f, 1e-5f);

  EXPECT_TRUE(pSteer->HasGoal(TPString8("gate")));
  EXPECT_FALSE(pSteer->HasGoal(TPString8("attic")));
  EXPECT_EQ(pSteer->GetCurrentArea(), pNetwork->GetNode(1));
  // The unit manager does not know the network by name here.
  EXPECT_FALSE(pSteer->Command_IsConnectedToNetwork(TPString8("other")));
  EXPECT_EQ(pSteer->Command_IsConnectedToNetwork(TPString8("row")), pNetwork->HasUnit(pUnit));
  EXPECT_FALSE(pSteer->Command_SnapConnectNamedNetwork(TPString8("row"), TTRUE));

  pSteer->EnableKinematicsObstructionStop(TFALSE);
  // The flag has the opposite sense of the call: switching the stop off sets it.
  EXPECT_TRUE(pSteer->GetFlags() & AInteriorSteer::FLAG_NO_OBSTRUCTION_STOP);
  pSteer->EnableKinematicsObstructionStop(TTRUE);
  EXPECT_FALSE(pSteer->GetFlags() & AInteriorSteer::FLAG_NO_OBSTRUCTION_STOP);
  pSteer->SetSpeechDialogMode(TTRUE);
  EXPECT_TRUE(pSteer->GetFlags() & AInteriorSteer::FLAG_SPEECH_DIALOG);

  // Locators: none exist, so the unit stands still facing +Z at the origin.
  EXPECT_TRUE(pSteer->WillLocatorBeInFrustum(TPString8("nowhere")));
  pSteer->AttachToLocatorPS(TPString8("nowhere"));
  // Attaching takes direct control and still mode even though the locator was not found, so
  // RemoveFromLocator is needed afterwards to undo both.
  EXPECT_TRUE(pSteer->IsDirectControl());
  EXPECT_EQ(pSteer->GetSteerMode(), AInteriorSteer::MODE_STILL);
  EXPECT_NEAR(pSteer->GetFacingRef().z, 1.0f, 1e-5f);
  pSteer->RemoveFromLocator();
  EXPECT_FALSE(pSteer->IsDirectControl());
  EXPECT_EQ(pSteer->GetSteerMode(), AInteriorSteer::MODE_MOVING);
  m_pAsserts->Clear();
}

TEST_F(AInteriorSteerTest, SaveAndLoadKeepThePlaceOnTheNetwork)
{
  AInteriorNetworkManager oManager;
  AInteriorNetwork* pNetwork = nullptr;
  Write("row", RowWithGoal());
  pNetwork = oManager.LoadNetwork(TPString8("row"));
  ASSERT_TRUE(pNetwork && pNetwork->HasData());
  AInteriorSteer* pSteer = SpawnWalker(TVector4(1, 0, 2, 1));
  ASSERT_TRUE(pSteer->SetNetwork(pNetwork));
  ASSERT_TRUE(pSteer->Command_SnapToGoal(TPString8("goal01")));

  // One block of bytes serves both directions. Writing and reading each get a Buffer of their own,
  // so that the reading starts again at the first byte.
  TUINT8 aBytes[256] = {};
  AHackedQuickSave::Buffer oOut(aBytes, sizeof(aBytes));
  pSteer->SaveState(&oOut);

  // The second walker starts in another place and was never given a network, so the network, area
  // and position checked below can only come from the saved bytes.
  AInteriorSteer* pOther = SpawnWalker(TVector4(1, 0, 1, 1));
  AHackedQuickSave::Buffer oIn(aBytes, sizeof(aBytes));
  pOther->LoadState(&oIn);
  EXPECT_EQ(pOther->GetNetwork(), pNetwork);
  EXPECT_EQ(pOther->GetPathState().m_iArea, 2);
  EXPECT_FLOAT_EQ(pOther->GetPositionRef().x, 10.0f);
  EXPECT_TRUE(pOther->HasArrived());
  // The manager is a local and ends with the test body, while the units live on until TearDown.
  // Both steers therefore leave the network first.
  pSteer->Command_DisconnectFromNetwork();
  pOther->Command_DisconnectFromNetwork();
}

TEST_F(AInteriorSteerTest, ScriptCallsReachTheUnitsInteriorSteer)
{
  // The base class comes first, because the steer's table also holds the functions of the table of
  // ASteer.
  TGetClass(ASteer).Initialize();
  TGetClass(AInteriorSteer).Initialize();
  AFunctionTable& rTable = AInteriorSteer::ms_oFunctionTable;
  // Counted on top of the base table, so a change there does not break this test; adding or
  // removing a script function of the steer itself does.
  EXPECT_EQ(rTable.GetNumFunctions(), ASteer::ms_oFunctionTable.GetNumFunctions() + 31);
  AInteriorNetwork* pNetwork = Load("row", RowWithGoal());
  AUnit* pUnit = nullptr;
  AInteriorSteer* pSteer = SpawnWalker(TVector4(1, 0, 2, 1), &pUnit);
  ASSERT_TRUE(pSteer->SetNetwork(pNetwork));
  ATaggedObjectRef oContext(ATaggedObjectRef::Tag_Unit, pUnit);
  // Calls a function the way a script does: found by its lower-case name, with the instance taken
  // from the unit in the context. The ASSERTs leave only the lambda, so the test body goes on
  // after a failure in it.
  auto fCall = [&](const char* a_szName, std::vector<PPropertyValue> a_oArgs, PPropertyValue* a_pResult) {
    AFunction* pFunction = rTable.FindFunction(TPString8(a_szName));
    ASSERT_NE(pFunction, nullptr) << a_szName;
    // The array is built over the vector's storage. The vector is a parameter by value and lives
    // until the lambda returns, so the arguments stay valid during the call.
    PProperties::PPropertyValueArray oArgs(a_oArgs.data(), TINT32(a_oArgs.size()));
    void* pInstance = rTable.GetInstance(&oContext);
    ASSERT_EQ(pInstance, static_cast<void*>(pSteer));
    pFunction->Call(pInstance, a_pResult, oArgs);
  };
  PPropertyValue oResult;
  fCall("command_seekgoal", {PPropertyValue(TPString8("goal01"))}, &oResult);
  EXPECT_TRUE(oResult == true);
  EXPECT_TRUE(pSteer->IsPathActive());
  fCall("command_seekpointxyz", {PPropertyValue(2.0f), PPropertyValue(0.0f), PPropertyValue(2.0f)}, &oResult);
  // The call itself works; the false is the steer's own answer, because the walk to the goal is
  // still under way.
  EXPECT_TRUE(oResult == false);
  // This call has no result to read, so a null result pointer is passed.
  fCall("command_cancelcurrentcommandnostop", {}, nullptr);
  EXPECT_TRUE(pSteer->HasArrived());
  fCall("hasarrived", {}, &oResult);
  EXPECT_TRUE(oResult == true);
  fCall("command_statestill", {}, &oResult);
  EXPECT_EQ(pSteer->GetSteerMode(), AInteriorSteer::MODE_STILL);
  // These are only looked up and not called: the loop guards the names that scripts use.
  for (const char* szName : {"command_seekgoalandusefacing", "command_seektypedarea", "command_snaptogoal", "command_seekunit", "command_seekunitpoint",
                             "command_avoidunit", "isnetworkvalid", "command_facegoalfacing", "command_facegoal", "command_rotatefacing",
                             "command_endstatestill", "command_seekplayer", "command_snapconnectnamednetwork", "command_cancelcurrentcommand",
                             "command_disconnectfromnetwork", "command_isconnectedtonetwork", "isclosetogoal", "command_patrolunitpoint",
                             "command_patrolunitpointkeepdist", "command_seekunitpointover", "command_seekfargoalunit", "command_snaptonamedarea",
                             "enablekinematicsobstructionstop", "attachtolocatorps", "removefromlocator", "willgoalbeinfrustum",
                             "willlocatorbeinfrustum"})
    EXPECT_TRUE(rTable.FindFunction(TPString8(szName)) != nullptr) << szName;
}

}  // namespace

namespace {

TEST_F(AInteriorSteerTest, ANetworkUnloadedUnderTheSteerIsForgotten)
{
  AInteriorNetworkManager oManager;
  Write("row", RowWithGoal());
  AInteriorNetwork* pNetwork = oManager.LoadNetwork(TPString8("row"));
  ASSERT_TRUE(pNetwork && pNetwork->HasData());
  AUnit* pUnit = nullptr;
  AInteriorSteer* pSteer = SpawnWalker(TVector4(1, 0, 2, 1), &pUnit);
  ASSERT_TRUE(pSteer->SetNetwork(pNetwork));
  ASSERT_TRUE(pSteer->Command_SeekGoal(TPString8("goal01")));
  pSteer->OnUpdate(0.1f);

  // Unloaded and a network made again, maybe in the same place: the steer
  // is on neither.
  oManager.UnloadNetwork(pNetwork, TTRUE);
  // A new network may get the address of the old one, so comparing pointers could not tell a steer
  // that has forgotten it from one that still holds the old pointer. The check below is for null
  // instead.
  AInteriorNetwork* pAgain = oManager.LoadNetwork(TPString8("row"));
  ASSERT_NE(pAgain, nullptr);
  for (int i = 0; i < 10; i++) pSteer->OnUpdate(0.1f);
  EXPECT_EQ(pSteer->GetNetwork(), nullptr);
  // The new network has a goal of this name too, so the refusal shows that the steer was not
  // quietly moved over to it.
  EXPECT_FALSE(pSteer->Command_SeekGoal(TPString8("goal01")));
  // Destroyed here, while the manager still exists, and not left for TearDown.
  m_pUnits->Destroy(pUnit);
}

}  // namespace
