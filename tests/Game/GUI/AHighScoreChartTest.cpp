// The high-score chart: the board and its icon, the heading, the rows'
// names, portraits, scores and grades, and the blinking new entry.
#include <algorithm>
#include <limits>

#include "GameGUISupport.h"

#include "GUI/AHighScoreChart.h"
#include "Presentation/Screens/AHighScoreManager.h"
#include "MiniGame/AMiniGameManager.h"
#include "Player/APlayerProfileManager.h"
#include "GUI/AGUI2Sections.h"
#include "GUI/T2GUIFontManager.h"

using namespace guigame;

namespace {

// A chart under the GUI root, with the high-score and mini-game managers,
// a player called "Pat" and one mini-game (title 619) with an icon.
class AHighScoreChartTest : public GameGUITest
{
protected:
  // The grade limits and the score order go to record 2, the index that Record() puts in
  // m_iRecord. Change one without the other and the grade checks lose their limits.
  AHighScoreChartTest()
  {
    m_oProfiles.GetMainProfile()->SetName(u"Pat");
    m_oProfiles.SetMainGender(0);
    m_oMiniGames.AddMiniGame(&m_oDarts);
    // The limits fall from best to worst, and a score earns the first one it reaches. Of the
    // scores in Record(), 12.9 misses 20 but reaches 10 for the fourth grade, and 1.0 reaches just
    // the last limit, 0. No row lands between 5 and 10, so the fifth grade stays untested.
    const TFLOAT afLimits[AHighScoreManager::NUM_GRADES] = {100.0f, 50.0f, 20.0f, 10.0f, 5.0f, 0.0f};
    std::copy(afLimits, afLimits + AHighScoreManager::NUM_GRADES, AHighScoreManager::ms_aGradeLimits[2]);
    m_oScores.GetRecord(2)->m_iScoreOrder = 1;
    m_oChart.Create();
  }
  static AHighScoreRecord Record(TINT32 a_iTitle)
  {
    AHighScoreRecord oRecord{};
    oRecord.m_iRecord = 2;
    // A last rank of -1 means no new entry, so no row blinks unless a test sets a rank.
    oRecord.m_iLastRank = -1;
    oRecord.m_iNameId = a_iTitle;
    oRecord.m_iSubNameId = 600;
    // The five scorers cover the different sources of a name and portrait: 130 and 132 are
    // characters, 0 is the player, -1 has a portrait of its own, and 999 belongs to nobody.
    const TINT32 aiScorers[5] = {130, 0, -1, 132, 999};
    const TFLOAT afScores[5] = {120.0f, 60.5f, 25.0f, 12.9f, 1.0f};
    for (int i = 0; i < 5; i++)
    {
      oRecord.m_aiPlayers[i] = aiScorers[i];
      oRecord.m_afScores[i] = afScores[i];
    }
    return oRecord;
  }
  static T2GUIMaterial* SectionMaterial(const char* a_szName) { return AGUI2Sections::Material(AGUI2Sections::Find(a_szName)); }

  // The managers are declared before the chart, so they are built before it and outlive it when
  // the fixture is torn down.
  AHighScoreManager m_oScores;
  AMiniGameManager m_oMiniGames;
  APlayerProfileManager m_oProfiles;
  AMiniGame m_oDarts{.m_iTitleId = 619, .m_szIconName = "Icon_MiniGame"};
  AHighScoreChart m_oChart;
};

}  // namespace

TEST_F(AHighScoreChartTest, TheBoardStandsBesideTheIconOfItsMiniGameOrCentredWithout)
{
  // Title 785 is not the id the mini-game was added with, yet the chart must find the icon of 619
  // for it while still showing 785's own text.
  AHighScoreRecord oRecord = Record(785);
  m_oChart.ShowRecord(&oRecord);
  EXPECT_EQ(std::u16string(m_oChart.GetTitle().GetText()), u"Darts Duel") << "the title's own text";
  EXPECT_EQ(m_oChart.GetIcon().GetParent(), &m_oChart.GetBoard()) << "619's icon";
  EXPECT_EQ(m_oChart.GetIcon().GetMaterial(), SectionMaterial("Icon_MiniGame"));
  EXPECT_EQ(m_oChart.GetBoard().GetAnchor(), T2GUIATTACHMENT_TOPRIGHT);
  EXPECT_EQ(m_oChart.GetBoard().GetWidth(), 0.8f * 800.0f);
  EXPECT_TRUE(m_oChart.GetHeading().IsVisible());

  // The same chart shows the second record, so this also checks that the icon, the anchor and the
  // heading of the first one are undone. The sub-name of -1 is what hides the heading.
  oRecord = Record(42);
  oRecord.m_iSubNameId = -1;
  m_oChart.ShowRecord(&oRecord);
  EXPECT_EQ(m_oChart.GetIcon().GetParent(), nullptr) << "no mini-game has that title";
  EXPECT_EQ(m_oChart.GetBoard().GetAnchor(), T2GUIATTACHMENT_TOPCENTER);
  EXPECT_FALSE(m_oChart.GetHeading().IsVisible());
}

TEST_F(AHighScoreChartTest, RowsShowNamesPortraitsWholeScoresAndGrades)
{
  const AHighScoreRecord oRecord = Record(619);
  m_oChart.ShowRecord(&oRecord);
  m_oChart.SetVisible(TTRUE);
  T2GUIFont* pFont = T2GUIFontManager::FindFont("Rekord26");
  // Seven wide letters at scale 1 set the column width. The same width is the limit for names: a
  // shorter one keeps scale 1, a longer one is scaled by column width over text width.
  const TFLOAT fColumn = pFont->GetTextWidth(u"WWWWWWW", 1.0f);
  EXPECT_EQ(m_oChart.GetGrid().GetColumnWidth(), fColumn);

  // Rows count from 0 and places from 1, so row 3 reads "4".
  EXPECT_EQ(std::u16string(m_oChart.GetPlaceItem(3).GetTextBox().GetText()), u"4");
  EXPECT_EQ(std::u16string(m_oChart.GetNameItem(0).GetTextBox().GetText()), u"Ormond");
  EXPECT_EQ(m_oChart.GetNameItem(0).GetTextBox().GetTransform().GetScaleX(), 1.0f) << "narrower: scale 1";
  EXPECT_NEAR(m_oChart.GetNameItem(3).GetTextBox().GetTransform().GetScaleX(), fColumn / pFont->GetTextWidth(u"Halvard of the Hollow Barn", 1.0f),
              1e-5f)
      << "wider: scaled down to the column";
  EXPECT_EQ(std::u16string(m_oChart.GetNameItem(1).GetTextBox().GetText()), u"Pat") << "the player";
  EXPECT_EQ(m_oChart.GetPortraitItem(1).GetImage().GetMaterial(), SectionMaterial("Place_Holder"));
  EXPECT_EQ(std::string(AHighScoreChart::GetPortraitSection(-1)), "Hide_American") << "the player's own portrait";
  EXPECT_EQ(m_oChart.GetPortraitItem(2).GetImage().GetMaterial(), SectionMaterial("Hide_American"));
  EXPECT_EQ(m_oChart.GetPortraitItem(0).GetImage().GetMaterial(), SectionMaterial("Score_Ormond"));
  // Scorer 999 has no portrait, and the row falls back to the placeholder instead of keeping an
  // empty image.
  EXPECT_EQ(m_oChart.GetPortraitItem(4).GetImage().GetMaterial(), SectionMaterial("Place_Holder"));

  // The fraction is cut off, not rounded; rounding would give 13.
  EXPECT_EQ(m_oChart.GetScoreItem(3).GetTicker().GetValue(), 12) << "12.9 shows 12";
  const char* aszGrades[5] = {"Grade_Star", "Grade_A", "Grade_B", "Grade_C", "Grade_F"};
  for (int i = 0; i < 5; i++) EXPECT_EQ(m_oChart.GetGradeItem(i).GetImage().GetMaterial(), SectionMaterial(aszGrades[i])) << i;
  EXPECT_TRUE(m_oChart.GetGrid().IsVisible());

  m_oChart.Clear();
  EXPECT_EQ(std::u16string(m_oChart.GetNameItem(0).GetTextBox().GetText()), u"");
  EXPECT_EQ(m_oChart.GetScoreItem(0).GetTicker().GetValue(), 0);
}

// A loaded save's scores may be anything: one that is no number shows 0,
// one beyond the integers the ticker's largest, as a negative one does.
TEST_F(AHighScoreChartTest, ScoresThatAreNoNumberOrBeyondTheIntegersStillShow)
{
  AHighScoreRecord oRecord = Record(619);
  // Converting a float that is not a number or lies outside the integer range is undefined in C++,
  // so the chart has to sort these out before the conversion. 3e9 is above 2147483647 and -3e9
  // below the lowest integer. -7.5 fits, and shows 7 without its sign or fraction.
  const TFLOAT afScores[5] = {std::numeric_limits<TFLOAT>::quiet_NaN(), 3e9f, -3e9f, std::numeric_limits<TFLOAT>::infinity(), -7.5f};
  const TINT32 aiShown[5] = {0, 9999, 9999, 9999, 7};
  std::copy(afScores, afScores + 5, oRecord.m_afScores);
  m_oChart.ShowRecord(&oRecord);
  for (int i = 0; i < 5; i++) EXPECT_EQ(m_oChart.GetScoreItem(i).GetTicker().GetValue(), aiShown[i]) << i;
}

TEST_F(AHighScoreChartTest, TheNewEntryBlinksOnceASecondAndRowsOutsideTheTableNever)
{
  AHighScoreRecord oRecord = Record(619);
  // The rank is a row index from 0, so this is the entry in fourth place.
  oRecord.m_iLastRank = 3;
  m_oChart.ShowRecord(&oRecord);
  AGUI2TextBox& rPlace = m_oChart.GetPlaceItem(3).GetTextBox();
  AGUI2TextBox& rName = m_oChart.GetNameItem(3).GetTextBox();
  EXPECT_EQ(rPlace.GetColour(), AHighScoreChart::COLOUR_AMBER);
  m_oChart.Update(0.9f);
  EXPECT_EQ(rPlace.GetColour(), AHighScoreChart::COLOUR_AMBER);
  // With the 0.9 before it this completes one second, and the colour flips. The next full second
  // flips it back, so a whole amber-white cycle takes two seconds.
  m_oChart.Update(0.1f);
  EXPECT_EQ(rPlace.GetColour(), AHighScoreChart::COLOUR_WHITE);
  EXPECT_EQ(rName.GetColour(), AHighScoreChart::COLOUR_WHITE);
  m_oChart.Update(1.0f);
  EXPECT_EQ(rPlace.GetColour(), AHighScoreChart::COLOUR_AMBER);
  EXPECT_EQ(m_oChart.GetPlaceItem(2).GetTextBox().GetColour(), AHighScoreChart::COLOUR_AMBER) << "other rows stay";

  // -1 and 5 lie just outside the rows 0 to 4, and 1000 far outside. The blink row must become -1,
  // replacing the 3 from before, so that the update afterwards has no row to index.
  for (TINT32 iRow : {-1, 5, 1000})
  {
    oRecord.m_iLastRank = iRow;
    m_oChart.ShowRecord(&oRecord);
    EXPECT_EQ(m_oChart.GetBlinkRow(), -1) << iRow;
    m_oChart.Update(2.0f);
  }
}
