// The party game-over screen and the high-score chart: the fade out, the
// finished game set aside, the result screens in their order, "Start"
// swallowed, and the way out for one or several humans.
#include "Game/GameInterface/PartyScreenSupport.h"

#include "GameInterface/Party/AAnticGameOverState.h"
#include "GameInterface/Party/AAnticHighScoreState.h"
#include "GameInterface/Party/AAnticScoreState.h"
#include "GameInterface/Party/AAnticTrophyState.h"
#include "ALoadScreen.h"
#include "GameInterface/Party/AMiniGameInstructionState.h"
#include "support/TLoaderTrace.h"
#include "support/TRecordingMiniGameState.h"

using namespace Vorlen;

// A game the loader can make again by its class: each one made counts, and
// it counts its countdowns' ends.
class AGameOverTestGame : public AMiniGameState
{
  TDECLARE_CLASS(AGameOverTestGame, AMiniGameState)

public:
  // Counts constructions over the whole class and never goes down, so a game made again shows as 2
  // even after the first is deleted.
  AGameOverTestGame() { ms_iMade++; }
  void OnStartHudFinished() override
  {
    m_iHudFinished++;
    AMiniGameState::OnStartHudFinished();
  }
  // Hands out the game's own table, the one PlayAgain below prepares before it ends the game.
  S1* GetResults() override { return &GetResultTable(); }
  static inline int ms_iMade = 0;
  int m_iHudFinished = 0;
};

TDEFINE_CLASS(AGameOverTestGame, AMiniGameState, 0, 1)

namespace {

// Puts the game-over state over a recording mini-game that counts what it is told. The results are
// a member because the state is given their address, so they must last as long as it does.
class AAnticGameOverStateTest : public partyscreens::PartyScreenTest
{
protected:
  void SetUp() override
  {
    ReplaceGames({{"ADarts", "AMiniGameState", 0, 1, 1, 4}});
    Games()->SetCurrentMiniGameID(0);
    // The number of humans decides the route after the card: one goes on to the chart and the
    // trophy, several skip both.
    MiniGamePlayers().AddHumanPlayer(nullptr, -1);
    m_pMiniGame = new testsupport::TRecordingMiniGameState;
    // Differs from both the 0 and the 0x1012 checked later, so either value can only be there
    // because it was written.
    m_pMiniGame->GetHUDParams().SetFlags(0x1234);
    m_oWorld.m_pStates->PushState(m_pMiniGame);
    m_oResults.m_bHasTotal = TFALSE;
  }
  // With a_bRemoveOnly the state just leaves and the game under it is shown again; without it the
  // loader is asked to restart the mini-game.
  AAnticGameOverState* PushGameOver(bool a_bRemoveOnly)
  {
    AAnticGameOverState* pGameOver = new AAnticGameOverState(&m_oResults, a_bRemoveOnly);
    m_oWorld.m_pStates->PushState(pGameOver);
    return pGameOver;
  }
  // Gives the command straight to one state, past the stack, since the card, chart and trophy are
  // children and not the current state. The result says whether that state took it.
  TBOOL Send(AGameState* a_pState, AInputCommand a_eCommand)
  {
    TBOOL bStop = TTRUE;
    const TInputInterface::InputEvent oPress(Keyboard(), 0, TInputInterface::EVENT_TYPE_DOWN);
    return a_pState->ProcessCommand(a_eCommand, &oPress, bStop);
  }
  // Finds the child by its class, so the cast fits the type asked for. Null means there is no such
  // child, which some tests look for.
  template <class T>
  T* Child(AGameState* a_pState)
  {
    return static_cast<T*>(a_pState->FindChildState(&TGetClass(T)));
  }

  testsupport::TRecordingMiniGameState* m_pMiniGame = nullptr;
  AMiniGameState::S1 m_oResults;
};

}  // namespace

TEST_F(AAnticGameOverStateTest, FadesOutThenRunsTheCardTheChartAndTheTrophy)
{
  AAnticGameOverState* pGameOver = PushGameOver(true);
  EXPECT_TRUE(AGameStateController::ms_bPausedByMenu);
  EXPECT_EQ(pGameOver->GetHUDParams().GetFlags(), 0u);
  EXPECT_EQ(pGameOver->GetPhase(), AAnticGameOverState::PHASE_FADING_OUT);
  EXPECT_TRUE(Send(pGameOver, AInputCommand_Start)) << "no pause menu over the results";
  EXPECT_FALSE(Send(pGameOver, AInputCommand_OK));

  // At least 10 frames, so a jump straight to the results fails as well as a fade that never ends.
  EXPECT_GE(PartyFramesUntil([&] { return pGameOver->GetPhase() == AAnticGameOverState::PHASE_RESULTS; }), 10);
  EXPECT_NEAR(pGameOver->GetVolume(), 0.0f, 1e-5f) << "silent when the fade ends";
  EXPECT_EQ(pGameOver->GetMiniGameState(), m_pMiniGame);
  // The finished game stays on the stack but is set aside: no HUD flags and its GUI element
  // hidden.
  EXPECT_EQ(m_pMiniGame->GetHUDParams().GetFlags(), 0u);
  EXPECT_FALSE(m_pMiniGame->GetGUIElement().IsVisible());
  EXPECT_EQ(m_pMiniGame->m_iResultsShown, 1);
  EXPECT_TRUE(m_pGUI->IsCursorVisible());
  AAnticScoreState* pCard = Child<AAnticScoreState>(pGameOver);
  ASSERT_NE(pCard, nullptr);

  // No lines: the card's prompt at once; one human: the chart, which has
  // no record to show and goes at once to the trophy screen.
  EXPECT_TRUE(Send(pCard, AInputCommand_OK));
  // Two frames, one for each hand-over: from the card to the chart, then from the chart to the
  // trophy.
  PartyFrame();
  PartyFrame();
  AAnticTrophyState* pTrophy = Child<AAnticTrophyState>(pGameOver);
  ASSERT_NE(pTrophy, nullptr);
  EXPECT_EQ(pTrophy->GetTrophyType(), AAnticTrophyState::TROPHY_WON);
  EXPECT_TRUE(Send(pTrophy, AInputCommand_OK)) << "play again";
  // Searched by name, as pGameOver may be deleted once it has left the stack.
  EXPECT_GE(PartyFramesUntil([&] { return !m_oWorld.m_pStates->FindStateOnStack("AAnticGameOverState"); }), 0);
  EXPECT_FALSE(AGameStateController::ms_bPausedByMenu);
  // The game does not get its old 0x1234 back: the flags are set to 0x1012.
  EXPECT_EQ(m_pMiniGame->GetHUDParams().GetFlags(), 0x1012u);
  EXPECT_TRUE(m_pMiniGame->GetGUIElement().IsVisible());
  EXPECT_FALSE(m_pGUI->IsCursorVisible());
}

TEST_F(AAnticGameOverStateTest, ResultsAskingForTheTrophyGoThereDirectly)
{
  // This sends the results past both the card and the chart, and m_bWon then picks the kind of
  // trophy.
  m_oResults.m_bShowTrophyScreen = TTRUE;
  m_oResults.m_bWon = TFALSE;
  AAnticGameOverState* pGameOver = PushGameOver(true);
  EXPECT_GE(PartyFramesUntil([&] { return pGameOver->GetPhase() == AAnticGameOverState::PHASE_RESULTS; }), 0);
  AAnticTrophyState* pTrophy = Child<AAnticTrophyState>(pGameOver);
  ASSERT_NE(pTrophy, nullptr);
  EXPECT_EQ(pTrophy->GetTrophyType(), AAnticTrophyState::TROPHY_LOST);
  EXPECT_EQ(Child<AAnticScoreState>(pGameOver), nullptr);
}

TEST_F(AAnticGameOverStateTest, SeveralHumansSkipChartAndTrophyAndTheGameRestarts)
{
  // The second human, on top of the one from SetUp.
  MiniGamePlayers().AddHumanPlayer(nullptr, -1);
  testsupport::TLoaderTrace oTrace;
  AAnticGameOverState* pGameOver = PushGameOver(false);
  EXPECT_GE(PartyFramesUntil([&] { return pGameOver->GetPhase() == AAnticGameOverState::PHASE_RESULTS; }), 0);
  AAnticScoreState* pCard = Child<AAnticScoreState>(pGameOver);
  ASSERT_NE(pCard, nullptr);
  EXPECT_TRUE(Send(pCard, AInputCommand_OK));
  PartyFrame();
  // The card is gone and neither chart nor trophy has taken its place, so the next frame can go
  // straight to the restart.
  EXPECT_EQ(pGameOver->GetNumChildStates(), 0);
  PartyFrame();
  const std::vector<std::string>& rSteps = oTrace.Steps();
  EXPECT_NE(std::find(rSteps.begin(), rSteps.end(), "RestartMiniGame"), rSteps.end());
}

TEST_F(AAnticGameOverStateTest, TheGameItIsOpenedOverHearsTheFadeAndPlaysAgainItselfWhenItSaysSo)
{
  for (const TBOOL bPlaysAgain : {TTRUE, TFALSE})
  {
    m_pMiniGame->m_bPlaysAgain = bPlaysAgain;
    // Both rounds share one mini-game, so its counters have to start from 0 each time.
    m_pMiniGame->m_iResultsFaded = m_pMiniGame->m_iPlayAgains = 0;
    // A trace for each round, so a restart noted in one cannot count for the other.
    testsupport::TLoaderTrace oTrace;
    AAnticGameOverState* pGameOver = new AAnticGameOverState(&m_oResults, TFALSE);
    // Added as a child of the game and not pushed over it as in the other tests: here the parent
    // is the game that hears of the fade and is asked to play again.
    m_pMiniGame->AddChildState(pGameOver);
    ASSERT_GE(PartyFramesUntil([&] { return pGameOver->GetPhase() == AAnticGameOverState::PHASE_RESULTS; }), 0);
    EXPECT_EQ(m_pMiniGame->m_iResultsFaded, 1) << "once, when black";
    EXPECT_EQ(m_pMiniGame->m_pFadedResults, &m_oResults);
    ASSERT_TRUE(PressPlayAgain(pGameOver));
    // Each answer has its own sign of being done: the game-over state leaves its parent, or the
    // loader notes the restart.
    ASSERT_GE(PartyFramesUntil([&] { return bPlaysAgain ? !m_pMiniGame->FindChildState(&TGetClass(AAnticGameOverState)) : oTrace.Has("RestartMiniGame"); }), 0);
    EXPECT_EQ(m_pMiniGame->m_iPlayAgains, bPlaysAgain ? 1 : 0) << bPlaysAgain;
    EXPECT_EQ(oTrace.Has("RestartMiniGame"), !bPlaysAgain) << "the loader starts any other game afresh";
    // In the restart round the wait ended at the loader's step, not at the state's leaving, so the
    // test takes the state off itself.
    if (!bPlaysAgain) pGameOver->Remove();
    PartyFrame();
    // Drops the restart still asked for, so it does not reach the next test.
    AGameLoader::ResetRequests();
  }
}

TEST_F(AAnticGameOverStateTest, TheChartWaitsForOKWhenItHasARecord)
{
  // A record to show is what makes the chart stay; without one it passes straight on to the
  // trophy.
  AHighScoreManager::ms_iLastRecord = 2;
  // A plain parent is enough here, since the chart and the trophy that follows it are both looked
  // up as its children.
  AGameState* pOwner = new AGameState;
  m_oWorld.m_pStates->PushState(pOwner);
  AAnticHighScoreState* pChart = new AAnticHighScoreState(&m_oResults);
  pOwner->AddChildState(pChart);
  EXPECT_TRUE(m_oScores.GetChart().IsVisible());
  EXPECT_FALSE(m_oScores.IsChartEnabled());
  EXPECT_TRUE(pChart->GetPromptTextBox().IsVisible());
  PartyFrame();
  // Still there after a frame, so it does not go on by itself.
  EXPECT_EQ(pOwner->FindChildState(&TGetClass(AAnticHighScoreState)), pChart);
  EXPECT_FALSE(Send(pChart, AInputCommand_Cancel));
  EXPECT_TRUE(Send(pChart, AInputCommand_OK));
  PartyFrame();
  EXPECT_FALSE(m_oScores.GetChart().IsVisible());
  EXPECT_NE(pOwner->FindChildState(&TGetClass(AAnticTrophyState)), nullptr);
}

namespace {

// "Play Again" of a game the loader makes again: the result screens run to
// the trophy screen, whose first button plays again.
class AAnticGameOverPlayAgainTest : public partyscreens::PartyScreenTest
{
protected:
  void SetUp() override
  {
    // The list names the test class itself, which lets the loader make a new game by that name.
    ReplaceGames({{"AGameOverTestGame", "AGameOverTestGame", 0, 1, 1, 1}});
    Games()->SetCurrentMiniGameID(0);
    // The loader keeps its own current game beside the manager's, so both are set to 0.
    AGameLoader::SetCurrMiniGame(0);
    MiniGamePlayers().AddHumanPlayer(nullptr, -1);
    AStateStackService::Set(m_oWorld.m_pStates);
    AGameOverTestGame::ms_iMade = 0;
  }
  // The load screen, the loader's current game and the stack service outlive the fixture, so they
  // are put back first, while the base's world still stands.
  void TearDown() override
  {
    g_oLoadScreen.Reset();
    g_oLoadScreen.SetLoadingState(TFALSE, TFALSE);
    AGameLoader::SetCurrMiniGame(-1);
    AStateStackService::Set(nullptr);
    partyscreens::PartyScreenTest::TearDown();
  }
  // Looked up afresh each time, because playing again replaces the object. Null when no such game
  // is on the stack.
  AGameOverTestGame* CurrentGame() { return static_cast<AGameOverTestGame*>(m_oWorld.m_pStates->FindStateOnStack("AGameOverTestGame")); }
  // The game started and its countdown run out.
  void Start(AGameOverTestGame* a_pGame)
  {
    a_pGame->OnStart();
    ASSERT_GE(PartyFramesUntil([a_pGame] { return a_pGame->IsStartFinished(); }), 0);
  }
  // The game's end, its card and chart passed, "Play Again" on the trophy.
  void PlayAgain(AGameOverTestGame* a_pGame)
  {
    a_pGame->GetResultTable().m_bHasTotal = TFALSE;
    a_pGame->Finish();
    // Finish opens the game-over state as a child of the game, so it is found there and not on the
    // stack.
    AGameState* pGameOver = a_pGame->FindChildState(&TGetClass(AAnticGameOverState));
    ASSERT_NE(pGameOver, nullptr);
    ASSERT_TRUE(PressPlayAgain(pGameOver));
    // The first game made 1, so 2 means the loader has made the new one. The old pointer should
    // not be used from here on.
    ASSERT_GE(PartyFramesUntil([&] { return AGameOverTestGame::ms_iMade == 2; }), 0);
  }
};

}  // namespace

TEST_F(AAnticGameOverPlayAgainTest, AGameWithoutInstructionsIsMadeAgainAndNoLoadScreenStaysOverIt)
{
  Games().Get(0).m_szInstructionPicture = "";
  auto* pFirst = new AGameOverTestGame;
  m_oWorld.m_pStates->PushState(pFirst);
  Start(pFirst);
  // Lets three seconds pass in the first game, so the elapsed time of 0 checked later can only
  // belong to a new one.
  Frame(3.0f);
  // An ASSERT inside the helper only leaves the helper; this wrapper ends the test too, before it
  // goes on with a game that was never made.
  ASSERT_NO_FATAL_FAILURE(PlayAgain(pFirst));
  PartyFrame();
  AGameOverTestGame* pGame = CurrentGame();
  ASSERT_NE(pGame, nullptr);
  EXPECT_EQ(Current(), pGame) << "the fresh game, nothing over it";
  EXPECT_FALSE(g_oLoadScreen.IsLoadingScreen()) << "the loader ended its load screen";
  EXPECT_EQ(pGame->GetElapsedTime(), 0.0f);
  EXPECT_EQ(pGame->FindChildState(&TGetClass(AAnticGameOverState)), nullptr);
  Start(pGame);
  // The count belongs to the object, so it is 1 for this game's own countdown, whatever the first
  // game counted.
  EXPECT_EQ(pGame->m_iHudFinished, 1);
  EXPECT_TRUE(pGame->GetHudLayer().IsVisible());
}

TEST_F(AAnticGameOverPlayAgainTest, AGameWithInstructionsShowsThemAgainAndTheirEndEndsTheLoadScreen)
{
  auto* pFirst = new AGameOverTestGame;
  m_oWorld.m_pStates->PushState(pFirst);
  Start(pFirst);
  ASSERT_NO_FATAL_FAILURE(PlayAgain(pFirst));
  PartyFrame();
  // The cast comes before the class is checked, but the pointer is not used until that check has
  // passed.
  auto* pInstructions = static_cast<AMiniGameInstructionState*>(Current());
  ASSERT_TRUE(m_oWorld.m_pStates->IsCurrentState(&TGetClass(AMiniGameInstructionState)));
  EXPECT_FALSE(g_oLoadScreen.IsLoadingScreen()) << "the instruction picture takes the screen";
  // The new game is already on the stack, under its instructions.
  AGameOverTestGame* pGame = CurrentGame();
  ASSERT_NE(pGame, nullptr);
  pInstructions->DismissInstructions();
  PartyFrame();
  EXPECT_EQ(Current(), pGame);
  EXPECT_FALSE(g_oLoadScreen.IsLoadingScreen());
  EXPECT_FALSE(pGame->IsStartFinished()) << "its countdown runs";
  // Unlike the test above, nothing calls Start here: dismissing the instructions has set the
  // countdown going.
  ASSERT_GE(PartyFramesUntil([pGame] { return pGame->IsStartFinished(); }), 0);
  EXPECT_EQ(pGame->m_iHudFinished, 1);
}
