// The high-squirt scene: the spot's record from the nearest locator, the
// record's text in the two number styles, when a new place pays, and a
// player without sunglasses (or without an inventory) told so and let go.
#include <gtest/gtest.h>

#include <string>

#include "Game/MiniGame/MicroGameSupport.h"
#include "GUI/AHighScoreChart.h"
#include "Presentation/Screens/AHighScoreManager.h"
#include "MiniGame/SuperSquirt/ASuperSquirtMicroGame.h"
#include "Player/APlayerProfileManager.h"

namespace {

using namespace Vorlen;
namespace SquirtRules = ASuperSquirtRules;

TEST(SuperSquirtRules, NearestLocatorNamesTheRecord)
{
  struct Case
  {
    int iLocator, iRecord;
  };
  // Locators 1 to 12 are one above their record, so 5 gives 4 and 12 gives 11. The cases outside
  // that range, 13, 14 and -1, fall back to record 0.
  for (const Case& rCase : {Case{13, 0}, Case{5, 4}, Case{1, 0}, Case{12, 11}, Case{14, 0}, Case{-1, 0}})
    EXPECT_EQ(SquirtRules::SpotOfLocator(rCase.iLocator), rCase.iRecord) << rCase.iLocator;
}

TEST(SuperSquirtRules, RecordTextTruncatesWithACommaAndRoundsWithAPoint)
{
  struct Case
  {
    int iLanguage;
    std::u16string oText;
  };
  // The same 12.3456 tells the styles apart: languages 4 and 5 cut it to 12,34, while 0 and 3
  // round it up to 12.35. The leading space belongs to the expected text.
  for (const Case& rCase : {Case{4, u" 12,34 m"}, Case{5, u" 12,34 m"}, Case{0, u" 12.35 m"}, Case{3, u" 12.35 m"}})
  {
    TWCHAR wszText[SquirtRules::TEXT_SIZE];
    SquirtRules::FormatRecord(wszText, SquirtRules::TEXT_SIZE, rCase.iLanguage, 12.3456f, u"m");
    EXPECT_EQ(std::u16string(wszText), rCase.oText) << rCase.iLanguage;
  }
  // The full text needs far more than eight characters, so seven are kept and the last place holds
  // the terminator.
  TWCHAR wszShort[8];
  SquirtRules::FormatRecord(wszShort, 8, 0, 123456.0f, u"metres");
  EXPECT_EQ(std::u16string(wszShort).size(), 7u) << "cut to the room, ended";
}

TEST(SuperSquirtRules, NewPlacePaysOnlyWhenItImproves)
{
  // The first argument is the new place and the second the one already held, both counted from 0
  // with -1 for none. A lower number is better, and an equal one pays nothing.
  EXPECT_TRUE(SquirtRules::PaysReward(1, -1)) << "first entry, second place";
  EXPECT_FALSE(SquirtRules::PaysReward(2, 1)) << "third while holding second";
  EXPECT_TRUE(SquirtRules::PaysReward(0, 1)) << "first while holding second";
  EXPECT_FALSE(SquirtRules::PaysReward(1, 1));
}

using SuperSquirt = microgametest::MicroGameTest;

TEST_F(SuperSquirt, WithoutAnInventoryThereAreNoSunglassesAndInteractEnds)
{
  ASuperSquirtMicroGame* pScene = Insert(new ASuperSquirtMicroGame);
  EXPECT_EQ(pScene->GetSpot(), 0) << "no locator near";
  EXPECT_EQ(pScene->GetState(), ASuperSquirtMicroGame::STATE_WAIT_HAND);
  TBOOL bStop = TFALSE;
  // While the scene waits for the hand, Interact is reported as handled but does not end it. The
  // same command ends it once the state is playing.
  EXPECT_TRUE(pScene->ProcessCommand(AInputCommand_Interact, nullptr, bStop));
  EXPECT_TRUE(Running()) << "swallowed before the message";
  pScene->OnUpdate(0.01f);
  pScene->OnUpdate(0.01f);
  EXPECT_EQ(pScene->GetState(), ASuperSquirtMicroGame::STATE_PLAYING);
  EXPECT_FALSE(pScene->HasSunglasses());
  pScene->ProcessCommand(AInputCommand_Interact, nullptr, bStop);
  EXPECT_FALSE(Running());
}

// The record holder is named as the high-score chart names the scorer: the
// player for any word of 0 or less (0 once showed locale text 0).
TEST_F(SuperSquirt, TheRecordHolderIsNamedAsTheChartNamesIt)
{
  APlayerProfileManager oProfiles;
  oProfiles.GetMainProfile()->SetName(u"Pat");
  ASuperSquirtMicroGame* pScene = Insert(new ASuperSquirtMicroGame);
  AHighScoreRecord* pRecord = AHighScoreManager::GetRecord(pScene->GetSpot());
  ASSERT_NE(pRecord, nullptr);
  // The record outlives the scene, so its scorer is kept here and put back after the loop.
  const TINT32 iKept = pRecord->m_aiPlayers[0];
  for (TINT32 iScorer : {-2, -1, 0, 130})
  {
    pRecord->m_aiPlayers[0] = iScorer;
    // The panel is built again after each change so that the holder's text reflects the scorer
    // just stored.
    pScene->BuildRecordPanel();
    EXPECT_EQ(std::u16string(pScene->GetHolderText().GetText()), std::u16string(AHighScoreChart::GetScorerName(iScorer))) << iScorer;
    // The scorer 130 is compared with the chart's name only.
    if (iScorer <= 0)
    {
      EXPECT_EQ(std::u16string(pScene->GetHolderText().GetText()), u"Pat") << iScorer;
    }
  }
  pRecord->m_aiPlayers[0] = iKept;
}

}  // namespace
