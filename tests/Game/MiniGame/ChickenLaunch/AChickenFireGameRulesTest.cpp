// Chicken launch's rules over its record, on a scene that records what they
// ask of it: the bash's countdown, ticks and judgement, the turn cycle, the
// speed and lane limits, rings and boosts, the stall, the impacts (zones, the
// board's score, surfaces by exact name, the floor glance outside the lane,
// a tumbling fall into a collider) and the result rows and tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MiniGame/ChickenLaunch/AChickenFireGame.h"

using namespace Vorlen;
namespace ChickenRules = AChickenFireRules;

namespace {

struct TChickenScene : AChickenFireWorld
{
  TINT32 PlayCue(TINT32 a_iCue, const TVector4&, TFLOAT) override
  {
    m_aCues.push_back(a_iCue);
    return a_iCue;
  }
  TBOOL IsCueUsed(TINT32 a_iHandle) override { return a_iHandle != -1 && m_bCuesSound; }
  void SetForcedMusic(TINT32 a_iMusic) override
  {
    m_iMusic = a_iMusic;
    m_iAppliedMusic = -1;
  }
  void ApplyForcedMusic() override { m_iAppliedMusic = m_iMusic; }
  void StartBoostFeathers() override { m_iFeatherStarts++; }
  void TurnBoostFeathers(const TVector4& a_rDirection) override { m_aFeatherTurns.push_back(a_rDirection); }
  void PlayChicken(TINT32 a_iAnimation) override { m_aAnimations.push_back(a_iAnimation); }
  void SetCountdown(TINT32 a_iNumber) override
  {
    if (m_aCountdown.empty() || m_aCountdown.back() != a_iNumber) m_aCountdown.push_back(a_iNumber);
  }
  void ShowMessage(TINT32 a_iText) override { m_aMessages.push_back(a_iText); }
  TBOOL CastTerrain(const TVector4&, const TVector4&, TFLOAT, AChickenFireHit& a_rHit) override
  {
    if (m_oSurface.empty()) return TFALSE;
    a_rHit.m_fDistance = 1.0f;
    a_rHit.m_szSurface = m_oSurface.c_str();
    a_rHit.m_iType = m_iSurfaceType;
    return TTRUE;
  }
  TINT32 CastObjects(const TVector4&, const TVector4&, TFLOAT, AChickenFireHit* a_pHits, TINT32 a_iMaxHits) override
  {
    const TINT32 iCount = std::min(TINT32(m_aObjectHits.size()), a_iMaxHits);
    for (TINT32 i = 0; i < iCount; i++) a_pHits[i] = m_aObjectHits[i];
    return iCount;
  }
  void CreateEffect(const char* a_szEffect, const TVector4& a_rAt, const TVector4&) override { m_aEffects.push_back({a_szEffect, a_rAt}); }
  TVector4 GetContactNormalSum(const TVector4&, const TVector4&) override { return m_vNormal; }
  int CountEffects(const std::string& a_rName) const
  {
    return int(std::count_if(m_aEffects.begin(), m_aEffects.end(), [&](const auto& rEffect) { return rEffect.first == a_rName; }));
  }
  int Count(int a_iCue) const { return int(std::count(m_aCues.begin(), m_aCues.end(), a_iCue)); }
  bool Has(const std::vector<int>& a_rList, int a_iValue) const { return std::find(a_rList.begin(), a_rList.end(), a_iValue) != a_rList.end(); }

  std::vector<int> m_aCues;
  std::vector<int> m_aAnimations;
  std::vector<int> m_aCountdown;
  std::vector<int> m_aMessages;
  int m_iMusic = -1;
  int m_iAppliedMusic = -1;
  int m_iFeatherStarts = 0;
  std::vector<TVector4> m_aFeatherTurns;
  bool m_bCuesSound = false;
  std::string m_oSurface;
  int m_iSurfaceType = 0;
  TVector4 m_vNormal = TVector4(0.0f, 0.0f, 0.0f, 0.0f);
  std::vector<AChickenFireHit> m_aObjectHits;
  std::vector<std::pair<std::string, TVector4>> m_aEffects;
};

class AChickenFireRulesTest : public ::testing::Test
{
protected:
  AChickenFireRulesTest()
  {
    m_oGame.m_vTarget = TVector4(0.0f, -5.0f, -200.0f, 1.0f);
    m_oGame.m_fInnerRadius = 1.0f;
    m_oGame.m_fRingWidth = 4.5f;
    ChickenRules::StartTurn(m_oGame, TFALSE);
  }
  // In flight along -z at a height, power 1.
  void Fly(TFLOAT a_fX, TFLOAT a_fZ = 0.0f)
  {
    m_oGame.m_iPhase = AChickenFireGame::PHASE_FLYING;
    m_oGame.m_vChicken = TVector4(a_fX, -10.0f, a_fZ, 1.0f);
    m_oGame.m_vDirection = TVector4(0.0f, 0.0f, -1.0f, 0.0f);
    m_oGame.m_fPower = 1.0f;
  }

  AChickenFireGame m_oGame;
  TChickenScene m_oScene;
};

}  // namespace

TEST_F(AChickenFireRulesTest, TheBashCountsDownFromFiveAndTicksEachWholeSecond)
{
  m_oGame.m_iPhase = AChickenFireGame::PHASE_READY;
  ChickenRules::StartBash(m_oGame, m_oScene);
  EXPECT_EQ(m_oGame.m_iPhase, AChickenFireGame::PHASE_BASHING);
  EXPECT_EQ(m_oScene.m_aCues, std::vector<int>{125});
  EXPECT_FLOAT_EQ(m_oGame.m_fPower, 0.1f);
  for (int i = 0; i < 40 && m_oGame.m_iPhase == AChickenFireGame::PHASE_BASHING; i++) ChickenRules::UpdateBash(m_oGame, m_oScene, 0.3f);
  EXPECT_EQ(m_oGame.m_iPhase, AChickenFireGame::PHASE_JUDGE);
  EXPECT_EQ(m_oScene.m_aCountdown, (std::vector<int>{5, 4, 3, 2, 1}));
  EXPECT_EQ(m_oScene.Count(138), 4);
  EXPECT_EQ(m_oScene.Count(139), 1);
  // Left alone the power fell to 0: under power.
  EXPECT_FLOAT_EQ(m_oGame.m_fPower, 0.0f);

  // A timer that lands on 0 exactly ends the bash without the last tick.
  TChickenScene oExact;
  AChickenFireGame oGame;
  ChickenRules::StartBash(oGame, oExact);
  while (oGame.m_iPhase == AChickenFireGame::PHASE_BASHING) ChickenRules::UpdateBash(oGame, oExact, 0.5f);
  EXPECT_EQ(oExact.Count(138), 4);
  EXPECT_EQ(oExact.Count(139), 0);
}

TEST_F(AChickenFireRulesTest, PressesAddPowerUntilTheLastFrameAndTheJudgementPicksTheOutcome)
{
  ChickenRules::StartBash(m_oGame, m_oScene);
  m_oGame.m_oTuning.m_fBashRed = 0.0f;
  m_oGame.GetInput().m_bPressed = TTRUE;
  ChickenRules::UpdateBash(m_oGame, m_oScene, 0.5f);
  EXPECT_FLOAT_EQ(m_oGame.m_fPower, 0.2f);
  // The press in the frame the countdown ends adds nothing.
  m_oGame.m_fTimer = 0.2f;
  ChickenRules::UpdateBash(m_oGame, m_oScene, 0.3f);
  EXPECT_EQ(m_oGame.m_iPhase, AChickenFireGame::PHASE_JUDGE);
  EXPECT_FLOAT_EQ(m_oGame.m_fPower, 0.2f);

  struct Case
  {
    float fPower;
    int iPhase;
    int iMusic;
  };
  const AChickenFireTuning oTuning;
  for (const Case& rCase : {Case{oTuning.m_fOverPowerBash, AChickenFireGame::PHASE_THROW, 52},
                            Case{oTuning.m_fUnderPowerBash, AChickenFireGame::PHASE_UNDER_POWER_FAIL, 51},
                            Case{0.86f, AChickenFireGame::PHASE_OVER_POWER_FAIL, 50}, Case{0.6f, AChickenFireGame::PHASE_THROW, 52}})
  {
    SCOPED_TRACE(rCase.fPower);
    m_oGame.m_fPower = rCase.fPower;
    ChickenRules::Judge(m_oGame, m_oScene);
    EXPECT_EQ(m_oGame.m_iPhase, rCase.iPhase);
    EXPECT_EQ(m_oScene.m_iMusic, rCase.iMusic);
    // Applied at once, not at the music's next choice.
    EXPECT_EQ(m_oScene.m_iAppliedMusic, rCase.iMusic);
  }
}

TEST_F(AChickenFireRulesTest, TwoPlayersTakeTurnsAndACycleStartsAgainWithThePointsCleared)
{
  m_oGame.m_iPlayerCount = 2;
  m_oGame.m_iScore = 6;
  m_oGame.m_iBonus = 5;
  ChickenRules::StartTurn(m_oGame, TTRUE);
  EXPECT_EQ(m_oGame.m_iCurrentPlayer, 1);
  EXPECT_EQ(m_oGame.m_aiPoints[0], 12);
  EXPECT_EQ(m_oGame.m_iScore, -1);
  EXPECT_EQ(m_oGame.m_iBoostsLeft, 1);
  EXPECT_EQ(m_oGame.m_iPhase, AChickenFireGame::PHASE_AWAIT_COUNTDOWN);
  // Player 2's turn ends (or someone fails): a new cycle at player 1.
  ChickenRules::StartTurn(m_oGame, TFALSE);
  EXPECT_EQ(m_oGame.m_iCurrentPlayer, 0);
  EXPECT_EQ(m_oGame.m_aiPoints[0], 0);
}

TEST_F(AChickenFireRulesTest, SpeedStaysWithinItsLimitsAndTheLaneWarnsThenEnds)
{
  for (float fPower : {0.0f, 0.2f, 1.0f, 2.5f, 3.0f})
  {
    SCOPED_TRACE(fPower);
    const TFLOAT fSpeed = ChickenRules::GetSpeed(fPower);
    EXPECT_GE(fSpeed, 10.0f);
    EXPECT_LE(fSpeed, 60.0f);
  }
  struct Case
  {
    float fX;
    bool bWarning;
    bool bOut;
  };
  for (const Case& rCase : {Case{30.0f, false, false}, Case{-43.0f, true, false}, Case{43.5f, false, true}})
  {
    SCOPED_TRACE(rCase.fX);
    TChickenScene oScene;
    Fly(rCase.fX);
    EXPECT_EQ(ChickenRules::CheckFlightLimits(m_oGame, oScene, 0.02f), rCase.bOut);
    EXPECT_EQ(m_oGame.m_iPhase == AChickenFireGame::PHASE_OUT_OF_RANGE, rCase.bOut);
    EXPECT_EQ(oScene.Count(137), rCase.bWarning ? 1 : 0);
    EXPECT_EQ(oScene.Has(oScene.m_aMessages, 1042), rCase.bWarning);
    EXPECT_EQ(oScene.Count(160), rCase.bOut ? 1 : 0);
  }
}

TEST_F(AChickenFireRulesTest, RingsFlownThroughGiveBonusAndBoostsUpToFive)
{
  for (int i = 0; i < 7; i++) m_oGame.AddRing(TVector4(i == 6 ? 3.0f : 0.0f, -10.0f, -10.0f - 10.0f * float(i), 1.0f));
  EXPECT_EQ(m_oGame.m_avRings[0].z, -10.0f);
  Fly(0.0f);
  m_oGame.m_iBoostsLeft = 1;
  for (int i = 0; i < 7; i++)
  {
    m_oGame.m_vChicken.z = -10.5f - 10.0f * float(i);
    ChickenRules::UpdateRings(m_oGame, m_oScene, 0.02f);
  }
  EXPECT_EQ(m_oGame.m_iRingsPassed, 7);
  EXPECT_EQ(m_oGame.m_iBoostsLeft, 5);
  // The seventh ring, 3 off the chicken, passed without a bonus.
  EXPECT_EQ(m_oGame.m_iBonus, 30);
  EXPECT_EQ(m_oGame.m_iRingPoints, 30);
  EXPECT_EQ(m_oScene.Count(134), 6);
  // Past the list's room: skipped.
  for (int i = 0; i < AChickenFireGame::MAX_RINGS; i++) m_oGame.AddRing(TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(m_oGame.m_iNumRings, AChickenFireGame::MAX_RINGS);
}

TEST_F(AChickenFireRulesTest, ABoostStartsOnAPressAndItsFeathersBlowBackEveryFrame)
{
  Fly(0.0f);
  m_oGame.m_vDirection = TVector4(0.6f, 0.0f, -0.8f, 0.0f);
  m_oGame.m_iBoostsLeft = 1;
  m_oGame.GetInput().m_bPressed = TTRUE;
  ChickenRules::UpdateFlying(m_oGame, m_oScene, 0.02f);
  EXPECT_TRUE(m_oGame.m_bBoosting);
  EXPECT_EQ(m_oGame.m_iBoostsLeft, 0);
  EXPECT_EQ(m_oScene.m_iFeatherStarts, 1);
  EXPECT_EQ(m_oScene.Count(141), 1);
  // The press with no boost left starts nothing; the feathers still turn.
  ChickenRules::UpdateFlying(m_oGame, m_oScene, 0.02f);
  EXPECT_EQ(m_oScene.m_iFeatherStarts, 1);
  ASSERT_EQ(m_oScene.m_aFeatherTurns.size(), 2u);
  EXPECT_FLOAT_EQ(m_oScene.m_aFeatherTurns[0].x, -0.6f);
  EXPECT_FLOAT_EQ(m_oScene.m_aFeatherTurns[0].z, 0.8f);
}

TEST_F(AChickenFireRulesTest, TwoSecondsOfStallDive)
{
  Fly(0.0f, -20.0f);
  m_oGame.m_fPower = 0.0f;
  int iFrames = 0;
  while (m_oGame.m_iPhase == AChickenFireGame::PHASE_FLYING && iFrames < 200)
  {
    ChickenRules::UpdateFlying(m_oGame, m_oScene, 0.1f);
    m_oGame.m_fPower = 0.0f;
    iFrames++;
  }
  EXPECT_EQ(m_oGame.m_iPhase, AChickenFireGame::PHASE_STALL_DIVE);
  EXPECT_NEAR(float(iFrames) * 0.1f, 2.0f, 0.11f);
  // Steep and fast enough, it flies again.
  for (int i = 0; i < 100 && m_oGame.m_iPhase == AChickenFireGame::PHASE_STALL_DIVE; i++) ChickenRules::UpdateStallDive(m_oGame, m_oScene, 0.1f);
  EXPECT_EQ(m_oGame.m_iPhase, AChickenFireGame::PHASE_FLYING);
}

TEST_F(AChickenFireRulesTest, AZoneScoresItsValueWithATimeBonusAndTheBoardByDistance)
{
  Fly(0.0f, -190.0f);
  m_oGame.m_fFlightTime = 20.0f;
  m_oScene.m_oSurface = "success_10";
  TFLOAT fDistance = 0.0f;
  const TINT32 iOutcome = ChickenRules::CheckCollision(m_oGame, m_oScene, fDistance);
  EXPECT_EQ(iOutcome, 14);
  ChickenRules::ActOnOutcome(m_oGame, m_oScene, iOutcome, fDistance);
  EXPECT_EQ(m_oGame.m_iScore, 9);
  EXPECT_EQ(m_oGame.m_iTimeBonus, 25);
  EXPECT_TRUE(m_oGame.m_bSuccess);
  EXPECT_EQ(m_oGame.m_iPhase, AChickenFireGame::PHASE_END_CAMERA);
  TINT32 aiRows[3];
  ChickenRules::GetResultRows(m_oGame, aiRows);
  EXPECT_EQ(aiRows[1], 100);
  EXPECT_EQ(aiRows[2], 25);

  struct Case
  {
    float fDistance;
    int iScore;
  };
  for (const Case& rCase : {Case{1.0f, 9}, Case{5.5f, 0}, Case{9.0f, 0}, Case{0.0f, 9}, Case{3.25f, 4}})
  {
    SCOPED_TRACE(rCase.fDistance);
    Fly(0.0f);
    m_oGame.m_vChicken = m_oGame.m_vTarget + TVector4(rCase.fDistance, 0.0f, 0.0f, 0.0f);
    ChickenRules::HitBoard(m_oGame, m_oScene, 0.5f);
    EXPECT_EQ(m_oGame.m_iScore, rCase.iScore);
    EXPECT_EQ(m_oGame.m_iPhase, AChickenFireGame::PHASE_BOARD_IMPACT);
  }
}

TEST_F(AChickenFireRulesTest, SurfacesGoByExactNameAndAFloorGlanceOutsideTheLaneCrashes)
{
  struct Case
  {
    const char* szSurface;
    float fX;
    TVector4 vNormal;
    int iOutcome;
    int iPhase;
  };
  const TVector4 vFloor(0.0f, -1.0f, -0.2f, 0.0f);
  for (const Case& rCase : {Case{"board", 0.0f, vFloor, 1, AChickenFireGame::PHASE_FLYING},
                            Case{"collision_barn", 0.0f, vFloor, 15, AChickenFireGame::PHASE_FLYING},
                            Case{"board2", 39.0f, vFloor, 16, AChickenFireGame::PHASE_GROUND_TUMBLE},
                            Case{"board2", 41.0f, vFloor, 16, AChickenFireGame::PHASE_CRASHED},
                            Case{"fence", 0.0f, TVector4(0.0f, 0.0f, 1.0f, 0.0f), 16, AChickenFireGame::PHASE_CRASHED},
                            Case{"col_power", 0.0f, vFloor, 3, AChickenFireGame::PHASE_TUMBLE},
                            Case{"col_tower", 0.0f, vFloor, 4, AChickenFireGame::PHASE_TUMBLE_FALL},
                            Case{"water", 0.0f, vFloor, 2, AChickenFireGame::PHASE_CRASHED}})
  {
    SCOPED_TRACE(std::string(rCase.szSurface) + " " + std::to_string(rCase.fX));
    Fly(rCase.fX, -100.0f);
    TChickenScene oScene;
    oScene.m_oSurface = rCase.szSurface;
    oScene.m_vNormal = rCase.vNormal;
    TFLOAT fDistance = 0.0f;
    EXPECT_EQ(ChickenRules::CheckCollision(m_oGame, oScene, fDistance), rCase.iOutcome);
    EXPECT_EQ(m_oGame.m_iPhase, rCase.iPhase);
  }
  // A zero normal sum: a glance that keeps the direction.
  Fly(0.0f, -100.0f);
  m_oScene.m_oSurface = "rock";
  TFLOAT fDistance = 0.0f;
  EXPECT_EQ(ChickenRules::CheckCollision(m_oGame, m_oScene, fDistance), 16);
  EXPECT_EQ(m_oGame.m_iPhase, AChickenFireGame::PHASE_TUMBLE);
  EXPECT_FLOAT_EQ(m_oGame.m_vDirection.z, -1.0f);
}

// Hits of the objects ray in their order: objects without flag 2 are passed
// over, a hard one bounces at its distance, a tree crashes with leaves
// falling from each of its foliage places.
TEST_F(AChickenFireRulesTest, ObjectHitsWithoutFlagTwoArePassedOverThenAHardOneBouncesOrATreeCrashes)
{
  auto Hit = [](TUINT32 a_uiFlags, TFLOAT a_fDistance) {
    AChickenFireHit oHit;
    oHit.m_uiFlags = a_uiFlags;
    oHit.m_fDistance = a_fDistance;
    oHit.m_vNormal = TVector4(0.0f, 0.0f, 1.0f, 0.0f);
    return oHit;
  };
  Fly(0.0f, -100.0f);
  m_oScene.m_aObjectHits = {Hit(0x20, 0.5f), Hit(0x2, 0.7f), Hit(0x2 | 0x100, 1.5f)};
  TFLOAT fDistance = 0.0f;
  EXPECT_EQ(ChickenRules::CheckCollision(m_oGame, m_oScene, fDistance), 3);
  EXPECT_EQ(m_oGame.m_iPhase, AChickenFireGame::PHASE_TUMBLE);
  EXPECT_FLOAT_EQ(fDistance, 1.5f);

  TChickenScene oTrees;
  AChickenFireHit oTree = Hit(0x2 | 0x10, 1.0f);
  oTree.m_bTree = TTRUE;
  oTree.m_iNumLeaves = 2;
  oTree.m_avLeaves[0] = TVector4(1.0f, -8.0f, -101.0f, 1.0f);
  oTree.m_avLeaves[1] = TVector4(2.0f, -9.0f, -101.0f, 1.0f);
  oTrees.m_aObjectHits = {Hit(0x10, 0.2f), oTree};
  Fly(0.0f, -100.0f);
  EXPECT_EQ(ChickenRules::CheckCollision(m_oGame, oTrees, fDistance), 16);
  EXPECT_EQ(m_oGame.m_iPhase, AChickenFireGame::PHASE_CRASHED);
  EXPECT_FLOAT_EQ(fDistance, 1.0f);
  ASSERT_EQ(oTrees.CountEffects("leavesfall"), 2);
  EXPECT_FLOAT_EQ(oTrees.m_aEffects.back().second.y, -9.0f) << "at the foliage, not at the chicken";
  // 0.75 of the distance on, 0.2 back along the normal.
  EXPECT_FLOAT_EQ(m_oGame.m_vChicken.z, -100.0f - 0.75f + 0.2f);

  TChickenScene oNothing;
  oNothing.m_aObjectHits = {Hit(0x2, 0.5f), Hit(0x100, 0.6f)};
  Fly(0.0f, -100.0f);
  EXPECT_EQ(ChickenRules::CheckCollision(m_oGame, oNothing, fDistance), 0);
  EXPECT_EQ(fDistance, -1.0f);
  EXPECT_EQ(m_oGame.m_iPhase, AChickenFireGame::PHASE_FLYING);
}

TEST_F(AChickenFireRulesTest, ATumblingFallEndsInAColliderOrInTheWater)
{
  for (const char* szSurface : {"board2", "collider", "lake"})
  {
    SCOPED_TRACE(szSurface);
    TChickenScene oScene;
    oScene.m_oSurface = szSurface;
    oScene.m_iSurfaceType = std::string(szSurface) == "lake" ? 18 : 0;
    Fly(0.0f, -100.0f);
    m_oGame.m_iPhase = AChickenFireGame::PHASE_TUMBLE_FALL;
    ChickenRules::UpdateTumbleFall(m_oGame, oScene, 0.02f);
    EXPECT_EQ(m_oGame.m_iPhase, std::string(szSurface) == "board2" ? AChickenFireGame::PHASE_TUMBLE_FALL : AChickenFireGame::PHASE_CRASHED);
    EXPECT_EQ(oScene.Count(140), std::string(szSurface) == "lake" ? 1 : 0);
  }
}

TEST_F(AChickenFireRulesTest, ResultRowsAndHighScoreTables)
{
  m_oGame.m_iRingPoints = 15;
  TINT32 aiRows[3];
  ChickenRules::GetResultRows(m_oGame, aiRows);
  EXPECT_EQ(aiRows[0], 15);
  EXPECT_EQ(aiRows[1], 0);
  EXPECT_EQ(aiRows[2], 0);
  const int aiTables[] = {55, 56, 57, 55, -1};
  for (int i = 0; i < 5; i++) EXPECT_EQ(ChickenRules::GetHighScoreTable(i), aiTables[i]) << i;
}
