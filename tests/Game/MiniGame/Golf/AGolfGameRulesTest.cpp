// Golf's rules without an engine: the hole sequence and its props, the
// turns, the swing meter and the zone it picks, the launch, open play's
// numbers, scoring and results, and the off-screen marker's geometry.
#include <gtest/gtest.h>

#include <math.h>

#include <cmath>

#include <set>
#include <string>

#include "MiniGame/Golf/AGolfGame.h"

using namespace Vorlen;

namespace {

// The tests call AGolfRules' static functions on hand-filled AGolfGame and AGolfPlayer structs, or
// on plain numbers, and compare results with worked values. The rules keep their state in those
// structs, so the order of calls within a test matters: timers, used spots and tries carry over
// from one call to the next. Two helpers serve the tests: a random source with a fixed answer, and
// GolfSwing, which plays both phases of the meter and returns the resulting error. World
// coordinates have y pointing down, so a smaller y is higher.
TINT32 GolfStuckRandom(void* a_pUnused)
{
  // Always the same pick: the rule must still find another free spot.
  (void)a_pUnused;
  return 2;
}

// Runs the meter at 50 frames a second with presses at the given powers
// (negative: no press in that phase).
TFLOAT GolfSwing(TFLOAT a_fPowerPress, TFLOAT a_fAccuracyPress)
{
  AGolfGame oGame;
  oGame.m_iCurrentPlayer = 0;
  // A reference, because the loops both watch the power that the rules move and set it at a press.
  TFLOAT& rfPower = oGame.m_aPlayers[0].m_fSwingPower;
  TBOOL bPressed = TFALSE;
  // 200 frames of 0.02 s are 4 s; the cap makes a phase that does not end show up as a wrong error
  // instead of a hang.
  for (int i = 0; i < 200; i++)
  {
    // One press, the frame the power reaches it (at exactly that power).
    const TBOOL bPress = !bPressed && a_fPowerPress >= 0.0f && rfPower >= a_fPowerPress;
    // The power moves in steps and would overshoot the wanted value, so it is set back to it
    // exactly; otherwise the errors would not match to 1e-4.
    if (bPress) rfPower = a_fPowerPress;
    // Latches the press. A press at 0.3 is ignored by the rule, and without the latch each later
    // frame would press again and put the power back to 0.3.
    bPressed = bPressed || bPress;
    if (AGolfRules::StepPower(oGame, bPress, 0.02f)) break;
  }
  // The second phase has a press of its own, so the latch starts afresh.
  bPressed = TFALSE;
  for (int i = 0; i < 200; i++)
  {
    // The comparison is reversed because the power now falls.
    const TBOOL bPress = !bPressed && a_fAccuracyPress >= 0.0f && rfPower <= a_fAccuracyPress;
    if (bPress) rfPower = a_fAccuracyPress;
    bPressed = bPressed || bPress;
    if (AGolfRules::StepAccuracy(oGame, bPress, 0.02f)) break;
  }
  return oGame.m_fSwingError;
}

}  // namespace

TEST(AGolfGameRulesTest, HoleSequenceFlagsWindmillsAndTerrains)
{
  AGolfGame oGame;
  oGame.m_oCourse.m_iNumHoles = 1;
  oGame.m_oCourse.m_aiHoles[0] = 7;
  // A new game stands at position -1, before the first hole.
  EXPECT_EQ(AGolfRules::NextHoleIndex(oGame), 0) << "the first frame loads position 0";
  oGame.m_iHoleIndex = 0;
  EXPECT_EQ(AGolfRules::NextHoleIndex(oGame), 0) << "a one-hole course has nothing after it";
  for (TINT32 iHole = 1; iHole <= 18; iHole++)
  {
    SCOPED_TRACE(iHole);
    EXPECT_EQ(AGolfRules::IsSockFlag(iHole), iHole >= 10);
    EXPECT_EQ(AGolfRules::IsFlagTurned(iHole), iHole != 6);
    // An out parameter; its value is checked only for the two holes that have a windmill.
    TFLOAT fSpeed = 0.0f;
    const char* szWindmill = AGolfRules::GetWindmill(iHole, fSpeed);
    if (iHole == 3 || iHole == 13)
    {
      ASSERT_NE(szWindmill, nullptr);
      EXPECT_STREQ(szWindmill, iHole == 3 ? "wmill" : "wmill_01");
      EXPECT_FLOAT_EQ(fSpeed, iHole == 3 ? 1.5f : 1.0f);
    }
    else
      EXPECT_EQ(szWindmill, nullptr);
  }
  EXPECT_EQ(AGolfRules::GetTerrain(1), 3) << "\"golf1\"";
  EXPECT_EQ(AGolfRules::GetBounceCue(5), 124);
  EXPECT_EQ(AGolfRules::GetBounceCue(10), 123);
  // Holes 5 and 11 on either side show that hole 10 alone differs here, not all holes from 10 up.
  EXPECT_EQ(AGolfRules::GetBounceCue(11), 124);
}

TEST(AGolfGameRulesTest, NextPlayerEndsTheTeeShotsAfterTheLastPlayer)
{
  AGolfGame oGame;
  oGame.m_iNumPlayers = 2;
  oGame.m_iCurrentPlayer = 0;
  EXPECT_FALSE(AGolfRules::NextPlayer(oGame));
  EXPECT_EQ(oGame.m_iCurrentPlayer, 1);
  EXPECT_TRUE(AGolfRules::NextPlayer(oGame));
  // -1 means that no player is on the tee, so the next call would begin with player 0.
  EXPECT_EQ(oGame.m_iCurrentPlayer, -1);
  // A re-tee steps back one and repeats the same player.
  oGame.m_iCurrentPlayer = 1 - 1;
  EXPECT_FALSE(AGolfRules::NextPlayer(oGame));
  EXPECT_EQ(oGame.m_iCurrentPlayer, 1);
  AGolfGame oSingle;
  // The player count is left at its default of one, so player 0 is also the last.
  oSingle.m_iCurrentPlayer = 0;
  EXPECT_TRUE(AGolfRules::NextPlayer(oSingle)) << "one player goes straight to open play";
}

TEST(AGolfGameRulesTest, SwingErrorPicksTheZone)
{
  struct Case
  {
    const char* szWhat;
    TFLOAT fPowerPress;
    TFLOAT fAccuracyPress;
    TFLOAT fError;
    TINT32 iZone;
  };
  // The error adds the distances from the targets 0.8 and 0.2. With no press the power peaks at 1
  // and falls to 0: 0.2 + 0.2 = 0.4, zone 0. An ignored press costs one such 0.2, zone 1. 0.84 and
  // 0.26 give 0.04 + 0.06 = 0.10, zone 2, while 0.04 + 0.04 = 0.08 is close enough to count as 0,
  // zone 3.
  const Case aCases[] = {
      {"no press: full power, back to zero", -1.0f, -1.0f, 0.4f, 0},
      {"both exactly on target", 0.8f, 0.2f, 0.0f, 3},
      {"errors 0.04 and 0.06", 0.84f, 0.26f, 0.10f, 2},
      {"errors 0.04 and 0.04", 0.76f, 0.24f, 0.0f, 3},
      {"second press below 0.5 is ignored", 0.3f, 0.2f, 0.2f, 1},
      {"third press above 0.5 is ignored", 0.8f, 0.7f, 0.2f, 1},
  };
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szWhat);
    const TFLOAT fError = GolfSwing(rCase.fPowerPress, rCase.fAccuracyPress);
    EXPECT_NEAR(fError, rCase.fError, 1e-4f);
    EXPECT_EQ(AGolfRules::GetZone(fError), rCase.iZone);
  }
  char acName[16];
  // Zone and spot are counted from 0 but named from 1, the spot with two digits.
  AGolfRules::GetZoneLocator(0, 0, acName, sizeof(acName));
  EXPECT_STREQ(acName, "zone1_01");
  AGolfRules::GetZoneLocator(3, 3, acName, sizeof(acName));
  EXPECT_STREQ(acName, "zone4_04");
}

TEST(AGolfGameRulesTest, PlayersInOneZoneGetDifferentSpotsAndAFullZoneIsFreed)
{
  AGolfGame oGame;
  std::set<TINT32> oSpots;
  // The random source answers 2 at each call, so four different spots can only come from the rule
  // stepping on to a free one.
  for (int i = 0; i < 4; i++) oSpots.insert(AGolfRules::TakeSpot(oGame, 2, &GolfStuckRandom, nullptr));
  EXPECT_EQ(oSpots.size(), 4u) << "four players, four spots";
  // One bit per spot: four taken spots are 1 + 2 + 4 + 8 = 0x0F.
  EXPECT_EQ(oGame.m_aucUsedSpots[2], 0x0F);
  EXPECT_EQ(AGolfRules::TakeSpot(oGame, 2, &GolfStuckRandom, nullptr), 2) << "a fifth shot finds the zone freed";
  // The full mask was cleared before the pick, so only the new spot's bit, 1 << 2, is set.
  EXPECT_EQ(oGame.m_aucUsedSpots[2], 0x04);
  EXPECT_EQ(oGame.m_aucUsedSpots[1], 0) << "other zones untouched";
}

TEST(AGolfGameRulesTest, TeeShotFlightStopsARollingBallAndReteesOneBelowTheCourse)
{
  AGolfGame oGame;
  int iFrames = 0;
  AGolfRules::TeeFlight eStep = AGolfRules::FLIGHT_WAIT;
  // Rolling at speed 5 for ever, at 8 frames a second.
  while (eStep == AGolfRules::FLIGHT_WAIT && iFrames < 1000)
  {
    // The frame time 0.125 is exact in binary, so 96 frames make exactly 12 s, which is not yet
    // past the limit; the 97th frame stops the ball.
    eStep = AGolfRules::StepTeeFlight(oGame, 0.0f, 5.0f, 0.125f);
    iFrames++;
  }
  EXPECT_EQ(eStep, AGolfRules::FLIGHT_STOP);
  EXPECT_EQ(iFrames, 97) << "stopped once the wait passes 12 s";
  // Stopped, it rests: the next player a second later.
  int iRest = 0;
  while ((eStep = AGolfRules::StepTeeFlight(oGame, 0.0f, 0.0f, 0.125f)) == AGolfRules::FLIGHT_STOP) iRest++;
  EXPECT_EQ(eStep, AGolfRules::FLIGHT_NEXT);
  // Seven calls still answer FLIGHT_STOP and the eighth, at 8 x 0.125 = 1 s, answers FLIGHT_NEXT
  // and is not counted.
  EXPECT_EQ(iRest, 7) << "the second after the stop";
  EXPECT_EQ(AGolfRules::StepTeeFlight(oGame, 10.5f, 0.0f, 0.1f), AGolfRules::FLIGHT_RETEE) << "fallen below the course";
  // A ball exactly 10 below is still in play; the limit has to be passed.
  EXPECT_EQ(AGolfRules::StepTeeFlight(oGame, 10.0f, 3.0f, 0.1f), AGolfRules::FLIGHT_WAIT);
}

TEST(AGolfGameRulesTest, BallPointerLightsAfterASecondLoose)
{
  AGolfPlayer oPlayer;
  EXPECT_FALSE(AGolfRules::StepBallPointer(oPlayer, 0.6f));
  EXPECT_FALSE(AGolfRules::StepBallPointer(oPlayer, 0.4f)) << "exactly 1 s";
  // The timer adds up over the calls: 0.6 + 0.4 is 1.0, which is not past the second, and 0.1 more
  // is.
  EXPECT_TRUE(AGolfRules::StepBallPointer(oPlayer, 0.1f));
  oPlayer.m_iBallState = AGolfPlayer::BALL_CARRIED;
  EXPECT_FALSE(AGolfRules::StepBallPointer(oPlayer, 0.1f));
  EXPECT_FLOAT_EQ(oPlayer.m_fBallTimer, 1.1f) << "the timer stands while carried";
}

TEST(AGolfGameRulesTest, LaunchLandsOnTheTargetAndNeverGoesNaN)
{
  const TVector4 vFrom(1.0f, 0.0f, 2.0f, 1.0f);
  for (const TVector4& rTo : {TVector4(21.0f, 0.0f, 2.0f, 1.0f), TVector4(-5.0f, 3.0f, 10.0f, 1.0f), TVector4(4.0f, -1.0f, 6.0f, 1.0f)})
  {
    // For the first target, 20 away on the level, 45 degrees needs a speed of sqrt(9.8 x 20) = 14,
    // which is about 9.9 forwards and 9.9 upwards.
    const TVector4 v = AGolfRules::GetLaunchVelocity(vFrom, rTo);
    EXPECT_LT(v.y, 0.0f) << "launched upwards";
    EXPECT_NEAR(-v.y, sqrtf(v.x * v.x + v.z * v.z), 1e-3f) << "at 45 degrees";
    // The arc under gravity 9.8 (y down) passes the target.
    const TFLOAT dx = rTo.x - vFrom.x;
    const TFLOAT dz = rTo.z - vFrom.z;
    // The flight time follows from the horizontal part alone, which gravity does not change: about
    // 20 / 9.9 = 2.02 s for the first target.
    const TFLOAT t = sqrtf(dx * dx + dz * dz) / sqrtf(v.x * v.x + v.z * v.z);
    EXPECT_NEAR(vFrom.x + v.x * t, rTo.x, 1e-3f);
    EXPECT_NEAR(vFrom.z + v.z * t, rTo.z, 1e-3f);
    // At that time the height must fit too. For the first target the rise of 9.9 x 2.02 = 20 is
    // undone by 4.9 x 2.02 x 2.02 = 20.
    EXPECT_NEAR(vFrom.y + v.y * t + 0.5f * 9.8f * t * t, rTo.y, 1e-2f);
  }
  // Above the 45-degree line and straight up: finite.
  for (const TVector4& rTo : {TVector4(3.0f, -5.0f, 2.0f, 1.0f), TVector4(1.0f, -2.0f, 2.0f, 1.0f), vFrom})
  {
    // The first target is 5 up but only 2 away, so no 45-degree arc reaches it. The other two have
    // no horizontal distance, where a plain division would give infinity or NaN. Only finite
    // numbers are asked for, not a hit.
    const TVector4 v = AGolfRules::GetLaunchVelocity(vFrom, rTo);
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
  }
}

TEST(AGolfGameRulesTest, OpenPlayNumbers)
{
  // The speed goes from 2 up to 15 at 1 and back to 2 at 2, the same rise and fall as the ring of
  // power chunks.
  EXPECT_NEAR(AGolfRules::GetStrikeSpeed(0.0f), 2.0f, 1e-5f);
  EXPECT_NEAR(AGolfRules::GetStrikeSpeed(1.0f), 15.0f, 1e-5f);
  EXPECT_NEAR(AGolfRules::GetStrikeSpeed(2.0f), 2.0f, 1e-5f);
  // The stronger gravity needs both the flag and a high speed: 20 with the flag gives 24.8, while
  // 20 without it or 5 with it stays at 9.8.
  EXPECT_FLOAT_EQ(AGolfRules::GetBallGravity(20.0f, TTRUE), 24.8f);
  EXPECT_FLOAT_EQ(AGolfRules::GetBallGravity(20.0f, TFALSE), 9.8f);
  EXPECT_FLOAT_EQ(AGolfRules::GetBallGravity(5.0f, TTRUE), 9.8f);
  EXPECT_FLOAT_EQ(AGolfRules::GetRollingFriction(14), 0.0f);
  EXPECT_FLOAT_EQ(AGolfRules::GetRollingFriction(3), 0.3f);
  // sqrt(2) x 0.75 is about 1.06, which holds for the small value 0.05; at 0.5 the other reach,
  // 1.3, is larger and wins.
  EXPECT_NEAR(AGolfRules::GetPickUpReach(0.05f), sqrtf(2.0f) * 0.75f, 1e-5f) << "the larger of the two reaches";
  EXPECT_NEAR(AGolfRules::GetPickUpReach(0.5f), 1.3f, 1e-5f);
  const TVector4 vHole(10.0f, 2.0f, 5.0f, 1.0f);
  EXPECT_FALSE(AGolfRules::HasHoled(TVector4(10.0f, 2.0f, 5.0f, 1.0f), vHole)) << "exactly at the hole point, not below it";
  // With y down, 2.01 is just below the hole's 2.0, and the ball is 0.2 and 0.1 off in x and z.
  EXPECT_TRUE(AGolfRules::HasHoled(TVector4(10.2f, 2.01f, 5.1f, 1.0f), vHole));
  EXPECT_FALSE(AGolfRules::HasHoled(TVector4(10.4f, 2.5f, 5.1f, 1.0f), vHole)) << "too far in x and z";
  // The stick's diagonal is kept within the unit circle.
  TFLOAT x = 1.0f;
  TFLOAT y = 1.0f;
  // The values are changed in place; (1, 1) has length 1.41 before the call and 1 after it.
  AGolfRules::MapStick(x, y);
  EXPECT_NEAR(x * x + y * y, 1.0f, 1e-5f);
}

TEST(AGolfGameRulesTest, GopherStrikesAnOpponentsBallAndTheOwnerScores)
{
  AGolfGame oGame;
  oGame.m_iNumPlayers = 2;
  oGame.m_oCourse.m_iNumHoles = 1;
  oGame.m_oCourse.m_aiHoles[0] = 2;
  oGame.m_oCourse.m_bStrokeCourse = 1;
  oGame.m_iHoleIndex = 0;
  // Set by hand so that the last check proves that holing a ball clears it.
  oGame.m_bHoleFailed = TTRUE;
  AGolfPlayer& rStriker = oGame.m_aPlayers[0];
  AGolfPlayer& rOwner = oGame.m_aPlayers[1];
  rStriker.m_iGopherState = AGolfPlayer::GOPHER_WINDING_UP;
  // The striker carries the ball of player 1, so strokes and points go to different players below.
  rStriker.m_iCarriedBall = 1;
  rOwner.m_iBallState = AGolfPlayer::BALL_CARRIED;
  rOwner.m_iStrokes = 3;
  // The answer is the index of the ball that was struck, here the opponent's.
  EXPECT_EQ(AGolfRules::Strike(oGame, 0), 1);
  EXPECT_EQ(rStriker.m_iStrokes, 1) << "the striker's strokes count";
  EXPECT_EQ(rOwner.m_iStrokes, 3);
  EXPECT_EQ(rOwner.m_iBallState, AGolfPlayer::BALL_LOOSE);
  EXPECT_EQ(rStriker.m_iGopherState, AGolfPlayer::GOPHER_ROAMING);
  EXPECT_EQ(rStriker.m_iCarriedBall, 1) << "kept until the ball leaves its reach";
  // The table index is 17 - allowance + strokes: 17 - 9 + 3 = 11, worth 8. The striker's single
  // stroke would have given entry 9 and 12 points, so a mix-up of the players would show.
  EXPECT_EQ(AGolfRules::ScoreHoledBall(oGame, 1), 8) << "9 allowed, the owner's 3 strokes: entry 11";
  EXPECT_EQ(rOwner.m_iScore, 8);
  EXPECT_EQ(rStriker.m_iScore, 0);
  EXPECT_FALSE(oGame.m_bHoleFailed);
}

TEST(AGolfGameRulesTest, ScoringAllowancesAndResults)
{
  EXPECT_EQ(AGolfRules::GetStrokePoints(1, 9), 12);
  EXPECT_EQ(AGolfRules::GetStrokePoints(9, 9), 1);
  // 17 - 9 + 12 = 20 runs past the table's end and is held at 17, the last entry.
  EXPECT_EQ(AGolfRules::GetStrokePoints(12, 9), 1) << "past the allowance: index kept at 17";
  EXPECT_EQ(AGolfRules::GetStrokePoints(1, 18), 60);
  EXPECT_EQ(AGolfRules::GetStrokePoints(2, 18), 50);
  EXPECT_EQ(AGolfRules::GetStrokePoints(-40, 18), 60) << "index kept at 0";
  // 60 - 18.3 leaves 41.7 seconds, and the fraction is dropped.
  EXPECT_EQ(AGolfRules::GetTimePoints(60.0f, 18.3f), 41);
  for (TINT32 iHole = 1; iHole <= 18; iHole++)
  {
    const TINT32 iExpected = iHole <= 9 ? 9 : iHole == 16 ? 15 : iHole == 17 ? 18 : 12;
    EXPECT_EQ(AGolfRules::GetMaxStrokes(iHole), iExpected) << iHole;
  }
  AGolfGame oGame;
  oGame.m_oCourse.m_iNumHoles = 1;
  oGame.m_oCourse.m_aiHoles[0] = 16;
  oGame.m_iHoleIndex = 0;
  oGame.m_oCourse.m_bStrokeCourse = 1;
  // Hole 16 allows 15 strokes, so 14 is one short and 15 ends the course.
  oGame.m_aPlayers[0].m_iStrokes = 14;
  oGame.m_aPlayers[1].m_iStrokes = 40;
  EXPECT_FALSE(AGolfRules::IsCourseOver(oGame)) << "only player 0's strokes count";
  oGame.m_aPlayers[0].m_iStrokes = 15;
  EXPECT_TRUE(AGolfRules::IsCourseOver(oGame));
  // On a timed course the 15 strokes no longer end it; only the clock does, and reaching the limit
  // exactly is enough.
  oGame.m_oCourse.m_bStrokeCourse = 0;
  oGame.m_fTimeLimit = 30.0f;
  oGame.m_fElapsedTime = 29.9f;
  EXPECT_FALSE(AGolfRules::IsCourseOver(oGame));
  oGame.m_fElapsedTime = 30.0f;
  EXPECT_TRUE(AGolfRules::IsCourseOver(oGame));
  // Tries: five, a hole in one gives one back, the last lost ends the game.
  AGolfGame oSingle;
  oSingle.m_oCourse.m_iNumHoles = 1;
  oSingle.m_oCourse.m_aiHoles[0] = 1;
  oSingle.m_oCourse.m_bStrokeCourse = 1;
  oSingle.m_iHoleIndex = 0;
  EXPECT_EQ(oSingle.m_iTries, 5);
  oSingle.m_aPlayers[0].m_iStrokes = 1;
  AGolfRules::ScoreHoledBall(oSingle, 0);
  EXPECT_EQ(oSingle.m_iTries, 6);
  // The extra try makes six: five losses leave one, and the sixth brings it to 0 and returns true.
  for (int i = 0; i < 5; i++) EXPECT_FALSE(AGolfRules::LoseTry(oSingle));
  EXPECT_TRUE(AGolfRules::LoseTry(oSingle));
  EXPECT_EQ(oSingle.m_iTries, 0);
  // Winner: the first with the highest score.
  AGolfGame oTie;
  oTie.m_iNumPlayers = 3;
  oTie.m_aPlayers[0].m_iScore = 20;
  oTie.m_aPlayers[1].m_iScore = 20;
  oTie.m_aPlayers[2].m_iScore = 5;
  // A later player must have more points to win, not just as many, so the tie at 20 stays with
  // player 0.
  EXPECT_EQ(AGolfRules::GetWinner(oTie), 0);
  oTie.m_aPlayers[2].m_iScore = 21;
  EXPECT_EQ(AGolfRules::GetWinner(oTie), 2);
  // Levels 0 and 2 share record 31, and levels 6 and 7 answer -1.
  const TINT32 aiRecords[] = {31, 32, 31, 34, 35, 36, -1, -1};
  for (TINT32 iLevel = 0; iLevel < 8; iLevel++) EXPECT_EQ(AGolfRules::GetHighScoreRecord(iLevel), aiRecords[iLevel]) << iLevel;
}

TEST(AGolfGameRulesTest, BallsAreDeadOnceTheAllowanceIsUsedUp)
{
  // A ball almost at rest is dead at once, without the 5 seconds the faster ones below are given.
  EXPECT_TRUE(AGolfRules::IsBallDead(AGolfPlayer::BALL_LOOSE, 0.01f, 0.0f, TFALSE));
  EXPECT_FALSE(AGolfRules::IsBallDead(AGolfPlayer::BALL_FLOATING, 0.01f, 0.0f, TFALSE)) << "a floating ball waits";
  EXPECT_FALSE(AGolfRules::IsBallDead(AGolfPlayer::BALL_LOOSE, 3.0f, 5.1f, TFALSE)) << "rolling towards the hole";
  EXPECT_TRUE(AGolfRules::IsBallDead(AGolfPlayer::BALL_LOOSE, 3.0f, 5.1f, TTRUE)) << "rolling away after 5 s";
  EXPECT_FALSE(AGolfRules::IsBallDead(AGolfPlayer::BALL_LOOSE, 3.0f, 4.9f, TTRUE));
  // After 5 s a ball slower than the ones above is dead even though it is not rolling away.
  EXPECT_TRUE(AGolfRules::IsBallDead(AGolfPlayer::BALL_LOOSE, 0.9f, 5.1f, TFALSE));
}

TEST(AGolfGameRulesTest, PowerChunkRingFillsAndEmpties)
{
  // Counts the chunks that show at all at a given time, taking a partly faded one as lit.
  auto Lit = [](TFLOAT a_fTime) {
    int iLit = 0;
    for (TINT32 i = 0; i < AGolfRules::NUM_POWER_CHUNKS; i++) iLit += AGolfRules::GetChunkAlpha(AGolfRules::GetChunksFilled(a_fTime), i) > 0 ? 1 : 0;
    return iLit;
  };
  EXPECT_EQ(Lit(0.0f), 0);
  EXPECT_EQ(Lit(1.0f), 36);
  EXPECT_EQ(AGolfRules::GetChunkAlpha(AGolfRules::GetChunksFilled(1.0f), 35), 255);
  EXPECT_EQ(Lit(2.0f), 0);
  // The ring fills evenly, so half a second lights half of the 36 chunks.
  EXPECT_EQ(Lit(0.5f), 18);
  // The colour is packed as alpha, red, green, blue: 0x82 is green 130, and the shift by 24
  // further down leaves the alpha alone.
  EXPECT_EQ(AGolfRules::GetChunkColour(36.0f, 0), 0xFFFF8200u) << "green 130 at the start";
  EXPECT_EQ(AGolfRules::GetChunkColour(36.0f, 35), 0xFFFF0300u) << "green 3 at the end";
  EXPECT_EQ(AGolfRules::GetChunkColour(0.0f, 0) >> 24, 0u);
}

TEST(AGolfGameRulesTest, PowerPointerQuadTurnsWithTheGophersFacing)
{
  EXPECT_FLOAT_EQ(AGolfRules::GetPointerYaw(TVector4(0.0f, 0.0f, 1.0f, 0.0f)), 0.0f);
  // Yaw 0 looks along +z and grows towards +x.
  EXPECT_FLOAT_EQ(AGolfRules::GetPointerYaw(TVector4(1.0f, 0.0f, 0.0f, 0.0f)), AGolfRules::PI * 0.5f);
  EXPECT_FLOAT_EQ(AGolfRules::GetPointerYaw(TVector4(-1.0f, 0.0f, 0.0f, 0.0f)), -AGolfRules::PI * 0.5f);
  TVector4 av[4];
  AGolfRules::GetPowerQuad(TVector4(5.0f, -1.0f, 2.0f, 1.0f), 0.0f, 0.5f, av);
  // Corners come as x low with z high, x low with z low, then the same two for x high, each 0.5
  // from the centre (5, 2). Callers that draw the quad depend on this order.
  const float afExpected[4][2] = {{4.5f, 2.5f}, {4.5f, 1.5f}, {5.5f, 2.5f}, {5.5f, 1.5f}};
  for (int i = 0; i < 4; i++)
  {
    EXPECT_FLOAT_EQ(av[i].x, afExpected[i][0]) << i;
    EXPECT_FLOAT_EQ(av[i].z, afExpected[i][1]) << i;
    EXPECT_FLOAT_EQ(av[i].y, -1.0f);
  }
  // Facing +x: the quad's far edge (+z) turns to +x.
  AGolfRules::GetPowerQuad(TVector4(0.0f, 0.0f, 0.0f, 1.0f), AGolfRules::PI * 0.5f, 1.0f, av);
  // Unturned, this corner would be at (-1, 1); the quarter turn takes its z into x and its x,
  // negated, into z.
  EXPECT_NEAR(av[0].x, 1.0f, 1e-5f);
  EXPECT_NEAR(av[0].z, 1.0f, 1e-5f);
}

TEST(AGolfGameRulesTest, OffScreenMarkerTurnsAndSitsOnTheBorder)
{
  const TFLOAT fPi = AGolfRules::PI;
  // Positions are measured from the screen's centre with y down, and the turn is 0 for straight up
  // and positive to the right.
  EXPECT_FLOAT_EQ(AGolfRules::GetMarkerTurn(100.0f, 0.0f), fPi * 0.5f);
  EXPECT_FLOAT_EQ(AGolfRules::GetMarkerTurn(-100.0f, 0.0f), -fPi * 0.5f);
  EXPECT_FLOAT_EQ(AGolfRules::GetMarkerTurn(0.0f, -100.0f), 0.0f) << "straight up";
  EXPECT_FLOAT_EQ(AGolfRules::GetMarkerTurn(0.0f, 100.0f), fPi) << "straight down";
  // The half sizes belong to the screen, so a point exactly on the border still counts as on it.
  EXPECT_TRUE(AGolfRules::IsOnScreen(400.0f, -300.0f, 400.0f, 300.0f));
  EXPECT_FALSE(AGolfRules::IsOnScreen(401.0f, 0.0f, 400.0f, 300.0f));
  // Far right and a little down: on the right border, inside by half the marker.
  TFLOAT x = 1600.0f;
  TFLOAT y = 200.0f;
  AGolfRules::MoveToBorder(x, y, 400.0f, 300.0f, 12.0f, 12.0f);
  EXPECT_FLOAT_EQ(x, 388.0f);
  // The point is first scaled to the border, 1600 / 400 = 4 and so 200 / 4 = 50, and only then is
  // x pulled in by 12 to 388. Scaling straight to 388 would give 48.5.
  EXPECT_FLOAT_EQ(y, 50.0f);
  // A target behind the viewer: its projection negated lands on the opposite border.
  x = -1600.0f;
  y = -200.0f;
  AGolfRules::MoveToBorder(x, y, 400.0f, 300.0f, 12.0f, 12.0f);
  EXPECT_FLOAT_EQ(x, -388.0f);
  EXPECT_FLOAT_EQ(y, -50.0f);
}
