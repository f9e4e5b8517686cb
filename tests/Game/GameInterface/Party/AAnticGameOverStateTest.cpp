// The party game-over screen and the high-score chart: the fade out, the
// finished game set aside, the result screens in their order, "Start"
// swallowed, and the way out for one or several humans.
#include "Game/GameInterface/PartyScreenSupport.h"

#include "GameInterface/Party/AAnticGameOverState.h"
#include "GameInterface/Party/AAnticHighScoreState.h"
#include "GameInterface/Party/AAnticScoreState.h"
#include "GameInterface/Party/AAnticTrophyState.h"
#include "support/TLoaderTrace.h"
#include "support/TRecordingMiniGameState.h"

using namespace Vorlen;

namespace {

class AAnticGameOverStateTest : public partyscreens::PartyScreenTest
{
protected:
  void SetUp() override
  {
    ReplaceGames({{"ADarts", "AMiniGameState", 0, 1, 1, 4}});
    Games()->SetCurrentMiniGameID(0);
    MiniGamePlayers().AddHumanPlayer(nullptr, -1);
    m_pMiniGame = new testsupport::TRecordingMiniGameState;
    m_pMiniGame->GetHUDParams().SetFlags(0x1234);
    m_oWorld.m_pStates->PushState(m_pMiniGame);
    m_oResults.m_bHasTotal = TFALSE;
  }
  AAnticGameOverState* PushGameOver(bool a_bRemoveOnly)
  {
    AAnticGameOverState* pGameOver = new AAnticGameOverState(&m_oResults, a_bRemoveOnly);
    m_oWorld.m_pStates->PushState(pGameOver);
    return pGameOver;
  }
  TBOOL Send(AGameState* a_pState, AInputCommand a_eCommand)
  {
    TBOOL bStop = TTRUE;
    const TInputInterface::InputEvent oPress(Keyboard(), 0, TInputInterface::EVENT_TYPE_DOWN);
    return a_pState->ProcessCommand(a_eCommand, &oPress, bStop);
  }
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

  EXPECT_GE(PartyFramesUntil([&] { return pGameOver->GetPhase() == AAnticGameOverState::PHASE_RESULTS; }), 10);
  EXPECT_NEAR(pGameOver->GetVolume(), 0.0f, 1e-5f) << "silent when the fade ends";
  EXPECT_EQ(pGameOver->GetMiniGameState(), m_pMiniGame);
  EXPECT_EQ(m_pMiniGame->GetHUDParams().GetFlags(), 0u);
  EXPECT_FALSE(m_pMiniGame->GetGUIElement().IsVisible());
  EXPECT_EQ(m_pMiniGame->m_iResultsShown, 1);
  EXPECT_TRUE(m_pGUI->IsCursorVisible());
  AAnticScoreState* pCard = Child<AAnticScoreState>(pGameOver);
  ASSERT_NE(pCard, nullptr);

  // No lines: the card's prompt at once; one human: the chart, which has
  // no record to show and goes at once to the trophy screen.
  EXPECT_TRUE(Send(pCard, AInputCommand_OK));
  PartyFrame();
  PartyFrame();
  AAnticTrophyState* pTrophy = Child<AAnticTrophyState>(pGameOver);
  ASSERT_NE(pTrophy, nullptr);
  EXPECT_EQ(pTrophy->GetTrophyType(), AAnticTrophyState::TROPHY_WON);
  EXPECT_TRUE(Send(pTrophy, AInputCommand_OK)) << "play again";
  EXPECT_GE(PartyFramesUntil([&] { return !m_oWorld.m_pStates->FindStateOnStack("AAnticGameOverState"); }), 0);
  EXPECT_FALSE(AGameStateController::ms_bPausedByMenu);
  EXPECT_EQ(m_pMiniGame->GetHUDParams().GetFlags(), 0x1012u);
  EXPECT_TRUE(m_pMiniGame->GetGUIElement().IsVisible());
  EXPECT_FALSE(m_pGUI->IsCursorVisible());
}

TEST_F(AAnticGameOverStateTest, ResultsAskingForTheTrophyGoThereDirectly)
{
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
  MiniGamePlayers().AddHumanPlayer(nullptr, -1);
  testsupport::TLoaderTrace oTrace;
  AAnticGameOverState* pGameOver = PushGameOver(false);
  EXPECT_GE(PartyFramesUntil([&] { return pGameOver->GetPhase() == AAnticGameOverState::PHASE_RESULTS; }), 0);
  AAnticScoreState* pCard = Child<AAnticScoreState>(pGameOver);
  ASSERT_NE(pCard, nullptr);
  EXPECT_TRUE(Send(pCard, AInputCommand_OK));
  PartyFrame();
  EXPECT_EQ(pGameOver->GetNumChildStates(), 0);
  PartyFrame();
  const std::vector<std::string>& rSteps = oTrace.Steps();
  EXPECT_NE(std::find(rSteps.begin(), rSteps.end(), "RestartMiniGame"), rSteps.end());
}

TEST_F(AAnticGameOverStateTest, TheChartWaitsForOKWhenItHasARecord)
{
  AHighScoreManager::ms_iLastRecord = 2;
  AGameState* pOwner = new AGameState;
  m_oWorld.m_pStates->PushState(pOwner);
  AAnticHighScoreState* pChart = new AAnticHighScoreState(&m_oResults);
  pOwner->AddChildState(pChart);
  EXPECT_TRUE(m_oScores.GetChart().IsVisible());
  EXPECT_FALSE(m_oScores.IsChartEnabled());
  EXPECT_TRUE(pChart->GetPromptTextBox().IsVisible());
  PartyFrame();
  EXPECT_EQ(pOwner->FindChildState(&TGetClass(AAnticHighScoreState)), pChart);
  EXPECT_FALSE(Send(pChart, AInputCommand_Cancel));
  EXPECT_TRUE(Send(pChart, AInputCommand_OK));
  PartyFrame();
  EXPECT_FALSE(m_oScores.GetChart().IsVisible());
  EXPECT_NE(pOwner->FindChildState(&TGetClass(AAnticTrophyState)), nullptr);
}
