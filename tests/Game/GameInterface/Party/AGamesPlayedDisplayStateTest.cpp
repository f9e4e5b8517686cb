// The score book: the summary while nothing is played, two pages of six
// played records that wrap, Cancel that does not close, and a record
// without the player's score.
#include "support/TScreenTest.h"

#include "GameInterface/Party/AGamesPlayedDisplayState.h"
#include "Presentation/Screens/AHighScoreManager.h"

using namespace Vorlen;

namespace {

// Fills the class-wide record table with a known set, opens the book on the stack and turns its
// pages by command. Ten records are visible and the rest hidden, all unplayed, so a test only
// marks what it needs before calling Open. GetPage gives the index of the first record on the
// page, not a page number, and -1 stands for the summary. Every command is followed by a frame
// before the screen is read.
class AGamesPlayedDisplayStateTest : public testsupport::TScreenTest
{
protected:
  void SetUp() override
  {
    m_oWorld.m_pStates->PushState(new AGameState);
    // Records 0 to 9 are games, higher scores better; the rest are hidden.
    for (TINT32 i = 0; i < AGamesPlayedDisplayState::NUM_RECORDS; i++)
    {
      AHighScoreRecord* pRecord = AHighScoreManager::GetRecord(i);
      pRecord->m_iScoreOrder = 1;
      pRecord->m_iNameId = -1;
      pRecord->m_iSubNameId = -1;
      pRecord->SetHidden(i >= 10);
      pRecord->SetPlayed(TFALSE);
      // Values from 100 up belong to others: a row is the player's own only when it holds -1, so
      // at first no record has a score of the player.
      for (TINT32 j = 0; j < AHighScoreRecord::NUM_ROWS; j++) pRecord->m_aiPlayers[j] = 100 + j;
      // Least scores from the best grade down; the hugely negative last one catches whatever
      // misses the others.
      const TFLOAT afLeast[AHighScoreManager::NUM_GRADES] = {90.0f, 70.0f, 50.0f, 30.0f, 10.0f, -1.0e30f};
      for (TINT32 g = 0; g < AHighScoreManager::NUM_GRADES; g++) AHighScoreManager::ms_aGradeLimits[i][g] = afLeast[g];
    }
  }
  // The charts are class-wide: back to their defaults.
  void TearDown() override
  {
    testsupport::TScreenTest::TearDown();
    // Done after the base's teardown, when the screens no longer need the records.
    AHighScoreManager::ScoreReset(TTRUE);
  }
  AGamesPlayedDisplayState* Open()
  {
    AGamesPlayedDisplayState* pBook = new AGamesPlayedDisplayState;
    m_oWorld.m_pStates->PushState(pBook);
    Frame();
    return pBook;
  }
  void Page(AInputCommand a_eCommand)
  {
    EXPECT_TRUE(Command(a_eCommand));
    Frame();
  }

  AHighScoreManager m_oScores;
};

}  // namespace

TEST_F(AGamesPlayedDisplayStateTest, NothingPlayedShowsTheSummaryWithoutArrows)
{
  AGamesPlayedDisplayState* pBook = Open();
  EXPECT_EQ(pBook->GetPage(), -1);
  EXPECT_TRUE(pBook->GetSummary().IsVisible());
  EXPECT_FALSE(pBook->GetLeftArrow().IsVisible());
  // The first number counts the visible records, 0 to 9, and the second those played.
  EXPECT_EQ(std::u16string(pBook->GetSummaryNumber(0)), u"10");
  EXPECT_EQ(std::u16string(pBook->GetSummaryNumber(1)), u"0");
  for (AInputCommand eCommand : {AInputCommand_Left, AInputCommand_Right})
  {
    Page(eCommand);
    // The commands are taken, yet with no pages there is nowhere to turn to.
    EXPECT_EQ(pBook->GetPage(), -1);
  }
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(AGamesPlayedDisplayStateTest, SixPlayedRecordsMakeTwoPagesThatWrap)
{
  // Five rows fit on a page: 1, 2, 4, 5 and 7 fill the first, so row 4 shows record 7, and record
  // 9 starts the second page alone.
  for (TINT32 i : {1, 2, 4, 5, 7, 9}) AHighScoreManager::GetRecord(i)->SetPlayed(TTRUE);
  // The player holds the second place of record 1; record 2 has no score of
  // the player.
  AHighScoreManager::GetRecord(1)->m_aiPlayers[1] = -1;
  // The score of 75 misses 90 but reaches 70, which is index 1, the A.
  AHighScoreManager::GetRecord(1)->m_afScores[1] = 75.0f;
  AGamesPlayedDisplayState* pBook = Open();
  EXPECT_EQ(pBook->GetPage(), 1);
  EXPECT_EQ(std::u16string(pBook->GetPageText()), u"1/2");
  EXPECT_FALSE(pBook->GetSummary().IsVisible());
  EXPECT_EQ(pBook->GetRowRecord(4), 7);
  EXPECT_FLOAT_EQ(pBook->GetRowScore(0), 75.0f);
  EXPECT_EQ(pBook->GetRowGrade(0), 1) << "an A";
  EXPECT_FLOAT_EQ(pBook->GetRowScore(1), 0.0f);
  EXPECT_EQ(pBook->GetRowGrade(1), AGamesPlayedDisplayState::NO_GRADE) << "F without the player's score";
  const struct
  {
    AInputCommand eCommand;
    TINT32 iPage;
    const char16_t* wszText;
  } aSteps[] = {{AInputCommand_Right, 9, u"2/2"}, {AInputCommand_Right, 1, u"1/2"}, {AInputCommand_Left, 9, u"2/2"}, {AInputCommand_Left, 1, u"1/2"}};
  for (const auto& rStep : aSteps)
  {
    Page(rStep.eCommand);
    EXPECT_EQ(pBook->GetPage(), rStep.iPage);
    EXPECT_EQ(std::u16string(pBook->GetPageText()), rStep.wszText);
  }
  // Back to the second page, where record 9 takes row 0 and the unused rows hold -1.
  Page(AInputCommand_Right);
  EXPECT_EQ(pBook->GetRowRecord(1), -1) << "one record on the last page";
  Page(AInputCommand_Cancel);
  EXPECT_EQ(Current(), pBook) << "Cancel does not close";
  Page(AInputCommand_OK);
  // Only the address is compared, since the book may already be deleted.
  EXPECT_NE(Current(), pBook);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}
