// The coop defender's engine-free rules by tables: the end and the win,
// the waves (negative counts, no rows), the score shown and the results.
#include <gtest/gtest.h>

#include <utility>

#include "MiniGame/ChickenCoopDefender/AChickenCoopDefenderRules.h"

using namespace Vorlen;
namespace CoopRulesUnderTest = AChickenCoopDefenderRules;

// Checks the rule functions as plain calls on numbers and vectors, with no units, world or data
// file behind them. Most tests run a table of cases through one loop, and the trace or streamed
// value names the case that failed. The rules take their state from the caller: the wave index is
// passed in and moved on by each call, and the tally is filled by hand. Heights follow the game's
// axis, where up is negative y.
TEST(AChickenCoopDefenderRulesTest, TimeUpWithHensAndLivesIsWonAndUnlimitedLivesNeverEndIt)
{
  // The time has to pass the limit, not just reach it: 60.0 of 60.0 plays on, 60.5 is over. No
  // hens or no lives ends the game at 10 seconds already, while -1 lives does not. bWon looks at
  // hens and lives alone, so it is also true in rows still running.
  struct Case
  {
    float fLimit, fElapsed;
    int iHens, iLives;
    bool bOver, bWon;
    // The hens left, but only once the game is over and won: 3 hens with 0 lives give 0, and so do
    // 4 hens while play goes on.
    int iScore;
  } kCases[] = {
      {60.0f, 30.0f, 4, 3, false, true, 0},   {60.0f, 60.0f, 4, 3, false, true, 0}, {60.0f, 60.5f, 4, 3, true, true, 4},
      {60.0f, 60.5f, 2, -1, true, true, 2},   {60.0f, 10.0f, 4, -1, false, true, 0}, {60.0f, 10.0f, 0, 3, true, false, 0},
      {60.0f, 10.0f, 3, 0, true, false, 0},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(testing::Message() << c.fElapsed << " of " << c.fLimit << ", " << c.iHens << " hens, " << c.iLives << " lives");
    EXPECT_EQ(CoopRulesUnderTest::IsGameOver(c.fLimit, c.fElapsed, c.iHens, c.iLives), c.bOver);
    EXPECT_EQ(CoopRulesUnderTest::IsWon(c.iHens, c.iLives), c.bWon);
    EXPECT_EQ(CoopRulesUnderTest::GetResultScore(c.bOver ? CoopRulesUnderTest::PHASE_OVER : CoopRulesUnderTest::PHASE_PLAY, c.iHens, c.iLives), c.iScore);
  }
}

TEST(AChickenCoopDefenderRulesTest, WavesBringNoThiefForNegativeCountsAndWrap)
{
  // The columns are read as coyotes, raccoons and evil thieves, in that order.
  const AChickenCoopDefenderWave aWaves[] = {{2, -1, 0, 0}, {-3, 4, 1, 0}};
  TINT32 iIndex = 0;
  CoopRulesUnderTest::WaveCounts oWave = CoopRulesUnderTest::TakeWave(aWaves, 2, iIndex);
  EXPECT_EQ(oWave.iCoyotes, 2);
  EXPECT_EQ(oWave.iRaccoons, 0);
  EXPECT_EQ(iIndex, 1);
  oWave = CoopRulesUnderTest::TakeWave(aWaves, 2, iIndex);
  EXPECT_EQ(oWave.iCoyotes, 0);
  EXPECT_EQ(oWave.iRaccoons, 4);
  EXPECT_EQ(oWave.iEvil, 1);
  // The second take used the last row, so the index goes back to 0 and the waves repeat.
  EXPECT_EQ(iIndex, 0);
  // No rows: no wave, whatever the index.
  iIndex = 5;
  oWave = CoopRulesUnderTest::TakeWave(aWaves, 0, iIndex);
  EXPECT_EQ(oWave.iRaccoons + oWave.iCoyotes + oWave.iEvil, 0);
  EXPECT_EQ(iIndex, 0);
  EXPECT_TRUE(CoopRulesUnderTest::IsWaveDue(3.0f, 0)) << "no active thief: the next wave at once";
  EXPECT_TRUE(CoopRulesUnderTest::IsWaveDue(-0.01f, 2));
  // With thieves active the timer has to fall below zero; exactly 0 still waits.
  EXPECT_FALSE(CoopRulesUnderTest::IsWaveDue(0.0f, 2));
}

TEST(AChickenCoopDefenderRulesTest, ScoreShownResultRowsAndTablesByLevel)
{
  CoopRulesUnderTest::Tally oTally;
  oTally.iRaccoonsKnockedOut = 3;
  oTally.iThievesRemoved = 5;
  oTally.iPoints = 7;
  oTally.iHensLeft = 2;
  // Level 0 adds 3 raccoons, 5 thieves and 7 points; level 1 leaves out the raccoons and shows 12.
  // The hens are in neither sum.
  EXPECT_EQ(CoopRulesUnderTest::GetPortraitScore(0, oTally), 15);
  EXPECT_EQ(CoopRulesUnderTest::GetPortraitScore(1, oTally), 12);
  struct Case
  {
    int iLevel;
    int iCount;
    // The hens' row is worth 20 for each hen, so 2 hens give 40. Only level 0 has a raccoon row,
    // and levels 1 and 2 differ just in their texts.
    CoopRulesUnderTest::ResultRow aRows[4];
  } kCases[] = {
      {0, 4, {{684, 3}, {688, 5}, {689, 40}, {690, 7}}},
      {1, 3, {{693, 5}, {692, 40}, {691, 7}, {}}},
      {2, 3, {{694, 5}, {695, 40}, {696, 7}, {}}},
      {3, 1, {{677, 2}, {}, {}, {}}},
  };
  for (const Case& c : kCases)
  {
    CoopRulesUnderTest::ResultRow aRows[CoopRulesUnderTest::MAX_RESULT_ROWS] = {};
    ASSERT_EQ(CoopRulesUnderTest::GetResultRows(c.iLevel, oTally, 2, aRows), c.iCount) << c.iLevel;
    for (int i = 0; i < c.iCount; i++)
    {
      EXPECT_EQ(aRows[i].iText, c.aRows[i].iText) << c.iLevel << " row " << i;
      EXPECT_EQ(aRows[i].iValue, c.aRows[i].iValue) << c.iLevel << " row " << i;
    }
  }
  // Hens left beyond the int range over 20 hold the row at its bound, and
  // so does the portrait's sum.
  oTally.iHensLeft = 1560000000;
  // The portrait's sum would be 3 + 5 + 2147483645, which is 6 above the largest int.
  oTally.iPoints = 2147483645;
  CoopRulesUnderTest::ResultRow aBig[CoopRulesUnderTest::MAX_RESULT_ROWS] = {};
  CoopRulesUnderTest::GetResultRows(1, oTally, 2, aBig);
  // Row 1 of level 1 is the hens' row; 1560000000 times 20 has to stop at the bound instead of
  // wrapping.
  EXPECT_EQ(aBig[1].iValue, 2147483647);
  EXPECT_EQ(CoopRulesUnderTest::GetPortraitScore(0, oTally), 2147483647);
  const int aiTables[] = {23, 23, 24, -1};
  const int aiSounds[] = {23, 31, 34, 33};
  for (int iLevel = 0; iLevel < 4; iLevel++)
  {
    EXPECT_EQ(CoopRulesUnderTest::GetHighScoreTable(iLevel), aiTables[iLevel]) << iLevel;
    EXPECT_EQ(CoopRulesUnderTest::GetSound(iLevel), aiSounds[iLevel]) << iLevel;
  }
}

TEST(AChickenCoopDefenderRulesTest, ThrowAnglesSpeedsAndABallisticThrowThatLandsOnTheGoal)
{
  // Bands of ten units at 45, 30, 22.5 and 15 degrees. The lower edge belongs to the new band, so
  // 10.0 already throws at 30, and everything from 30 units on stays at 15.
  const std::pair<float, float> kAngles[] = {{0.0f, 0.7853982f}, {9.99f, 0.7853982f}, {10.0f, 0.5235988f}, {19.9f, 0.5235988f},
                                             {20.0f, 0.3926991f}, {29.9f, 0.3926991f}, {30.0f, 0.2617994f}, {300.0f, 0.2617994f}};
  for (const auto& [fDistance, fAngle] : kAngles) EXPECT_NEAR(CoopRulesUnderTest::ThrowAngleForDistance(fDistance), fAngle, 1e-6f) << fDistance;
  EXPECT_FLOAT_EQ(CoopRulesUnderTest::ThrowSpeed(20.0f), 40.0f);
  EXPECT_FLOAT_EQ(CoopRulesUnderTest::ThrowSpeed(60.0f), 100.0f);

  // Flown under gravity 9.8 (up is -y), the throw passes the goal: 12 away
  // and 2 higher, at the angle of its distance.
  const TVector4 vFrom(0.0f, -1.0f, 0.0f, 1.0f), vGoal(12.0f, -3.0f, 0.0f, 1.0f);
  const TFLOAT fAngle = CoopRulesUnderTest::ThrowAngleForDistance(12.0f);
  TVector4 v = CoopRulesUnderTest::BallisticVelocity(vFrom, vGoal, fAngle);
  EXPECT_GT(v.x, 0.0f);
  EXPECT_LT(v.y, 0.0f) << "thrown upward";
  TVector4 p = vFrom;
  // The flight lasts about one second, so steps this small keep the error of the stepped fall far
  // below the 0.05 allowed.
  const float fStep = 0.0005f;
  while (p.x < vGoal.x)
  {
    p.x += v.x * fStep;
    p.y += v.y * fStep;
    v.y += 9.8f * fStep;
  }
  EXPECT_NEAR(p.y, vGoal.y, 0.05f);
  // With the goal at the start there is no direction to throw in, and the result is a zero vector.
  EXPECT_EQ(CoopRulesUnderTest::BallisticVelocity(vFrom, vFrom, fAngle).Magnitude(), 0.0f);
}

// The raccoon goes toward the target most along the camera's way whose
// line is clear; a blocked one is passed over, ties keep the earlier.
TEST(AChickenCoopDefenderRulesTest, ThrowTargetFollowsTheCameraAroundBlockedRays)
{
  // Targets 1 and 3 share one place so that a tie can be tested: 1 wins while its line is clear, 3
  // takes over when it is blocked.
  const TVector4 kTargets[4] = {TVector4(10.0f, -5.0f, 0.0f, 1.0f), TVector4(0.0f, -5.0f, 10.0f, 1.0f), TVector4(-10.0f, -5.0f, 0.0f, 1.0f),
                                TVector4(0.0f, -5.0f, 10.0f, 1.0f)};
  const TVector4 vFrom(0.0f, -5.0f, 0.0f, 1.0f);
  struct Case
  {
    TVector4 vLook;
    // Runs parallel to kTargets. A lone clear target is taken even when it lies straight behind
    // the camera, as target 2 does in the fourth case; -1 needs every line blocked.
    TBOOL abClear[4];
    int iTarget;
  } kCases[] = {
      {TVector4(1.0f, 0.0f, 0.0f, 0.0f), {TTRUE, TTRUE, TTRUE, TTRUE}, 0},
      {TVector4(0.0f, 0.0f, 1.0f, 0.0f), {TTRUE, TTRUE, TTRUE, TTRUE}, 1},
      {TVector4(0.0f, 0.0f, 1.0f, 0.0f), {TTRUE, TFALSE, TTRUE, TTRUE}, 3},
      {TVector4(1.0f, 0.0f, 0.0f, 0.0f), {TFALSE, TFALSE, TTRUE, TFALSE}, 2},
      {TVector4(1.0f, 0.0f, 0.0f, 0.0f), {TFALSE, TFALSE, TFALSE, TFALSE}, -1},
  };
  for (const Case& c : kCases) EXPECT_EQ(CoopRulesUnderTest::PickThrowTarget(kTargets, c.abClear, 4, vFrom, c.vLook), c.iTarget);
}
