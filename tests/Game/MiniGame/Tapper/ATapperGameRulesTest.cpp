// The tapper's flow and mugs on the demo tuning: turns ending in the
// game-over screen, the next player found past those who are done, extra
// lives, the lives' bounds, the time bonus, the curtain held back by a mug
// in flight, the ambient sounds paused between levels; mugs running off a
// table, taken back, caught in one sweep, breaks during a curtain and the
// four tip coins, the voice on one tip in four; the bartender's look-about
// in the frames that move him, and his turn as a curtain starts; the
// level's first customers past one refused at the door, and no more tries
// than the customers the game holds.
#include <algorithm>
#include <cstdint>

#include "Game/MiniGame/Tapper/TapperTestScene.h"

using namespace Vorlen;
using tappertest::LanePoint;

namespace {

class ATapperFlowTest : public tappertest::ATapperRulesTest
{
protected:
  // Runs frames until the curtain has run out (at most ten seconds).
  void RunCurtain()
  {
    for (int i = 0; i < 300 && m_oGame.m_iCurtainMode != 0; i++) Frames(1);
  }
};

}  // namespace

TEST_F(ATapperFlowTest, OneHumanReachesTheGameOverAfterTheCurtainOfALostTurnOrTheLastLevel)
{
  Start();
  ATapperRules::FailLevel(m_oGame, -1);
  EXPECT_EQ(m_oGame.m_iCurtainMode, 2);
  EXPECT_EQ(m_oGame.GetCurrentPlayer().m_iLives, 0);
  Frames(3);
  EXPECT_EQ(m_oScene.m_iGameOvers, 0) << "the curtain runs first";
  RunCurtain();
  EXPECT_EQ(m_oScene.m_iGameOvers, 1);

  Start();
  m_oScene.m_iGameOvers = 0;
  ATapperRules::CompleteLevel(m_oGame);
  RunCurtain();
  EXPECT_EQ(m_oGame.m_iLevel, 1) << "the next level";
  EXPECT_EQ(m_oScene.m_iGameOvers, 0);
  ATapperRules::CompleteLevel(m_oGame);
  RunCurtain();
  EXPECT_EQ(m_oScene.m_iGameOvers, 1) << "int[14] = 2 levels played";
  EXPECT_EQ(m_oGame.m_aPlayers[0].m_iLevelReached, 2);
  EXPECT_EQ(m_oScene.m_aCues.back(), ATapperGame::CUE_WON);
}

TEST_F(ATapperFlowTest, TheNextPlayerIsOneWithLivesAndLevelsLeft)
{
  struct Case
  {
    int aiLives[3];
    int aiReached[3];
    int iCurrent;
    int iNext;  // -1: game over
  };
  const Case aCases[] = {
      {{3, 0, 3}, {0, 0, 0}, 0, 2},  // player 1 has no lives
      {{3, 3, 3}, {0, 2, 1}, 0, 2},  // player 1 has played both levels
      {{0, 0, 3}, {0, 0, 0}, 2, 2},  // the search wraps back to the current one
      {{0, 0, 0}, {0, 0, 0}, 1, -1},
      {{3, 0, 3}, {2, 0, 2}, 2, -1},  // wrapping finds no one
  };
  for (const Case& rCase : aCases)
  {
    Start(3);
    m_oScene.m_iGameOvers = 0;
    for (int i = 0; i < 3; i++)
    {
      m_oGame.m_aPlayers[i].m_iLives = rCase.aiLives[i];
      m_oGame.m_aPlayers[i].m_iLevelReached = rCase.aiReached[i];
    }
    m_oGame.m_iCurrentPlayer = rCase.iCurrent;
    m_oGame.m_iLevel = rCase.aiReached[rCase.iCurrent];
    ATapperRules::EndPlayerTurn(m_oGame);
    if (rCase.iNext < 0)
      EXPECT_EQ(m_oScene.m_iGameOvers, 1) << rCase.iCurrent;
    else
    {
      EXPECT_EQ(m_oScene.m_iGameOvers, 0) << rCase.iCurrent;
      EXPECT_EQ(m_oGame.m_iCurrentPlayer, rCase.iNext);
      EXPECT_EQ(m_oGame.m_iLevel, rCase.aiReached[rCase.iNext]) << "at the player's stored level";
    }
  }
}

TEST_F(ATapperFlowTest, TheAmbientSoundsPlayOnlyWhileALevelIsPlayed)
{
  Start();
  ASSERT_FALSE(m_oScene.m_aAmbient.empty());
  EXPECT_FALSE(m_oScene.m_aAmbient.back()) << "resumed as the level starts";
  ATapperRules::FailLevel(m_oGame, -1);
  EXPECT_TRUE(m_oScene.m_aAmbient.back()) << "paused on the lost turn";
  RunCurtain();
  EXPECT_EQ(m_oScene.m_iGameOvers, 1);
  EXPECT_TRUE(m_oScene.m_aAmbient.back()) << "paused over the game-over screen";
}

TEST_F(ATapperFlowTest, AScoreJumpPastSeveralMultiplesGivesOneExtraLifeStep)
{
  Start();
  TapperPlayerRecord& rRecord = m_oGame.GetCurrentPlayer();
  rRecord.m_iLives = 2;
  ATapperRules::AddPoints(m_oGame, rRecord, 1600);  // past 500, 1000 and 1500
  EXPECT_EQ(rRecord.m_iExtraLifeSteps, 1);
  EXPECT_EQ(rRecord.m_iLives, 3);
  EXPECT_EQ(m_oScene.m_iExtraLives, 1);
  // With full lives the step still counts.
  ATapperRules::AddPoints(m_oGame, rRecord, 0);
  EXPECT_EQ(rRecord.m_iExtraLifeSteps, 2);
  EXPECT_EQ(rRecord.m_iLives, 3);
  EXPECT_EQ(m_oScene.m_iExtraLives, 1);
  // None while the countdown runs.
  m_oScene.m_bCountdown = true;
  ATapperRules::AddPoints(m_oGame, rRecord, 0);
  EXPECT_EQ(rRecord.m_iExtraLifeSteps, 2);
}

TEST_F(ATapperFlowTest, LivesStayWithinZeroAndTheMaximum)
{
  Start();
  TapperPlayerRecord& rRecord = m_oGame.GetCurrentPlayer();
  ATapperRules::AddLives(m_oGame, rRecord, 5);
  EXPECT_EQ(rRecord.m_iLives, 3);
  ATapperRules::AddLives(m_oGame, rRecord, -1);
  EXPECT_EQ(rRecord.m_iLives, 2);
  EXPECT_EQ(m_oScene.m_iLifeRow, -1) << "the row changes by what changed";
  ATapperRules::FailLevel(m_oGame, -1);
  EXPECT_EQ(rRecord.m_iLives, 0);
  ATapperRules::AddLives(m_oGame, rRecord, -2147483647);
  EXPECT_EQ(rRecord.m_iLives, 0);
}

TEST_F(ATapperFlowTest, TheTimeBonusIsPaidOnlyUnderPar)
{
  Start();
  const TapperLevel& rLevel = *m_oData.GetLevel(0);  // par 30 s, 10 a second
  EXPECT_EQ(ATapperRules::GetTimeBonus(rLevel, 25.5f), 45);
  EXPECT_EQ(ATapperRules::GetTimeBonus(rLevel, 30.0f), 0);
  EXPECT_EQ(ATapperRules::GetTimeBonus(rLevel, 31.0f), 0);
  m_oGame.m_fLevelTime = 20.0f;
  ATapperRules::AdvanceLevel(m_oGame);
  EXPECT_EQ(m_oGame.m_aPlayers[0].m_iTimeBonus, 100);
  EXPECT_EQ(m_oGame.m_aPlayers[0].m_iScore, 100);
  EXPECT_EQ(m_oGame.m_iLevel, 1);
  EXPECT_EQ(m_oScene.m_iCountdowns, 1);
}

TEST_F(ATapperFlowTest, TheCurtainWaitsForAMugInFlight)
{
  Start();
  Empty();
  m_oGame.m_iGone = m_oData.GetLevel(0)->m_iQuota;
  ASSERT_GE(SlideMug(1, 3.0f), 0);
  Frames(1);
  EXPECT_EQ(m_oGame.m_iCurtainMode, 0);
  for (int i = 0; i < 300 && m_oGame.m_iCurtainMode == 0; i++) Frames(1);
  EXPECT_EQ(m_oGame.m_iCurtainMode, 1) << "once the mug has broken";
  EXPECT_EQ(ATapperRules::CountFlyingMugs(m_oGame), 0);
}

TEST_F(ATapperFlowTest, TheBartenderLooksAboutOnlyInFramesThatMoveHim)
{
  Start();
  Empty();
  m_oScene.m_bCountdown = true;
  Frames(2);
  EXPECT_EQ(m_oScene.m_iLookAbouts, 0) << "the countdown";
  m_oScene.m_bCountdown = false;
  Frames(2);
  EXPECT_EQ(m_oScene.m_iLookAbouts, 2) << "play";
  m_oGame.m_iGone = m_oData.GetLevel(0)->m_iQuota;
  Frames(2);
  EXPECT_EQ(m_oGame.m_iCurtainMode, 1);
  EXPECT_EQ(m_oScene.m_iLookAbouts, 2) << "the level served, and its curtain";
}

// Of three customers at the start of a level of two lanes, the second is
// refused (lane 1's door is taken): the third still comes, in lane 2.
TEST_F(ATapperFlowTest, ARefusedStartCustomerLeavesTheOthersToCome)
{
  m_oFile.aLevels[0].aiInts[0] = 3;
  m_oFile.aLevels[0].aiInts[1] = 2;
  m_oFile.aLevels[0].aiInts[6] = 10;
  m_oScene.m_aiRandomInts = {0, 0, 1};  // the lanes picked: 1, 1, 2
  Start();
  EXPECT_EQ(m_oGame.m_iActive, 2);
  EXPECT_EQ(m_oGame.m_aiLaneActive[0], 1);
  EXPECT_EQ(m_oGame.m_aiLaneActive[1], 1);
}

// A level asking for more start customers than the 32 the game holds (the
// demo's first level at 2^31-1, a fuzzed file's second at 33,554,432)
// starts after at most 32 tries, with the customers its doors take, and
// plays on.
TEST_F(ATapperFlowTest, ALevelAskingForMoreCustomersThanTheGameHoldsStartsAtOnce)
{
  struct Case
  {
    int iLevel;
    int32_t iAsked;
    int iAtDoors;  // one customer at each of the level's doors
  };
  for (const Case& rCase : {Case{0, INT32_MAX, 2}, Case{1, 33554432, 4}})
  {
    m_oFile = fixtures::DemoTapperData();
    m_oFile.aLevels[size_t(rCase.iLevel)].aiInts[0] = rCase.iAsked;
    m_oLog.Clear();
    Start();
    EXPECT_TRUE(m_oLog.Saw(std::to_string(rCase.iAsked) + " start customers in level " + std::to_string(rCase.iLevel + 1) + ", 32 kept"));
    m_oGame.m_iLevel = rCase.iLevel;
    const int iBefore = m_oScene.m_iRandomFloats;
    ATapperRules::StartLevel(m_oGame);
    // A kind picked for every try, and a few draws for each customer who came.
    EXPECT_LT(m_oScene.m_iRandomFloats - iBefore, 100) << rCase.iAsked;
    EXPECT_EQ(m_oGame.m_iActive, rCase.iAtDoors) << rCase.iAsked;
    Frames(90);
    EXPECT_LE(m_oGame.m_iActive, ATapperGame::NUM_CUSTOMERS);
    EXPECT_EQ(m_oGame.m_iLevel, rCase.iLevel);
  }
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

// Winning, he turns from the tap (his idle facing) to face the other way;
// losing, he faces down the bar. The curtain's frames leave him as placed.
TEST_F(ATapperFlowTest, TheBartenderIsTurnedAsTheCurtainStarts)
{
  constexpr int kBartender = ATapperWorld::ACTOR_BARTENDER;
  Start();
  Empty();
  const TVector4 vIdle = m_oScene.m_oFacing[{kBartender, 0}];
  EXPECT_FLOAT_EQ(vIdle.z, -1.0f) << "the taps' wall, +90 degrees from down the bar (+x)";
  ATapperRules::CompleteLevel(m_oGame);
  Frames(3);
  const TVector4 vWon = m_oScene.m_oFacing[{kBartender, 0}];
  EXPECT_FLOAT_EQ(vWon.x, 0.0f);
  EXPECT_FLOAT_EQ(vWon.z, 1.0f);
  RunCurtain();
  EXPECT_FLOAT_EQ(m_oScene.m_oFacing[std::make_pair(kBartender, 0)].z, -1.0f) << "the next level";
  ATapperRules::FailLevel(m_oGame, -1);
  Frames(3);
  const TVector4 vLost = m_oScene.m_oFacing[{kBartender, 0}];
  EXPECT_FLOAT_EQ(vLost.x, 1.0f);
  EXPECT_FLOAT_EQ(vLost.z, 0.0f);
}

TEST_F(ATapperFlowTest, TheHighScoreTableFollowsTheVariant)
{
  const int aiCases[][2] = {{0, 59}, {1, 60}, {3, 62}, {-4, 59}, {9, 62}};
  for (const auto& rCase : aiCases) EXPECT_EQ(ATapperRules::GetHighScoreTable(rCase[0]), rCase[1]);
}

// The barkeeper stands 1.3 from his locator, along its rotation's x, y, z
// turned a quarter about the vertical (z onto x, x onto -z), with the
// locator's w.
TEST(ATapperBarkeeper, StandsBesideHisLocatorAlongItsRotationTurnedAQuarter)
{
  struct Case
  {
    TVector4 vPosition, vRotation, vWant;
  };
  const Case aCases[] = {
      {TVector4(2.0f, 0.0f, 8.0f, 1.0f), TVector4(0.0f, 0.0f, -1.0f, 1.0f), TVector4(0.7f, 0.0f, 8.0f, 1.0f)},
      {TVector4(0.0f, 5.0f, 0.0f, 1.0f), TVector4(1.0f, 0.0f, 0.0f, 1.0f), TVector4(0.0f, 5.0f, -1.3f, 1.0f)},
      {TVector4(1.0f, 2.0f, 3.0f, 1.0f), TVector4(0.0f, 1.0f, 0.0f, 0.0f), TVector4(1.0f, 3.3f, 3.0f, 1.0f)},
      {TVector4(0.0f, 0.0f, 0.0f, 0.0f), TVector4(0.6f, 0.0f, 0.8f, 1.0f), TVector4(1.04f, 0.0f, -0.78f, 0.0f)},
  };
  for (const Case& rCase : aCases)
  {
    const TVector4 v = ATapperRules::GetBarkeeperPosition(rCase.vPosition, rCase.vRotation);
    SCOPED_TRACE(testing::Message() << rCase.vRotation.x << " " << rCase.vRotation.y << " " << rCase.vRotation.z);
    EXPECT_NEAR(v.x, rCase.vWant.x, 1e-5f);
    EXPECT_NEAR(v.y, rCase.vWant.y, 1e-5f);
    EXPECT_NEAR(v.z, rCase.vWant.z, 1e-5f);
    EXPECT_EQ(v.w, rCase.vWant.w);
  }
}

// Mugs

TEST_F(ATapperFlowTest, AFullMugNobodyTakesRunsOffItsTableAndBreaks)
{
  struct Case
  {
    int iBreakPenalty;
    int iCurtain;
    int iLives;
  };
  const Case aCases[] = {{20, 0, 2}, {-1, 2, 0}};
  for (const Case& rCase : aCases)
  {
    m_oFile.aiInts[9] = rCase.iBreakPenalty;
    Start();
    Empty();
    m_oScene.m_aPoints.clear();
    const int m = SlideMug(1, 3.0f);
    ASSERT_GE(m, 0);
    float fFellAt = 0.0f;
    for (int i = 0; i < 300 && m_oGame.m_aMugs[m].m_iState == TapperMug::SLIDING_FULL; i++)
    {
      Frames(1);
      fFellAt = m_oGame.m_aMugs[m].m_vPosition.x;
    }
    // The slide's start at x = 1, its length 7, and 0.3 more.
    EXPECT_GT(fFellAt, 8.3f);
    EXPECT_LT(fFellAt, 8.45f);
    ASSERT_FALSE(m_oScene.m_aPoints.empty());
    EXPECT_EQ(m_oScene.m_aPoints[0], -rCase.iBreakPenalty);
    for (int i = 0; i < 300 && m_oGame.m_aMugs[m].m_iState == TapperMug::FALLING; i++) Frames(1);
    EXPECT_EQ(m_oGame.m_aMugs[m].m_iState, TapperMug::FREE);
    EXPECT_EQ(m_oGame.m_iCurtainMode, rCase.iCurtain) << rCase.iBreakPenalty;
    EXPECT_EQ(m_oGame.GetCurrentPlayer().m_iLives, rCase.iLives) << rCase.iBreakPenalty;
    EXPECT_EQ(std::count(m_oScene.m_aCues.begin(), m_oScene.m_aCues.end(), ATapperGame::CUE_BREAK), 1);
    m_oScene.m_aCues.clear();
  }
}

TEST_F(ATapperFlowTest, AnEmptyMugPastTheBarEndBreaksAndCostsInt10OnlyWhenNotNegative)
{
  for (int iPenalty : {10, -1})
  {
    m_oFile.aiInts[10] = iPenalty;
    Start();
    Empty();
    m_oScene.m_aPoints.clear();
    ATapperRules::TakeMug(m_oGame);
    const int m = m_oGame.m_oBartender.m_iMug;
    m_oGame.m_oBartender.m_iMug = -1;
    TapperMug& rMug = m_oGame.m_aMugs[m];
    rMug.m_iState = TapperMug::SLIDING_EMPTY;
    rMug.m_iLane = 3;  // the bartender stands at lane 2
    rMug.m_vPosition = LanePoint(2.0f, 3);
    rMug.m_vVelocity = TVector4(-3.0f, 0.0f, 0.0f, 0.0f);
    rMug.m_bEmptyShown = TTRUE;
    for (int i = 0; i < 300 && rMug.m_iState != TapperMug::FREE; i++) Frames(1);
    EXPECT_EQ(m_oGame.GetCurrentPlayer().m_iLives, 2) << iPenalty;
    EXPECT_EQ(m_oGame.GetCurrentPlayer().m_iPenaltyPoints, iPenalty >= 0 ? -iPenalty : 0);
    EXPECT_EQ(m_oScene.m_aPoints.size(), iPenalty >= 0 ? 1u : 0u);
  }
}

// The taps run along +z: "back along the tap axis" is towards -z.
TEST_F(ATapperFlowTest, PointsTextsStandAboveAndBackAlongTheTaps)
{
  Start();
  Empty();
  m_oScene.m_avPointsAt.clear();
  ATapperRules::TakeMug(m_oGame);
  const int m = m_oGame.m_oBartender.m_iMug;
  m_oGame.m_oBartender.m_iMug = -1;
  ATapperRules::CatchEmpty(m_oGame, m);
  ASSERT_EQ(m_oScene.m_avPointsAt.size(), 1u);
  const TVector4 vCatch = m_oScene.m_avPointsAt[0];
  EXPECT_FLOAT_EQ(vCatch.y, -2.5f);
  EXPECT_FLOAT_EQ(vCatch.z, LanePoint(0.0f, 2).z - 0.3f);
  // An empty past the bar end of lane 3: its penalty where it fell.
  ATapperRules::TakeMug(m_oGame);
  const int e = m_oGame.m_oBartender.m_iMug;
  m_oGame.m_oBartender.m_iMug = -1;
  TapperMug& rMug = m_oGame.m_aMugs[e];
  rMug.m_iState = TapperMug::SLIDING_EMPTY;
  rMug.m_iLane = 3;
  rMug.m_vPosition = LanePoint(2.0f, 3);
  rMug.m_vVelocity = TVector4(-3.0f, 0.0f, 0.0f, 0.0f);
  rMug.m_bEmptyShown = TTRUE;
  for (int i = 0; i < 300 && rMug.m_iState == TapperMug::SLIDING_EMPTY; i++) Frames(1);
  ASSERT_EQ(m_oScene.m_avPointsAt.size(), 2u);
  EXPECT_FLOAT_EQ(m_oScene.m_avPointsAt[1].y, rMug.m_vPosition.y - 0.3f);
  EXPECT_FLOAT_EQ(m_oScene.m_avPointsAt[1].z, rMug.m_vPosition.z - 0.6f);
}

TEST_F(ATapperFlowTest, TheRunningBartenderTakesBackHisOwnMugWithoutPoints)
{
  Start();
  Empty();
  const int m = SlideMug(2, 3.0f);
  ATapperRules::RunOut(m_oGame, TTRUE);
  for (int i = 0; i < 30 && m_oGame.m_aMugs[m].m_iState != TapperMug::FREE; i++) Frames(1);
  EXPECT_EQ(m_oGame.m_aMugs[m].m_iState, TapperMug::FREE);
  EXPECT_EQ(m_oGame.GetCurrentPlayer().m_iScore, 0);
  EXPECT_TRUE(m_oScene.m_aPoints.empty());
}

TEST_F(ATapperFlowTest, AFastMugIsCaughtByTheCustomerItPassesWithinOneFrame)
{
  Start();
  const int c = ActiveCustomer();
  ASSERT_GE(c, 0);
  TapperCustomer& rCustomer = m_oGame.m_aCustomers[c];
  rCustomer.m_vPosition = rCustomer.m_vPrevious = LanePoint(2.0f, rCustomer.m_iLane);
  const int m = SlideMug(rCustomer.m_iLane, 60.0f);  // 2 units in a frame, from 0.7 past him
  Frames(1);
  EXPECT_EQ(m_oGame.m_aMugs[m].m_iState, TapperMug::IN_HAND);
  EXPECT_EQ(rCustomer.m_iState, TapperCustomer::PUSHED);
  EXPECT_EQ(rCustomer.m_iCaught, 1);
  EXPECT_EQ(m_oGame.GetCurrentPlayer().m_iServingPoints, 10);
  EXPECT_GT(rCustomer.m_fPushSpeed, 40.0f) << "pushed by the mug's own speed";
}

TEST_F(ATapperFlowTest, ABreakDuringACurtainCostsNothing)
{
  Start();
  Empty();
  const int m = SlideMug(1, 3.0f);
  m_oGame.m_aMugs[m].m_iState = TapperMug::FALLING;
  m_oGame.m_iCurtainMode = 2;
  m_oGame.m_fCurtainTimer = 100.0f;
  for (int i = 0; i < 300 && m_oGame.m_aMugs[m].m_iState != TapperMug::FREE; i++) Frames(1);
  EXPECT_EQ(m_oGame.m_aMugs[m].m_iState, TapperMug::FREE);
  EXPECT_EQ(m_oGame.GetCurrentPlayer().m_iLives, 3);
  for (const std::string& rAnimation : m_oScene.m_aAnimations) EXPECT_EQ(rAnimation.find("drop_glass"), std::string::npos);
}

// With int[9] negative every break ends the turn: under the lost turn's
// curtain too the update says so (and the turn stays as it was lost).
TEST_F(ATapperFlowTest, WithInt9NegativeABreakUnderTheLostTurnsCurtainStillEndsTheUpdate)
{
  m_oFile.aiInts[9] = -1;
  Start();
  Empty();
  const int m = SlideMug(1, 3.0f);
  m_oGame.m_aMugs[m].m_iState = TapperMug::FALLING;
  m_oGame.m_iCurtainMode = 2;
  bool bEnded = false;
  for (int i = 0; i < 300 && m_oGame.m_aMugs[m].m_iState != TapperMug::FREE; i++) bEnded = ATapperRules::UpdateMugs(m_oGame, 1.0f / 30.0f);
  EXPECT_EQ(m_oGame.m_aMugs[m].m_iState, TapperMug::FREE);
  EXPECT_TRUE(bEnded);
  EXPECT_EQ(m_oGame.m_iCurtainMode, 2);
  EXPECT_EQ(m_oGame.GetCurrentPlayer().m_iLives, 3);
}

TEST_F(ATapperFlowTest, AFifthTipIsNotPlacedAndTipsInReachAreCollected)
{
  Start();
  for (int i = 0; i < 4; i++) EXPECT_EQ(ATapperRules::PlaceCoin(m_oGame, LanePoint(0.2f * float(i), 2)), i);
  EXPECT_EQ(ATapperRules::PlaceCoin(m_oGame, LanePoint(5.0f, 2)), -1);
  ATapperRules::UpdateCoins(m_oGame, 0.1f);
  EXPECT_EQ(m_oGame.GetCurrentPlayer().m_iTips, 4) << "all within float[38] of the tap, on one frame";
  EXPECT_EQ(ATapperRules::OnCoinCollected(m_oGame, 2), 2);
  EXPECT_EQ(ATapperRules::OnCoinCollected(m_oGame, 7), 4) << "none of the coins";
  EXPECT_EQ(ATapperRules::PlaceCoin(m_oGame, LanePoint(5.0f, 2)), 2);
}

TEST_F(ATapperFlowTest, OneCollectedTipInFourGetsAWordOfThanks)
{
  for (int iRandom : {0, 1, 3})
  {
    SCOPED_TRACE(iRandom);
    Start();
    m_oScene.m_iRandom = iRandom;
    m_oScene.m_aCues.clear();
    ATapperRules::PlaceCoin(m_oGame, LanePoint(0.2f, 2));
    ATapperRules::UpdateCoins(m_oGame, 0.1f);
    EXPECT_EQ(std::count(m_oScene.m_aCues.begin(), m_oScene.m_aCues.end(), int(ATapperGame::CUE_TIP_VOICE)), iRandom == 0 ? 1 : 0);
  }
}
