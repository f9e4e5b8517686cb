// The veggie-patch defender's engine-free rules by tables: the veggies to
// defend, the end and the win, release, retreat and sniper waves, a
// throw's speed, the result rows and high-score table.
#include <gtest/gtest.h>

#include "MiniGame/VeggiePatchDefender/AVeggiePatchDefenderRules.h"

using namespace Vorlen;
namespace VeggieRulesUnderTest = AVeggiePatchDefenderRules;

TEST(AVeggiePatchDefenderRulesTest, TheVeggiesTotalIsHalfTheLocatorsAndTheGameEndsThreeWays)
{
  const TINT32 aiCounts[5] = {4, 3, 2, 2, -6};
  EXPECT_EQ(VeggieRulesUnderTest::GetVeggiesTotal(aiCounts), 5);
  EXPECT_EQ(VeggieRulesUnderTest::GetVeggiesTotal(nullptr), 0);
  struct Case
  {
    float fElapsed;
    int iStolen, iLives;
    bool bOver;
  } kCases[] = {{59.0f, 4, 2, false}, {60.0f, 4, 2, true}, {10.0f, 5, 2, true}, {10.0f, 4, 0, true}, {10.0f, 4, -1, true}};
  for (const Case& c : kCases)
    EXPECT_EQ(VeggieRulesUnderTest::IsGameOver(60.0f, c.fElapsed, c.iStolen, 5, c.iLives), c.bOver) << c.fElapsed << " " << c.iStolen << " " << c.iLives;
  EXPECT_TRUE(VeggieRulesUnderTest::IsWon(2, 2, 1));
  EXPECT_FALSE(VeggieRulesUnderTest::IsWon(0, 2, 3)) << "all stolen: lost with lives left";
  EXPECT_FALSE(VeggieRulesUnderTest::IsWon(2, 1, 3)) << "before the end sequence";
  EXPECT_FALSE(VeggieRulesUnderTest::IsWon(2, 2, 0));
}

TEST(AVeggiePatchDefenderRulesTest, AReleaseWaveReleasesOnceAtItsStartAndTheLastWaveWrapsToTheFirst)
{
  const AVeggiePatchWave oRelease = {AVeggiePatchWave::KIND_RELEASE, 3, 0, 4.0f};
  TFLOAT fReleaseTimer = 0.0f;  // a release wave starts with its timer at 0
  TFLOAT fWaveTimer = oRelease.fLength;
  int iReleased = 0, iReleases = 0;
  for (int i = 0; i < 200 && fWaveTimer >= 0.0f; i++)
  {
    fWaveTimer -= 0.02f;
    const TINT32 iNow = VeggieRulesUnderTest::StepRelease(oRelease, fReleaseTimer, 0.02f);
    iReleased += iNow;
    iReleases += iNow > 0;
  }
  EXPECT_EQ(iReleases, 1);
  EXPECT_EQ(iReleased, 3);
  EXPECT_EQ(VeggieRulesUnderTest::NextWave(0, 3), 1);
  EXPECT_EQ(VeggieRulesUnderTest::NextWave(2, 3), 0);
  EXPECT_EQ(VeggieRulesUnderTest::NextWave(0, 1), 0);
}

TEST(AVeggiePatchDefenderRulesTest, RetreatsAndSniperWaves)
{
  struct Case
  {
    int iState, iAfter;
  } kCases[] = {{13, 16}, {14, 16}, {15, 15}, {0, 8}, {1, 8}, {7, 8}, {12, 8}, {8, 8}, {2, 2}, {6, 6}, {16, 16}, {21, 21}, {22, 8}};
  for (const Case& c : kCases) EXPECT_EQ(VeggieRulesUnderTest::GetRetreatState(c.iState), c.iAfter) << c.iState;
  // Snipers down with a second or more left: the wave ends at once.
  EXPECT_EQ(VeggieRulesUnderTest::StepSnipers(3.0f, false), 0.0f);
  EXPECT_EQ(VeggieRulesUnderTest::StepSnipers(1.0f, false), 0.0f);
  EXPECT_EQ(VeggieRulesUnderTest::StepSnipers(0.9f, false), 0.9f);
  EXPECT_EQ(VeggieRulesUnderTest::StepSnipers(3.0f, true), 3.0f);
  const AVeggiePatchWave oSnipers = {AVeggiePatchWave::KIND_SNIPERS, 0x5, 0, 10.0f};
  const bool abTaken[4] = {true, false, true, false};
  for (int i = 0; i < 4; i++) EXPECT_EQ(VeggieRulesUnderTest::IsSniperPosition(oSnipers, i), abTaken[i]) << i;
}

TEST(AVeggiePatchDefenderRulesTest, ThrowSpeedResultRowsAndTable)
{
  EXPECT_FLOAT_EQ(VeggieRulesUnderTest::GetThrowSpeed(10.0f), 20.0f);
  EXPECT_FLOAT_EQ(VeggieRulesUnderTest::GetThrowSpeed(50.0f), 100.0f);
  EXPECT_FLOAT_EQ(VeggieRulesUnderTest::GetThrowSpeed(80.0f), 100.0f);
  VeggieRulesUnderTest::ResultRow aRows[VeggieRulesUnderTest::MAX_RESULT_ROWS] = {};
  ASSERT_EQ(VeggieRulesUnderTest::GetResultRows(3, 2, 4, 1, aRows), 4);
  const int aiExpected[4][2] = {{684, 3}, {685, 20}, {686, 80}, {687, 20}};
  for (int i = 0; i < 4; i++)
  {
    EXPECT_EQ(aRows[i].iText, aiExpected[i][0]);
    EXPECT_EQ(aRows[i].iValue, aiExpected[i][1]);
  }
  VeggieRulesUnderTest::GetResultRows(0, 0, 0, 1728053251, aRows);
  EXPECT_EQ(aRows[3].iValue, 2147483647) << "lives beyond the int range over 20 hold at the bound";
  for (int iLevel : {0, 1, 2}) EXPECT_EQ(VeggieRulesUnderTest::GetHighScoreTable(iLevel), 30);
  EXPECT_EQ(VeggieRulesUnderTest::GetHighScoreTable(3), -1);
}

TEST(AVeggiePatchDefenderRulesTest, TheLauncherPitchFollowsTheSlopeUpToTenDegrees)
{
  // The normal against the facing: across it on flat ground, leaning back
  // toward him uphill, away downhill; beyond the reach of acos too.
  struct Case
  {
    float fDot, fPitch;
  } kCases[] = {{0.0f, 0.0f}, {-0.1f, 0.1001674f}, {0.1f, -0.1001674f}, {-0.5f, 0.17453292f}, {0.9f, -0.17453292f}, {-1.5f, 0.17453292f}, {1.5f, -0.17453292f}};
  for (const Case& c : kCases) EXPECT_NEAR(VeggieRulesUnderTest::GetLauncherPitch(c.fDot), c.fPitch, 1e-5f) << c.fDot;
}

// An opening faces the way its locator does (the negated second row of its
// world matrix), flat: an unturned terrain locator (second row +z) opens
// south, one turned half round north; a locator lying on its back falls
// back to +z. The locator's third row is up and never the outward way.
TEST(AVeggiePatchDefenderRulesTest, AFenceOpensTheWayItsLocatorFacesFlattened)
{
  struct Case
  {
    TVector4 vRow1;
    TVector4 vOutward;
  } kCases[] = {{TVector4(0.0f, 0.0f, 1.0f, 0.0f), TVector4(0.0f, 0.0f, -1.0f, 0.0f)},
                {TVector4(0.0f, 0.0f, -1.0f, 0.0f), TVector4(0.0f, 0.0f, 1.0f, 0.0f)},
                {TVector4(-3.0f, 4.0f, 0.0f, 0.0f), TVector4(1.0f, 0.0f, 0.0f, 0.0f)},
                {TVector4(0.0f, -1.0f, 0.0f, 0.0f), TVector4(0.0f, 0.0f, 1.0f, 0.0f)}};
  for (const Case& c : kCases)
  {
    TMatrix44 oLocator = TMatrix44::IDENTITY;
    oLocator.SetBasisVector4(1, c.vRow1);
    oLocator.SetBasisVector4(2, TVector4(0.0f, -1.0f, 0.0f, 0.0f));
    const TVector4 vOutward = VeggieRulesUnderTest::GetFenceOutward(oLocator);
    EXPECT_NEAR(vOutward.x, c.vOutward.x, 1e-6f) << c.vRow1.x << " " << c.vRow1.y << " " << c.vRow1.z;
    EXPECT_FLOAT_EQ(vOutward.y, 0.0f);
    EXPECT_NEAR(vOutward.z, c.vOutward.z, 1e-6f) << c.vRow1.x << " " << c.vRow1.y << " " << c.vRow1.z;
    EXPECT_FLOAT_EQ(vOutward.w, 0.0f);
  }
}
