// The car chase's state in the screens' world (no terrain and no car types:
// the runs end by the clock): the view it widens and restores, the coin
// run's clock ending in a finish with its score card, one high score per
// run, the next run after the trophy screen's retry, level 0 failing at
// 100 s, the story's run moving on to its sequence, and the pad's rumble
// waiting while another state is on top.
#include "Game/GameInterface/PartyScreenSupport.h"

#include "Fixtures/KVZWriter.h"
#include "Fixtures/MiniGameDataWriter.h"
#include "Fixtures/SplineWriter.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "GameInterface/Party/AAnticGameOverState.h"
#include "GameInterface/Party/AAnticScoreState.h"
#include "GameInterface/Party/AAnticTrophyState.h"
#include "Input/AInputHandler.h"
#include "MiniGame/CarChase/ACarChaseMiniGameState.h"
#include "Physics/ACollisionManager.h"
#include "Render/ARenderer.h"
#include "Render/TShader.h"
#include "Sound/AMultiplexStreamPlayer.h"
#include "Terrain/ATerrainInterface.h"
#include "support/TLogRecord.h"
#include "support/TRecordingGameLoader.h"
#include "support/TTempFolder.h"

using namespace Vorlen;

namespace {

// The loader's face, recording what the game asks of it (the tests' world
// has no terrain files to load); the level goes as the loader's.
class TCarChaseLoader : public testsupport::TRecordingGameLoader
{
public:
  // The qualified call goes past the recording base to the real loader, so that a removed game
  // really clears the terrain that the tests read back through AGameLoader::GetTerrain().
  void DestroyLevel() override { AGameLoader::DestroyLevel(); }
};

// Tests insert the state, drive it with Frame() and pop it again, reading the game's phase, clock
// and result table on the way. The renderer, log and loader are members, so they outlive the
// states a test pushes and pops within its body.
class ACarChaseStateTest : public partyscreens::PartyScreenTest
{
protected:
  // The game list is cut to this one game, made current with id 0, and a human player is added,
  // all before a test inserts the state.
  ACarChaseStateTest()
  {
    ReplaceGames({{"ACarChaseMiniGameState", "ACarChaseMiniGameState", 0, 1, 1, 1}});
    Games()->SetCurrentMiniGameID(0);
    MiniGamePlayers().AddHumanPlayer(nullptr, -1);
  }
  // The level index has to be set before the state is built and pushed, as the insertion takes its
  // level from there: Insert(6) gives m_iLevel 6. A test that inserts again pops the old state and
  // runs a frame first.
  ACarChaseMiniGameState* Insert(TINT32 a_iLevel)
  {
    Games()->SetLevelIndex(a_iLevel);
    ACarChaseMiniGameState* pGame = new ACarChaseMiniGameState;
    m_oWorld.m_pStates->PushState(pGame);
    return pGame;
  }
  static bool HasResults(ACarChaseMiniGameState* a_pGame) { return a_pGame->FindChildState(&TGetClass(AAnticGameOverState)) != nullptr; }
  // Whole seconds until the test holds.
  int SecondsUntil(const std::function<bool()>& a_rTest, int a_iMax)
  {
    // The condition is checked before each one-second frame, so one that already holds returns 0,
    // and once more after the last frame, which returns a_iMax. -1 means it never held, which is
    // why callers assert a result of at least 0.
    for (int i = 0; i < a_iMax; i++)
    {
      if (a_rTest()) return i;
      Frame(1.0f);
    }
    return a_rTest() ? a_iMax : -1;
  }

  // The tracks, 100 long along +z, and a hot-lap file for level 0.
  static void WriteTrackData(const fixtures::CarChaseProfile& a_rProfile)
  {
    // The folders are made from the outermost inwards, each one inside the one before.
    for (const char* szFolder : {"Data", "Data/MiniGameData", "Data/MiniGameData/carchasedata"}) testsupport::TTempFolder::MakeFolder(szFolder);
    fixtures::KVZWriter oWriter;
    // Track i lies at x = i, so an end point tells which track was loaded: track05 ends at (5, 0,
    // 100).
    for (int i = 1; i <= 5; i++)
      fixtures::AddSpline(oWriter, "track0" + std::to_string(i) + "_spline",
                          {fixtures::SplineSegmentDesc::Line({float(i), 0, 0}, {float(i), 0, 100})});
    const std::vector<uint8_t> oTracks = oWriter.Write();
    testsupport::TTempFolder::WriteFile("Data/MiniGameData/carchasedata/car_race.kvz", std::string(oTracks.begin(), oTracks.end()));
    const std::vector<uint8_t> oHotLap = fixtures::WriteCarChaseProfile(a_rProfile);
    testsupport::TTempFolder::WriteFile("Data/MiniGameData/carchasedata/hotlap1.kvz", std::string(oHotLap.begin(), oHotLap.end()));
  }

  ARenderer m_oRenderer;
  testsupport::TLogRecord m_oLog;
  TCarChaseLoader m_oLoader;
};

}  // namespace

TEST_F(ACarChaseStateTest, CoinRunEndsByTheClockWithItsHighScoreAndRemovalRestoresTheView)
{
  // Known clip distances are set before the insertion, so that both the widened values (780 and
  // 0.5) and the restored ones can be told apart.
  m_oRenderer.SetFar(280.0f);
  m_oRenderer.SetNear(1.0f);
  ACarChaseMiniGameState* pGame = Insert(6);
  ACarChaseGame& rGame = pGame->GetGame();
  EXPECT_EQ(rGame.m_iLevel, 6);
  EXPECT_EQ(m_oRenderer.GetFar(), 780.0f);
  EXPECT_EQ(m_oRenderer.GetNear(), 0.5f);
  EXPECT_EQ(rGame.m_fTimeLimit, 300.0f);
  EXPECT_EQ(pGame->GetNumRoadBlocks(), 0) << "the coin run has no road blocks";
  EXPECT_FALSE(pGame->GetCar(ACarChaseGame::SLOT_COP1)) << "nor cops";

  // -1 stands for no record yet, so the number found after the run was recorded by this run. The
  // 400 seconds allowed cover the 300 second limit with room for the start and the ending.
  AHighScoreManager::ms_iLastRecord = -1;
  ASSERT_GE(SecondsUntil([&] { return HasResults(pGame); }, 400), 0);
  EXPECT_EQ(rGame.m_ePhase, ACarChaseGame::PHASE_RESULTS);
  EXPECT_TRUE(rGame.Player().m_bWinner) << "time up finishes the coin run";
  // The record's number is 46 plus the level: 52 here, and 46 for level 0 in the retry test.
  EXPECT_EQ(AHighScoreManager::ms_iLastRecord, 46 + 6);
  // The game's winner flag and the result card differ here: running out the clock sets m_bWinner,
  // yet without a coin the card is not won and the log names winner -1.
  EXPECT_FALSE(pGame->GetResultTable().m_bWon) << "no coin taken";
  EXPECT_FALSE(pGame->GetResultTable().m_bShowTrophyScreen);
  EXPECT_TRUE(m_oLog.Saw("[minigame] result: ACarChaseMiniGameState winner -1 won 0 total 0"));

  m_oWorld.m_pStates->PopState(pGame);
  Frame();
  EXPECT_EQ(m_oRenderer.GetFar(), 280.0f) << "removal restores the clip distances";
  EXPECT_EQ(m_oRenderer.GetNear(), 1.0f);
}

TEST_F(ACarChaseStateTest, ANextCoinRunStartsWithNoCoinsCarriedOver)
{
  ACarChaseMiniGameState* pGame = Insert(6);
  APlayerSimProfile* pProfile = m_oProfiles.GetMainProfile();
  ASSERT_NE(pProfile, nullptr);
  // The profile outlasts a single run, so 7 pickups are put in to make sure that StartRun itself
  // brings the count to 0.
  pProfile->SetMiniGamePickups(7);
  pGame->StartRun();
  EXPECT_EQ(pProfile->GetMiniGamePickups(), 0);
}

TEST_F(ACarChaseStateTest, LevelZeroFailsWhenItsHundredSecondsRunOut)
{
  ACarChaseMiniGameState* pGame = Insert(0);
  ACarChaseGame& rGame = pGame->GetGame();
  EXPECT_EQ(rGame.m_fTimeLimit, 100.0f);
  EXPECT_EQ(pGame->GetNumRoadBlocks(), 4);
  // The comparison also accepts phases ordered after PHASE_FAILED, so a state that has already
  // moved on still passes. 150 frames leave 50 seconds beyond the limit for the lead-in.
  ASSERT_GE(SecondsUntil([&] { return rGame.m_ePhase >= ACarChaseGame::PHASE_FAILED; }, 150), 0);
  EXPECT_EQ(rGame.m_eEndReason, ACarChaseGame::END_TIME_UP);
  EXPECT_GE(rGame.m_fRaceTime, 100.0f);
  // Frames last a whole second, so the race time can pass 100 by part of a step before the run
  // ends; the bound leaves room for that.
  EXPECT_LT(rGame.m_fRaceTime, 102.0f);
  ASSERT_GE(SecondsUntil([&] { return HasResults(pGame); }, 10), 0);
  EXPECT_EQ(pGame->GetResultTable().m_iWinner, -1);
  EXPECT_TRUE(pGame->GetResultTable().m_bShowTrophyScreen);

  // The flag survives StartRun on the same state, but not a new insertion. After the pop rGame
  // still refers to the old state's game, so the checks below go through the new pGame.
  rGame.m_bUnlimitedTime = TTRUE;
  pGame->StartRun();
  EXPECT_EQ(rGame.m_fTimeLimit, 99999.0f) << "unlimited time";
  m_oWorld.m_pStates->PopState(pGame);
  Frame();
  pGame = Insert(0);
  EXPECT_FALSE(pGame->GetGame().m_bUnlimitedTime) << "cleared at insertion";
  EXPECT_EQ(pGame->GetGame().m_fTimeLimit, 100.0f);
}

TEST_F(ACarChaseStateTest, TheFinishPlacingHoldsThreeSecondsAndALocaleTextOne)
{
  ACarChaseMiniGameState* pGame = Insert(0);
  ACarChaseGame& rGame = pGame->GetGame();
  ASSERT_GE(SecondsUntil([&] { return rGame.m_ePhase == ACarChaseGame::PHASE_RUNNING; }, 20), 0);
  // No car drives here; setting the finished count to the number of players makes the next frame
  // find everyone home and end the run.
  rGame.m_iNumPlayersFinished = rGame.m_iNumPlayers;
  Frame(0.1f);
  ASSERT_EQ(rGame.m_ePhase, ACarChaseGame::PHASE_ENDING);
  EXPECT_EQ(pGame->GetMessage().m_fHoldTime, 3.0f) << "the placing";
  // Shown, opaque, for its hold, though the rest of the HUD has gone.
  for (TINT32 i = 0; i < 25; i++)
  {
    // 25 frames of 0.1 s cover 2.5 s, which stays inside the 3 s hold, so no fade may have begun
    // yet.
    EXPECT_TRUE(pGame->GetMessage().IsVisible()) << "frame " << i;
    EXPECT_GT(pGame->GetMessage().GetAlpha(), 0.99f) << "frame " << i;
    Frame(0.1f);
  }
  // A text shown by its id takes the state's usual hold, not the 3 s of the placing before it.
  pGame->ShowMessage(ACarChaseRules::TEXT_WRONG_WAY);
  EXPECT_EQ(pGame->GetMessage().m_fHoldTime, ACarChaseMiniGameState::MESSAGE_HOLD);
}

TEST_F(ACarChaseStateTest, RunStartByLevelKidsRoadBlocksAndTheFirstHotLapProfile)
{
  // The files must be on disk before the insertion, which loads the track and the hot lap from
  // them.
  WriteTrackData(fixtures::CarChaseProfile());
  ACarChaseMiniGameState* pGame = Insert(4);
  const ACarChaseGame& rKids = pGame->GetGame();
  EXPECT_EQ(rKids.m_oTrack.GetLength(), 100.0f);
  EXPECT_NEAR(rKids.m_aKids[0].m_fParameter, 0.50f, 1e-6f);
  EXPECT_NEAR(rKids.m_aKids[1].m_fParameter, 0.47f, 1e-6f);
  EXPECT_NEAR(rKids.m_aKids[2].m_fParameter, 0.48f, 1e-6f);
  // Level 4 runs on track05, so the finish is that line's far end, x = 5 and z = 100.
  EXPECT_EQ(rKids.m_vFinishPosition.x, 5.0f) << "track05's end";
  EXPECT_EQ(rKids.m_vFinishPosition.z, 100.0f);
  EXPECT_TRUE(rKids.m_oProfile.empty()) << "no hot lap beyond level 3";
  m_oWorld.m_pStates->PopState(pGame);
  Frame();

  pGame = Insert(1);
  EXPECT_EQ(pGame->GetNumRoadBlocks(), 7) << "six listed and one at the start of a reversed track";
  m_oWorld.m_pStates->PopState(pGame);
  Frame();

  pGame = Insert(0);
  ASSERT_EQ(pGame->GetGame().m_oProfile.size(), 3u);
  // hotlap1.kvz is replaced by one with two points; had StartRun read the file again, the size
  // would be 2 instead of 3.
  fixtures::CarChaseProfile oOther;
  oOther.aPoints = {{0.0f, 1.0f}, {1.0f, 2.0f}};
  WriteTrackData(oOther);
  pGame->StartRun();
  EXPECT_EQ(pGame->GetGame().m_oProfile.size(), 3u) << "a later run keeps the first profile";
  EXPECT_TRUE(pGame->IsHotLapLoaded());
}

TEST_F(ACarChaseStateTest, AfterTheTrophyScreensRetryTheNextRunStarts)
{
  ACarChaseMiniGameState* pGame = Insert(0);
  ACarChaseGame& rGame = pGame->GetGame();
  EXPECT_EQ(pGame->GetNumRuns(), 1);
  ASSERT_GE(SecondsUntil([&] { return HasResults(pGame); }, 150), 0);
  EXPECT_EQ(rGame.m_ePhase, ACarChaseGame::PHASE_RESULTS);

  // Cleared once the first run has its record, so that a second one written while the results
  // close would show up in the check below.
  AHighScoreManager::ms_iLastRecord = -1;
  ASSERT_GE(CloseResults(pGame, &TGetClass(AAnticTrophyState)), 0);
  ASSERT_GE(PartyFramesUntil([&] { return pGame->GetNumRuns() == 2; }, 30), 0) << "the next run starts once the results are gone";
  EXPECT_TRUE(pGame->IsActive());
  // The new run may still be in its lead-in or already running, so any phase up to PHASE_RUNNING
  // is accepted; the end reason, clock and lives show that it started afresh.
  EXPECT_LE(rGame.m_ePhase, ACarChaseGame::PHASE_RUNNING);
  EXPECT_EQ(rGame.m_eEndReason, ACarChaseGame::END_NONE);
  EXPECT_LT(rGame.m_fRaceTime, 1.0f);
  EXPECT_EQ(rGame.m_iLives, ACarChaseGame::NUM_LIVES);
  EXPECT_EQ(AHighScoreManager::ms_iLastRecord, -1) << "no second high score for the first run";

  // The second run ends by its own clock, with its own high score.
  ASSERT_GE(SecondsUntil([&] { return HasResults(pGame); }, 150), 0);
  EXPECT_EQ(AHighScoreManager::ms_iLastRecord, 46);
  EXPECT_EQ(rGame.m_eEndReason, ACarChaseGame::END_TIME_UP);
}

TEST_F(ACarChaseStateTest, TheStorysRunWonMovesOnToItsSequenceInsteadOfTheResults)
{
  TCarChaseLoader& oLoader = m_oLoader;
  // Both levels get the same forced win: level 7 is the story's run, and level 0 shows the usual
  // way to the results.
  for (const int iRawLevel : {7, 0})
  {
    SCOPED_TRACE(iRawLevel);
    // The loader serves both passes, so its rows are cleared to keep level 7's request out of
    // level 0's check.
    oLoader.m_aRows.clear();
    ACarChaseMiniGameState* pGame = Insert(iRawLevel);
    ACarChaseGame& rGame = pGame->GetGame();
    // The win is written straight into the game, and the state then goes from PHASE_FINISHED to
    // PHASE_RESULTS by itself.
    rGame.Player().m_bWinner = TTRUE;
    rGame.m_ePhase = ACarChaseGame::PHASE_FINISHED;
    ASSERT_GE(SecondsUntil([&] { return rGame.m_ePhase == ACarChaseGame::PHASE_RESULTS; }, 20), 0);
    // One more frame lets the state act on PHASE_RESULTS before the test looks at what followed.
    Frame();
    if (iRawLevel == 7)
    {
      // The loader is asked for row 7 exactly once, and the result table stays unfilled although
      // the player won.
      EXPECT_EQ(oLoader.m_aRows, std::vector<int>{7});
      EXPECT_FALSE(HasResults(pGame));
      EXPECT_FALSE(pGame->GetResultTable().m_bWon);
      EXPECT_EQ(pGame->GetResultTable().m_iWinner, -1);
    }
    else
    {
      EXPECT_TRUE(oLoader.m_aRows.empty());
      EXPECT_TRUE(HasResults(pGame));
      EXPECT_TRUE(pGame->GetResultTable().m_bWon);
    }
    m_oWorld.m_pStates->PopState(pGame);
    Frame();
  }
}

TEST_F(ACarChaseStateTest, ThePadsRumbleWaitsWhileAnotherStateIsOnTop)
{
  AInputHandler* pInput = AInputHandler::GetSingleton();
  ASSERT_NE(pInput, nullptr);
  ACarChaseMiniGameState* pGame = Insert(0);
  Frame();
  // The two calls are made directly, without pushing a second state. The pause is kept in the
  // shared input handler, so the state has to lift it again when it is back on top.
  pGame->OnDeactivate();
  EXPECT_TRUE(pInput->IsRumblePaused());
  pGame->OnActivate();
  EXPECT_FALSE(pInput->IsRumblePaused());
}

TEST_F(ACarChaseStateTest, CollisionObjectsRestWhileTheResultsShowAndRemovalTakesTheLevelTheInsertionSelects)
{
  std::unique_ptr<ACollisionManager> pOwnCollision;
  // A manager is made only where none exists yet, and the next line finds it as the singleton. It
  // is held to the end of the test, so it is still there when the state is popped.
  if (!ACollisionManager::GetSingleton()) pOwnCollision = std::make_unique<ACollisionManager>();
  ACollisionManager* pCollision = ACollisionManager::GetSingleton();
  // Switched off before the insertion, so that finding it on is the state's doing; the same is
  // done again before the removal.
  pCollision->SetObjectUpdateEnabled(TFALSE);
  ACarChaseMiniGameState* pGame = Insert(0);
  EXPECT_TRUE(pCollision->IsObjectUpdateEnabled()) << "on for the run";
  ASSERT_GE(SecondsUntil([&] { return HasResults(pGame); }, 150), 0);
  EXPECT_FALSE(pCollision->IsObjectUpdateEnabled()) << "off while the results show";
  pGame->StartRun();
  EXPECT_TRUE(pCollision->IsObjectUpdateEnabled());
  pCollision->SetObjectUpdateEnabled(TFALSE);
  // The level the loader set for the game.
  AGameLoader::Terrain_Set(ACarChaseMiniGameState::TERRAIN, TTRUE, TTRUE, 0, 0, 0, 0);
  // Without a terrain in place here, the null after the removal would prove nothing.
  ASSERT_NE(AGameLoader::GetTerrain(), nullptr);
  m_oWorld.m_pStates->PopState(pGame);
  Frame();
  EXPECT_TRUE(pCollision->IsObjectUpdateEnabled()) << "on again after removal";
  EXPECT_EQ(AGameLoader::GetTerrain(), nullptr) << "the level goes with the game";
  EXPECT_EQ(AGameLoader::GetCurrentTerrain(), AGameLoader::NO_TERRAIN);
  // Each insertion selects the level (a restart comes after that removal).
  EXPECT_EQ(m_oLoader.m_aTerrains, std::vector<int>{ACarChaseMiniGameState::TERRAIN});
}

TEST_F(ACarChaseStateTest, TheKidsIntroStreamsItsOwnSectionUntilItIsOver)
{
  // Levels 4 and 7 have an intro that sets its own section callback; level 0 is the
  // counterexample. The terrain is set anew in each pass because removing the game takes it away.
  for (const int iRawLevel : {4, 7, 0})
  {
    SCOPED_TRACE(iRawLevel);
    ACarChaseMiniGameState* pGame = Insert(iRawLevel);
    AGameLoader::Terrain_Set(ACarChaseMiniGameState::TERRAIN, TTRUE, TTRUE, 0, 0, 0, 0);
    ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
    ASSERT_NE(pTerrain, nullptr);
    // Emptied first, so that a callback found after Pause() was put there by the state.
    pTerrain->SetGetCurrentVISGroupCallback(nullptr);
    pGame->Pause();
    if (iRawLevel == 0)
    {
      EXPECT_EQ(pTerrain->GetGetCurrentVISGroupCallback(), nullptr) << "no intro of its own";
    }
    else
    {
      ASSERT_NE(pTerrain->GetGetCurrentVISGroupCallback(), nullptr);
      // The second pair of parentheses calls the function that the getter returned; its -1 means
      // that no section is forced.
      EXPECT_EQ(pTerrain->GetGetCurrentVISGroupCallback()(), -1) << "a terrain without section 10 keeps its own";
      pGame->OnActivate();
      EXPECT_EQ(pTerrain->GetGetCurrentVISGroupCallback(), &ATerrainInterface::GetSectionPlayerIsIn) << "the intro is over";
    }
    m_oWorld.m_pStates->PopState(pGame);
    Frame();
  }
}

// The overlay pass flushes every shader, only while the state is overlaid.
TEST_F(ACarChaseStateTest, TheOverlayPassFlushesTheShadersOnlyUnderAnOverlay)
{
  // The shader is not handed to the state: being a TShader is enough for the overlay pass to reach
  // it, and its count gives the number of flushes.
  struct TCountingShader : TShader
  {
    void StartFlush() override {}
    void EndFlush() override {}
    void Render(TRenderPacket*) override {}
    void Flush() override { m_iFlushes++; }
    int m_iFlushes = 0;
  } oShader;
  ACarChaseMiniGameState* pGame = Insert(0);
  // Set explicitly, so that the first pass does not depend on the overlay the insertion left.
  pGame->SetOverlay(AGameState::OVERLAY_NONE);
  pGame->OnRenderOverlay(1.0f / 30.0f);
  EXPECT_EQ(oShader.m_iFlushes, 0);
  pGame->SetOverlay(AGameState::OVERLAY_BLACK);
  pGame->OnRenderOverlay(1.0f / 30.0f);
  EXPECT_EQ(oShader.m_iFlushes, 1);
  pGame->SetOverlay(AGameState::OVERLAY_NONE);
}

// The run's music: "Joyride" plays from the run's first frames, and the
// game's removal stops and closes it.
TEST_F(ACarChaseStateTest, TheJoyrideStreamPlaysForTheRunAndRemovalStopsIt)
{
  // The stream has to be written before the run asks for it by name.
  m_oSound.WriteMusicStreams({"Joyride"});
  AMultiplexStreamPlayer oStreams;
  ACarChaseMiniGameState* pGame = Insert(0);
  // The stream player, the sound and the state are each stepped by 0.1 s, for 4 s at most, and the
  // loop stops as soon as the stream plays.
  for (int i = 0; i < 40 && oStreams.GetState() != AMultiplexStreamPlayer::STATE_PLAYING; i++)
  {
    oStreams.Update(0.1f);
    m_oSound.Update(0.1f);
    Frame(0.1f);
  }
  ASSERT_EQ(oStreams.GetState(), AMultiplexStreamPlayer::STATE_PLAYING);
  ASSERT_NE(oStreams.GetEntry(oStreams.GetCurrentEntry()), nullptr);
  EXPECT_STREQ(oStreams.GetEntry(oStreams.GetCurrentEntry())->m_strName.GetString(), "Joyride");
  m_oWorld.m_pStates->PopState(pGame);
  Frame();
  EXPECT_EQ(oStreams.GetState(), AMultiplexStreamPlayer::STATE_CLOSED);
  EXPECT_EQ(oStreams.GetCurrentEntry(), -1);
  EXPECT_FALSE(AMultiplexStreamPlayer::IsPaused());
  // The pause count is static and would carry over into later tests, so it is reset here.
  AMultiplexStreamPlayer::ResetPauseCount();
}
