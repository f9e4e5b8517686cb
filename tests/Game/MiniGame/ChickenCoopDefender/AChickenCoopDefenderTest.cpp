// The coop defender's state on the yard units' world: what insertion makes
// (thieves in their pools, hens and eggs in the coop, the spots in play),
// the waves, the clock held while a throw is followed, the end and its
// result rows, a data file that does not load, and removal emptying every
// list and giving back the time of day's look and the near plane.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Cameras/ACameraManager.h"
#include "Cameras/AGTAStyleCameraHelper.h"
#include "Fixtures/JWFWriter.h"
#include "Fixtures/MiniGameDataWriter.h"
#include "Fixtures/NetworkWriter.h"
#include "Fixtures/ParticleWriter.h"
#include "FX/AGameTimeFXManager.h"
#include "Game/Units/MiniGameUnits/YardUnitsTestSupport.h"
#include "MiniGame/ChickenCoopDefender/AChickenCoopDefender.h"
#include "Render/ARenderer.h"
#include "Services/AGameMode.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/MiniGameUnits/AChickenCoopDefenderThief.h"

using namespace Vorlen;
using CoopThiefUnderTest = AChickenCoopDefenderThief;
using CoopBlockUnderTest = AChickenCoopDefenderBlock;

namespace {

// Runs the whole minigame state with small generated networks and a generated data file, which
// this subclass loads in place of the game's own. Start inserts the game and ends the countdown;
// Frame moves the clock and then updates. The tests read the game's block (pools, active lists,
// loot, phase, lives) and often write to it, to reach a situation without playing up to it. The
// game object lives as long as the fixture, so each test that inserts it also removes it before
// teardown.
class TestCoop : public AChickenCoopDefender
{
public:
  std::string strFile;

protected:
  // Only the path is replaced; the level still picks the row. GetData hands out a const reference,
  // hence the cast to load into it.
  TBOOL LoadData() override { return const_cast<AChickenCoopDefenderData&>(GetData()).Load(GetLevel(), strFile.c_str()); }
};

class AChickenCoopDefenderTest : public yardtest::YardUnitsTest
{
protected:
  AChickenCoopDefenderTest() : YardUnitsTest({}) {}

  void SetUp() override
  {
    yardtest::YardUnitsTest::SetUp();
    m_pNetworks = std::make_unique<AInteriorNetworkManager>();
    fixtures::Network oCoop = navtest::Row(3);
    // A goal's x is 2 plus its place in this list, so the milk goal, at index 6, stands at x 8.
    // The bottle test counts on that; put a new goal at the end.
    for (const char* szGoal : {"Goal0", "Goal1", "Goal2", "thiefspawn1", "orla", "PlayerStart0", "powerup_full_milk"})
      oCoop.oGoals.push_back(fixtures::NetworkGoal::At(2.0f + float(oCoop.oGoals.size()), 2.0f, 0, szGoal));
    Write("chickencoop", oCoop);
    // Two spots of kind 1 ("Goal3"), one of kind 0.
    fixtures::Network oSpots = navtest::Row(3);
    oSpots.oAreas[0].oName = "Goal3";
    oSpots.oAreas[1].oName = "Goal3";
    oSpots.oAreas[2].oName = "spot";
    Write("chasingchicks_scoring", oSpots);
    const char* const aszTypes[][3] = {{"chickencoop_raccoon", "AInteriorSteer", "AChickenCoopDefenderThief"},
                                       {"chickencoop_coyote", "AInteriorSteer", "AChickenCoopDefenderThief"},
                                       {"chickencoop_evilulric", "AInteriorSteer", "AChickenCoopDefenderThief"},
                                       {"chickencoop_hen", "AInteriorSteer", "AChickenCoopDefenderHen"},
                                       {"chickencoop_egg", "AStationarySteer", "AChickenCoopDefenderEgg"},
                                       {"chickencoop_orla", "AStationarySteer", "AMovableUnit"},
                                       {"player_chickencoop", "APlayerSteer", "AUnitPlayer"}};
    // The unit types have to exist before Start, because insertion fills its pools with units of
    // them.
    for (const auto& rType : aszTypes) ASSERT_NE(m_pUnits->MakeType(unittest::TypeBlock(rType[0], rType[1], rType[2])), nullptr) << rType[0];
    // The rows differ in time limit (30, 31, 32) and hens (5, 6, 7), so a check for 30 and 5 also
    // proves that level 0 took row 0.
    m_oData.aRows.resize(3);
    for (int i = 0; i < 3; i++)
    {
      fixtures::CoopRow& rRow = m_oData.aRows[size_t(i)];
      rRow.fTimeLimit = 30.0f + float(i);
      rRow.iHens = 5 + i;
      rRow.iLives = 3;
      rRow.fWaveInterval = 10.0f;
      // Coyotes, raccoons, evil: the first wave is 1 coyote and 2 raccoons, the second a single
      // raccoon.
      rRow.aWaves = {{1, 2, -1}, {-1, 1, 0}};
      rRow.aKinds[0].iCount = 1;
      rRow.aKinds[1].iCount = 5;
    }
    m_oGame.strFile = "coop.kvz";
    fixtures::WriteBytes(m_oGame.strFile, fixtures::WriteCoopData(m_oData));
  }
  void TearDown() override
  {
    m_pNetworks.reset();
    yardtest::YardUnitsTest::TearDown();
  }
  // The order matters: insertion makes the units, and play with its hens and lives begins only
  // when the countdown ends. A test of the countdown itself calls OnInsertion alone.
  void Start()
  {
    m_oGame.OnInsertion();
    m_oGame.OnStartHudFinished();
  }
  // The clock is moved by hand before the update, since UpdateGame is called directly here. The
  // update may take that step back, as it does while a throw is followed.
  void Frame(float a_fSeconds)
  {
    m_oGame.SetElapsedTime(m_oGame.GetElapsedTime() + a_fSeconds);
    m_oGame.UpdateGame(a_fSeconds);
  }
  int Active(int a_iKind) { return m_oGame.GetBlock().aActive[a_iKind].iCount; }

  // Held by pointer so that the goals test can replace it after writing another network.
  std::unique_ptr<AInteriorNetworkManager> m_pNetworks;
  fixtures::CoopData m_oData;
  TestCoop m_oGame;
};

}  // namespace

TEST_F(AChickenCoopDefenderTest, InsertionFillsThePoolsAndTheCoopAndPutsTheVariantsSpotsInPlay)
{
  Start();
  CoopBlockUnderTest& b = m_oGame.GetBlock();
  for (int iKind = 0; iKind < 3; iKind++)
  {
    // Ten of each kind are made up front and wait inactive; a wave moves them from the pool to the
    // active list.
    EXPECT_EQ(b.aPools[iKind].iCount, 10) << iKind;
    EXPECT_EQ(static_cast<CoopThiefUnderTest*>(b.aPools[iKind].apUnits[0])->GetState(), CoopThiefUnderTest::STATE_INACTIVE);
  }
  // The coop is stocked with 15 hens although the row asks for 5. The number that counts for the
  // game is iLootCount, checked below.
  EXPECT_EQ(b.aLoot[CoopBlockUnderTest::LIST_HENS_IN_COOP].iCount, 15);
  EXPECT_EQ(b.aLoot[CoopBlockUnderTest::LIST_EGGS_IN_COOP].iCount, 15);
  for (int iList : {CoopBlockUnderTest::LIST_HENS_IN_COOP, CoopBlockUnderTest::LIST_EGGS_IN_COOP})
  {
    AUnit* pLoot = b.aLoot[iList].apUnits[0];
    // Masking both bits and comparing with one of them checks two things at once: hidden is set
    // and movement is clear.
    EXPECT_EQ(pLoot->GetFlags() & (AUnit::STATE_MOVEMENT | AUnit::STATE_HIDDEN), AUnit::STATE_HIDDEN) << "still and out of the searches";
  }
  EXPECT_EQ(b.iLootCount, 5);
  EXPECT_EQ(b.iLives, 3);
  EXPECT_FLOAT_EQ(m_oGame.GetTimeLimit(), 30.0f);
  ASSERT_EQ(m_oGame.GetNumMarkers(), 3);
  // Kind 1 asks for 5 of its 2 spots: both are in play; kind 0 its 1.
  EXPECT_EQ(b.aHotSpotsInPlay[1].Size(), 2);
  EXPECT_EQ(b.aHotSpotsInPlay[0].Size(), 1);
  // The goals were written at height 0 and up is negative y, so half a unit higher reads -0.5.
  EXPECT_FLOAT_EQ(b.avGoals[1].y, -0.5f) << "the goals are raised by half a unit";
  m_oGame.OnRemoval();
}

TEST_F(AChickenCoopDefenderTest, AFileThatDoesNotLoadLeavesTheGameWithNothingMade)
{
  m_oGame.strFile = "missing.kvz";
  m_oGame.OnInsertion();
  EXPECT_EQ(m_oGame.GetData().GetRow(), nullptr);
  EXPECT_EQ(m_oGame.GetBlock().aPools[0].iCount, 0) << "nothing is made";
  // Removal has to cope with an insertion that stopped before making anything.
  m_oGame.OnRemoval();
}

TEST_F(AChickenCoopDefenderTest, NoActiveThiefBringsTheNextWaveAtOnceAndNegativeCountsBringNone)
{
  Start();
  // Row 0 of the waves: 2 raccoons, 1 coyote, no evil thief (-1).
  Frame(0.02f);
  EXPECT_EQ(Active(CoopThiefUnderTest::KIND_RACCOON), 2);
  EXPECT_EQ(Active(CoopThiefUnderTest::KIND_COYOTE), 1);
  EXPECT_EQ(Active(CoopThiefUnderTest::KIND_EVIL), 0);
  EXPECT_EQ(m_oGame.GetBlock().iWaveIndex, 1);
  // The wave sets the timer to the row's full interval; the frame's 0.02 is not taken off it.
  EXPECT_FLOAT_EQ(m_oGame.GetWaveTimer(), 10.0f);
  Frame(0.02f);
  EXPECT_EQ(Active(CoopThiefUnderTest::KIND_RACCOON), 2) << "thieves in play: the timer rules";
  // Every thief gone home: the next wave at once, whatever the timer says.
  while (m_oGame.GetBlock().oAllActive.iCount > 0)
    static_cast<CoopThiefUnderTest*>(m_oGame.GetBlock().oAllActive.apUnits[0])->SetState(CoopThiefUnderTest::STATE_INACTIVE);
  EXPECT_EQ(m_oGame.GetBlock().aPools[0].iCount, 10);
  Frame(0.02f);
  EXPECT_EQ(Active(CoopThiefUnderTest::KIND_RACCOON), 1) << "row 1: one raccoon, -1 coyotes";
  EXPECT_EQ(Active(CoopThiefUnderTest::KIND_COYOTE), 0);
  m_oGame.OnRemoval();
}

TEST_F(AChickenCoopDefenderTest, TheClockStandsWhileAThrowIsFollowedAndTimeUpWithHensAndLivesWins)
{
  // Before play starts there are no hens nor lives yet: the countdown is no
  // game over (no end pose during it).
  m_oGame.OnInsertion();
  EXPECT_FALSE(m_oGame.IsGameOver());
  EXPECT_EQ(m_oGame.GetBlock().iPhase, AChickenCoopDefenderRules::PHASE_PLAY);
  m_oGame.OnStartHudFinished();
  Frame(1.0f);
  // The phase is set directly, so no real throw is needed to hold the clock.
  m_oGame.GetBlock().iPhase = AChickenCoopDefenderRules::PHASE_FOLLOW_THROW;
  Frame(1.0f);
  // Frame had moved the clock from 1 to 2, and the update put it back to 1.
  EXPECT_FLOAT_EQ(m_oGame.GetElapsedTime(), 1.0f);
  m_oGame.GetBlock().ResetFollowCamera();
  EXPECT_EQ(m_oGame.GetBlock().iPhase, AChickenCoopDefenderRules::PHASE_PLAY);
  EXPECT_FALSE(m_oGame.IsGameOver());
  // These three values feed level 0's result rows: 2 raccoons, no thieves removed, 4 hens at 20
  // each and 7 points.
  m_oGame.GetBlock().iLootCount = 4;
  m_oGame.GetBlock().iScore = 7;
  m_oGame.GetBlock().iRaccoonHits = 2;
  // One second past row 0's limit of 30.
  m_oGame.SetElapsedTime(31.0f);
  ASSERT_TRUE(m_oGame.IsGameOver());
  const AMiniGameResult* pResults = m_oGame.GetResults();
  EXPECT_EQ(pResults->m_iWinner, 0);
  EXPECT_TRUE(pResults->m_bWon);
  EXPECT_FALSE(pResults->m_bShowTrophyScreen);
  const AMiniGameResult::Player& rRow = pResults->GetPlayer(0);
  EXPECT_EQ(rRow.m_iScore, 4) << "the hens left";
  ASSERT_EQ(rRow.GetNumLines(), 4);
  EXPECT_EQ(rRow.m_aLines[2].m_iValue, 80);
  // The total adds up the four rows to 89 and is separate from the score above, which stays at the
  // 4 hens.
  EXPECT_EQ(rRow.m_iTotal, 2 + 0 + 80 + 7);
  // Unlimited lives never end it; the last hen lost does, as a loss.
  m_oGame.SetElapsedTime(1.0f);
  m_oGame.GetBlock().iPhase = AChickenCoopDefenderRules::PHASE_PLAY;
  m_oGame.GetBlock().iLives = -1;
  EXPECT_FALSE(m_oGame.IsGameOver());
  m_oGame.GetBlock().iLootCount = 0;
  EXPECT_TRUE(m_oGame.IsGameOver());
  // -1 stands for no winner, where the win above named player 0.
  EXPECT_EQ(m_oGame.GetResults()->m_iWinner, -1);
  m_oGame.OnRemoval();
}

TEST_F(AChickenCoopDefenderTest, RemovalEmptiesEveryListAndRestoresTheNearPlane)
{
  Start();
  // Looks for a whole line in what the sound service recorded, so "bank raccoon" is not found
  // inside "unbank raccoon".
  const auto Has = [this](const char* a_szLine) {
    return std::find(m_pSound->m_aLines.begin(), m_pSound->m_aLines.end(), a_szLine) != m_pSound->m_aLines.end();
  };
  EXPECT_TRUE(Has("bank raccoon")) << "level 0's thief";
  // Brings a wave into play, so that removal has active thieves to clear and not just full pools.
  Frame(0.02f);
  m_oGame.OnRemoval();
  EXPECT_TRUE(Has("unbank raccoon"));
  CoopBlockUnderTest& b = m_oGame.GetBlock();
  EXPECT_EQ(b.oAllActive.iCount, 0);
  for (int i = 0; i < 3; i++) EXPECT_EQ(b.aPools[i].iCount + b.aActive[i].iCount, 0);
  for (int i = 0; i < AHotSpotMarkerOwner::NUM_KINDS; i++) EXPECT_TRUE(b.aHotSpotPool[i].IsEmpty() && b.aHotSpotsInPlay[i].IsEmpty());
  EXPECT_EQ(m_oGame.GetNumMarkers(), 0);
  // Emptying the lists is not enough: the units themselves have to be gone from the unit manager.
  EXPECT_EQ(m_pUnits->Units().GetUnitCountOfType("chickencoop_raccoon"), 0);
}

// The first nights play in the night's look of the time of day.
TEST_F(AChickenCoopDefenderTest, TheNightsLookAndTheNearPlaneLastUntilRemoval)
{
  // Only the last of the five looks has a fog start of 42, so finding 42 below proves that look 4
  // was chosen.
  std::vector<fixtures::GameTimeLookDesc> aRow(5);
  aRow[4].fFogStart = 42.0f;
  fixtures::WriteBytes("coop_looks.kvz", fixtures::WriteGameTimeFX({aRow}, {}));
  AGameTimeFXManager oLooks;
  ASSERT_TRUE(oLooks.Load("coop_looks.kvz"));
  ARenderer oRenderer;
  // A near plane unlike the game's own 0.1, so that both the change and the return to 0.5 can be
  // seen. The looks and the renderer have to stand before Start, as insertion changes them.
  oRenderer.SetNear(0.5f);
  Start();
  EXPECT_FLOAT_EQ(oRenderer.GetNear(), 0.1f);
  ASSERT_TRUE(oLooks.HasOverrideFX());
  EXPECT_FLOAT_EQ(oLooks.GetOverrideFX().fFogStart, 42.0f);
  m_oGame.OnRemoval();
  EXPECT_FALSE(oLooks.HasOverrideFX());
  EXPECT_FLOAT_EQ(oRenderer.GetNear(), 0.5f);
}

// The countdown's end shows the clock at the top centre, not over the
// portrait in the top-left corner.
TEST_F(AChickenCoopDefenderTest, TheClockComesOutAtTheTopCentreWhenTheCountdownEnds)
{
  m_oGame.OnInsertion();
  // Hidden first, so the check below proves that the end of the countdown shows the clock,
  // whatever its state was before.
  m_oGame.GetTimeLeftHud().SetHidden(TTRUE);
  m_oGame.OnStartHudFinished();
  EXPECT_FALSE(m_oGame.GetTimeLeftHud().IsHidden());
  EXPECT_EQ(m_oGame.GetTimeLeftHud().GetTimer().GetAnchor(), T2GUIATTACHMENT_TOPCENTER);
  EXPECT_EQ(m_oGame.GetTimeLeftHud().GetTimer().GetPivot(), T2GUIATTACHMENT_TOPCENTER);
  m_oGame.OnRemoval();
}

// The story's night gives the music back when the game goes; a party game
// leaves it alone.
TEST_F(AChickenCoopDefenderTest, RemovalInTheStoryTurnsTheMusicBackOn)
{
  for (const TBOOL bStory : {TFALSE, TTRUE})
  {
    AGameMode::SetStoryMode(bStory);
    // The count runs on from the first pass to the second, so the difference is compared and not
    // the total.
    const int iBefore = m_pSound->m_iMusicEnabled;
    Start();
    m_oGame.OnRemoval();
    EXPECT_EQ(m_pSound->m_iMusicEnabled - iBefore, bStory ? 1 : 0) << "story " << int(bStory);
  }
  // The story mode is static and would otherwise carry over into the tests that follow.
  AGameMode::SetStoryMode(TFALSE);
}

TEST_F(AChickenCoopDefenderTest, WithNoTerrainTheMilkBottlesStandAtTheCoopGoalsUntilRemoval)
{
  Start();
  AMilkPowerUpHelper& rPowerUps = m_oGame.GetPowerUps();
  ASSERT_EQ(rPowerUps.GetNumBottles(), 1) << "the goal named for them";
  AMilkBottle* pBottle = rPowerUps.GetBottle(0);
  // The goal at (2 + 6, 2), the bottle 0.75 above it.
  EXPECT_FLOAT_EQ(pBottle->m_vPosition.x, 8.0f);
  EXPECT_FLOAT_EQ(pBottle->m_vPosition.z, 2.0f);
  pBottle->SetCollected(TTRUE);
  // A frame must not bring a collected bottle back; that is left to Reset.
  Frame(0.02f);
  EXPECT_TRUE(pBottle->m_bCollected);
  rPowerUps.Reset();
  EXPECT_FALSE(pBottle->m_bCollected) << "every bottle back";
  m_oGame.OnRemoval();
  EXPECT_EQ(rPowerUps.GetNumBottles(), 0);
}

TEST_F(AChickenCoopDefenderTest, AFollowedThrowLowersTheChaseCameraAndTheLandingPutsItBack)
{
  // Made before Start, because the chase camera fetched on the next line comes with it.
  ACameraManager oCameras;
  AGTAStyleCameraHelper* pChase = AGTAStyleCameraHelper::GetSplitscreenChase();
  ASSERT_NE(pChase, nullptr);
  Start();
  CoopBlockUnderTest& b = m_oGame.GetBlock();
  // Any unit in flight: a raccoon of the pool.
  ASSERT_GT(b.aPools[0].iCount, 0);
  AUnit* pEgg = b.aPools[0].apUnits[0];
  b.FollowThrow(pEgg);
  // Following changes only part of the tuning: the height drops from 1.7 to 0.5 and the largest
  // pitch rises from 22 to 70, while the distance stays. The landing has to bring back the old
  // values and the player as target.
  AGTAStyleCameraHelper::Tuning oFollow = pChase->GetTuning();
  EXPECT_FLOAT_EQ(oFollow.fDistance, 5.0f) << "kept";
  EXPECT_FLOAT_EQ(oFollow.fHeight, 0.5f);
  EXPECT_FLOAT_EQ(oFollow.fMaxPitch, 70.0f);
  EXPECT_FLOAT_EQ(oFollow.fSmallProbeRadius, 0.002f);
  EXPECT_EQ(pChase->GetTargetUnit(), pEgg);
  b.ResetFollowCamera();
  EXPECT_FLOAT_EQ(pChase->GetTuning().fHeight, 1.7f);
  EXPECT_FLOAT_EQ(pChase->GetTuning().fMaxPitch, 22.0f);
  EXPECT_EQ(pChase->GetTargetUnit(), static_cast<AUnit*>(m_oGame.GetPlayer()));
  m_oGame.OnRemoval();
}

// On the map the player is the marker in the middle, a thief an enemy
// with an arrow at the rim (the spots and the loot have icons of their own).
TEST_F(AChickenCoopDefenderTest, TheMapMarksThePlayerInTheMiddleAndAThiefAsAnEnemy)
{
  yardtest::DemoSections oSections;
  ASSERT_TRUE(oSections.IsOpen());
  Start();
  AGUI2MiniMap& rMap = m_oGame.GetMiniMap();
  EXPECT_TRUE(rMap.GetMarker().IsLinked()) << "the player's marker is placed";
  // The count before any thief is in play; a thief's icon is then expected right behind these, at
  // index iIcons.
  const TINT32 iIcons = rMap.GetNumIcons();
  for (TINT32 i = 0; i < iIcons; i++)
  {
    const std::string oIcon = yardtest::DescribeIcon(rMap.GetIcon(i));
    EXPECT_TRUE(oIcon == "Ping_Ring Arrow_White 1" || oIcon == "Dot_White Arrow_White 1") << i << " " << oIcon;
  }
  Frame(0.02f);
  ASSERT_GT(m_oGame.GetBlock().oAllActive.iCount, 0);
  // A thief puts its icon on the map in its own Update. The wave brought three thieves, yet just
  // one icon is added, since only this one is updated.
  static_cast<CoopThiefUnderTest*>(m_oGame.GetBlock().oAllActive.apUnits[0])->Update(0.02f);
  ASSERT_EQ(rMap.GetNumIcons(), iIcons + 1);
  EXPECT_EQ(yardtest::DescribeIcon(rMap.GetIcon(iIcons)), "Enemy Arrow_Red 1");
  m_oGame.OnRemoval();
}

// Each goal of the coop network gives its own place, half a unit higher; a
// network without "Goal1" leaves the opening untouched (not goal 0's place).
TEST_F(AChickenCoopDefenderTest, EachGoalTakesItsOwnPlaceAndOneTheCoopNetworkLacksIsSkipped)
{
  const std::vector<std::string> aFull = {"Goal0", "Goal1", "Goal2", "thiefspawn1", "orla", "PlayerStart0", "powerup_full_milk"};
  const std::vector<std::string> aLacking = {"Goal0", "Goal2", "thiefspawn1", "orla", "PlayerStart0", "powerup_full_milk"};
  // The list without Goal1 runs first, while the opening's place is still zero. After the full
  // list it could hold the place from that run, and the zero checks below would mean nothing.
  for (const std::vector<std::string>* pGoals : {&aLacking, &aFull})
  {
    const bool bLacking = pGoals == &aLacking;
    SCOPED_TRACE(bLacking ? "without Goal1" : "every goal");
    fixtures::Network oCoop = navtest::Row(3);
    // Both x and z grow with the index, so no two goals share a place and a mixed-up goal shows.
    // In the full list Goal1 is at index 1: x 3, z 1.5.
    for (const std::string& rGoal : *pGoals)
      oCoop.oGoals.push_back(fixtures::NetworkGoal::At(2.0f + float(oCoop.oGoals.size()), 1.0f + 0.5f * float(oCoop.oGoals.size()), 0, rGoal));
    Write("chickencoop", oCoop);
    // A fresh manager reads the network written now.
    m_pNetworks.reset();
    m_pNetworks = std::make_unique<AInteriorNetworkManager>();
    Start();
    AInteriorNetwork* pCoop = AInteriorNetworkManager::GetSingleton()->GetNetwork();
    ASSERT_NE(pCoop, nullptr);
    const CoopBlockUnderTest& b = m_oGame.GetBlock();
    for (int i = 0; i < 3; i++)
    {
      const std::string oName = "Goal" + std::to_string(i);
      AInteriorGoal* pGoal = bLacking && i == 1 ? nullptr : pCoop->FindExistingGoal(oName.c_str());
      if (!pGoal)
      {
        // A goal may be missing only where it was left out on purpose; any other missing goal
        // fails here instead of being skipped.
        ASSERT_TRUE(bLacking && i == 1) << oName;
        continue;
      }
      TVector4 vPlace;
      pGoal->GetPosition(vPlace);
      EXPECT_FLOAT_EQ(b.avGoals[i].x, vPlace.x) << oName;
      EXPECT_FLOAT_EQ(b.avGoals[i].y, vPlace.y - 0.5f) << oName;
      EXPECT_FLOAT_EQ(b.avGoals[i].z, vPlace.z) << oName;
    }
    if (bLacking)
    {
      EXPECT_EQ(b.avGoals[1].x, 0.0f) << "not goal 0's place";
      EXPECT_EQ(b.avGoals[1].z, 0.0f) << "not goal 0's place";
    }
    else
    {
      EXPECT_FLOAT_EQ(b.avGoals[1].x, 3.0f) << "the opening stands at its own goal";
      EXPECT_FLOAT_EQ(b.avGoals[1].z, 1.5f);
    }
    m_oGame.OnRemoval();
  }
}
