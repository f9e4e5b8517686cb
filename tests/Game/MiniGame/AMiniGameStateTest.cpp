// The mini-game base state on the party screens' world: the start (pre-start,
// pause, countdown), the frame's order and the time limit, the pause after an
// intro, the title picture of a start that reloads the terrain, the result
// table, the game found by its state, the pick-ups on removal, the session
// undone on removal, the collect effect and the start menu.
#include "Game/GameInterface/PartyScreenSupport.h"

#include <string>
#include <vector>

#include "ALoadScreen.h"
#include "Fixtures/GolfDataWriter.h"
#include "Fixtures/MiniGameDataWriter.h"
#include "Fixtures/TapperDataWriter.h"
#include "support/TTempFolder.h"
#include "Core/TMemory.h"
#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectType.h"
#include "FX/AAniEffectManager.h"
#include "FX/AGameTimeFXManager.h"
#include "FX/AInventoryAniEffect.h"
#include "FX/ASwirlTrackHudAniEffect.h"
#include "GameInterface/Party/AAnticGameOverState.h"
#include "GameInterface/Menus/AStartMenuState.h"
#include "Locale/ALocaleManager.h"
#include "MiniGame/AMiniGameManager.h"
#include "MiniGame/AMiniGameState.h"
#include "Render/ARenderer.h"
#include "Services/AGameMode.h"
#include "Services/AStateStackService.h"

using namespace Vorlen;

namespace {

// A game that logs its slots; its Pause pushes an intro screen when asked.
class TLoggingGame : public AMiniGameState
{
public:
  void OnPreStart() override { m_aLog.push_back("OnPreStart"); }
  // Without an intro the base Pause runs, and OnPause follows at once. With one, the base is
  // skipped, so m_iPauses stays 0 until the intro has left the stack.
  void Pause() override
  {
    m_aLog.push_back("Pause");
    if (!m_bIntro)
    {
      AMiniGameState::Pause();
      return;
    }
    // The tests compare this pointer with the current state and do not follow it once the intro
    // has been popped.
    m_pIntro = new AGameState;
    AGameStateController::GetSingleton()->PushState(m_pIntro);
  }
  void OnPause() override { m_iPauses++; }
  void OnStartHudFinished() override
  {
    // The base still runs after the count, so counting changes nothing in what the end of a
    // countdown does.
    m_iHudFinished++;
    AMiniGameState::OnStartHudFinished();
  }
  void UpdateGame(TFLOAT) override { m_iGameFrames++; }
  void UpdateGameOver(TFLOAT) override
  {
    // Only the first call is noted: a negative value means none yet, and a test can set -1 again
    // to watch for a later call.
    if (m_fFirstGameOver < 0.0f) m_fFirstGameOver = GetElapsedTime();
  }
  S1* GetResults() override { return &GetResultTable(); }

  std::vector<std::string> m_aLog;
  bool m_bIntro = false;
  AGameState* m_pIntro = nullptr;
  int m_iPauses = 0;
  int m_iHudFinished = 0;
  int m_iGameFrames = 0;
  TFLOAT m_fFirstGameOver = -1.0f;
};

// A game whose start reloads the terrain around a section first.
class TTerrainGame : public TLoggingGame
{
public:
  // The reload comes before the logged Pause, so a title picture it left up would still be there
  // when the start is over.
  void Pause() override
  {
    ReloadTerrain(&NoSection);
    TLoggingGame::Pause();
  }
  // -1 stands for no section, which gives ReloadTerrain nothing to load.
  static TINT32 NoSection() { return -1; }
};

// The game mode and the stack service are reached through static calls, so what the constructor
// sets there outlives the fixture object unless TearDown takes it back.
class AMiniGameStateTest : public partyscreens::PartyScreenTest
{
protected:
  AMiniGameStateTest()
  {
    MiniGamePlayers().AddHumanPlayer(nullptr, -1);
    AStateStackService::Set(m_oWorld.m_pStates);
    AGameMode::SetRootTaskPresent(TTRUE);
  }
  void TearDown() override
  {
    // Cleared here as well as in the test that pauses, so that a test ending early cannot leave
    // the next one's frames paused.
    AGameMode::SetPaused(TFALSE);
    AGameMode::SetRootTaskPresent(TFALSE);
    // The service holds a plain pointer to this world's stack. It is cleared before the base
    // teardown so that it does not point at a stack that has gone.
    AStateStackService::Set(nullptr);
    partyscreens::PartyScreenTest::TearDown();
  }
  TLoggingGame* Push(bool a_bIntro = false)
  {
    TLoggingGame* pGame = new TLoggingGame;
    // Set before the push, so the flag is in place whenever the game's Pause is first called.
    pGame->m_bIntro = a_bIntro;
    m_oWorld.m_pStates->PushState(pGame);
    return pGame;
  }
  // Compares addresses and never reads through a_pState, so it can be asked about a game that has
  // already been freed.
  bool OnStack(const AGameState* a_pState) const
  {
    for (TINT32 i = 0; i < m_oWorld.m_pStates->GetNumStates(); i++)
      if (m_oWorld.m_pStates->GetState(i) == a_pState) return true;
    return false;
  }
  // The file in the program's folder, under the name the game opens.
  static void WriteDataFile(const std::string& a_rPath, const std::vector<uint8_t>& a_rBytes)
  {
    // The folder is what stands before the last slash: "Data/MinigameData/Tapper/tapper.kvz" gives
    // "Data/MinigameData/Tapper". A path needs a slash, or its whole name would be made a folder.
    testsupport::TTempFolder::MakeFolder(a_rPath.substr(0, a_rPath.rfind('/')));
    testsupport::TTempFolder::WriteFile(a_rPath, std::string(a_rBytes.begin(), a_rBytes.end()));
  }
  // Frames until the countdown has gone.
  void RunCountdown(TLoggingGame* a_pGame)
  {
    // A negative result means 600 frames went by with the countdown still running. The ASSERT ends
    // this helper only; the calling test goes on with the failure recorded.
    ASSERT_GE(FramesUntil([a_pGame] { return a_pGame->IsStartFinished(); }, 600), 0);
  }
};

}  // namespace

TEST_F(AMiniGameStateTest, TheStartRunsPreStartPauseAndTheCountdownThenTheGameEachUnpausedFrame)
{
  TLoggingGame* pGame = Push();
  pGame->OnStart();
  // The log is compared whole, so a slot run twice or in the other order fails too.
  EXPECT_EQ(pGame->m_aLog, (std::vector<std::string>{"OnPreStart", "Pause"}));
  EXPECT_EQ(pGame->m_iPauses, 1) << "the base Pause pauses at once";
  EXPECT_FALSE(pGame->GetStartHud().IsFinished());
  Frame();
  EXPECT_EQ(pGame->m_iGameFrames, 0) << "no game while the countdown runs";
  RunCountdown(pGame);
  EXPECT_EQ(pGame->m_iHudFinished, 1);
  // Counted from here, since the frame that ends the countdown may already have played the game
  // once.
  const int iBefore = pGame->m_iGameFrames;
  for (int i = 0; i < 5; i++) Frame();
  EXPECT_EQ(pGame->m_iGameFrames, iBefore + 5);
  AGameMode::SetPaused(TTRUE);
  // Read after the pause is set: the clock has to stand still along with the game's frames, or a
  // paused game would run into its time limit.
  const TFLOAT fElapsed = pGame->GetElapsedTime();
  for (int i = 0; i < 5; i++) Frame();
  EXPECT_EQ(pGame->m_iGameFrames, iBefore + 5) << "paused frames play nothing";
  EXPECT_EQ(pGame->GetElapsedTime(), fElapsed);
  AGameMode::SetPaused(TFALSE);
  Frame();
  EXPECT_EQ(pGame->m_iHudFinished, 1) << "once";
  EXPECT_EQ(pGame->m_iPauses, 1);
}

// The clock is shown only by a game that has one: none of the table's games
// has it on the HUD once inserted and updated, and a game that says nothing
// of it plays without it; one that un-hides it has it on the HUD, counting
// down its limit.
TEST_F(AMiniGameStateTest, TheClockShowsOnlyInAGameThatUnHidesIt)
{
  // The games that leave without their data file find one, whatever the
  // tests before left in the program's folder.
  fixtures::GolfData oGolf;
  oGolf.aCourses.push_back({0, {1}, {60.0f}, true, false, std::nullopt});
  WriteDataFile("Data/MinigameData/Golf/golfdata.kvz", fixtures::WriteGolfData(oGolf));
  WriteDataFile("Data/MinigameData/ChasingChicks/Data.kvz", fixtures::WriteChasingChicksData(fixtures::ChasingChicksData()));
  WriteDataFile("Data/MinigameData/ChickenCoopDefender/Data.kvz", fixtures::WriteCoopData(fixtures::CoopData()));
  WriteDataFile("Data/MinigameData/VeggiePatchDefender/Data.kvz", fixtures::WriteVeggieData(fixtures::VeggieData()));
  // This folder is spelled MiniGameData, unlike the MinigameData of the others. Where file names
  // are case-sensitive the two are different folders, so the spelling has to stay.
  WriteDataFile("Data/MiniGameData/Darts/dartsdata.kvz", fixtures::WriteDartsData(fixtures::DemoDartsData()));
  WriteDataFile("Data/MinigameData/Tapper/tapper.kvz", fixtures::WriteTapperData(fixtures::DemoTapperData()));
  fixtures::PrecisionSquirtRow oRounds;
  for (auto& rRound : oRounds.aRounds) rRound = {20.0f, 5};
  WriteDataFile("Data/MinigameData/SharpSquirter/Data.kvz", fixtures::WritePrecisionSquirtData({{oRounds}, std::nullopt}));
  TINT32 iRows = 0;
  const AMiniGame* pTable = AMiniGame::GetTable(iRows);
  for (TINT32 i = 0; i < iRows; i++)
  {
    SCOPED_TRACE(pTable[i].GetName());
    // The class is looked up by the name in the row, so a row naming a class that is not
    // registered stops the test here instead of being passed over.
    TClass* pClass = TClass::Find(pTable[i].GetStateClassName(), &TGetClass(AMiniGameState));
    ASSERT_NE(pClass, nullptr);
    AMiniGameState* pState = static_cast<AMiniGameState*>(pClass->CreateObject());
    m_oWorld.m_pStates->PushState(pState);
    // A game that left is gone: it is not touched again.
    bool bStayed = OnStack(pState);
    // bStayed is tested before each frame and renewed after it, so the loop stops at the first
    // frame that drops the game and pState is not read after that.
    for (int iFrame = 0; bStayed && iFrame < 5; iFrame++)
    {
      Frame();
      bStayed = OnStack(pState);
    }
    EXPECT_TRUE(bStayed) << "the game left";
    // A game can still be on the stack while the fade-out it asked for runs, so OnStack alone
    // would miss it.
    EXPECT_EQ(m_oWorld.m_pStates->GetFlags() & AGameStateController::FLAGS_FADE_OUT, 0) << "the game asked to leave";
    if (bStayed)
    {
      EXPECT_TRUE(pState->GetTimeLeftHud().IsHidden());
      EXPECT_FALSE(pState->GetTimeLeftHud().IsShown());
    }
    m_oWorld.m_pStates->ResetStack();
    // Taking the states off the stack does not yet free them; this does, so the next row's game
    // starts without the last one's leftovers.
    AGameState::DeleteDyingStates();
    // The games that look for the ground or a locator at insertion miss
    // the terrain this world lacks (a game that selects its own has one
    // without a file).
    for (const testsupport::TAssertCounter::Report& rReport : m_oAsserts.Reports())
      EXPECT_TRUE(rReport.oExpression.find("m_pTerrainVIS") != std::string::npos || rReport.oExpression.find("pLocator != TNULL") != std::string::npos)
          << rReport.oExpression;
    // Emptied for each row, so that a report is blamed on the game named by the trace.
    m_oAsserts.Clear();
  }
  // Their terrains' loads left the load screen's picture up.
  g_oLoadScreen.Reset();

  TLoggingGame* pGame = Push();
  // The limit alone must not bring the clock up: it is still not shown after the countdown and a
  // frame.
  pGame->SetTimeLimit(30.0f);
  pGame->OnStart();
  RunCountdown(pGame);
  Frame();
  EXPECT_FALSE(pGame->GetTimeLeftHud().IsShown());
  // The HUD's clock has a total of its own, set apart from the game's limit. The fraction checked
  // below starts full at 1, so any time run off takes it under 1.
  pGame->GetTimeLeftHud().SetTotalTime(30.0f);
  pGame->GetTimeLeftHud().SetHidden(TFALSE);
  Frame();
  EXPECT_TRUE(pGame->GetTimeLeftHud().IsShown());
  EXPECT_LT(pGame->GetTimeLeftHud().GetTimer().GetFraction(), 1.0f) << "the time left counts down";
}

TEST_F(AMiniGameStateTest, EveryCountdownAGameRunsAgainShowsItsHudAgainWhenItEnds)
{
  TLoggingGame* pGame = Push();
  pGame->OnStart();
  RunCountdown(pGame);
  EXPECT_EQ(pGame->m_iHudFinished, 1);
  // The game's next level: its own countdown, its HUD hidden meanwhile.
  for (int iLevel = 2; iLevel <= 3; iLevel++)
  {
    SCOPED_TRACE(iLevel);
    // The countdown is started directly, without OnStart, as between levels. For level 2 the count
    // of finished countdowns is 1 during it and 2 after it.
    pGame->GetStartHud().Start(1, 0);
    pGame->GetHudLayer().Hide();
    Frame();
    EXPECT_EQ(pGame->m_iHudFinished, iLevel - 1);
    ASSERT_GE(FramesUntil([pGame] { return pGame->GetStartHud().IsFinished(); }, 600), 0);
    // The wait above asks the countdown itself, so the game gets one more frame to notice the end
    // before its own count is read.
    Frame();
    EXPECT_EQ(pGame->m_iHudFinished, iLevel);
    EXPECT_TRUE(pGame->GetHudLayer().IsVisible());
  }
}

TEST_F(AMiniGameStateTest, UnderItsResultsAGameSetActiveAgainNeitherPlaysNorEndsUntilPlayedAgain)
{
  TLoggingGame* pGame = Push();
  pGame->SetTimeLimit(1.0f);
  pGame->OnStart();
  RunCountdown(pGame);
  while (pGame->m_fFirstGameOver < 0.0f) Frame(0.25f);
  pGame->Finish();
  // Being active is not enough to play on: the results are still up as a child state, and they
  // have to hold the game back.
  pGame->SetActive(TTRUE);
  const int iFrames = pGame->m_iGameFrames;
  // Set back to none yet, so a single UpdateGameOver in the ten frames below would show.
  pGame->m_fFirstGameOver = -1.0f;
  for (int i = 0; i < 10; i++) Frame();
  EXPECT_EQ(pGame->m_iGameFrames, iFrames);
  EXPECT_LT(pGame->m_fFirstGameOver, 0.0f);
  // The results are taken away by hand and a frame is run before the replay, so the new round does
  // not begin beneath them.
  pGame->FindChildState(&TGetClass(AAnticGameOverState))->Remove();
  Frame();
  pGame->PlayAgainFromCountdown();
  EXPECT_EQ(pGame->GetElapsedTime(), 0.0f);
  EXPECT_EQ(pGame->GetTimeLimit(), 1.0f) << "the limit the round began with";
  RunCountdown(pGame);
  // One countdown from OnStart and one from the replay.
  EXPECT_EQ(pGame->m_iHudFinished, 2);
  Frame();
  // The replay does not reset m_iGameFrames, so any frame played in the new round lifts it above
  // the old count.
  EXPECT_GT(pGame->m_iGameFrames, iFrames);
}

TEST_F(AMiniGameStateTest, ATenSecondLimitEndsTheGameFromTheFirstFramePastIt)
{
  TLoggingGame* pGame = Push();
  pGame->SetTimeLimit(10.0f);
  pGame->OnStart();
  RunCountdown(pGame);
  // Exactly 10 is not past the limit. With steps of 0.25 the first frame beyond it lands above 10
  // and at most at 10.25, and UpdateGameOver has to come in that same frame.
  while (pGame->GetElapsedTime() <= 10.0f)
  {
    EXPECT_LT(pGame->m_fFirstGameOver, 0.0f);
    Frame(0.25f);
  }
  EXPECT_GT(pGame->m_fFirstGameOver, 10.0f);
  EXPECT_LE(pGame->m_fFirstGameOver, 10.25f);
}

TEST_F(AMiniGameStateTest, AGameWhosePausePushesAnIntroPausesOnceWhenTheIntroEnds)
{
  TLoggingGame* pGame = Push(true);
  pGame->OnStart();
  ASSERT_NE(pGame->m_pIntro, nullptr);
  EXPECT_EQ(pGame->m_iPauses, 0);
  EXPECT_EQ(Current(), pGame->m_pIntro);
  m_oWorld.m_pStates->PopCurrentGameState();
  Frame();
  EXPECT_EQ(Current(), pGame);
  EXPECT_EQ(pGame->m_iPauses, 1);
  // A plain loss and return of the top place, with no intro pending, must not pause the game a
  // second time.
  pGame->Deactivate();
  pGame->Activate();
  EXPECT_EQ(pGame->m_iPauses, 1) << "only after the intro";
}

TEST_F(AMiniGameStateTest, ATerrainWithNothingToLoadLeavesNoTitlePictureOverTheGame)
{
  // The current row needs a picture of its own, or its absence after the start would prove
  // nothing.
  Games().Get(0).m_szLoadingPicture = "bkg_Darts";
  Games()->SetCurrentMiniGameID(0);
  auto* pGame = new TTerrainGame;
  m_oWorld.m_pStates->PushState(pGame);
  pGame->OnStart();
  EXPECT_FALSE(g_oLoadScreen.HasPicture());
  // A load screen that was up already keeps the picture till its own end.
  g_oLoadScreen.SetLoadingState(TTRUE, TFALSE);
  // Pause is called directly, which reloads the terrain a second time, now with the load screen
  // already up.
  pGame->Pause();
  EXPECT_TRUE(g_oLoadScreen.HasPicture());
  EXPECT_TRUE(g_oLoadScreen.IsLoadingScreen());
  // The load screen is a global, so its picture would stay up for the next test.
  g_oLoadScreen.Reset();
}

TEST_F(AMiniGameStateTest, ARowTotalsItsLinesNotBelowZeroAndTakesFiveLines)
{
  // The game is never pushed: its result rows work without a state stack.
  TLoggingGame oGame;
  AMiniGameState::S1::Player& rRow = oGame.GetPlayerResult(1);
  // Single lines may be negative; only the sum is held at zero: 5 - 9 + 2 = -2.
  for (int iValue : {5, -9, 2}) EXPECT_TRUE(rRow.AddLine(u"Line", iValue));
  oGame.FinishPlayerResult(rRow);
  EXPECT_EQ(rRow.m_iTotal, 0) << "-2 raised to 0";
  EXPECT_EQ(std::u16string(rRow.m_wszTotalLabel), std::u16string(ALocaleManager::FindStringOrEmpty(AMiniGameState::TOTAL_TEXT)));
  // The comparison above would also pass if the text were missing, with both sides empty; the
  // literal rules that out.
  EXPECT_EQ(std::u16string(rRow.m_wszTotalLabel), u"Total");
  EXPECT_TRUE(rRow.AddLine(u"Fourth", 1));
  EXPECT_TRUE(rRow.AddLine(u"Fifth", 1));
  EXPECT_FALSE(rRow.AddLine(u"Sixth", 1));
  EXPECT_EQ(rRow.GetNumLines(), 5);
  // With the fourth and fifth lines the sum is 5 - 9 + 2 + 1 + 1 = 0. The refused sixth must not
  // count, or the total would be 1.
  oGame.TotalPlayerResult(1);
  EXPECT_EQ(rRow.m_iTotal, 0);
  EXPECT_EQ(&oGame.GetPlayerResult(3), &oGame.GetResultTable().m_aPlayers[3]);
  EXPECT_EQ(m_oAsserts.Count(), 0);
  // The rows run from 0 to 3, so 4 is the first index refused. The call asserts and still returns,
  // which lets the test go on.
  oGame.GetPlayerResult(4);
  EXPECT_TRUE(m_oAsserts.Saw("a_iPlayer < MAX_PLAYERS"));
  m_oAsserts.Clear();
}

TEST_F(AMiniGameStateTest, LinesThatEachFitButNotTheirSumTotalTheLargestInt)
{
  TLoggingGame oGame;
  AMiniGameState::S1::Player& rRow = oGame.GetPlayerResult(0);
  // The sum is 3999999995. It has to be added up whole and limited at the end: limiting after each
  // line would give 2147483647 - 5 = 2147483642.
  for (int iValue : {2000000000, 2000000000, -5}) rRow.AddLine(u"Line", iValue);
  oGame.FinishPlayerResult(rRow);
  EXPECT_EQ(rRow.m_iTotal, 2147483647);
}

TEST_F(AMiniGameStateTest, AResultScreenFindsTheGameByItsStateWhileTheGameLives)
{
  auto* pFirst = new TLoggingGame;
  TLoggingGame oSecond;
  AGameState oPlain;
  // Kept beyond the delete below and used there merely as an address to look up, so Find must not
  // read the object behind it.
  const AGameState* pFirstState = pFirst;
  // The callbacks are a base of the game, and their address may differ from the state's, so the
  // cast is needed for a true comparison.
  EXPECT_EQ(AMiniGameCallbacks::Find(pFirstState), static_cast<AMiniGameCallbacks*>(pFirst));
  EXPECT_EQ(AMiniGameCallbacks::Find(&oSecond), static_cast<AMiniGameCallbacks*>(&oSecond));
  EXPECT_EQ(AMiniGameCallbacks::Find(&oPlain), nullptr) << "not a mini-game";
  EXPECT_EQ(AMiniGameCallbacks::Find(nullptr), nullptr);
  // What the result screens call reaches the game's own slots.
  AMiniGameCallbacks* pFound = AMiniGameCallbacks::Find(&oSecond);
  pFound->SetActive(TFALSE);
  EXPECT_FALSE(oSecond.IsActive());
  pFound->OnPreStart();
  EXPECT_EQ(oSecond.m_aLog, std::vector<std::string>{"OnPreStart"});
  delete pFirst;
  EXPECT_EQ(AMiniGameCallbacks::Find(pFirstState), nullptr) << "a game gone is not found";
  EXPECT_EQ(AMiniGameCallbacks::Find(&oSecond), static_cast<AMiniGameCallbacks*>(&oSecond));
}

TEST_F(AMiniGameStateTest, TheWorldFindsTheGameByItsModeAndItsRowThroughTheManager)
{
  EXPECT_EQ(AGameMode::GetMiniGame(), nullptr) << "no game";
  TLoggingGame* pGame = Push();
  EXPECT_TRUE(AGameMode::IsCurrent(AGameMode::MODE_MINI_GAME));
  EXPECT_EQ(pGame->GetRow(), nullptr) << "a game outside the table";
  AMiniGameManager* pManager = AMiniGameManager::GetSingleton();
  ASSERT_NE(pManager, nullptr);
  // The rows may already be registered by then; they are added only to an empty manager.
  if (pManager->GetNumMiniGames() == 0) pManager->RegisterMiniGames();
  pManager->SetCurrentMiniGameID(0);
  // The row comes from the manager's current ID, not from the state on the stack, whose own GetRow
  // is null.
  EXPECT_EQ(AGameMode::GetMiniGame(), pManager->GetMiniGame(0));
  ASSERT_NE(AGameMode::GetMiniGame(), nullptr);
  pGame->AddChildState(new AGameState);
  EXPECT_NE(AGameMode::GetMiniGame(), nullptr) << "the game's child screen is still in the game";
  m_oWorld.m_pStates->PopCurrentGameState();
  Frame();
  // The manager's current ID is still 0 here, so the null answer comes from the game having left
  // the stack.
  EXPECT_EQ(AGameMode::GetMiniGame(), nullptr) << "the game gone";
}

TEST_F(AMiniGameStateTest, RemovalZeroesThePickUpsUnlessTheGameWasWon)
{
  APlayerSimProfile* pProfile = m_oProfiles.GetMainProfile();
  for (bool bWon : {false, true})
  {
    SCOPED_TRACE(bWon);
    TLoggingGame* pGame = Push();
    EXPECT_FALSE(pGame->GetResultTable().m_bWon) << "cleared on insertion";
    // Set after the push, so that the count read at the end shows what the removal alone did to
    // it.
    pProfile->SetMiniGamePickups(6);
    pGame->GetResultTable().m_bWon = bWon;
    m_oWorld.m_pStates->PopCurrentGameState();
    Frame();
    EXPECT_EQ(pProfile->GetMiniGamePickups(), bWon ? 6 : 0);
  }
}

TEST_F(AMiniGameStateTest, ACollectedBarnbuckFliesToTheCounterAndIsPaidWhenItArrives)
{
  APlayerSimProfile* pProfile = m_oProfiles.GetMainProfile();
  TLoggingGame* pGame = Push();
  AAnimatableObjectType oBuck;
  oBuck.Create(TPString8("barnbuck"));
  AAnimatableObject oObject;
  oObject.Create(&oBuck, nullptr, 0);
  m_oAsserts.Clear();  // the type has no model to load
  AAniEffectManager* pEffects = AAniEffectManager::GetSingleton();
  ASSERT_NE(pEffects, nullptr) << "the game makes the effects";
  pGame->StartCollectEffect(&oObject, 3, 20.0f);
  EXPECT_EQ(m_oSound.GetLastCueRequested(), AMiniGameState::COLLECT_CUE);
  // One coin makes two effects, while GetNumCollectEffects below counts coins and so gives 1.
  ASSERT_EQ(pEffects->GetNumEffects(), 2) << "the swirl to the counter, then the collect form";
  auto* pFlight = dynamic_cast<ASwirlTrackHudAniEffect*>(pEffects->GetEffect(0));
  ASSERT_NE(pFlight, nullptr);
  EXPECT_EQ(pFlight->GetObject(), &oObject);
  EXPECT_FLOAT_EQ(pFlight->GetParam(1), 20.0f) << "its top speed";
  auto* pArrival = dynamic_cast<AInventoryAniEffect*>(pEffects->GetEffect(1));
  ASSERT_NE(pArrival, nullptr);
  EXPECT_EQ(pArrival->GetMode(), AInventoryAniEffect::MODE_COLLECT);
  // This frame does not bring the coin in; the effect manager's own Update below does.
  Frame();
  EXPECT_EQ(pProfile->GetMiniGamePickups(), 0) << "still on its way";
  EXPECT_EQ(pGame->GetNumCollectEffects(), 1);
  // Without a camera the flight has nowhere to go: it arrives at once.
  pEffects->Update(kFrame);
  EXPECT_EQ(pProfile->GetMiniGamePickups(), 3);
  EXPECT_EQ(pGame->GetNumCollectEffects(), 0);
  pEffects->Update(kFrame);
  EXPECT_EQ(pProfile->GetMiniGamePickups(), 3) << "once";
  m_oWorld.m_pStates->PopCurrentGameState();
  Frame();
}

TEST_F(AMiniGameStateTest, CoinsStillFlyingWhenTheGameEndsArePaid)
{
  APlayerSimProfile* pProfile = m_oProfiles.GetMainProfile();
  AAnimatableObjectType oBuck;
  oBuck.Create(TPString8("car_coin"));
  AAnimatableObject aCoins[2];
  for (AAnimatableObject& rCoin : aCoins) rCoin.Create(&oBuck, nullptr, 0);
  m_oAsserts.Clear();

  // Taken just before the results: counted before the result screens show
  // them, and their flights end.
  TLoggingGame* pGame = Push();
  pGame->StartCollectEffect(&aCoins[0], 1, 30.0f);
  pGame->StartCollectEffect(&aCoins[1], 2, 30.0f);
  pGame->GetResultTable().m_bWon = TTRUE;
  pGame->Finish(&pGame->GetResultTable());
  // Finish pays both coins, 1 + 2, though the effects have not been updated since they started.
  EXPECT_EQ(pProfile->GetMiniGamePickups(), 3);
  EXPECT_EQ(pGame->GetNumCollectEffects(), 0);
  AAniEffectManager::GetSingleton()->Update(kFrame);
  EXPECT_EQ(pProfile->GetMiniGamePickups(), 3) << "their effects go without paying twice";
  m_oWorld.m_pStates->ResetStack();
  AGameState::DeleteDyingStates();

  // A won game left while a coin flies: paid as the game goes.
  pGame = Push();
  // A game that was not won has its pick-ups zeroed on removal, which would hide the payment.
  pGame->GetResultTable().m_bWon = TTRUE;
  pGame->StartCollectEffect(&aCoins[0], 4, 30.0f);
  m_oWorld.m_pStates->PopCurrentGameState();
  Frame();
  // 4 and not 3 + 4 = 7: the first game's coins are no longer in the count.
  EXPECT_EQ(pProfile->GetMiniGamePickups(), 4);
}

// A flight the effects ended by themselves (all released between levels)
// leaves the coin's record, which knows its effects by their numbers: when
// it ends it releases nothing, though a new effect lives at the flight's
// old address.
TEST_F(AMiniGameStateTest, ACoinWhoseFlightWentReleasesNoEffectMadeSince)
{
  // The heap hands a freed address straight out again.
  const TUINT32 uiQuarantine = g_pMemory->SetQuarantineSize(0);
  APlayerSimProfile* pProfile = m_oProfiles.GetMainProfile();
  AAnimatableObjectType oBuck;
  oBuck.Create(TPString8("barnbuck"));
  AAnimatableObject oCoin;
  oCoin.Create(&oBuck, nullptr, 0);
  m_oAsserts.Clear();
  TLoggingGame* pGame = Push();
  AAniEffectManager* pEffects = AAniEffectManager::GetSingleton();
  pGame->StartCollectEffect(&oCoin, 2, 30.0f);
  ASSERT_EQ(pEffects->GetNumEffects(), 2);
  // Kept as an address to compare with, and not read after the effects are freed.
  const AAniEffect* pOldFlight = pEffects->GetEffect(0);
  pEffects->ReleaseAllEffects();
  pEffects->FreeEffects();
  ASwirlTrackHudAniEffect* pNew = pEffects->CreateEffect<ASwirlTrackHudAniEffect>();
  // An ASSERT, because the test proves something only if the new effect really took the old
  // address.
  ASSERT_EQ(static_cast<const AAniEffect*>(pNew), pOldFlight) << "made where the flight was";
  // The coin's record outlives its effects, so the payment is still owed.
  ASSERT_EQ(pGame->GetNumCollectEffects(), 1);

  pGame->FinishCollectEffects();
  EXPECT_FALSE(pNew->IsReleased());
  EXPECT_EQ(pProfile->GetMiniGamePickups(), 2) << "the coin is paid all the same";
  m_oWorld.m_pStates->PopCurrentGameState();
  Frame();
  // The heap is shared with the tests that follow, so the old size is put back.
  g_pMemory->SetQuarantineSize(uiQuarantine);
}

// More coins than the table has slots: the ones beyond it arrive at once,
// the ones in flight keep their slots and are paid when they arrive.
TEST_F(AMiniGameStateTest, EveryCoinOfAFullTableIsPaidOnce)
{
  APlayerSimProfile* pProfile = m_oProfiles.GetMainProfile();
  AAnimatableObjectType oBuck;
  oBuck.Create(TPString8("barnbuck"));
  constexpr int kCoins = 20;
  AAnimatableObject aCoins[kCoins];
  for (AAnimatableObject& rCoin : aCoins) rCoin.Create(&oBuck, nullptr, 0);
  m_oAsserts.Clear();
  TLoggingGame* pGame = Push();
  // Coin i pays i + 1, so the amounts all differ and the sum tells which coins were paid.
  for (int i = 0; i < kCoins; i++) pGame->StartCollectEffect(&aCoins[i], i + 1, 30.0f);
  EXPECT_EQ(pGame->GetNumCollectEffects(), 16);
  // These 74 are paid inside StartCollectEffect, before any update of the effects.
  EXPECT_EQ(pProfile->GetMiniGamePickups(), 17 + 18 + 19 + 20) << "the four beyond the table";
  AAniEffectManager::GetSingleton()->Update(kFrame);
  EXPECT_EQ(pGame->GetNumCollectEffects(), 0);
  // The sixteen in flight bring 1 to 16, which is 136, and 136 + 74 = 210.
  EXPECT_EQ(pProfile->GetMiniGamePickups(), kCoins * (kCoins + 1) / 2);
  pGame->GetResultTable().m_bWon = TTRUE;
  pGame->Finish(&pGame->GetResultTable());
  EXPECT_EQ(pProfile->GetMiniGamePickups(), kCoins * (kCoins + 1) / 2) << "none twice";
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

TEST_F(AMiniGameStateTest, StartOpensTheStartMenuUnlessTheResultsShow)
{
  TLoggingGame* pGame = Push();
  EXPECT_TRUE(Command(AInputCommand_Start));
  Frame();
  EXPECT_NE(m_oWorld.m_pStates->FindStateOnStack("AStartMenuState"), nullptr);
  // The menu is cleared away with its game, so that finding none below speaks for the second game
  // alone.
  m_oWorld.m_pStates->ResetStack();
  AGameState::DeleteDyingStates();

  pGame = Push();
  // The results screen is added as the game's child by hand, without going through Finish.
  pGame->AddChildState(new AAnticGameOverState(&pGame->GetResultTable(), TTRUE));
  EXPECT_TRUE(Command(AInputCommand_Start)) << "taken all the same";
  Frame();
  EXPECT_EQ(m_oWorld.m_pStates->FindStateOnStack("AStartMenuState"), nullptr);
}

TEST_F(AMiniGameStateTest, WhatAGameChangedOutsideItselfIsUndoneWhenItGoes)
{
  // The renderer and the effects manager are locals, made before the game and still alive when it
  // is popped, since the removal writes the old values back to them.
  ARenderer oRenderer;
  oRenderer.SetNear(1.0f);
  oRenderer.SetFar(500.0f);
  AGameTimeFXManager oEffects;
  AGameTimeFX oNight;
  TLoggingGame* pGame = Push();
  AMiniGameSession& rSession = pGame->GetSession();
  rSession.SetNearPlane(0.1f);
  rSession.OverrideLighting(&oNight);
  // A second change of the same plane must keep the first saved value: on removal 1.0 comes back,
  // not 0.1.
  rSession.SetNearPlane(0.2f);
  rSession.SetFarPlane(800.0f);
  EXPECT_EQ(rSession.GetNumChanges(), 3) << "the near plane once";
  EXPECT_FLOAT_EQ(oRenderer.GetNear(), 0.2f);
  EXPECT_TRUE(oEffects.HasOverrideFX());
  m_oWorld.m_pStates->PopCurrentGameState();
  Frame();
  EXPECT_FLOAT_EQ(oRenderer.GetNear(), 1.0f) << "back to what was there before the first change";
  EXPECT_FLOAT_EQ(oRenderer.GetFar(), 500.0f);
  EXPECT_FALSE(oEffects.HasOverrideFX());
}
