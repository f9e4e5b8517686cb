// The veggie-patch defender's state on the yard units' world: insertion
// (the veggies to defend, the waiting thieves, the opening sections), a
// release wave, a thief's passage and the player's climb with the delay it
// leaves, hits on a busy and a free player, the end phases, a data file
// that does not load, removal emptying every list and giving back the sky,
// the far plane and the camera.
#include <gtest/gtest.h>

#include <initializer_list>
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
#include "HUD/AHudManager.h"
#include "HUD/AInteractionHudElement.h"
#include "Game/Units/MiniGameUnits/YardUnitsTestSupport.h"
#include "MiniGame/VeggiePatchDefender/AVeggiePatchDefenderGame.h"
#include "Render/ARenderer.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/AStationarySteer.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/MiniGameUnits/AVeggiePatchThief.h"
#include "Services/AGameMode.h"
#include "Units/Projectiles/AProjectileLauncher.h"

using namespace Vorlen;
using VeggieThiefUnderTest = AVeggiePatchThief;
using VeggieGame = AVeggiePatchDefenderGame;

namespace {

// Loads whatever file strFile names instead of the game's own choice, so a test can point
// insertion at a small written file or at one that does not exist.
class TestVeggie : public AVeggiePatchDefenderGame
{
public:
  // Set it before OnInsertion: insertion works from the loaded data.
  std::string strFile;

protected:
  // GetData returns a const reference, so the cast is what lets the override load into the game's
  // own data object. The result of Load goes back to the caller, and that is how a missing file is
  // reported.
  TBOOL LoadData() override { return const_cast<AVeggiePatchDefenderData&>(GetData()).Load(GetLevel(), strFile.c_str()); }
};

// Each test gets its own fixture and so a fresh game, but the tests must call OnRemoval
// themselves. TearDown drops the networks and the base world before the game member is destroyed,
// so removal has to run in the test body while they still exist.
class AVeggiePatchDefenderGameTest : public yardtest::YardUnitsTest
{
protected:
  AVeggiePatchDefenderGameTest() : YardUnitsTest({}) {}

  void SetUp() override
  {
    yardtest::YardUnitsTest::SetUp();
    m_pNetworks = std::make_unique<AInteriorNetworkManager>();
    fixtures::Network oOutside = navtest::Row(3);
    // The goal names matter as much as the nodes: the outside network carries the thieves' spawn
    // goal and the inside one a general spawn goal, and each is written under its own network
    // name.
    oOutside.oGoals.push_back(fixtures::NetworkGoal::At(2.0f, 2.0f, 0, "thiefspawn1"));
    Write("veggie_outside", oOutside);
    fixtures::Network oInside = navtest::Row(2);
    oInside.oGoals.push_back(fixtures::NetworkGoal::At(2.0f, 2.0f, 0, "goal_spawn"));
    Write("veggie", oInside);
    // Each row is a type name, its steering class and its unit class. The veggies to plant and the
    // thieves are made from these types, so they must be registered before a game is inserted.
    const char* const aszTypes[][3] = {{"veggie_raccoon", "AInteriorSteer", "AVeggiePatchThief"},
                                       {"vpd_carrot", "AStationarySteer", "AVeggiePatchVeggie"},
                                       {"vpd_melon", "AStationarySteer", "AVeggiePatchVeggie"},
                                       {"player_veggie", "APlayerSteer", "AUnitPlayer"}};
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a type
    // missing.
    for (const auto& rType : aszTypes) ASSERT_NE(m_pUnits->MakeType(unittest::TypeBlock(rType[0], rType[1], rType[2])), nullptr) << rType[0];
    // A reference into m_oData: the edits below reach the file only because it is written after
    // them, at the end of SetUp.
    fixtures::VeggieRow& rRow = m_oData.aRows[0];
    // Tests count on this value: 21 s is past the end and 10 s is exactly half way.
    rRow.fDuration = 20.0f;
    rRow.iLives = 2;
    // Six plot locators: three veggies to defend.
    rRow.aLocators[1] = {"carrot1", "carrot2", "carrot3", "carrot4"};
    // Kind 1 has four locators and kind 2 has two. The other kinds stay empty, which the insertion
    // test uses to check a kind without plots.
    rRow.aLocators[2] = {"melon1", "melon2"};
    // Wave 0 releases two thieves and lasts 5 s; wave 1 is a retreat of 3 s. A time of 5.02 s
    // therefore falls in wave 1.
    rRow.aWaves = {{0, 2, 5.0f}, {1, 0, 3.0f}};
    // Each fence has a name and a delay. Only a delay of 0 or more makes an opening, so sections 1
    // and 2 open and section 0 does not. Opening 0 is the one with delay 2.
    rRow.aFences = {{"fncveg01_17", -1}, {"fncveg03_a", 2}, {"fncveg03_b", 0}};
    m_oGame.strFile = "veggie.kvz";
    // The game reads the file, not m_oData. A test that changes the row afterwards must write the
    // file again before Start.
    fixtures::WriteBytes(m_oGame.strFile, fixtures::WriteVeggieData(m_oData));
  }
  void TearDown() override
  {
    // The networks were made on top of the base world, so they go before it.
    m_pNetworks.reset();
    yardtest::YardUnitsTest::TearDown();
  }
  // Both calls are needed for play: insertion builds the patch, and the lives are handed out only
  // when the start HUD has finished.
  void Start()
  {
    m_oGame.OnInsertion();
    m_oGame.OnStartHudFinished();
  }
  // Advances the clock first so that both updates see the new time. It drives only the game: units
  // are not updated here, and a test that needs a unit's own step calls it directly.
  void Frame(float a_fSeconds)
  {
    m_oGame.SetElapsedTime(m_oGame.GetElapsedTime() + a_fSeconds);
    m_oGame.UpdateAlways(a_fSeconds);
    m_oGame.UpdateGame(a_fSeconds);
  }

  std::unique_ptr<AInteriorNetworkManager> m_pNetworks;
  fixtures::VeggieData m_oData;
  TestVeggie m_oGame;
};

}  // namespace

TEST_F(AVeggiePatchDefenderGameTest, InsertionPlantsTheVeggiesAndSetsTheThievesAndTheOpeningSections)
{
  Start();
  EXPECT_EQ(m_oGame.iTotal, 3) << "half the six locators";
  // All six locators are planted although only three veggies count as the total to defend.
  EXPECT_EQ(m_oGame.GetPlantedCount(), 6);
  EXPECT_EQ(m_oGame.aiPlotCount[0], 0);
  EXPECT_EQ(m_oGame.apPlots[0], nullptr) << "a kind without locators gets no plots";
  EXPECT_EQ(m_oGame.GetWaitingCount() + m_oGame.GetActiveCount(), 10);
  // No frame has run yet, so no wave has released a thief. The assertion also guards the access to
  // the first waiting thief below.
  ASSERT_EQ(m_oGame.GetWaitingCount(), 10);
  EXPECT_TRUE(m_oGame.GetWaiting(0)->GetSteer()->IsA(&TGetClass(AStationarySteer))) << "parked until a wave sends it in";
  EXPECT_EQ(m_oGame.GetLives(), 2);
  EXPECT_FLOAT_EQ(m_oGame.GetTimeLimit(), 20.0f);
  EXPECT_FLOAT_EQ(m_oGame.afThiefAnimSpeeds[2], 3.0f) << "the thieves' loops go by the file's speeds";
  ASSERT_EQ(m_oGame.GetOpeningCount(), 2) << "the sections with a delay of 0 or more";
  EXPECT_EQ(m_oGame.iGateCount, 2);
  EXPECT_EQ(m_oGame.GetSpecialSection(), 0);
  EXPECT_EQ(m_oGame.GetSection(0).iIcon, -1) << "a plain fence has no icon";
  m_oGame.OnRemoval();
}

TEST_F(AVeggiePatchDefenderGameTest, AReleaseWaveReleasesItsThievesOnceAndTheRetreatSendsThemBack)
{
  Start();
  Frame(0.02f);
  EXPECT_EQ(m_oGame.GetActiveCount(), 2);
  // 200 steps of 0.02 s make 4 s, 4.02 s with the first frame, still inside the 5 s wave.
  for (int i = 0; i < 200; i++) Frame(0.02f);
  EXPECT_EQ(m_oGame.GetActiveCount(), 2) << "once, at the wave's start";
  EXPECT_EQ(m_oGame.GetWaveIndex(), 0);
  // Brings the time to 5.02 s, just past the wave's length, so the retreat begins.
  Frame(1.0f);
  EXPECT_EQ(m_oGame.GetWaveIndex(), 1);
  for (int i = 0; i < m_oGame.GetActiveCount(); i++)
    EXPECT_NE(static_cast<VeggieThiefUnderTest*>(m_oGame.GetActive(i))->GetState(), VeggieThiefUnderTest::STATE_ENTER) << "sent back";
  m_oGame.OnRemoval();
}

TEST_F(AVeggiePatchDefenderGameTest, APassageTakesItsTimeAndThePlayersClimbShutsTheSectionForItsDelay)
{
  Start();
  VeggieGame::FenceSection& rSection = m_oGame.GetSection(m_oGame.GetOpeningSection(0));
  AVeggiePatchGate* pGate = &m_oGame.pGates[0];
  Frame(0.02f);
  AUnit* pThief = m_oGame.GetActive(0);
  ASSERT_NE(pThief, nullptr);
  // Taking the section starts its opening. Until that is over a second request is refused, even
  // from the same thief.
  ASSERT_TRUE(m_oGame.TakeForClimbing(pGate, pThief));
  EXPECT_FALSE(m_oGame.TakeForClimbing(pGate, pThief)) << "busy";
  // UpdateAlways alone moves the sections on without advancing the clock or the waves, so nothing
  // but this passage changes.
  m_oGame.UpdateAlways(1.1f);
  EXPECT_EQ(rSection.eState, VeggieGame::SECTION_OPEN);
  EXPECT_EQ(pGate->eState, AVeggiePatchGate::GATE_OPEN);
  ASSERT_TRUE(m_oGame.LetPass(pGate, pThief, TTRUE));
  EXPECT_FALSE(m_oGame.PlayerClimbs(rSection)) << "not while a thief is in it";
  // Halfway after half of 1 / 0.8130081 s: along the passage.
  rSection.fTimer = 0.0f;
  // Copies, not references, compared at the end to show that the passage has a length.
  const TVector4 vFrom = rSection.vOutside, vTo = rSection.vClimb;
  m_oGame.UpdateAlways(0.615f);
  EXPECT_EQ(rSection.eState, VeggieGame::SECTION_OPEN) << "the climb ends with its animation";
  // The player climbs; once over, the section stays shut for its delay (2).
  ASSERT_TRUE(m_oGame.PlayerClimbs(rSection));
  m_oGame.UpdateAlways(0.02f);
  EXPECT_EQ(rSection.eState, VeggieGame::SECTION_CLOSED);
  // The delay of 2 comes from the file's second fence, and the gate's closed count takes the same
  // number.
  EXPECT_EQ(rSection.iBlocking, 2);
  EXPECT_EQ(pGate->iClosedCount, 2);
  EXPECT_FALSE(m_oGame.TakeForClimbing(pGate, pThief)) << "blocked";
  // Clearing the count by hand ends the block without waiting for it; the next update makes the
  // gate available again.
  pGate->iClosedCount = 0;
  m_oGame.UpdateAlways(0.02f);
  EXPECT_TRUE(m_oGame.TakeForClimbing(pGate, pThief));
  EXPECT_GT(TVector4::Distance(vFrom, vTo), 0.0f);
  m_oGame.OnRemoval();
}

TEST_F(AVeggiePatchDefenderGameTest, AHitWhileBusyCostsNoLifeAndAFreePlayerLosesOne)
{
  Start();
  m_oGame.SetActionState(VeggieGame::ACTION_CARRY_THIEF);
  EXPECT_TRUE(m_oGame.OnUnitHit(m_oGame.GetPlayer()));
  EXPECT_EQ(m_oGame.GetLives(), 2);
  // The hit is accepted and remembered rather than charged, since the player was carrying a thief.
  EXPECT_TRUE(m_oGame.IsHitPending());
  m_oGame.SetActionState(VeggieGame::ACTION_FREE);
  EXPECT_TRUE(m_oGame.OnUnitHit(m_oGame.GetPlayer()));
  // Down by exactly one, from 2 to 1: the earlier pending hit is not charged on top.
  EXPECT_EQ(m_oGame.GetLives(), 1);
  EXPECT_FALSE(m_oGame.OnUnitHit(nullptr));
  m_oGame.OnRemoval();
}

TEST_F(AVeggiePatchDefenderGameTest, TheEndWaitsForThePlayersActionThenTheResultsCountTheSavedVeggies)
{
  // Lives come with the start of play: the countdown before it is no game
  // over (no "defeat" during it).
  m_oGame.OnInsertion();
  EXPECT_FALSE(m_oGame.IsGameOver());
  m_oGame.OnStartHudFinished();
  // Past the 20 s duration. The clock is set directly, so no wave runs and no veggie is stolen on
  // the way.
  m_oGame.SetElapsedTime(21.0f);
  ASSERT_TRUE(m_oGame.IsGameOver());
  m_oGame.SetActionState(VeggieGame::ACTION_THROW);
  m_oGame.UpdateGameOver(0.02f);
  // The first call enters phase 1, which holds for as long as the player's action lasts; phase 2
  // and the results follow once he is free.
  EXPECT_EQ(m_oGame.GetEndPhase(), 1);
  m_oGame.UpdateGameOver(0.02f);
  EXPECT_EQ(m_oGame.GetEndPhase(), 1) << "the throw is not finished";
  m_oGame.SetActionState(VeggieGame::ACTION_FREE);
  m_oGame.UpdateGameOver(0.02f);
  EXPECT_EQ(m_oGame.GetEndPhase(), 2);
  EXPECT_FLOAT_EQ(m_oGame.GetWaveTimer(), 5.0f);
  const AMiniGameResult* pResults = m_oGame.GetResults();
  EXPECT_EQ(pResults->m_iWinner, 0);
  const AMiniGameResult::Player& rRow = pResults->GetPlayer(0);
  EXPECT_EQ(rRow.m_iScore, 3);
  ASSERT_EQ(rRow.GetNumLines(), 4);
  // Three saved veggies at 20 points each; the next line is the two remaining lives at 20 each.
  EXPECT_EQ(rRow.m_aLines[2].m_iValue, 60);
  EXPECT_EQ(rRow.m_aLines[3].m_iValue, 40);
  m_oGame.OnRemoval();
}

TEST_F(AVeggiePatchDefenderGameTest, AFileThatDoesNotLoadLeavesTheGameAndRemovalEmptiesTheLists)
{
  {
    // Scoped so that the broken game is gone before the working one starts in the same world.
    TestVeggie oBroken;
    oBroken.strFile = "missing.kvz";
    oBroken.OnInsertion();
    EXPECT_EQ(oBroken.GetData().GetRow(), nullptr);
    EXPECT_EQ(oBroken.GetWaitingCount(), 0);
    // Removal must also cope with an insertion that stopped early and left no thieves behind.
    oBroken.OnRemoval();
  }
  Start();
  // One frame puts two thieves in the active list, so removal has both lists to empty.
  Frame(0.02f);
  m_oGame.OnRemoval();
  EXPECT_EQ(m_oGame.GetWaitingCount() + m_oGame.GetActiveCount(), 0);
  EXPECT_EQ(m_oGame.GetPlantedCount(), 0);
  EXPECT_EQ(m_oGame.GetOpeningCount(), 0);
  // Emptying the lists is not enough: the units must have left the unit manager as well.
  EXPECT_EQ(m_pUnits->Units().GetUnitCountOfType("veggie_raccoon"), 0);
}

TEST_F(AVeggiePatchDefenderGameTest, AnOpenSectionNearTheFreePlayerIsOfferedInThePromptUntilHeWalksAway)
{
  // The HUD manager must exist before Start, so that there is a HUD for the prompt to join.
  auto pHud = std::make_unique<AHudManager>();
  Start();
  AInteractionHudElement& rPrompt = m_oGame.GetPrompt();
  VeggieGame::FenceSection& rSection = m_oGame.GetSection(m_oGame.GetOpeningSection(0));
  Frame(0.02f);
  AUnit* pThief = m_oGame.GetActive(0);
  ASSERT_NE(pThief, nullptr);
  ASSERT_TRUE(m_oGame.TakeForClimbing(&m_oGame.pGates[0], pThief));
  m_oGame.UpdateAlways(1.1f);
  ASSERT_EQ(rSection.eState, VeggieGame::SECTION_OPEN);
  TVector4 vNear = rSection.vClimb;
  // One unit from the climbing point, within the reach of 2. The later step of 2 more makes it 3,
  // out of reach.
  vNear.x += 1.0f;
  m_oGame.GetPlayer()->GetSteer()->SetPosition(vNear);
  m_oGame.UpdatePrompt();
  EXPECT_EQ(m_oGame.GetFenceTarget(), &rSection);
  EXPECT_NE(rPrompt.GetLine(0), nullptr);
  EXPECT_EQ(m_oGame.GetPromptLineCount(), 1);
  vNear.x += 2.0f;
  m_oGame.GetPlayer()->GetSteer()->SetPosition(vNear);
  m_oGame.UpdatePrompt();
  EXPECT_EQ(m_oGame.GetFenceTarget(), nullptr) << "2 units or more away";
  EXPECT_EQ(rPrompt.GetLine(0), nullptr);
  EXPECT_EQ(m_oGame.GetPromptLineCount(), 0);
  m_oGame.OnRemoval();
  EXPECT_EQ(pHud->FindInteractionElement(), nullptr) << "the game's prompt left the HUD";
}

TEST_F(AVeggiePatchDefenderGameTest, WhileActiveThePromptAlsoShowsUnderTheHudsBitZero)
{
  ACameraManager oCameras;
  Start();
  AInteractionHudElement& rPrompt = m_oGame.GetPrompt();
  EXPECT_FALSE(rPrompt.MatchesMask(0x1));
  m_oGame.OnActivate();
  EXPECT_TRUE(rPrompt.MatchesMask(0x1));
  EXPECT_TRUE(rPrompt.MatchesMask(0x80)) << "its own bit stays";
  // A second activation in a row must not count twice or toggle: one deactivation still clears the
  // bit, taking the mask from 0x81 back to 0x80.
  m_oGame.OnActivate();
  m_oGame.OnDeactivate();
  EXPECT_FALSE(rPrompt.MatchesMask(0x1));
  EXPECT_EQ(rPrompt.GetDisplayMask(), 0x80u);
  m_oGame.OnRemoval();
}

TEST_F(AVeggiePatchDefenderGameTest, TheChaseCameraStandsBackOverThePatchAndRemovalPutsItsTuningBack)
{
  ACameraManager oCameras;
  AGTAStyleCameraHelper* pChase = AGTAStyleCameraHelper::GetSplitscreenChase();
  ASSERT_NE(pChase, nullptr);
  AGTAStyleCameraHelper::Tuning oBefore = AGTAStyleCameraHelper::DEFAULT_TUNING;
  // A value that differs from the default tuning, so the last check can tell restoring what was
  // found from resetting to the defaults.
  oBefore.fProbeRadius = 0.5f;
  pChase->SetTuning(oBefore);
  Start();
  EXPECT_FLOAT_EQ(pChase->GetTuning().fDistance, 7.0f);
  EXPECT_FLOAT_EQ(pChase->GetTuning().fMaxPitch, 20.0f);
  EXPECT_FLOAT_EQ(pChase->GetTuning().fMaxPitchDefault, 20.0f);
  m_oGame.OnActivate();
  m_oGame.OnRemoval();
  const AGTAStyleCameraHelper::Tuning oAfter = pChase->GetTuning();
  EXPECT_FLOAT_EQ(oAfter.fDistance, 5.0f);
  EXPECT_FLOAT_EQ(oAfter.fMaxPitch, 22.0f);
  EXPECT_FLOAT_EQ(oAfter.fProbeRadius, 0.5f) << "as insertion found it";
}

TEST_F(AVeggiePatchDefenderGameTest, WithNoGroundUnderThePlayerTheLauncherStaysLevel)
{
  Start();
  AProjectileLauncher oLauncher;
  oLauncher.SetOwner(m_oGame.GetPlayer());
  m_oGame.GetPlayer()->SetActiveLauncher(&oLauncher, TFALSE);
  // Starts off level, so the 0 below can only have been written by the frame.
  oLauncher.SetVerticalAngle(0.3f);
  Frame(0.02f);
  EXPECT_FLOAT_EQ(oLauncher.GetVerticalAngle(), 0.0f);
  // The launcher is a local of this test, so the player must let go of it before it is destroyed.
  m_oGame.GetPlayer()->SetActiveLauncher(nullptr, TFALSE);
  m_oGame.OnRemoval();
}

TEST_F(AVeggiePatchDefenderGameTest, TheWarningPopsUpForASniperWaveAndGoesWithIt)
{
  // Kind 2 is a sniper wave, and its second value is a bit mask of positions: 0x3 takes positions
  // 0 and 1. The release wave after it has no snipers to warn of.
  m_oData.aRows[0].aWaves = {{2, 0x3, 5.0f}, {0, 1, 5.0f}};
  fixtures::WriteBytes(m_oGame.strFile, fixtures::WriteVeggieData(m_oData));
  Start();
  AGUI2ImagePopup& rWarning = m_oGame.GetWaveWarning();
  EXPECT_EQ(rWarning.GetParent(), &m_oGame.GetHudLayer());
  rWarning.Tick(1.0f);
  EXPECT_GT(rWarning.GetOpen(), 0.0f);
  EXPECT_TRUE(rWarning.IsVisible());
  Frame(6.0f);
  ASSERT_EQ(m_oGame.GetWaveIndex(), 1);
  // Five seconds of ticks let the popup close fully; it is hidden only once its opening is back at
  // 0.
  for (int i = 0; i < 10; i++) rWarning.Tick(0.5f);
  EXPECT_EQ(rWarning.GetOpen(), 0.0f);
  EXPECT_FALSE(rWarning.IsVisible());
  m_oGame.OnRemoval();
  EXPECT_FALSE(rWarning.IsLinked());
}

TEST_F(AVeggiePatchDefenderGameTest, TheMilkBarSitsOnWoodRightOfTheTimerAndTheCountInTheVeggiePanel)
{
  Start();
  // The bar starts where the timer ends, so the timer's width is both the bar's x offset and part
  // of the wood's width.
  const float fTimer = m_oGame.GetTimeLeftHud().GetTimer().GetWidth();
  AGUI2MilkAmmoBar& rBar = m_oGame.GetAmmoBar();
  EXPECT_EQ(rBar.GetParent(), &m_oGame.GetTimerWood());
  EXPECT_EQ(m_oGame.GetTimerWood().GetParent(), &m_oGame.GetTimerPanel());
  EXPECT_EQ(m_oGame.GetTimerPanel().GetParent(), &m_oGame.GetHudLayer());
  EXPECT_FLOAT_EQ(rBar.GetTransform().GetTranslation().x, fTimer);
  EXPECT_FLOAT_EQ(m_oGame.GetTimerWood().GetWidth(), rBar.GetWidth() + fTimer + 26.0f);
  EXPECT_FLOAT_EQ(m_oGame.GetTimerWood().GetTransform().GetTranslation().x, 10.0f);
  EXPECT_FLOAT_EQ(m_oGame.GetTimerPanel().GetWidth(), m_oGame.GetTimerWood().GetWidth());
  for (T2GUIElement* pPart : std::initializer_list<T2GUIElement*>{&m_oGame.GetVeggieWood(), &m_oGame.GetVeggieIcon(), &m_oGame.GetVeggieCount()})
    EXPECT_EQ(pPart->GetParent(), &m_oGame.GetVeggiePanel());
  EXPECT_EQ(m_oGame.GetVeggiePanel().GetParent(), &m_oGame.GetHudLayer());
  EXPECT_FLOAT_EQ(m_oGame.GetVeggieCount().GetTransform().GetTranslation().x, 10.0f);
  EXPECT_EQ(std::u16string(m_oGame.GetVeggieCount().GetText()), u"3");
  m_oGame.OnRemoval();
  // The elements belong to the game object and outlive removal, so they can still be asked whether
  // they are linked.
  for (T2GUIElement* pPart : std::initializer_list<T2GUIElement*>{&rBar, &m_oGame.GetTimerWood(), &m_oGame.GetTimerPanel(), &m_oGame.GetVeggieCount(),
                                                                  &m_oGame.GetVeggiePanel()})
    EXPECT_FALSE(pPart->IsLinked());
}

TEST_F(AVeggiePatchDefenderGameTest, RemovalSwitchesTheMusicBackOnOnlyInStoryMode)
{
  // The same game object is inserted and removed twice, so removal must also leave it fit for
  // another start.
  for (bool bStory : {false, true})
  {
    AGameMode::SetStoryMode(bStory);
    m_pSound->m_iMusicEnabled = 0;
    Start();
    m_oGame.OnRemoval();
    EXPECT_EQ(m_pSound->m_iMusicEnabled, bStory ? 1 : 0) << bStory;
  }
  // The mode is static and would otherwise carry over into later tests.
  AGameMode::SetStoryMode(TFALSE);
}

// The sky goes from the morning's look to the noon's over the row's
// duration; removal gives back the time of day's look, the far plane and
// the camera.
TEST_F(AVeggiePatchDefenderGameTest, TheSkyFollowsTheClockAndRemovalGivesBackTheTimeOfDayTheFarPlaneAndTheCamera)
{
  ARenderer oRenderer;
  oRenderer.SetFar(300.0f);
  ACameraManager oCameras;
  // Entry 2 is the morning's look and entry 3 the noon's. At 10 s of 20 the fog start is 10 + 0.5
  // * (30 - 10) = 20.
  std::vector<fixtures::GameTimeLookDesc> aRow(5);
  aRow[2].fFogStart = 10.0f;
  aRow[3].fFogStart = 30.0f;
  fixtures::WriteBytes("veggie_looks.kvz", fixtures::WriteGameTimeFX({aRow}, {}));
  AGameTimeFXManager oLooks;
  ASSERT_TRUE(oLooks.Load("veggie_looks.kvz"));
  Start();
  m_oGame.OnActivate();
  EXPECT_FLOAT_EQ(oRenderer.GetFar(), 800.0f);
  ASSERT_TRUE(oLooks.HasOverrideFX());
  EXPECT_FLOAT_EQ(oLooks.GetOverrideFX().fFogStart, 10.0f);
  EXPECT_EQ(oCameras.GetCurrentCameraHelper(), oCameras.GetSplitscreenCameraHelper(1));
  Frame(10.0f);
  EXPECT_FLOAT_EQ(oLooks.GetOverrideFX().fFogStart, 20.0f) << "half the duration";
  m_oGame.OnRemoval();
  EXPECT_FALSE(oLooks.HasOverrideFX());
  EXPECT_FLOAT_EQ(oRenderer.GetFar(), 300.0f);
  EXPECT_EQ(oCameras.GetCurrentCameraHelper(), nullptr);
}

// On the map the player is the marker in the middle and a thief an enemy
// with an arrow at the rim.
TEST_F(AVeggiePatchDefenderGameTest, TheMapMarksThePlayerInTheMiddleAndAThiefAsAnEnemy)
{
  yardtest::DemoSections oSections;
  ASSERT_TRUE(oSections.IsOpen());
  Start();
  AGUI2MiniMap& rMap = m_oGame.GetMiniMap();
  EXPECT_TRUE(rMap.GetMarker().IsLinked()) << "the player's marker is placed";
  Frame(0.02f);
  ASSERT_GT(m_oGame.GetActiveCount(), 0);
  // Counted before the thief's own update adds his icon, so this number is also the index of the
  // new one.
  const TINT32 iIcons = rMap.GetNumIcons();
  static_cast<VeggieThiefUnderTest*>(m_oGame.GetActive(0))->Update(0.02f);
  ASSERT_EQ(rMap.GetNumIcons(), iIcons + 1);
  EXPECT_EQ(yardtest::DescribeIcon(rMap.GetIcon(iIcons)), "Enemy Arrow_Red 1");
  m_oGame.OnRemoval();
}
