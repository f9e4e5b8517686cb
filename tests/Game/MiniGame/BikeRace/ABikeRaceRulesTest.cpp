// The bike race's rules over its record, with a scene of fixed biker
// positions: waypoints read and capped, segments, crossings, the one-sided
// finish line, laps and the finish, ranking, respawn points; the rivals'
// anchor, catch-up and braking, sharp turns, ramps, stuck recovery, taunts;
// the HUD's place, lap and wrong way; the pickups' ranges and the berry's
// return.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "MiniGame/BikeRace/ABikeRaceGame.h"

using namespace Vorlen;

namespace {

// A scene that never simulates: the rules read positions, directions and speeds from these arrays,
// and what they order is only recorded. A throttle of -1 does not slow a biker and a seek target
// does not move it, so a test changes the arrays itself between updates. Only PutAt changes a
// position. Index 0 is the player, 1 to 3 are the rivals.
struct TBikeRaceScene : ABikeRaceWorld
{
  // m_iBikes is the highest index that still has a bike, not a count: 0 leaves the player alone on
  // a bike, 1 adds the first rival, and the default 3 covers all four.
  TBOOL HasBike(TINT32 a_iBiker) override { return a_iBiker <= m_iBikes; }
  TVector4 GetPosition(TINT32 a_iBiker) override { return m_avPositions[a_iBiker]; }
  TVector4 GetForward(TINT32 a_iBiker) override { return m_avForward[a_iBiker]; }
  TVector4 GetVelocity(TINT32 a_iBiker) override { return m_avForward[a_iBiker] * m_afSpeeds[a_iBiker]; }
  TFLOAT GetSpeed(TINT32 a_iBiker) override { return m_afSpeeds[a_iBiker]; }
  // The engine speeds 5, 10 and 20 are the base of the braking tests' numbers: 0.6 x 20 = 12
  // starts the band brake, 0.4 x 20 = 8 ends it, and 5 and 10 divide the cases of the sharp turn.
  TFLOAT GetLowSpeed(TINT32) override { return 5.0f; }
  TFLOAT GetHighSpeed(TINT32) override { return 10.0f; }
  TFLOAT GetTopSpeed(TINT32) override { return 20.0f; }
  TBOOL IsSeeking(TINT32) override { return TTRUE; }
  void SetSeekTarget(TINT32 a_iBiker, const TVector4& a_rTarget) override { m_avSeek[a_iBiker] = a_rTarget; }
  // The last throttle written stays in the array. Tests that check whether a rule writes on each
  // update put it back to 1 first.
  void SetThrottleOverride(TINT32 a_iBiker, TFLOAT a_fThrottle) override { m_afThrottle[a_iBiker] = a_fThrottle; }
  TFLOAT GetBoost(TINT32) override { return 1.0f; }
  void StopRiding(TINT32 a_iBiker, TBOOL) override { m_aStopped.push_back(a_iBiker); }
  // The direction is dropped; tests see a move by the index in m_aMoved and by the new position.
  void PutAt(TINT32 a_iBiker, const TVector4& a_rPosition, const TVector4&) override
  {
    m_avPositions[a_iBiker] = a_rPosition;
    m_aMoved.push_back(a_iBiker);
  }
  TBOOL IsOnScreen(TINT32, const TVector4&) override { return m_bOnScreen; }
  // Tells the rules that the rival itself may not be moved, apart from IsOnScreen, which is asked
  // about a point. The two flags let a test refuse a move for either reason.
  TBOOL IsMoveBlocked(TINT32) override { return m_bInView; }
  TBOOL IsCueUsed(TINT32) override { return m_bCueUsed; }
  TINT32 PlayTaunt(TINT32, TINT32 a_iCue) override
  {
    m_aTaunts.push_back(a_iCue);
    // A value unlike the cue passed in, so that a test can tell the played cue kept in
    // m_iLastTauntCue from the one asked for.
    return 77;
  }
  void Jump(TINT32 a_iBiker) override { m_aJumps.push_back(a_iBiker); }
  TINT32 GetNumJumps() override { return TINT32(m_aRamps.size()); }
  TMatrix44 GetJump(TINT32 a_iJump) override { return m_aRamps[a_iJump]; }

  int m_iBikes = 3;
  TVector4 m_avPositions[4] = {};
  // All face along +z, the way StraightRace runs, so riding the right way is the default.
  TVector4 m_avForward[4] = {TVector4(0, 0, 1, 0), TVector4(0, 0, 1, 0), TVector4(0, 0, 1, 0), TVector4(0, 0, 1, 0)};
  TVector4 m_avSeek[4] = {};
  float m_afSpeeds[4] = {};
  float m_afThrottle[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  bool m_bOnScreen = false;
  bool m_bInView = false;
  bool m_bCueUsed = false;
  std::vector<int> m_aStopped, m_aMoved, m_aTaunts, m_aJumps;
  std::vector<TMatrix44> m_aRamps;
};

// The context is the map itself. A name not found returns false and leaves a_rOut untouched, which
// is how a track's end is reported to LoadWaypoints.
TBOOL FindInMap(void* a_pContext, const char* a_szName, TVector4& a_rOut)
{
  auto& rPoints = *static_cast<std::map<std::string, TVector4>*>(a_pContext);
  auto it = rPoints.find(a_szName);
  if (it == rPoints.end()) return TFALSE;
  a_rOut = it->second;
  return TTRUE;
}

// Each waypoint's x is its own index, so a test can tell which one landed in a slot; the height is
// not zero, so that its dropping shows.
std::map<std::string, TVector4> Waypoints(int a_iCount, float a_fY = 3.0f)
{
  std::map<std::string, TVector4> oPoints;
  for (int i = 0; i < a_iCount; i++)
  {
    char szName[16];
    // Three digits with leading zeros, as the loader asks for them: index 7 becomes wp_007.
    snprintf(szName, sizeof(szName), "wp_%03d", i);
    oPoints[szName] = TVector4(float(i), a_fY, 0.0f, 1.0f);
  }
  return oPoints;
}

// A loop through the given points.
void BuildLoop(ABikeRaceTrack& a_rTrack, const std::vector<TVector4>& a_rPoints)
{
  // The count has to be set before BuildTrack, which works from it. The points are not checked
  // against the table's size, so a caller must stay within the 255 waypoints that LoadWaypoints
  // allows.
  a_rTrack.m_iCount = int(a_rPoints.size());
  for (size_t i = 0; i < a_rPoints.size(); i++) a_rTrack.m_avWaypoints[i] = a_rPoints[i];
  ABikeRaceRules::BuildTrack(a_rTrack);
}

// A straight "loop" of n waypoints along +z, 10 units apart.
ABikeRaceGame StraightRace(int a_iCount = 20)
{
  ABikeRaceGame oGame;
  std::vector<TVector4> aPoints;
  // Waypoint i lies at z = 10 x i, so indices and distances convert by hand. With 20 of them the
  // last is at z = 190, and the closing segment runs all the way back to z = 0 in the -z
  // direction.
  for (int i = 0; i < a_iCount; i++) aPoints.push_back(TVector4(0.0f, 0.0f, 10.0f * i, 1.0f));
  BuildLoop(oGame.m_oTrack, aPoints);
  return oGame;
}

}  // namespace

TEST(ABikeRaceRules, WaypointsAreReadUpToTheTableAndFromTheNetworkWithoutTheFirstLocator)
{
  ABikeRaceTrack oTrack;
  // More waypoints than the table takes, so the cap is what ends the reading here, not a missing
  // name.
  auto oTerrain = Waypoints(300);
  std::map<std::string, TVector4> oNone;
  ABikeRaceRules::LoadWaypoints(oTrack, &FindInMap, &oTerrain, &FindInMap, &oNone);
  EXPECT_EQ(oTrack.m_iCount, 255) << "wp_000 to wp_254, not wp_255";
  EXPECT_EQ(oTrack.m_avWaypoints[254].x, 254.0f);
  EXPECT_EQ(oTrack.m_avWaypoints[254].y, 0.0f) << "heights are dropped";
  // With 255 waypoints the closing copy sits at index 255, one past the last real one. That is why
  // reading stops at wp_254.
  EXPECT_EQ(oTrack.m_avWaypoints[255].x, 0.0f) << "the closing copy of the first";

  auto oNetwork = Waypoints(12);
  // wp_008 to wp_011 still exist, but reading goes by consecutive names and stops at the first one
  // missing: wp_000 to wp_006 make 7.
  oNetwork.erase("wp_007");
  ABikeRaceRules::LoadWaypoints(oTrack, &FindInMap, &oNone, &FindInMap, &oNetwork);
  EXPECT_EQ(oTrack.m_iCount, 7) << "network goals serve; a gap ends the track";

  // The same track is loaded again on purpose: with neither source holding wp_000 the count must
  // fall to 0 and not keep the 7 of the load before.
  ABikeRaceRules::LoadWaypoints(oTrack, &FindInMap, &oNone, &FindInMap, &oNone);
  EXPECT_EQ(oTrack.m_iCount, 0);
  TVector4 vPosition, vDirection;
  ABikeRaceGame oGame;
  TBikeRaceScene oScene;
  EXPECT_FALSE(ABikeRaceRules::GetRespawnPoint(oGame, oScene, 0, -1, vPosition, vDirection)) << "no respawn move without a track";
}

TEST(ABikeRaceRules, AStuckRivalWithoutATrackBacksOffWithNoTarget)
{
  ABikeRaceGame oGame;
  // Building a track of no waypoints has to work, since a level without any waypoints ends up
  // here.
  ABikeRaceRules::BuildTrack(oGame.m_oTrack);
  ASSERT_EQ(oGame.m_oTrack.m_iCount, 0);
  oGame.m_iNumRivals = 1;
  TBikeRaceScene oScene;
  oScene.m_iBikes = 1;
  // A mark that is no waypoint: if the rules wrote a seek target, it would be overwritten.
  oScene.m_avSeek[1] = TVector4(7, 0, 7, 1);
  // The speed is 0, so the first update finds the rival stuck. The wait of more than 2 s ends on
  // the tenth update, and the twelfth is still inside the reversing.
  for (int i = 0; i < 12; i++) ABikeRaceRules::UpdateRivals(oGame, oScene, 0.25f);
  EXPECT_EQ(oGame.m_aRivals[0].m_iState, ABikeRaceRival::STATE_REVERSING);
  EXPECT_FLOAT_EQ(oScene.m_avSeek[1].x, 7.0f) << "no waypoint to seek";
}

TEST(ABikeRaceRules, SegmentCountsAndCrossings)
{
  const struct
  {
    // The count is divided by ten without remainder and one is added: 9 gives 0 + 1 = 1, 19 gives
    // 1 + 1 = 2, 255 gives 25 + 1 = 26.
    int m_iCount;
    int m_iSegments;
  } aCases[] = {{9, 1}, {10, 2}, {19, 2}, {20, 3}, {255, 26}};
  for (const auto& rCase : aCases)
  {
    ABikeRaceTrack oTrack;
    // The waypoints' places are left alone, as the number of segments follows from the count.
    oTrack.m_iCount = rCase.m_iCount;
    ABikeRaceRules::BuildTrack(oTrack);
    EXPECT_EQ(oTrack.m_iSegments, rCase.m_iSegments) << rCase.m_iCount;
  }

  ABikeRaceTrack oLoop;
  // Neighbouring segments of the square share a corner. Touching there must not count as a
  // crossing, or every track would be full of them.
  BuildLoop(oLoop, {{0, 0, 0, 1}, {0, 0, 10, 1}, {10, 0, 10, 1}, {10, 0, 0, 1}});
  for (int i = 0; i < 4; i++) EXPECT_EQ(oLoop.m_aiCrossings[i], -1) << "a plain loop has no crossings";
  // Entry i leads from waypoint i - 1 to waypoint i and keeps its full length: (0, 0, 10) - (0, 0,
  // 0) has z = 10, not 1.
  EXPECT_EQ(oLoop.m_avDirections[1].z, 10.0f);
  EXPECT_EQ(oLoop.m_avDirections[0].x, -10.0f) << "entry 0 is the closing segment's";

  // Segments 1 (0 -> 1) and 3 (2 -> 3) cross at (5, 5).
  ABikeRaceTrack oEight;
  BuildLoop(oEight, {{0, 0, 0, 1}, {10, 0, 10, 1}, {10, 0, 0, 1}, {0, 0, 10, 1}});
  // Each of the two crossing segments names the other, so a rider on either one can be recognised
  // as being on a crossing.
  EXPECT_EQ(oEight.m_aiCrossings[1], 3);
  EXPECT_EQ(oEight.m_aiCrossings[3], 1);
  // Segments 0 and 2 run along x = 0 and x = 10: they are parallel and meet the others only at
  // shared ends, so they stay at -1.
  EXPECT_EQ(oEight.m_aiCrossings[0], -1);
  EXPECT_EQ(oEight.m_aiCrossings[2], -1);
}

TEST(ABikeRaceRules, TheFinishLineIsOneSided)
{
  // The line along x from x = 2 down to x = -10; past it is -y side.
  TMatrix44 oLine = TMatrix44::IDENTITY;
  const struct
  {
    // The points test each limit from both sides: x = -9 is within the line and -11 is not, 0 is
    // within and 3 is not. At y = 0, exactly on the line, nothing is crossed yet.
    TVector4 m_vPoint;
    bool m_bCrossed;
  } aCases[] = {
      {TVector4(0, -0.5f, 0, 1), true}, {TVector4(-9, -0.5f, 0, 1), true}, {TVector4(0, 0.5f, 0, 1), false},
      {TVector4(0, 0.0f, 0, 1), false}, {TVector4(3, -0.5f, 0, 1), false}, {TVector4(-11, -0.5f, 0, 1), false},
  };
  for (const auto& rCase : aCases)
  {
    EXPECT_EQ(ABikeRaceRules::HasCrossedFinishLine(oLine, rCase.m_vPoint), rCase.m_bCrossed) << rCase.m_vPoint.x << "," << rCase.m_vPoint.y;
  }
}

namespace {

// The finish line at the origin, its -y side along +z (past it: z > 0).
TMatrix44 LineAtTheOrigin()
{
  TMatrix44 oLine = TMatrix44::IDENTITY;
  // These three fields are the Y axis, turned to (0, 0, -1). The X axis stays as it was, so the
  // line still reaches from x = 2 down to x = -10, now seen from a rider going along +z.
  oLine.m_f21 = 0.0f;
  oLine.m_f22 = 0.0f;
  oLine.m_f23 = -1.0f;
  return oLine;
}

}  // namespace

// A lap is every waypoint ridden in turn (the biker's next is the closing
// copy of the first) and the line crossed; the last ends the race, won
// unless a rival finished first.
TEST(ABikeRaceRules, ALapIsTheWholeTrackRiddenAndTheFinishEndsTheRace)
{
  ABikeRaceGame oGame = StraightRace(15);  // 2 segments
  oGame.m_iLaps = 1;
  oGame.m_oTrack.m_oFinishLine = LineAtTheOrigin();
  TBikeRaceScene oScene;
  oScene.m_iBikes = 0;
  oGame.m_iNumRivals = 0;
  // One unit from waypoint 0 and already over the line, the place where a rider stands after
  // finishing a lap as well as just after the start.
  oScene.m_avPositions[0] = TVector4(0, 0, 1.0f, 1);  // past the line by waypoint 0
  // Repeated, because one update could hide a lap that is counted only on a later one, once the
  // first segment has been given.
  for (int i = 0; i < 10; i++) ABikeRaceRules::UpdateProgress(oGame, oScene);
  EXPECT_EQ(oGame.m_aBikers[0].m_iSegment, 1) << "waypoint 0 gave the first segment";
  EXPECT_EQ(oGame.m_aBikers[0].m_iLaps, 0) << "the track still to ride";
  // 15 equals the count, the index of the closing copy, so every real waypoint is behind him. The
  // next update finds the track ridden and the line crossed together.
  oGame.m_aBikers[0].m_iWaypoint = 15;
  ABikeRaceRules::UpdateProgress(oGame, oScene);
  EXPECT_EQ(oGame.m_aBikers[0].m_iLaps, 1) << "every waypoint behind him, over the line";
  // Segment and waypoint go back to 0 with the lap; otherwise the next update, with the rider
  // still past the line, could count another.
  EXPECT_EQ(oGame.m_aBikers[0].m_iSegment, 0);
  EXPECT_EQ(oGame.m_aBikers[0].m_iWaypoint, 0);
  EXPECT_TRUE(oGame.m_bGameOver);
  EXPECT_TRUE(oGame.m_bPlayerWon);
  // A rival over the line a moment later is stopped; the win stands.
  oGame.m_iNumRivals = 1;
  oScene.m_iBikes = 1;
  // The values are segment, waypoint and laps, in that order. This puts the rival where the player
  // was just before his lap counted.
  oGame.m_aBikers[1] = ABikeRaceBiker{1, 15, 0};
  oScene.m_avPositions[1] = TVector4(-1.0f, 0, 1.0f, 1);
  ABikeRaceRules::UpdateProgress(oGame, oScene);
  // Rivals are numbered from 0 in m_aRivals but from 1 among the bikers: biker 1 is m_aRivals[0].
  EXPECT_EQ(oGame.m_aRivals[0].m_iState, ABikeRaceRival::STATE_FINISHED);
  EXPECT_EQ(oScene.m_aStopped, std::vector<int>{1});
  EXPECT_TRUE(oGame.m_bPlayerWon);
  // The scene is used again below, where the rival must not ride: its finish is set by hand.
  oScene.m_iBikes = 0;

  ABikeRaceGame oLost = StraightRace(15);
  oLost.m_iLaps = 1;
  oLost.m_oTrack.m_oFinishLine = LineAtTheOrigin();
  oLost.m_iNumRivals = 1;
  // The state alone marks the earlier finish; the rival's laps stay at 0. So nothing may overwrite
  // STATE_FINISHED while the player is still riding.
  oLost.m_aRivals[0].m_iState = ABikeRaceRival::STATE_FINISHED;
  oLost.m_aBikers[0] = ABikeRaceBiker{1, 15, 0};
  oScene.m_avPositions[0] = TVector4(0, 0, 1.0f, 1);
  ABikeRaceRules::UpdateProgress(oLost, oScene);
  EXPECT_TRUE(oLost.m_bGameOver);
  EXPECT_FALSE(oLost.m_bPlayerWon) << "a rival finished first";

  ABikeRaceGame oCut = StraightRace(15);
  // The waypoint is the closing one but no segment has been earned, so the line and the waypoint
  // together are not enough for a lap.
  oCut.m_aBikers[0] = ABikeRaceBiker{0, 15, 0};
  oCut.m_oTrack.m_oFinishLine = LineAtTheOrigin();
  oCut.m_iNumRivals = 0;
  // x = -5 lies within the line's reach of 2 to -10, but waypoint 0 is about 5.1 units away, too
  // far to give the segment.
  oScene.m_avPositions[0] = TVector4(-5.0f, 0, 1.0f, 1);  // over the line, no waypoint near
  ABikeRaceRules::UpdateProgress(oCut, oScene);
  EXPECT_EQ(oCut.m_aBikers[0].m_iLaps, 0) << "cutting to the line does not count";
}

// Standing past the line never counts a lap again and again: not on a
// track of one segment, not once the biker's race is over; and a waypoint
// the biker's progress has not reached gives no segment.
TEST(ABikeRaceRules, NoLapWithoutTheTrackRiddenAgainNorAfterTheFinish)
{
  TBikeRaceScene oScene;
  oScene.m_iBikes = 0;
  oScene.m_avPositions[0] = TVector4(0, 0, 1.0f, 1);
  // 0 laps is a rider who has ridden nothing yet; 2 equals the race's laps, a rider who has
  // finished and stands on the line.
  for (int iLaps : {0, 2})
  {
    SCOPED_TRACE(iLaps);
    ABikeRaceGame oGame = StraightRace(9);  // one segment: the line alone once gave laps
    oGame.m_iNumRivals = 0;
    oGame.m_iLaps = 2;
    oGame.m_aBikers[0].m_iLaps = iLaps;
    oGame.m_oTrack.m_oFinishLine = LineAtTheOrigin();
    for (int i = 0; i < 30; i++) ABikeRaceRules::UpdateProgress(oGame, oScene);
    EXPECT_EQ(oGame.m_aBikers[0].m_iLaps, iLaps);
  }

  ABikeRaceGame oAhead = StraightRace(20);
  oAhead.m_iNumRivals = 0;
  // Waypoint 18 is close by but lies in a later segment than his next waypoint, 3. Taking it by
  // distance alone would reward a shortcut.
  oAhead.m_aBikers[0] = ABikeRaceBiker{1, 3, 0};
  oScene.m_avPositions[0] = TVector4(0, 0, 181.0f, 1);  // by waypoint 18, his next is 3
  ABikeRaceRules::UpdateProgress(oAhead, oScene);
  EXPECT_EQ(oAhead.m_aBikers[0].m_iSegment, 1);
  oAhead.m_aBikers[0].m_iWaypoint = 18;
  ABikeRaceRules::UpdateProgress(oAhead, oScene);
  EXPECT_EQ(oAhead.m_aBikers[0].m_iSegment, 2) << "reached now";
}

TEST(ABikeRaceRules, RankingAndThePlayersWaypoint)
{
  ABikeRaceGame oGame = StraightRace();
  TBikeRaceScene oScene;
  oGame.m_aBikers[0].m_iWaypoint = 3;
  // Waypoint 3 is at z = 30, so the player is 5 units short of it. Rival 2 at z = 22 is 8 short
  // and behind him; rival 3 at z = 28 is 2 short and ahead.
  oScene.m_avPositions[0] = TVector4(0, 0, 25.0f, 1);
  const struct
  {
    int m_iLaps, m_iWaypoint;
    float m_fZ;
  } aRivals[] = {{1, 1, 0.0f}, {0, 3, 22.0f}, {0, 3, 28.0f}};
  for (int i = 0; i < 3; i++)
  {
    oGame.m_aBikers[i + 1].m_iLaps = aRivals[i].m_iLaps;
    oGame.m_aBikers[i + 1].m_iWaypoint = aRivals[i].m_iWaypoint;
    oScene.m_avPositions[i + 1] = TVector4(0, 0, aRivals[i].m_fZ, 1);
  }
  EXPECT_FALSE(ABikeRaceRules::IsAhead(oGame, oScene, 0, 1)) << "a lap more wins";
  EXPECT_TRUE(ABikeRaceRules::IsAhead(oGame, oScene, 0, 2)) << "further along the segment";
  EXPECT_FALSE(ABikeRaceRules::IsAhead(oGame, oScene, 0, 3));
  // The place is counted from 0, as the number of rivals ahead: rival 1 by its lap and rival 3 by
  // its distance give 2.
  EXPECT_EQ(ABikeRaceRules::GetPlace(oGame, oScene), 2);
  // Fresh bikers have no laps and waypoint 0. Their positions stay as they were, and it does not
  // matter, since laps and waypoints decide before distance does.
  for (int i = 1; i <= 3; i++) oGame.m_aBikers[i] = ABikeRaceBiker();
  EXPECT_EQ(ABikeRaceRules::GetPlace(oGame, oScene), 0) << "ahead of all";
  for (int i = 1; i <= 3; i++) oGame.m_aBikers[i].m_iLaps = 1;
  EXPECT_EQ(ABikeRaceRules::GetPlace(oGame, oScene), 3) << "behind all";

  // Past waypoint 3 (z = 30) heading on: the next waypoint.
  oGame.m_aBikers[0].m_iSegment = 1;
  oScene.m_avPositions[0] = TVector4(0, 0, 31.0f, 1);
  ABikeRaceRules::UpdateProgress(oGame, oScene);
  EXPECT_EQ(oGame.m_aBikers[0].m_iWaypoint, 4);
  // An index past the closing waypoint wraps.
  EXPECT_EQ(ABikeRaceRules::WrapWaypoint(oGame.m_oTrack, 20), 20);
  EXPECT_EQ(ABikeRaceRules::WrapWaypoint(oGame.m_oTrack, 21), 1);
  EXPECT_EQ(ABikeRaceRules::FindClosestWaypoint(oGame.m_oTrack, TVector4(0, 0, 44.0f, 1)), 4);
}

TEST(ABikeRaceRules, RespawnPointIsThePreviousWaypointFacingTheNext)
{
  ABikeRaceGame oGame = StraightRace();
  TBikeRaceScene oScene;
  TVector4 vPosition, vDirection;
  oGame.m_aBikers[2].m_iWaypoint = 5;
  ASSERT_TRUE(ABikeRaceRules::GetRespawnPoint(oGame, oScene, 2, -1, vPosition, vDirection));
  // The rider was heading for waypoint 5, so he comes back at waypoint 4, at z = 40: he loses a
  // little way but skips nothing.
  EXPECT_EQ(vPosition.z, 40.0f);
  EXPECT_NEAR(vDirection.z, 1.0f, 1e-5f);
  oGame.m_aBikers[2].m_iWaypoint = 0;
  ASSERT_TRUE(ABikeRaceRules::GetRespawnPoint(oGame, oScene, 2, -1, vPosition, vDirection));
  EXPECT_EQ(vPosition.z, 190.0f) << "before waypoint 0 is the last";
  EXPECT_NEAR(vDirection.z, -1.0f, 1e-5f) << "facing the first again";
  // With a single waypoint the previous and the next are the same point, so there is no direction
  // to face.
  oGame.m_oTrack.m_iCount = 1;
  EXPECT_FALSE(ABikeRaceRules::GetRespawnPoint(oGame, oScene, 2, -1, vPosition, vDirection)) << "one waypoint: no move";
}

TEST(ABikeRaceRules, TheNearestRivalAnchorsAndAFarRivalCatchesUpOutOfView)
{
  ABikeRaceGame oGame = StraightRace();
  TBikeRaceScene oScene;
  // All three rivals one waypoint from the player: rival 1 anchors, its
  // target is one ahead of the player; rival 2 two ahead of rival 1.
  oGame.m_aBikers[0].m_iWaypoint = 10;
  // All rivals are equally near, so the first one is taken as anchor. Its gap is 10 + 1 - 9 = 2;
  // rival 2 then aims at 9 + 2 = 11, where it already is.
  oGame.m_aBikers[1].m_iWaypoint = 9;
  oGame.m_aBikers[2].m_iWaypoint = 11;
  oGame.m_aBikers[3].m_iWaypoint = 9;
  for (int i = 0; i < 4; i++) oScene.m_avPositions[i] = TVector4(0, 0, 10.0f * (oGame.m_aBikers[i].m_iWaypoint - 1) + 1.0f, 1);
  // Fast enough not to count as stuck, and not above the low engine speed, so the throttle seen
  // below comes from the catch-up alone.
  for (int i = 1; i < 4; i++) oScene.m_afSpeeds[i] = 5.0f;
  ABikeRaceRules::UpdateRivals(oGame, oScene, 0.1f);
  EXPECT_FLOAT_EQ(oScene.m_afThrottle[1], 2.0f) << "rival 1 (diff 2) speeds up";
  EXPECT_FLOAT_EQ(oScene.m_afThrottle[2], 1.0f) << "rival 2 (diff 2 - 2 = 0) left alone";

  // Rival 1 six waypoints behind its target: on screen only speeds up,
  // out of view it is moved one waypoint on.
  ABikeRaceGame oFar = StraightRace();
  oFar.m_iNumRivals = 1;
  oFar.m_aBikers[0].m_iWaypoint = 10;
  oFar.m_aBikers[1].m_iWaypoint = 5;
  oScene.m_bOnScreen = true;
  oScene.m_afThrottle[1] = 1.0f;
  // The last three values are the biker, the biker it is measured against and how many waypoints
  // ahead of that one it should be: the gap is 10 + 1 - 5 = 6.
  ABikeRaceRules::UpdateRubberBand(oFar, oScene, 1, 0, 1);
  EXPECT_TRUE(oScene.m_aMoved.empty());
  EXPECT_EQ(oFar.m_aBikers[1].m_iWaypoint, 5);
  EXPECT_FLOAT_EQ(oScene.m_afThrottle[1], 2.0f);
  oScene.m_bOnScreen = false;
  oScene.m_bInView = true;
  ABikeRaceRules::UpdateRubberBand(oFar, oScene, 1, 0, 1);
  EXPECT_TRUE(oScene.m_aMoved.empty()) << "the rival itself is in view";
  oScene.m_bInView = false;
  ABikeRaceRules::UpdateRubberBand(oFar, oScene, 1, 0, 1);
  ASSERT_EQ(oScene.m_aMoved.size(), 1u);
  // The move lands five waypoints short of the target, not on it: target 10 + 1 = 11, so 6.
  EXPECT_EQ(oScene.m_avPositions[1].z, 60.0f) << "put at waypoint 6";
  EXPECT_EQ(oFar.m_aBikers[1].m_iWaypoint, 7) << "heading for the next";
  // The segment is brought up with the move. A lap needs its segments, and the rival did not ride
  // past the waypoints it was carried over.
  EXPECT_EQ(oFar.m_aBikers[1].m_iSegment, 1);

  // Never past the player: the player ahead of the target by less than 2.
  ABikeRaceGame oNear = StraightRace();
  oNear.m_iNumRivals = 1;
  oNear.m_aBikers[0].m_iWaypoint = 10;
  oNear.m_aBikers[1].m_iWaypoint = 4;
  oScene.m_aMoved.clear();
  // The target is 10 + 5 = 15 and five short of it is 10, level with the player, so the rival
  // stays where it is.
  ABikeRaceRules::UpdateRubberBand(oNear, oScene, 1, 0, 5);
  EXPECT_TRUE(oScene.m_aMoved.empty()) << "target 10 is the player's waypoint";

  // Rival 2, a lap down, pulled towards rival 1 (lap 1, waypoint 10): the
  // move wraps to waypoint 7 of lap 1, past the player at waypoint 3 of
  // lap 1: refused; with the player at waypoint 12 it is made.
  for (int iPlayer : {3, 12})
  {
    SCOPED_TRACE(iPlayer);
    ABikeRaceGame oLapped = StraightRace();
    oLapped.m_iNumRivals = 2;
    oLapped.m_aBikers[0] = ABikeRaceBiker{1, iPlayer, 1};
    oLapped.m_aBikers[1] = ABikeRaceBiker{2, 10, 1};
    oLapped.m_aBikers[2] = ABikeRaceBiker{2, 15, 0};
    oScene.m_aMoved.clear();
    // Counted over the lap, the target is 20 + 10 + 2 = 32 and the landing place 27, which is
    // waypoint 7 of lap 1. Comparing 7 with the player's waypoint is right only if the lap is
    // carried over too.
    ABikeRaceRules::UpdateRubberBand(oLapped, oScene, 2, 1, 2);
    EXPECT_EQ(oScene.m_aMoved.size(), iPlayer == 3 ? 0u : 1u);
    EXPECT_EQ(oLapped.m_aBikers[2].m_iLaps, iPlayer == 3 ? 0 : 1);
    EXPECT_EQ(oLapped.m_aBikers[2].m_iWaypoint, iPlayer == 3 ? 15 : 8);
  }
}

TEST(ABikeRaceRules, AFarAheadRivalBrakesUntilSlowAndAFinishedOneKeepsItsMark)
{
  ABikeRaceGame oGame = StraightRace();
  oGame.m_iNumRivals = 1;
  oGame.m_aBikers[0].m_iWaypoint = 2;
  oGame.m_aBikers[1].m_iWaypoint = 10;  // diff 1 + 2 - 10 = -7
  TBikeRaceScene oScene;
  oScene.m_afSpeeds[1] = 12.5f;  // above 0.6 x 20
  ABikeRaceRules::UpdateRubberBand(oGame, oScene, 1, 0, 1);
  EXPECT_EQ(oGame.m_aRivals[0].m_iState, ABikeRaceRival::STATE_BAND_BRAKING);
  EXPECT_FLOAT_EQ(oScene.m_afThrottle[1], 0.0f);
  // The brake starts above 12 but lets go only below 8. Between the two the state decides, so a
  // rival does not flicker between braking and driving.
  oScene.m_afSpeeds[1] = 8.5f;  // above 0.4 x 20: still coasting
  oScene.m_afThrottle[1] = 1.0f;
  ABikeRaceRules::UpdateRubberBand(oGame, oScene, 1, 0, 1);
  EXPECT_EQ(oGame.m_aRivals[0].m_iState, ABikeRaceRival::STATE_BAND_BRAKING);
  EXPECT_FLOAT_EQ(oScene.m_afThrottle[1], 0.0f);
  oScene.m_afSpeeds[1] = 7.5f;
  ABikeRaceRules::UpdateRubberBand(oGame, oScene, 1, 0, 1);
  EXPECT_EQ(oGame.m_aRivals[0].m_iState, ABikeRaceRival::STATE_DRIVING);

  oGame.m_aRivals[0].m_iState = ABikeRaceRival::STATE_FINISHED;
  // Gap and speed would start the brake again, but the finished state has to survive: it is what
  // denies the player the win.
  oScene.m_afSpeeds[1] = 12.5f;
  ABikeRaceRules::UpdateRubberBand(oGame, oScene, 1, 0, 1);
  EXPECT_EQ(oGame.m_aRivals[0].m_iState, ABikeRaceRival::STATE_FINISHED);
}

TEST(ABikeRaceRules, AStuckRivalWaitsReversesThenDrivesFiveUnitsOn)
{
  ABikeRaceGame oGame = StraightRace();
  oGame.m_iNumRivals = 1;
  oGame.m_aBikers[0].m_iWaypoint = 3;
  oGame.m_aBikers[1].m_iWaypoint = 3;
  TBikeRaceScene oScene;
  oScene.m_iBikes = 1;
  // On the segment from waypoint 2 at z = 20 to waypoint 3 at z = 30, one unit along it.
  oScene.m_avPositions[1] = TVector4(0, 0, 21.0f, 1);
  oScene.m_afSpeeds[1] = 0.5f;
  const float dt = 0.25f;
  ABikeRaceRules::UpdateRivals(oGame, oScene, dt);
  EXPECT_EQ(oGame.m_aRivals[0].m_iState, ABikeRaceRival::STATE_STUCK);
  // The update that found the rival stuck does not count towards the wait. These eight make
  // exactly 2 s, which is not yet enough; the ninth, at 2.25 s, ends it.
  for (int i = 0; i < 8; i++) ABikeRaceRules::UpdateRivals(oGame, oScene, dt);
  EXPECT_EQ(oGame.m_aRivals[0].m_iState, ABikeRaceRival::STATE_STUCK) << "2 s not yet over";
  ABikeRaceRules::UpdateRivals(oGame, oScene, dt);
  EXPECT_EQ(oGame.m_aRivals[0].m_iState, ABikeRaceRival::STATE_REVERSING);
  EXPECT_FLOAT_EQ(oScene.m_avSeek[1].z, 26.0f) << "5 units on from its place along the segment";
  for (int i = 0; i < 8; i++)
  {
    // Put back before each update, to show that the reverse throttle is written every time and not
    // just once when the state begins.
    oScene.m_afThrottle[1] = 1.0f;
    ABikeRaceRules::UpdateRivals(oGame, oScene, dt);
    EXPECT_FLOAT_EQ(oScene.m_afThrottle[1], -1.0f) << i;
  }
  ABikeRaceRules::UpdateRivals(oGame, oScene, dt);
  EXPECT_EQ(oGame.m_aRivals[0].m_iState, ABikeRaceRival::STATE_REVERSED);
}

// Near its waypoint a rival brakes for the next segment's turn: over the
// high engine speed beyond a right angle, between the low and high ones
// beyond 0.66 pi; the brake holds for a second.
TEST(ABikeRaceRules, ARivalBrakesForASharpTurnAhead)
{
  const struct
  {
    // Above the high speed of 10 the limit is 90 degrees: 100 brakes, 80 does not. Between 5 and
    // 10 it is 0.66 x 180 = 118.8: 120 brakes, 115 does not. At 4 no turn is too sharp, and at 9
    // units from the waypoint it is too early to brake.
    float m_fSpeed, m_fTurnDegrees, m_fToWaypoint;
    int m_iState;
  } aCases[] = {{12.0f, 100.0f, 5.0f, 2}, {12.0f, 80.0f, 5.0f, 0}, {7.0f, 120.0f, 5.0f, 2},
                {7.0f, 115.0f, 5.0f, 0},  {4.0f, 150.0f, 5.0f, 0}, {12.0f, 150.0f, 9.0f, 0}};
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(testing::Message() << rCase.m_fSpeed << " " << rCase.m_fTurnDegrees << " " << rCase.m_fToWaypoint);
    const float fTurn = rCase.m_fTurnDegrees * 3.14159265f / 180.0f;
    ABikeRaceGame oGame;
    // The first segment runs 20 units along +z, and the next leaves waypoint 1 at the case's angle
    // to it. At 100 degrees waypoint 2 is at about (19.7, 16.5), slightly back towards the start.
    BuildLoop(oGame.m_oTrack, {{0, 0, 0, 1}, {0, 0, 20, 1}, {20.0f * std::sin(fTurn), 0, 20.0f + 20.0f * std::cos(fTurn), 1}, {-20, 0, 10, 1}});
    oGame.m_iNumRivals = 1;
    // Player and rival share a waypoint, so the gap stays small and the band brake does not mix
    // with the turn brake.
    oGame.m_aBikers[0].m_iWaypoint = oGame.m_aBikers[1].m_iWaypoint = 1;
    TBikeRaceScene oScene;
    oScene.m_iBikes = 1;
    oScene.m_avPositions[1] = TVector4(0, 0, 20.0f - rCase.m_fToWaypoint, 1);
    oScene.m_afSpeeds[1] = rCase.m_fSpeed;
    ABikeRaceRules::UpdateRivals(oGame, oScene, 0.25f);
    EXPECT_EQ(oGame.m_aRivals[0].m_iState, rCase.m_iState);
    if (rCase.m_iState != ABikeRaceRival::STATE_TURN_BRAKING) continue;
    for (int i = 0; i < 3; i++)
    {
      oScene.m_afThrottle[1] = 1.0f;
      ABikeRaceRules::UpdateRivals(oGame, oScene, 0.25f);
      EXPECT_FLOAT_EQ(oScene.m_afThrottle[1], -1.0f) << i;
    }
    // The second runs out on this update. Still near the waypoint at speed 12, the rival would
    // meet the conditions for braking again, so it is moved 15 units away from it.
    oScene.m_avPositions[1].z = 5.0f;  // the waypoint far off again
    ABikeRaceRules::UpdateRivals(oGame, oScene, 0.25f);
    EXPECT_EQ(oGame.m_aRivals[0].m_iState, ABikeRaceRival::STATE_DRIVING) << "a second braked";
  }
}

// A ramp (rows X, Y, translation T) is taken from its +Y side along the 4
// units behind T on X, within 5 of that run; two ramps give one jump.
TEST(ABikeRaceRules, ARivalJumpsAtARampFromItsSide)
{
  ABikeRaceGame oGame = StraightRace();
  oGame.m_iNumRivals = 1;
  oGame.m_aBikers[0].m_iWaypoint = oGame.m_aBikers[1].m_iWaypoint = 1;
  TMatrix44 oRamp = TMatrix44::IDENTITY;
  // The run goes from x = 26 to x = 30 at z = 5. So x = 25 is before it, x = 31 past it, y = -1 on
  // the wrong side, and z = 10.5 is 5.5 away from it.
  oRamp.SetTranslation(TVector4(30, 0, 5, 1));
  const struct
  {
    TVector4 m_vPosition;
    bool m_bJumps;
  } aCases[] = {{TVector4(28, 1, 5, 1), true},  {TVector4(28, -1, 5, 1), false}, {TVector4(31, 1, 5, 1), false},
                {TVector4(25, 1, 5, 1), false}, {TVector4(28, 1, 10.5f, 1), false}};
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(testing::Message() << rCase.m_vPosition.x << "," << rCase.m_vPosition.y << "," << rCase.m_vPosition.z);
    TBikeRaceScene oScene;
    oScene.m_iBikes = 1;
    // The same ramp twice: both match in the same update, yet a single jump may come of it.
    oScene.m_aRamps = {oRamp, oRamp};
    oScene.m_avPositions[1] = rCase.m_vPosition;
    oScene.m_afSpeeds[1] = 5.0f;
    ABikeRaceRules::UpdateRivals(oGame, oScene, 0.1f);
    EXPECT_EQ(oScene.m_aJumps, rCase.m_bJumps ? std::vector<int>{1} : std::vector<int>{});
  }
}

TEST(ABikeRaceRules, AnOvertakingRivalTauntsHalfASecondLaterThenNotFor15Seconds)
{
  ABikeRaceGame oGame = StraightRace();
  oGame.m_iNumRivals = 1;
  TBikeRaceScene oScene;
  oScene.m_iBikes = 0;  // no driving, only the taunts
  // An overtaking is a change from player ahead to rival ahead, so the earlier state is set by
  // hand; the first update then sees the rival at 6 against the player's 5.
  oGame.m_aRivals[0].m_bPlayerAhead = TTRUE;
  oGame.m_aBikers[0].m_iWaypoint = 5;
  oGame.m_aBikers[1].m_iWaypoint = 6;
  const float dt = 0.25f;
  ABikeRaceRules::UpdateRivals(oGame, oScene, dt);
  ABikeRaceRules::UpdateRivals(oGame, oScene, dt);
  EXPECT_TRUE(oScene.m_aTaunts.empty());
  ABikeRaceRules::UpdateRivals(oGame, oScene, dt);
  ASSERT_EQ(oScene.m_aTaunts.size(), 1u) << "0.5 s after the overtaking";
  EXPECT_EQ(oScene.m_aTaunts[0], 1953);
  EXPECT_EQ(oGame.m_iLastTauntCue, 77);
  // The player ahead and overtaken again within 15 s: no taunt.
  for (int i = 0; i < 20; i++)
  {
    // The player leads on odd steps and the rival passes him again on even ones, which makes many
    // overtakings within 5 s.
    oGame.m_aBikers[0].m_iWaypoint = i % 2 ? 7 : 5;
    ABikeRaceRules::UpdateRivals(oGame, oScene, dt);
  }
  EXPECT_EQ(oScene.m_aTaunts.size(), 1u);
  // After 15 s, an overtaking while the last taunt plays is dropped.
  for (int i = 0; i < 60; i++) ABikeRaceRules::UpdateRivals(oGame, oScene, dt);
  oGame.m_aBikers[0].m_iWaypoint = 7;
  ABikeRaceRules::UpdateRivals(oGame, oScene, dt);
  // The 20 and 60 updates before make 20 s, so the 15 s are over and this overtaking would be
  // allowed a taunt.
  oGame.m_aBikers[0].m_iWaypoint = 5;
  oScene.m_bCueUsed = true;
  for (int i = 0; i < 4; i++) ABikeRaceRules::UpdateRivals(oGame, oScene, dt);
  EXPECT_EQ(oScene.m_aTaunts.size(), 1u);
  // The dropped taunt does not start the 15 s again, so the next overtaking may be answered at
  // once.
  EXPECT_FLOAT_EQ(oGame.m_aRivals[0].m_fTauntCooldown, 0.0f);
}

TEST(ABikeRaceRules, WrongWayAfterTwoSecondsNeverOnACrossingAndTheLapShown)
{
  ABikeRaceGame oGame;
  BuildLoop(oGame.m_oTrack, {{0, 0, 0, 1}, {0, 0, 100, 1}, {50, 0, 100, 1}, {50, 0, 0, 1}});
  TBikeRaceScene oScene;
  oScene.m_avPositions[0] = TVector4(0.5f, 0, 55.0f, 1);
  oScene.m_avForward[0] = TVector4(0, 0, -1, 0);
  // Eight updates make exactly 2 s, and the limit has to be passed, not reached; the ninth brings
  // 2.25 s.
  for (int i = 0; i < 8; i++) EXPECT_FALSE(ABikeRaceRules::UpdateWrongWay(oGame, oScene, 0.25f)) << i;
  EXPECT_TRUE(ABikeRaceRules::UpdateWrongWay(oGame, oScene, 0.25f)) << "more than 2 s";
  oScene.m_avForward[0] = TVector4(1, 0, 0, 0);  // a right angle is the right way
  EXPECT_FALSE(ABikeRaceRules::UpdateWrongWay(oGame, oScene, 0.25f));
  // One update the right way clears the whole time, so short moments of facing backwards do not
  // add up.
  EXPECT_EQ(oGame.m_fWrongWayTimer, 0.0f);

  ABikeRaceGame oEight;
  BuildLoop(oEight.m_oTrack, {{0, 0, 0, 1}, {10, 0, 10, 1}, {10, 0, 0, 1}, {0, 0, 10, 1}});
  // The rider is about 4 units from the crossing point itself. The whole of a crossing segment is
  // exempt from the warning, not just the place where the two meet.
  oScene.m_avPositions[0] = TVector4(2, 0, 2.1f, 1);  // on segment 1, riding back
  oScene.m_avForward[0] = TVector4(-1, 0, -1, 0);
  for (int i = 0; i < 20; i++) EXPECT_FALSE(ABikeRaceRules::UpdateWrongWay(oEight, oScene, 0.25f));

  ABikeRaceGame oShort;
  oShort.m_oTrack.m_iCount = 1;
  for (int i = 0; i < 20; i++) EXPECT_FALSE(ABikeRaceRules::UpdateWrongWay(oShort, oScene, 0.25f)) << "no test under 2 waypoints";

  oGame.m_iLaps = 2;
  // Laps completed, then the lap shown: one more than completed, but never above the race's 2, so
  // a finished rider does not read 3 of 2.
  const int aiLaps[][2] = {{0, 1}, {1, 2}, {2, 2}, {5, 2}};
  for (const auto& rLap : aiLaps)
  {
    oGame.m_aBikers[0].m_iLaps = rLap[0];
    EXPECT_EQ(ABikeRaceRules::GetShownLap(oGame), rLap[1]);
  }
}

TEST(ABikeRaceRules, CoinRangesAndTheBerrysReturn)
{
  const TVector4 vPlayer(0, 0, 0, 1);
  EXPECT_TRUE(ABikeRaceRules::IsCoinShown(TVector4(50, -30, 0, 1), vPlayer)) << "range is XZ";
  EXPECT_FALSE(ABikeRaceRules::IsCoinShown(TVector4(50.1f, 0, 0, 1), vPlayer));
  EXPECT_TRUE(ABikeRaceRules::IsInPickupRange(TVector4(2.9f, 0, 0, 1), vPlayer));
  EXPECT_FALSE(ABikeRaceRules::IsInPickupRange(TVector4(3.1f, 0, 0, 1), vPlayer));

  // The timer carries the berry's state: -2 is taken, a positive value counts down the time away,
  // and -1 is on the track at full size.
  float fTimer = -2.0f, fScale = 0.0f;
  EXPECT_EQ(ABikeRaceRules::UpdateBerry(fTimer, 0.5f, false, fScale), ABikeRaceRules::BERRY_TAKEN);
  EXPECT_EQ(ABikeRaceRules::UpdateBerry(fTimer, 0.5f, true, fScale), ABikeRaceRules::BERRY_BOOST) << "the boost comes as the fade begins";
  float fAway = 0.0f;
  ABikeRaceRules::BERRY_STEP eStep;
  while ((eStep = ABikeRaceRules::UpdateBerry(fTimer, 0.5f, true, fScale)) == ABikeRaceRules::BERRY_AWAY) fAway += 0.5f;
  EXPECT_EQ(eStep, ABikeRaceRules::BERRY_BACK);
  // The loop adds the steps that answered away. The step that answered back is not among them, so
  // its half second is added here: 15.5 + 0.5 = 16.
  EXPECT_FLOAT_EQ(fAway + 0.5f, 16.0f) << "back 16 s after its fade";
  EXPECT_EQ(ABikeRaceRules::UpdateBerry(fTimer, 0.5f, true, fScale), ABikeRaceRules::BERRY_ON_TRACK);
  EXPECT_FLOAT_EQ(fScale, 0.5f) << "grows over one second";
  // 0.5 + 0.75 would make 1.25; the growth stops at full size and the timer settles at exactly -1.
  ABikeRaceRules::UpdateBerry(fTimer, 0.75f, true, fScale);
  EXPECT_FLOAT_EQ(fTimer, -1.0f);
  EXPECT_FLOAT_EQ(fScale, 1.0f);
}

TEST(ABikeRaceRules, LocatorsByPrefixAndTablesThatStopWhenFull)
{
  const struct
  {
    // coin_04_2 also begins like a coin, so the berry's longer prefix has to win over the shorter
    // one. The name co is shorter than any prefix here and must simply fail to match.
    const char* m_szName;
    ABikeRaceRules::LOCATOR_KIND m_eKind;
  } aCases[] = {
      {"bikejump1_a", ABikeRaceRules::LOCATOR_JUMP}, {"emojump_01", ABikeRaceRules::LOCATOR_JUMP}, {"bikejump2", ABikeRaceRules::LOCATOR_NONE},
      {"coin_01", ABikeRaceRules::LOCATOR_COIN},     {"coin_04_2", ABikeRaceRules::LOCATOR_BERRY}, {"aircoin_3", ABikeRaceRules::LOCATOR_AIR_COIN},
      {"wp_000", ABikeRaceRules::LOCATOR_NONE},      {"co", ABikeRaceRules::LOCATOR_NONE},
  };
  for (const auto& rCase : aCases) EXPECT_EQ(ABikeRaceRules::ClassifyLocator(rCase.m_szName), rCase.m_eKind) << rCase.m_szName;

  const int aiCapacities[] = {240, 32, 16};
  for (int iCapacity : aiCapacities)
  {
    TINT32 iCount = 0;
    int iTaken = 0;
    // Five more than fit: these must get a negative slot and leave the count alone, or later loops
    // over the table would run past its end.
    for (int i = 0; i < iCapacity + 5; i++)
    {
      const TINT32 iSlot = ABikeRaceRules::TakeSlot(iCount, iCapacity);
      if (iSlot < 0) continue;
      // Slots are handed out from 0 without gaps, so the count is also the index of the next free
      // one.
      EXPECT_EQ(iSlot, iTaken++);
    }
    EXPECT_EQ(iCount, iCapacity);
    EXPECT_EQ(iTaken, iCapacity);
  }
}
