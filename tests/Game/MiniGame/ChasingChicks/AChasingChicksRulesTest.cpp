// Chasing chicks' engine-free rules by tables: players by level, the
// stopped clock, the lighting blend, the winner, the results' lines and
// high-score tables, a throw's angle and animation, the icons kept.
#include <gtest/gtest.h>

#include <cmath>

#include "Math/TMath.h"
#include "MiniGame/ChasingChicks/AChasingChicksRules.h"

using namespace Vorlen;
namespace ChicksRulesUnderTest = AChasingChicksRules;

TEST(AChasingChicksRulesTest, PlayersByLevelAndTheClockStopsOutsidePlay)
{
  // The count does not rise with the level: 2, then 4, and level 2 leaves the human alone.
  EXPECT_EQ(ChicksRulesUnderTest::GetPlayerCount(0), 2);
  EXPECT_EQ(ChicksRulesUnderTest::GetPlayerCount(1), 4);
  EXPECT_EQ(ChicksRulesUnderTest::GetPlayerCount(2), 1);
  // Mode 0 is play, the one mode of these four in which the clock runs.
  for (int iMode : {1, 2, 3}) EXPECT_TRUE(ChicksRulesUnderTest::IsClockStopped(iMode)) << iMode;
  EXPECT_FALSE(ChicksRulesUnderTest::IsClockStopped(0));
  // The blend is elapsed time over the limit, held at 1: 30 of 60 gives 0.5, and 90 of 60 would be
  // 1.5 but stays at 1. A limit of zero counts as fully blended, so nothing is divided by it.
  EXPECT_FLOAT_EQ(ChicksRulesUnderTest::GetLightingBlend(30.0f, 60.0f), 0.5f);
  EXPECT_FLOAT_EQ(ChicksRulesUnderTest::GetLightingBlend(90.0f, 60.0f), 1.0f);
  EXPECT_FLOAT_EQ(ChicksRulesUnderTest::GetLightingBlend(5.0f, 0.0f), 1.0f);
}

TEST(AChasingChicksRulesTest, TheHighestPositiveScoreWinsTiesGoLowAndAHumanAtZeroNeverWins)
{
  // A later slot must beat the best so far, not equal it, so 0, 5, 5, 3 goes to slot 1. Scores of
  // zero or less leave -1, no winner. Before the end slot 0, the human's, is passed over: 9
  // against 1 gives slot 1, and 9 against 0 gives nobody.
  struct Case
  {
    int aiScores[4];
    int iCount;
    bool bGameOver;
    int iWinner;
  } kCases[] = {
      {{5, 5, 0, 0}, 2, true, 0},    {{0, 5, 5, 3}, 4, true, 1},  {{0, 3, 7, 7}, 4, true, 2},
      {{0, 0, 0, 0}, 4, true, -1},   {{4, 2, 0, 0}, 2, true, 0},  {{4, 6, 0, 0}, 2, true, 1},
      {{9, 1, 0, 0}, 2, false, 1},   {{9, 0, 0, 0}, 2, false, -1}, {{-3, -1, 0, 0}, 2, true, -1},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(ChicksRulesUnderTest::PickWinner(c.aiScores, c.iCount, c.bGameOver), c.iWinner)
        << c.aiScores[0] << " " << c.aiScores[1] << " " << c.aiScores[2] << " " << c.aiScores[3] << (c.bGameOver ? " over" : " before the end");
}

TEST(AChasingChicksRulesTest, ResultLinesKindsTextsAndHighScoreTables)
{
  // The lines do not follow the kinds' own order: kind 0 comes last.
  EXPECT_EQ(ChicksRulesUnderTest::SCORE_LINE_KINDS[0], 1);
  EXPECT_EQ(ChicksRulesUnderTest::SCORE_LINE_KINDS[1], 2);
  EXPECT_EQ(ChicksRulesUnderTest::SCORE_LINE_KINDS[2], 3);
  EXPECT_EQ(ChicksRulesUnderTest::SCORE_LINE_KINDS[3], 0);
  EXPECT_EQ(ChicksRulesUnderTest::GetResultText(2, 1), 1024);
  EXPECT_EQ(ChicksRulesUnderTest::GetResultText(2, 0), 1028);
  EXPECT_EQ(ChicksRulesUnderTest::GetResultText(0, 3), 1026);
  // Only levels 0 to 2 have a table; a level past either end gives -1, so callers must check
  // before using it.
  const int aiTables[] = {25, 26, 27, -1, -1};
  for (int iLevel = 0; iLevel < 4; iLevel++) EXPECT_EQ(ChicksRulesUnderTest::GetHighScoreTable(iLevel), aiTables[iLevel]) << iLevel;
  EXPECT_EQ(ChicksRulesUnderTest::GetHighScoreTable(-1), -1);
}

TEST(AChasingChicksRulesTest, AThrowTakesItsSpotsAngleOrOneByTheDistance)
{
  // A spot's angle counts only strictly between 0 and half pi; 0, half pi, -0.2 and 2.0 all fall
  // back to the distance. The farther the throw, the flatter the angle: 45 degrees at 9.9, 30 at
  // 10, 22.5 at 25 and 15 at 30.
  struct Case
  {
    float fSpot, fDistance, fAngle;
  } kCases[] = {
      {0.3f, 50.0f, 0.3f},
      {0.0f, 9.9f, TMath::PI / 4.0f},
      {TMath::HALF_PI, 10.0f, TMath::PI / 6.0f},
      {-0.2f, 25.0f, TMath::PI / 8.0f},
      {2.0f, 30.0f, TMath::PI / 12.0f},
  };
  for (const Case& c : kCases) EXPECT_FLOAT_EQ(ChicksRulesUnderTest::GetThrowAngle(c.fSpot, c.fDistance), c.fAngle) << c.fSpot << " at " << c.fDistance;
  // At exactly 10 the animation is still the near one, though the angle has already changed to the
  // next step there.
  EXPECT_STREQ(ChicksRulesUnderTest::GetThrowAnimation(10.0f), "throw");
  EXPECT_STREQ(ChicksRulesUnderTest::GetThrowAnimation(10.01f), "throw2");
}

TEST(AChasingChicksRulesTest, TheMapKeepsAnIconPerSpotInPlayAtMostOnePerArea)
{
  // The last column is the spots in play: 2 + 3 + 1 makes 6, and the row with -4 adds nothing
  // instead of taking away. With 4 areas the 6 is cut to 4.
  const AHotSpotKindRow aRows[4] = {{1.0f, 10, 2}, {1.0f, 20, 3}, {1.0f, 30, 1}, {1.0f, 40, -4}};
  EXPECT_EQ(ChicksRulesUnderTest::GetHotSpotIconCount(aRows, 10), 6);
  EXPECT_EQ(ChicksRulesUnderTest::GetHotSpotIconCount(aRows, 4), 4);
  EXPECT_EQ(ChicksRulesUnderTest::GetHotSpotIconCount(nullptr, 4), 0);
}

TEST(AChasingChicksRulesTest, AThrowsVelocityCarriesItToThePenAndAnUnreachableOneIsRefused)
{
  // The last row has its target straight above, with no flat distance to cover, and is refused as
  // well.
  struct Case
  {
    TVector4 vFrom, vTo;
    float fAngle;
    bool bReaches;
  } kCases[] = {
      {TVector4(12.0f, -2.5f, 12.0f, 1.0f), TVector4(12.0f, -1.0f, 18.0f, 1.0f), TMath::PI / 4.0f, true},
      {TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(20.0f, -3.0f, 5.0f, 1.0f), TMath::PI / 6.0f, true},
      // The pen 8 above, 2 across: 45 degrees climbs only 2.
      {TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(2.0f, -8.0f, 0.0f, 1.0f), TMath::PI / 4.0f, false},
      {TVector4(1.0f, 0.0f, 1.0f, 1.0f), TVector4(1.0f, -1.0f, 1.0f, 1.0f), TMath::PI / 4.0f, false},
  };
  for (const Case& c : kCases)
  {
    TVector4 vVelocity(0.0f, 0.0f, 0.0f, 0.0f);
    // An assertion, since a refusal where a throw was expected would leave the flat speed at zero
    // for the division below.
    ASSERT_EQ(ChicksRulesUnderTest::GetThrowVelocity(c.vFrom, c.vTo, c.fAngle, vVelocity), c.bReaches) << c.vTo.x << " " << c.vTo.z;
    if (!c.bReaches) continue;
    // Flown for the time the flat distance takes, under gravity (+y down).
    const float fFlat = std::sqrt((c.vTo.x - c.vFrom.x) * (c.vTo.x - c.vFrom.x) + (c.vTo.z - c.vFrom.z) * (c.vTo.z - c.vFrom.z));
    const float fTime = fFlat / std::sqrt(vVelocity.x * vVelocity.x + vVelocity.z * vVelocity.z);
    EXPECT_NEAR(c.vFrom.x + vVelocity.x * fTime, c.vTo.x, 1e-3f);
    EXPECT_NEAR(c.vFrom.z + vVelocity.z * fTime, c.vTo.z, 1e-3f);
    EXPECT_NEAR(c.vFrom.y + vVelocity.y * fTime + 0.5f * ChicksRulesUnderTest::GRAVITY * fTime * fTime, c.vTo.y, 1e-3f);
    // Up is negative y. This holds for the first row too, whose target lies 1.5 below the start:
    // at 45 degrees the throw still rises first.
    EXPECT_LT(vVelocity.y, 0.0f) << "upwards";
  }
}
