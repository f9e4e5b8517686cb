// The party score card: no lines, lines hurried one by one, the branding
// run to the prompt, the grade of a loss, the party scoreboard of several
// humans and the card's way out.
#include <algorithm>

#include "Game/GameInterface/PartyScreenSupport.h"

#include "GameInterface/Party/AAnticHighScoreState.h"
#include "GameInterface/Party/AAnticScoreState.h"
#include "MiniGame/AMiniGameState.h"

using namespace Vorlen;

namespace {

// Drives the card as a child of a plain owner state, with the results kept in the fixture. A test
// fills the results first, because the card reads them through a pointer when it is made. Time
// then advances by party frames and input goes straight into ProcessCommand. Progress is read from
// the card's phase number: 1 while the values roll, 3 for the grade's text, 4 for its picture and
// 5 when the prompt is due. The owner's child count shows how the card left.
class AAnticScoreStateTest : public partyscreens::PartyScreenTest
{
protected:
  void SetUp() override
  {
    m_pOwner = new AGameState;
    m_oWorld.m_pStates->PushState(m_pOwner);
    Games()->SetCurrentMiniGameID(0);
    // One human is the base case; a test of several humans adds the others itself.
    MiniGamePlayers().AddHumanPlayer(nullptr, -1);
  }
  // Results of player 0 with the lines' values and a total.
  void SetLines(std::initializer_list<int> a_aValues, int a_iTotal)
  {
    AMiniGameState::S1::Player& rPlayer = m_oResults.m_aPlayers[0];
    // Zeroing the count drops the lines of an earlier call, so the card sees just the values given
    // here. The total is set apart from them and becomes a stat of its own.
    rPlayer.m_iNumLines = 0;
    for (int iValue : a_aValues) rPlayer.AddLine(u"Hits", iValue);
    rPlayer.SetTotal(u"Total", a_iTotal);
  }
  AAnticScoreState* AddCard()
  {
    // The card gets the address of the fixture's results, not a copy made here, so later changes
    // to m_oResults also reach cards made afterwards.
    AAnticScoreState* pCard = new AAnticScoreState(&m_oResults);
    m_pOwner->AddChildState(pCard);
    return pCard;
  }

  AGameState* m_pOwner = nullptr;
  AMiniGameState::S1 m_oResults;
};

}  // namespace

TEST_F(AAnticScoreStateTest, WithoutLinesThePromptShowsAtOnceAndOKLeadsToTheChart)
{
  // Without lines the total would still be a stat, so it is switched off too. With no stat left
  // the card starts in phase 5 and needs no frame to show its prompt.
  m_oResults.m_bHasTotal = TFALSE;
  AAnticScoreState* pCard = AddCard();
  EXPECT_EQ(pCard->GetNumStats(), 0);
  EXPECT_EQ(pCard->GetPhase(), 5);
  EXPECT_TRUE(pCard->GetPromptTextBox().IsVisible());
  EXPECT_EQ(pCard->GetPromptTextBox().GetParent(), m_pGUI->GetRootElement());
  TBOOL bStop = TTRUE;
  const TInputInterface::InputEvent oPress = Press();
  // Cancel comes back unhandled and changes nothing, so the OK after it still finds the card
  // waiting.
  EXPECT_FALSE(pCard->ProcessCommand(AInputCommand_Cancel, &oPress, bStop));
  EXPECT_TRUE(pCard->ProcessCommand(AInputCommand_OK, &oPress, bStop));
  // The change to the chart is checked only after a frame has run.
  PartyFrame();
  // One human: the high-score chart takes the card's place.
  ASSERT_EQ(m_pOwner->GetNumChildStates(), 1);
  EXPECT_TRUE(m_pOwner->FindChildState(&TGetClass(AAnticHighScoreState)));
}

TEST_F(AAnticScoreStateTest, OKFinishesTheRollingLinesOneByOne)
{
  SetLines({12, 34, 56}, 102);
  AAnticScoreState* pCard = AddCard();
  // Three lines and the total make four stats, so index 3 is the total.
  ASSERT_EQ(pCard->GetNumStats(), 4);
  EXPECT_EQ(pCard->GetHeadlineTextBox().GetParent(), m_pGUI->GetRootElement()) << "the headline is shown";
  // PartyFramesUntil gives the number of frames it ran, so 0 or more means that the phase was
  // reached.
  EXPECT_GE(PartyFramesUntil([&] { return pCard->GetPhase() == 1; }), 0);
  EXPECT_EQ(pCard->GetStat(0).GetState(), AAnticScoreState::ScoreStat::STATE_ROLLING);
  TBOOL bStop = TTRUE;
  const TInputInterface::InputEvent oPress = Press();
  // Each OK finishes the stat that is rolling and starts the next within the same call, as no
  // frame runs in between. The loop stops at 3 because it also looks at stat i + 1: the last round
  // finishes stat 2 and finds the total, stat 3, rolling.
  for (int i = 0; i < 3; i++)
  {
    // Taken afresh before each press, so that exactly one new cue is proved for each line.
    const int iCues = m_oSound.GetNumCuesRequested();
    EXPECT_TRUE(pCard->ProcessCommand(AInputCommand_OK, &oPress, bStop));
    EXPECT_EQ(pCard->GetStat(i).GetState(), AAnticScoreState::ScoreStat::STATE_DONE) << i;
    EXPECT_EQ(pCard->GetStat(i + 1).GetState(), AAnticScoreState::ScoreStat::STATE_ROLLING) << i;
    EXPECT_EQ(pCard->GetStat(i).GetTicker().IsEnabled(), TFALSE) << "its drums stopped";
    EXPECT_EQ(m_oSound.GetNumCuesRequested(), iCues + 1);
    EXPECT_EQ(m_oSound.GetLastCue(), AAnticScoreState::SOUND_ROLL);
  }
  // The total is still rolling after three presses, so the prompt stays hidden and Start is not
  // taken yet.
  EXPECT_FALSE(pCard->GetPromptTextBox().IsVisible());
  EXPECT_FALSE(pCard->ProcessCommand(AInputCommand_Start, &oPress, bStop));
}

TEST_F(AAnticScoreStateTest, AWinIsBrandedWithItsGradeThenThePromptShows)
{
  // Grade A from the last record's table.
  const TFLOAT afLimits[AHighScoreManager::NUM_GRADES] = {500.0f, 100.0f, 50.0f, 20.0f, 10.0f, 0.0f};
  std::copy(afLimits, afLimits + AHighScoreManager::NUM_GRADES, AHighScoreManager::ms_aGradeLimits[7]);
  // Order 1 ranks higher scores as better, which the falling limits rely on. Record, limits and
  // last record must all be in place before the card is made, since its grade is read straight
  // afterwards.
  m_oScores.GetRecord(7)->m_iScoreOrder = 1;
  AHighScoreManager::ms_iLastRecord = 7;
  SetLines({40}, 150);
  AAnticScoreState* pCard = AddCard();
  EXPECT_EQ(pCard->GetGrade(), 1);
  EXPECT_GE(PartyFramesUntil([&] { return pCard->GetPhase() == 3; }), 0);
  EXPECT_TRUE(pCard->GetGradeTextBox().IsVisible());
  EXPECT_TRUE(pCard->GetGradeEchoTextBox().IsVisible()) << "grades Star, A and B echo";
  EXPECT_EQ(std::u16string(pCard->GetGradeTextBox().GetText()), u"A");
  EXPECT_TRUE(pCard->GetBrand().IsVisible());
  // In phase 3 the grade is only text beside the brand; its picture appears with phase 4.
  EXPECT_FALSE(pCard->GetGradePicture().IsVisible());
  EXPECT_GE(PartyFramesUntil([&] { return pCard->GetPhase() == 4; }), 0);
  EXPECT_EQ(m_oSound.GetLastCue(), AAnticScoreState::SOUND_BRAND);
  EXPECT_TRUE(pCard->GetGradePicture().IsVisible());
  EXPECT_TRUE(pCard->GetSmoke(0).IsVisible());
  // The smoke comes in stages: puff 0 is there in phase 4, puff 2 not before phase 5.
  EXPECT_FALSE(pCard->GetSmoke(2).IsVisible());
  EXPECT_GE(PartyFramesUntil([&] { return pCard->GetPhase() == 5; }), 0);
  EXPECT_TRUE(pCard->GetSmoke(2).IsVisible());
  EXPECT_GE(PartyFramesUntil([&] { return pCard->GetPromptTextBox().IsVisible(); }), 0);
  // By then the picture has gone red.
  EXPECT_LT((pCard->GetGradePicture().GetColour() >> 8) & 0xFF, 0xFFu);
}

TEST_F(AAnticScoreStateTest, ALossIsGradeFWithoutEcho)
{
  AHighScoreManager::ms_iLastRecord = 7;
  m_oResults.m_bWon = TFALSE;
  // A total of 900 does not help: m_bWon decides first, and a loss is grade F whatever the score.
  SetLines({}, 900);
  AAnticScoreState* pCard = AddCard();
  EXPECT_EQ(pCard->GetGrade(), AAnticScoreState::GRADE_F);
  EXPECT_EQ(std::u16string(pCard->GetHeadlineTextBox().GetText()), u"You Lost");
  EXPECT_GE(PartyFramesUntil([&] { return pCard->GetPhase() == 3; }), 0);
  EXPECT_EQ(std::u16string(pCard->GetGradeTextBox().GetText()), u"Oh dear");
  EXPECT_FALSE(pCard->GetGradeEchoTextBox().IsVisible());
  // The echo is not just hidden but was never put into the GUI tree.
  EXPECT_EQ(pCard->GetGradeEchoTextBox().GetParent(), nullptr);
}

TEST_F(AAnticScoreStateTest, SeveralHumansAddToThePartyScoresAndATieSaysSo)
{
  MiniGamePlayers().AddHumanPlayer(nullptr, -1);
  Games()->ResetAnticsResults();
  // Set after the reset, which would wipe it. Player 0 starts from 0 and gets the card's total of
  // 30, so both stand at 30 and the headline is the tie, although the mini-game was lost.
  Games()->GetAnticsResults().GetPlayer(1).m_iScore = 30;
  m_oResults.m_bWon = TFALSE;
  SetLines({}, 30);
  AAnticScoreState* pCard = AddCard();
  EXPECT_EQ(Games()->GetAnticsResults().GetPlayer(0).m_iScore, 30);
  EXPECT_EQ(std::u16string(pCard->GetHeadlineTextBox().GetText()), u"A Tie!");

  // Continuing ends the card without the chart.
  EXPECT_GE(PartyFramesUntil([&] { return pCard->GetPhase() == 5; }), 0);
  EXPECT_GE(PartyFramesUntil([&] { return pCard->GetPromptTextBox().IsVisible(); }), 0);
  TBOOL bStop = TTRUE;
  const TInputInterface::InputEvent oPress = Press();
  EXPECT_TRUE(pCard->ProcessCommand(AInputCommand_OK, &oPress, bStop));
  PartyFrame();
  // With one human the chart would now be the owner's child; with several nothing follows the
  // card.
  EXPECT_EQ(m_pOwner->GetNumChildStates(), 0);

  // A win of one of them: their own headline.
  m_oResults.m_bWon = TTRUE;
  pCard = AddCard();
  EXPECT_EQ(std::u16string(pCard->GetHeadlineTextBox().GetText()), u"You Won!");
  EXPECT_EQ(Games()->GetAnticsResults().GetPlayer(0).m_iScore, 60);
}
