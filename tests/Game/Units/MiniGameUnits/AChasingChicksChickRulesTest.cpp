// The chick's sums: fleeing, the pen's pull, the throw camera, scoring,
// the mini-map, respawn points and loops.
#include <gtest/gtest.h>

#include "Units/MiniGameUnits/AChasingChicksChickRules.h"
#include "Units/MiniGameUnits/AChasingChicksGame.h"

using namespace Vorlen;
using Rules = AChasingChicksChickRules;

TEST(AChasingChicksChickRules, FleeSpeedDependsOnTheChasersDistance)
{
  struct Case
  {
    float fChickX;
    float fExpectedVx;
  } kCases[] = {
      {5.0f, 3.0f},   // far: full speed away
      {2.0f, 1.5f},   // between 1.5 and 3: half speed away
      {1.0f, -3.0f},  // nearer than 1.5: darts at the chaser
      {1.5f, 1.5f},   // 1.5 itself is the half-speed band
      {3.0f, 3.0f},   // 3 itself is full speed
  };
  // If height counted, the 4 units between them would put every chick beyond 3 and all the cases
  // would expect full speed.
  const TVector4 vChaser(0.0f, -4.0f, 0.0f, 1.0f);  // height is ignored
  for (const Case& c : kCases)
  {
    // The chaser is at x = 0 and the chick on its positive side, so a positive x flees and a
    // negative one runs at the chaser.
    TVector4 v = Rules::FleeVelocity(TVector4(c.fChickX, 0.0f, 0.0f, 1.0f), vChaser);
    EXPECT_FLOAT_EQ(v.x, c.fExpectedVx) << c.fChickX;
    EXPECT_FLOAT_EQ(v.y, 0.0f);
    EXPECT_FLOAT_EQ(v.z, 0.0f);
  }
  // With no distance between them there is no direction to normalise, so the result has to be a
  // zero velocity.
  TVector4 vSame = Rules::FleeVelocity(vChaser, vChaser);
  EXPECT_TRUE(vSame.x == 0.0f && vSame.z == 0.0f);  // no NaN when they coincide
}

TEST(AChasingChicksChickRules, PenPullsOnlyNearMovingInWithAClearLine)
{
  const TVector4 vPen(0.0f, 0.0f, 0.0f, 1.0f);
  const TVector4 vChick(1.5f, 0.0f, 0.0f, 1.0f);
  // The chick is at x = 1.5 and the pen at 0, so a negative x moves in. The pull adds 100 * 0.01 =
  // 1 to that speed, from -2 to -3.
  TVector4 v(-2.0f, 0.0f, 0.0f, 1.0f);
  ASSERT_TRUE(Rules::PullTowardPen(vPen, vChick, TTRUE, 0.01f, v));
  EXPECT_FLOAT_EQ(v.x, -3.0f);  // 100 units/s² for 0.01 s toward the pen

  // Each refusal below changes one condition of the pull that worked: the direction of movement,
  // then the clear line, then the distance (2 instead of 1.5).
  TVector4 vAway(2.0f, 0.0f, 0.0f, 1.0f);
  EXPECT_FALSE(Rules::PullTowardPen(vPen, vChick, TTRUE, 0.01f, vAway));
  TVector4 vBlocked(-2.0f, 0.0f, 0.0f, 1.0f);
  EXPECT_FALSE(Rules::PullTowardPen(vPen, vChick, TFALSE, 0.01f, vBlocked));
  TVector4 vFar(-2.0f, 0.0f, 0.0f, 1.0f);
  EXPECT_FALSE(Rules::PullTowardPen(vPen, TVector4(2.0f, 0.0f, 0.0f, 1.0f), TTRUE, 0.01f, vFar));
  // A refused pull leaves the caller's velocity as it was.
  EXPECT_FLOAT_EQ(vFar.x, -2.0f);

  // A chick 0.9 off in height at the centre is in, while one exactly 1 away along the floor is
  // out, so the limit itself does not count as inside.
  EXPECT_TRUE(Rules::IsInPen(vPen, TVector4(0.0f, 0.9f, 0.0f, 1.0f)));
  EXPECT_FALSE(Rules::IsInPen(vPen, TVector4(0.0f, 0.0f, 1.0f, 1.0f)));
}

TEST(AChasingChicksChickRules, ThrowCameraFollowsTheFlight)
{
  // Positive y is downward here, so 0.5 falls and the -2 further down rises.
  Rules::CameraFollow oFalling = Rules::ThrowCameraFollow(TVector4(1.0f, 0.5f, 0.0f, 1.0f));
  EXPECT_TRUE(oFalling.bAngle);
  EXPECT_NEAR(oFalling.fAngle, 56.0f, 1e-4f);  // atan(1) + 11
  EXPECT_FLOAT_EQ(oFalling.fDistance, 5.25f);

  // A rising throw sets the distance but leaves the angle alone, so the flags have to be read
  // before the values.
  Rules::CameraFollow oRising = Rules::ThrowCameraFollow(TVector4(0.0f, -2.0f, 3.0f, 1.0f));
  EXPECT_FALSE(oRising.bAngle);
  EXPECT_TRUE(oRising.bDistance);
  EXPECT_FLOAT_EQ(oRising.fDistance, 6.0f);

  // Without horizontal speed the flight gives no slope to follow, and neither value is set.
  Rules::CameraFollow oStraightDown = Rules::ThrowCameraFollow(TVector4(0.0f, 4.0f, 0.0f, 1.0f));
  EXPECT_FALSE(oStraightDown.bAngle || oStraightDown.bDistance);
}

TEST(AChasingChicksChickRules, ScoredChickCountsForEveryKindOfItsValue)
{
  AChasingChicksGame oGame;
  // Kinds 0 and 2 share the value 5, so one chick worth 5 raises both their counts but adds to the
  // score only once.
  const TINT32 kValues[] = {5, 2, 5, 1};
  for (TINT32 i = 0; i < 4; i++) oGame.aiKindValue[i] = kValues[i];
  Rules::ScoreChick(oGame, 1, 5);
  EXPECT_EQ(oGame.aPlayers[1].iScore, 5);
  EXPECT_EQ(oGame.aPlayers[1].aiKindCount[0], 1);
  EXPECT_EQ(oGame.aPlayers[1].aiKindCount[1], 0);
  EXPECT_EQ(oGame.aPlayers[1].aiKindCount[2], 1);
  EXPECT_EQ(oGame.aPlayers[0].iScore, 0);

  // The thrower serves as an index into the player records, so -1 and 4 must be turned away before
  // any record is touched.
  Rules::ScoreChick(oGame, -1, 5);  // no thrower: nothing changes
  Rules::ScoreChick(oGame, 4, 5);
  // Player 1 already has 5, so a further chick credited to him would show as 10.
  for (const AChasingChicksPlayerRecord& rPlayer : oGame.aPlayers) EXPECT_LE(rPlayer.iScore, 5);
}

TEST(AChasingChicksChickRules, MapIconNeedsTheHumansHandsFree)
{
  for (TINT32 iState = 0; iState <= 5; iState++)
  {
    // Only states 0 and 5 leave the icon on; 1 to 4 hide it. A false first argument hides it in
    // every state.
    EXPECT_EQ(Rules::IsShownOnMap(TTRUE, iState), iState == 0 || iState == 5) << iState;
    EXPECT_FALSE(Rules::IsShownOnMap(TFALSE, iState));
  }
}

TEST(AChasingChicksChickRules, RespawnSkipsPointsAheadOfTheHumanAndWraps)
{
  const TVector4 vPlayer(0.0f, 0.0f, 0.0f, 1.0f);
  const TVector4 vFacing(0.0f, 0.0f, 1.0f, 1.0f);
  const TVector4 kPoints[] = {
      TVector4(0.0f, 0.0f, -5.0f, 1.0f),  // behind: open
      TVector4(0.0f, 0.0f, 5.0f, 1.0f),   // ahead and near: closed
      TVector4(0.0f, 0.0f, 40.0f, 1.0f),  // ahead but far: open
      TVector4(1.0f, 0.0f, 2.0f, 1.0f),   // ahead and near: closed
  };
  // The search begins at the index given: point 1 is closed, so it moves on to 2, which is ahead
  // but far enough away.
  EXPECT_EQ(Rules::ChooseRespawnPoint(kPoints, 4, 1, vPlayer, vFacing), 2);
  // Point 3 is closed and the last, so the search wraps round to 0, behind the player.
  EXPECT_EQ(Rules::ChooseRespawnPoint(kPoints, 4, 3, vPlayer, vFacing), 0);
  const TVector4 kAllAhead[] = {TVector4(0.0f, 0.0f, 1.0f, 1.0f), TVector4(0.0f, 0.0f, 2.0f, 1.0f)};
  // With every point closed the search still ends and gives an index that can be used.
  EXPECT_EQ(Rules::ChooseRespawnPoint(kAllAhead, 2, 1, vPlayer, vFacing), 0);
  // An empty list also gives 0, which is then no valid index, so a caller has to check the count
  // before reading a point.
  EXPECT_EQ(Rules::ChooseRespawnPoint(nullptr, 0, 0, vPlayer, vFacing), 0);
}

TEST(AChasingChicksChickRules, LoopsByStateThenMovementAndWalkingAndRunningAtTheSteersPace)
{
  using Pace = Rules::Pace;
  // States 2, 3 and 4 choose their loop whatever the movement: 4 with movement 2 flies rather than
  // runs. States 0, 1 and 5 go by movement, where 2 and 3 both run. State 7 and movement 4 have no
  // loop, so the name is null and callers must allow for it.
  struct Case
  {
    TINT32 iState, iMove;
    const char* szLoop;
    Pace ePace;
  } kCases[] = {
      {2, 1, "held_lp", Rules::PACE_OWN}, {3, 0, "fly_lp", Rules::PACE_OWN},   {4, 2, "fly_lp", Rules::PACE_OWN},
      {7, 1, nullptr, Rules::PACE_OWN},   {0, 0, "idle_lp", Rules::PACE_OWN},  {1, 1, "walk_lp", Rules::PACE_WALK},
      {1, 2, "run_lp", Rules::PACE_RUN},  {5, 3, "run_lp", Rules::PACE_RUN},   {0, 4, nullptr, Rules::PACE_OWN},
  };
  for (const Case& c : kCases)
  {
    const Rules::Loop oLoop = Rules::LoopForState(c.iState, c.iMove);
    if (!c.szLoop)
      EXPECT_EQ(oLoop.szName, nullptr) << c.iState << "/" << c.iMove;
    else
      EXPECT_STREQ(oLoop.szName, c.szLoop) << c.iState << "/" << c.iMove;
    EXPECT_EQ(oLoop.ePace, c.ePace) << c.iState << "/" << c.iMove;
  }
  // The steer's speed over the speed the loop was made for (walk 1.5, run 4).
  EXPECT_FLOAT_EQ(Rules::LoopRate(Rules::PACE_WALK, 0.75f, 1.5f, 4.0f), 0.5f);
  EXPECT_FLOAT_EQ(Rules::LoopRate(Rules::PACE_RUN, 6.0f, 1.5f, 4.0f), 1.5f);
  // A loop at its own pace ignores the steer's speed of 6.
  EXPECT_FLOAT_EQ(Rules::LoopRate(Rules::PACE_OWN, 6.0f, 1.5f, 4.0f), 1.0f);
  // A type that gives no run speed would mean dividing by zero, so the rate falls back to 1.
  EXPECT_FLOAT_EQ(Rules::LoopRate(Rules::PACE_RUN, 6.0f, 1.5f, 0.0f), 1.0f);
}
