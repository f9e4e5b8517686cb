// The statues panel on the recording GUI: pose entry, stars, device icons and
// its frame.
#include "support/TScreenTest.h"
#include "support/TScreenBox.h"

#include <cmath>
#include <string>

#include "GUI/AGUI2Sections.h"
#include "HUD/AStatuesStarPanel.h"
#include "Services/AGameMode.h"

using namespace Vorlen;

namespace {

// Drives the statues panel on a screen test GUI and checks what it returns, shows and where its
// parts stand. The fixture hangs a panel under a 640 x 480 parent and gives its three rows poses
// of up to five keys; most tests feed keys, stars or flags and step Update by hand, since some
// changes only appear on the next frame. HandleInput answers in three ways: null while a pose is
// under way, the empty record on a wrong press, the pose itself once complete. The two layout
// tests build their own screen and panel at two sizes instead.
class AStatuesStarPanelTest : public testsupport::TScreenTest
{
protected:
  AStatuesStarPanelTest()
  {
    m_oParent.SetDimensions(640.0f, 480.0f);
    m_pGUI->GetRootElement()->AddChildTail(m_oParent);
    m_oPanel.Create(&m_oParent);
    // Row 0: 0 0 0; row 1: 1 1 2 1; row 2: 2 0 1 0 1 (all five keys).
    SetPose(m_aPoses[0], {0, 0, 0, 4, 4}, 995);
    SetPose(m_aPoses[1], {1, 1, 2, 1, 4}, 997);
    SetPose(m_aPoses[2], {2, 0, 1, 0, 1}, -1);
    // The panel keeps these addresses and not copies: a completed row returns the very pointer
    // given here, which the tests compare with &m_aPoses[i].
    for (int i = 0; i < 3; i++) m_oPanel.SetSequence(i, &m_aPoses[i]);
  }
  // The device flags are static in AGameMode, so without this the controller set by the icon test
  // would carry over into later tests.
  ~AStatuesStarPanelTest() override { AGameMode::ResetInputDevices(); }

  // Keys fill aiKeys from the front and nothing checks their number, so a list must hold five at
  // most. A shorter one leaves the old keys behind it, which is why unused places are written out
  // as 4.
  static void SetPose(AStatuesPose& a_rPose, std::initializer_list<TINT32> a_aKeys, TINT32 a_iTitle)
  {
    int i = 0;
    for (TINT32 iKey : a_aKeys) a_rPose.aiKeys[i++] = iKey;
    a_rPose.iTitle = a_iTitle;
  }
  // A null text becomes an empty string, so a missing text fails the comparison instead of being
  // read through a null pointer.
  static std::u16string StatuesText(const TWCHAR* a_wszText) { return a_wszText ? std::u16string(a_wszText) : std::u16string(); }
  // The section's top-left texture coordinate on a rectangle.
  static bool ShowsSection(T2GUIRectangle& a_rRectangle, const char* a_szSection)
  {
    T2GUITextureSection* pSection = AGUI2Sections::Find(a_szSection);
    // An unknown section name gives false. Only the top-left corner is compared, so two sections
    // that share that corner would count as the same.
    return pSection && a_rRectangle.GetUV1().x == pSection->GetUV1().x && a_rRectangle.GetUV1().y == pSection->GetUV1().y;
  }

  // The parent is declared before the panel, so it is destroyed after it and outlives the elements
  // the panel attached to it.
  T2GUIElement m_oParent;
  AStatuesStarPanel m_oPanel;
  AStatuesPose m_aPoses[3];
};

}  // namespace

TEST_F(AStatuesStarPanelTest, TheFirstPressPicksTheRowAndAWrongPressResetsEveryRow)
{
  // The three rows begin with 0, 1 and 2, so the first press alone decides the row. Null means
  // that the pose has begun and wants more keys.
  EXPECT_EQ(m_oPanel.HandleInput(1), nullptr);
  EXPECT_EQ(m_oPanel.GetCurrentRow(), 1);
  EXPECT_EQ(m_oPanel.GetIcon(1, 0).GetWidth(), 36.0f) << "the entered icon grows";
  EXPECT_EQ(m_oPanel.GetRowLabel(1).GetColour(), 0xFFFFFFFFu);
  // The tolerance allows for alpha being held as a byte, which can't store exactly one half.
  EXPECT_NEAR(m_oPanel.GetRowLabel(0).GetAlpha(), 0.5f, 0.01f);

  EXPECT_EQ(m_oPanel.HandleInput(0), &m_oPanel.GetEmptyRecord()) << "row 1 wants 1 next";
  EXPECT_EQ(m_oPanel.GetCurrentRow(), -1);
  EXPECT_EQ(m_oPanel.GetIcon(1, 0).GetWidth(), 24.0f);
  for (int iRow = 0; iRow < 3; iRow++) EXPECT_EQ(m_oPanel.GetRowLabel(iRow).GetAlpha(), 1.0f) << iRow;
  EXPECT_EQ(m_oPanel.GetRowLabel(1).GetColour(), AStatuesStarPanel::LABEL_YELLOW);
  for (int i = 0; i < 5; i++) EXPECT_EQ(m_oPanel.GetEmptyRecord().aiKeys[i], AStatuesPose::KEY_NONE);

  // Input 3 never matches, not even as a first press or against a key 3.
  SetPose(m_aPoses[0], {0, 3, 4, 4, 4}, 995);
  EXPECT_EQ(m_oPanel.HandleInput(3), &m_oPanel.GetEmptyRecord());
  // Row 0 now reads 0, 3, so this press selects it and makes 3 the key it wants next. The
  // following 3 must still fail.
  EXPECT_EQ(m_oPanel.HandleInput(0), nullptr);
  EXPECT_EQ(m_oPanel.HandleInput(3), &m_oPanel.GetEmptyRecord());
  EXPECT_EQ(m_oPanel.HandleInput(-1), &m_oPanel.GetEmptyRecord());
}

TEST_F(AStatuesStarPanelTest, ARowEndsAtItsFirstEmptyKeyOrAfterFiveAndShowsItsTitle)
{
  EXPECT_EQ(m_oPanel.HandleInput(0), nullptr);
  EXPECT_EQ(m_oPanel.HandleInput(0), nullptr);
  // The third 0 completes the row at once, because the key after it is 4. No extra press is needed
  // to confirm a short pose.
  EXPECT_EQ(m_oPanel.HandleInput(0), &m_aPoses[0]) << "key 4 at position 3 ends the pose";
  EXPECT_EQ(m_oPanel.GetCurrentRow(), -1);
  EXPECT_EQ(m_oPanel.GetPosition(), 0);
  EXPECT_TRUE(m_oPanel.GetResultText().IsVisible());
  EXPECT_EQ(StatuesText(m_oPanel.GetResultText().GetText()), u"Raging bull");
  EXPECT_FALSE(m_oPanel.GetRowLabel(0).IsVisible());
  // The title starts at the height of the completed row: -16 for row 0 here, 16 for row 2 below.
  EXPECT_EQ(m_oPanel.GetResultText().GetTransform().GetTranslation().y, -16.0f);
  // Until the game shows the title, a frame brings the rows back.
  EXPECT_FALSE(m_oPanel.IsResultShown());
  // A frame of no length is enough, so the rows' return hangs on the shown flag and not on time
  // passing.
  m_oPanel.Update(0.0f);
  EXPECT_FALSE(m_oPanel.GetResultText().IsVisible());
  EXPECT_TRUE(m_oPanel.GetRowLabel(0).IsVisible());

  // Only the first four keys of row 2 are here. Each must return null, and the fifth, pressed
  // separately, completes the pose without a 4 to end it.
  const TINT32 aFive[] = {2, 0, 1, 0};
  for (TINT32 iKey : aFive) EXPECT_EQ(m_oPanel.HandleInput(iKey), nullptr);
  EXPECT_EQ(m_oPanel.HandleInput(1), &m_aPoses[2]) << "five keys";
  EXPECT_EQ(m_oPanel.GetResultText().GetTransform().GetTranslation().y, 16.0f);

  // Shown, the title goes back to its rest point and full size, the input
  // base slides out to the right and stops.
  m_oPanel.ShowPoseRows(false);
  m_oPanel.Update(0.0f);
  EXPECT_TRUE(m_oPanel.GetResultText().IsVisible());
  // Two seconds of frames, well past the end of the slide, so the exact comparisons below also
  // prove that the movements stop on their end values and don't overshoot.
  for (int i = 0; i < 120; i++) m_oPanel.Update(1.0f / 60.0f);
  EXPECT_EQ(m_oPanel.GetResultText().GetTransform().GetTranslation().x, 0.0f);
  EXPECT_EQ(m_oPanel.GetResultText().GetTransform().GetTranslation().y, 0.0f);
  EXPECT_EQ(m_oPanel.GetResultText().GetScale(), 1.0f);
  EXPECT_EQ(m_oPanel.GetInputBase().GetTransform().GetTranslation().x, 384.0f + 16.0f);
  m_oPanel.ShowPoseRows(true);
  m_oPanel.Update(0.1f);
  EXPECT_FALSE(m_oPanel.GetResultText().IsVisible());
  EXPECT_TRUE(m_oPanel.GetRowLabel(0).IsVisible());
  // The base slides at 4 x 384 = 1536 units a second, so 0.1 s takes 153.6 off 400 and leaves
  // 246.4.
  EXPECT_NEAR(m_oPanel.GetInputBase().GetTransform().GetTranslation().x, 400.0f - 0.1f * 4.0f * 384.0f, 0.01f);
  // A full second would cover 1536 units with only 246.4 to go, so the position has to be held at
  // exactly 0.
  m_oPanel.Update(1.0f);
  EXPECT_EQ(m_oPanel.GetInputBase().GetTransform().GetTranslation().x, 0.0f);
}

TEST_F(AStatuesStarPanelTest, TheTitleStandsAloneWhereTheRowsWereUntilTheRowsComeBack)
{
  // A pose completed, then the game shows its title and gives the rows
  // their next poses, as it does 0.7 s later.
  for (TINT32 iKey : {1, 1, 2, 1}) m_oPanel.HandleInput(iKey);
  m_oPanel.Update(0.1f);
  m_oPanel.ShowPoseRows(false);
  AStatuesPose aNext[3];
  SetPose(aNext[0], {0, 1, 0, 4, 4}, 995);
  SetPose(aNext[1], {1, 2, 1, 1, 4}, 1000);
  SetPose(aNext[2], {2, 2, 2, 0, 0}, 997);
  // The new poses arrive while the title is up. They must neither bring icons or labels back nor
  // change the title, which still belongs to the finished pose with title 997.
  for (int i = 0; i < 3; i++) m_oPanel.SetSequence(i, &aNext[i]);

  // Measured once before the frames run, so the title is held against one fixed box while it moves
  // from its row to its rest point.
  const testsupport::TScreenBox oArea = testsupport::ScreenBoxOf(m_oPanel.GetInputArea());
  for (int iFrame = 0; iFrame < 60; iFrame++)
  {
    m_oPanel.Update(1.0f / 60.0f);
    ASSERT_TRUE(m_oPanel.GetResultText().IsVisible()) << iFrame;
    EXPECT_TRUE(testsupport::ScreenBoxOf(m_oPanel.GetResultText()).Inside(oArea)) << iFrame;
    // Counts the visible parts among 3 labels and 15 icons, each bool adding 0 or 1, so a single
    // stray part in any frame makes the sum nonzero.
    int iRowParts = 0;
    for (int iRow = 0; iRow < 3; iRow++)
    {
      iRowParts += m_oPanel.GetRowLabel(iRow).IsVisible();
      for (int i = 0; i < 5; i++) iRowParts += m_oPanel.GetIcon(iRow, i).IsVisible();
    }
    ASSERT_EQ(iRowParts, 0) << "labels and icons shown with the title at frame " << iFrame;
  }
  EXPECT_EQ(StatuesText(m_oPanel.GetResultText().GetText()), u"Air guitar");

  // The pose over: the new rows, each icon of a key, and no title.
  m_oPanel.ShowPoseRows(true);
  m_oPanel.Update(1.0f / 60.0f);
  EXPECT_FALSE(m_oPanel.GetResultText().IsVisible());
  for (int iRow = 0; iRow < 3; iRow++)
  {
    EXPECT_TRUE(m_oPanel.GetRowLabel(iRow).IsVisible()) << iRow;
    // Key 4 is the empty key: row 0 with 0, 1, 0, 4, 4 shows three icons, while row 2 with 2, 2,
    // 2, 0, 0 shows all five.
    for (int i = 0; i < 5; i++) EXPECT_EQ(m_oPanel.GetIcon(iRow, i).IsVisible(), aNext[iRow].aiKeys[i] != 4) << iRow << ", " << i;
  }
  EXPECT_EQ(StatuesText(m_oPanel.GetRowLabel(1).GetText()), u"Star jumps");
}

TEST_F(AStatuesStarPanelTest, ANewStarPopsWithItsBonusWhichFadesAway)
{
  const TFLOAT fSection = AGUI2Sections::Width(AGUI2Sections::Find("Statue_GoldStar"));
  // The sizes below are compared with multiples of this width, and at zero many of them would
  // match without proving anything.
  ASSERT_GT(fSection, 0.0f);
  m_oPanel.SetStars(2, 10);
  EXPECT_TRUE(m_oPanel.GetStar(1).IsVisible());
  EXPECT_FALSE(m_oPanel.GetStar(2).IsVisible());
  // A new star starts at the full section width. As scale 1 means 0.8 of the section, that is a
  // scale of 1 / 0.8 = 1.25.
  EXPECT_EQ(m_oPanel.GetStar(1).GetWidth(), fSection);
  EXPECT_EQ(StatuesText(m_oPanel.GetBonusLabel(1).GetText()), u"+10");
  EXPECT_TRUE(m_oPanel.GetBonusLabel(1).IsVisible());

  m_oPanel.SetStars(3, 0);
  EXPECT_EQ(m_oPanel.GetStar(2).GetWidth(), fSection) << "star 2 pops";
  EXPECT_FALSE(m_oPanel.GetBonusLabel(2).IsVisible()) << "without a label";
  m_oPanel.Update(0.05f);
  const TFLOAT fAfter = m_oPanel.GetStar(2).GetWidth();
  // The pop shrinks by 2 a second: 0.05 s takes 0.1 off 1.25 and leaves 1.15.
  EXPECT_NEAR(m_oPanel.GetStarScale(2), 1.25f - 0.1f, 1e-4f);
  m_oPanel.SetStars(3, 0);
  EXPECT_EQ(m_oPanel.GetStar(2).GetWidth(), fAfter) << "the same count pops nothing";
  EXPECT_EQ(m_oPanel.GetStarCount(), 3);

  int iFrames = 0;
  // The cap of 200 frames, 2 s in all, ends the loop if the label never hides. The 0.05 s frame
  // above has already used up a little of the fade, which the lower limit of 1.1 s leaves room
  // for.
  while (m_oPanel.GetBonusLabel(1).IsVisible() && iFrames < 200)
  {
    m_oPanel.Update(0.01f);
    iFrames++;
  }
  // 0.75 a second, a little faster as the alpha byte truncates.
  EXPECT_GT(iFrames * 0.01f, 1.1f);
  EXPECT_LE(iFrames * 0.01f, 1.0f / 0.75f);
  EXPECT_EQ(m_oPanel.GetBonusLabel(1).GetAlpha(), 1.0f) << "ready for its next time";
  EXPECT_EQ(m_oPanel.GetStarScale(0), 1.0f) << "stars rest at 0.8 of the section";

  // With five stars a star passing 1.3 pops the next one.
  m_oPanel.SetStars(5, 0);
  EXPECT_EQ(m_oPanel.GetStar(0).GetWidth(), 0.75f * fSection);
  // Sizes set by hand put star 0 just above the 1.3 mark and star 1 at rest. At 2 a second, 0.02 s
  // takes star 0 from 1.32 to 1.28, past the mark. Star 1 is then set to 1.5 and shrinks by 0.04
  // within the same Update, giving 1.46.
  m_oPanel.GetStar(0).SetDimensions(1.32f * 0.8f * fSection, 1.32f * 0.8f * fSection);
  m_oPanel.GetStar(1).SetDimensions(0.8f * fSection, 0.8f * fSection);
  m_oPanel.Update(0.02f);
  EXPECT_NEAR(m_oPanel.GetStarScale(1), 1.5f - 0.04f, 1e-4f);
}

TEST_F(AStatuesStarPanelTest, TheCounterRollsToEachNewScore)
{
  AGUI2ScoreTicker& rCounter = m_oPanel.GetScoreCounter();
  // Scores of one, two and three digits, each rolling on from the last. The counter is ticked
  // directly for 5 s, without the panel's own Update.
  for (TINT32 iScore : {8, 30, 115})
  {
    m_oPanel.SetScore(iScore);
    for (int i = 0; i < 300; i++) rCounter.Tick(1.0f / 60.0f);
    EXPECT_EQ(rCounter.GetShownValue(), iScore);
  }
}

TEST_F(AStatuesStarPanelTest, IconsFollowTheDeviceInUse)
{
  struct Case
  {
    bool bController, bXInput;
    TINT32 iInput;
    const char* szSection;
  };
  // The second case leaves XInput set with no controller in use: the keyboard's section must still
  // win.
  const Case aCases[] = {{false, false, 0, "3_Key"},   {false, true, 3, "Space_Key"},        {true, true, 1, "gc_Y"},
                         {true, true, 2, "gc_B"},      {true, false, 0, "ps2_cross_big_old"}, {true, false, 3, "ps2_squ_big_old"}};
  for (const Case& rCase : aCases)
  {
    AGameMode::SetControllerUsed(rCase.bController);
    AGameMode::SetControllerXInput(rCase.bXInput);
    m_oPanel.SetInputIcon(2, 4, rCase.iInput, false);
    EXPECT_TRUE(m_oPanel.GetIcon(2, 4).IsVisible()) << rCase.szSection;
    EXPECT_TRUE(ShowsSection(m_oPanel.GetIcon(2, 4), rCase.szSection)) << rCase.szSection;
  }
  m_oPanel.SetInputIcon(2, 4, 4, false);
  EXPECT_FALSE(m_oPanel.GetIcon(2, 4).IsVisible());
  // Row 3 and position 5 each lie one past the end. Both calls must leave the panel alone and
  // simply return, so no expectation follows.
  m_oPanel.SetInputIcon(3, 0, 0, false);
  m_oPanel.SetInputIcon(0, 5, 0, false);
}

TEST_F(AStatuesStarPanelTest, HideAndShowKeepTheStarPictureAndTitleToTheirFlags)
{
  EXPECT_EQ(StatuesText(m_oPanel.GetInstructions().GetText()), u"Press the buttons to strike a pose");
  EXPECT_EQ(m_oPanel.GetScoreCounter().GetNumDigits(), 3);
  EXPECT_EQ(m_oPanel.GetInputArea().GetParent(), &m_oParent);
  // The panel is itself an element, placed inside the score group it creates, and the input area
  // hangs directly on the parent.
  EXPECT_EQ(m_oPanel.GetParent(), &m_oPanel.GetScoreGroup());

  m_oPanel.HideAll();
  EXPECT_FALSE(m_oPanel.IsVisible());
  EXPECT_FALSE(m_oPanel.GetScoreBoard().IsVisible());
  // ShowAll is not a plain reverse of HideAll: the star picture and the title come back only if
  // their own state asks for them.
  m_oPanel.ShowAll();
  EXPECT_TRUE(m_oPanel.IsVisible());
  EXPECT_TRUE(m_oPanel.GetInputBase().IsVisible());
  EXPECT_FALSE(m_oPanel.GetStarPicture().IsVisible()) << "no star picture set";
  EXPECT_FALSE(m_oPanel.GetResultText().IsVisible());

  m_oPanel.SetStarPanel(3);
  EXPECT_TRUE(ShowsSection(m_oPanel.GetStarPicture(), "3_Star_Panel"));
  m_oPanel.HideAll();
  m_oPanel.ShowAll();
  EXPECT_TRUE(m_oPanel.GetStarPicture().IsVisible());
  m_oPanel.SetStarPanel(0);
  m_oPanel.ShowAll();
  EXPECT_FALSE(m_oPanel.GetStarPicture().IsVisible());

  // Leaves the title flag set on purpose, so that the check after the second Create proves the
  // flag is cleared by the rebuild.
  m_oPanel.ShowPoseRows(false);
  m_oPanel.Destroy();
  EXPECT_EQ(m_oParent.ChildBegin(), nullptr) << "everything detached";
  EXPECT_FALSE(m_oPanel.IsCreated());
  m_oPanel.Create(&m_oParent);
  EXPECT_FALSE(m_oPanel.IsResultShown()) << "built again, a game that ended on a title shows its rows";
}

TEST_F(AStatuesStarPanelTest, TheWholeDialStandsOnTheScreenClearOfTheBoardAndTheRows)
{
  for (const auto& rSize : {std::pair<float, float>{640.0f, 480.0f}, {800.0f, 600.0f}})
  {
    SCOPED_TRACE(rSize.first);
    T2GUIElement oScreen;
    oScreen.SetDimensions(rSize.first, rSize.second);
    m_pGUI->GetRootElement()->AddChildTail(oScreen);
    AStatuesStarPanel oPanel;
    oPanel.Create(&oScreen);
    oPanel.SetTotalTime(120.0f);
    oPanel.SetTimeLeft(90.0f);
    oPanel.ShowAll();

    float fHalfWidth = 0.0f, fHalfHeight = 0.0f;
    // The half sizes are in the timer's own units. ScreenBoxOf turns them into a screen box about
    // the timer's centre, which the sweep's offset then shifts.
    oPanel.GetDialHalfSize(fHalfWidth, fHalfHeight);
    EXPECT_GT(fHalfWidth, 0.5f * oPanel.GetWidth()) << "the sweep is drawn larger than the timer";
    // The dial's centre is the timer's, raised at the group's middle left.
    T2GUITransform oTimer;
    oPanel.GetScreenTransform(oTimer);
    const float fSweepY = oPanel.GetSweepLeft().GetTransform().GetTranslation().y;
    testsupport::TScreenBox oDial = testsupport::ScreenBoxOf(oPanel, fHalfWidth, fHalfHeight);
    // The offset must be scaled to screen units before it is added. The absolute value lets its
    // sign alone decide the direction, even if the transform mirrors y.
    oDial.fTop += fSweepY * std::fabs(oTimer.GetScaleY());
    oDial.fBottom += fSweepY * std::fabs(oTimer.GetScaleY());
    const testsupport::TScreenBox oWhole = testsupport::ScreenBoxOf(oScreen);
    const testsupport::TScreenBox oGroup = testsupport::ScreenBoxOf(oPanel.GetScoreGroup());
    EXPECT_TRUE(oDial.Inside(oWhole));
    EXPECT_NEAR(testsupport::ScreenBoxOf(oPanel).fLeft, oGroup.fLeft, 0.01f) << "the timer at the group's middle left";
    const testsupport::TScreenBox oBoard = testsupport::ScreenBoxOf(oPanel.GetScoreBoard());
    EXPECT_TRUE(oBoard.Inside(oWhole));
    EXPECT_FALSE(oDial.Meets(oBoard));
    EXPECT_TRUE(testsupport::ScreenBoxOf(oPanel.GetScoreCounter()).Inside(oBoard));
    EXPECT_FALSE(oDial.Meets(testsupport::ScreenBoxOf(oPanel.GetInputArea())));
    EXPECT_FALSE(oBoard.Meets(testsupport::ScreenBoxOf(oPanel.GetInputArea())));
    EXPECT_TRUE(testsupport::ScreenBoxOf(oPanel.GetInputArea()).Inside(oWhole));
    // Screen and panel are locals of this pass, so the panel is taken down first and the screen
    // then leaves the root before either goes out of scope.
    oPanel.Destroy();
    oScreen.RemoveSelf();
  }
}

TEST_F(AStatuesStarPanelTest, FiveBonusLabelsStandClearOfEachOtherOnTheScreenOverStarsOnThePlank)
{
  for (const auto& rSize : {std::pair<float, float>{640.0f, 480.0f}, {800.0f, 600.0f}})
  {
    SCOPED_TRACE(rSize.first);
    T2GUIElement oScreen;
    oScreen.SetDimensions(rSize.first, rSize.second);
    m_pGUI->GetRootElement()->AddChildTail(oScreen);
    AStatuesStarPanel oPanel;
    oPanel.Create(&oScreen);
    oPanel.ShowAll();
    oPanel.SetStarPanel(5);
    // The widest bonus the poses give, and a wider one.
    for (int iBonus : {20, 30})
    {
      SCOPED_TRACE(iBonus);
      // Back to no stars, so that in the second round each count is new again and gives its label
      // the wider bonus.
      oPanel.SetStars(0, 0);
      // Stars are added one at a time because the bonus goes with the newest star. No Update runs
      // before the measurements, so none of the five labels has begun to fade.
      for (int i = 0; i < 5; i++) oPanel.SetStars(i + 1, iBonus);
      const testsupport::TScreenBox oWhole = testsupport::ScreenBoxOf(oScreen);
      const testsupport::TScreenBox oPlank = testsupport::ScreenBoxOf(oPanel.GetStarPicture());
      EXPECT_TRUE(oPlank.Inside(oWhole));
      EXPECT_FALSE(oPlank.Meets(testsupport::ScreenBoxOf(oPanel.GetInstructions())));
      for (int i = 0; i < 5; i++)
      {
        SCOPED_TRACE(i);
        ASSERT_TRUE(oPanel.GetBonusLabel(i).IsVisible());
        const testsupport::TScreenBox oLabel = testsupport::ScreenBoxOf(oPanel.GetBonusLabel(i));
        // A label of no width could pass the checks for standing inside and clear of others
        // without showing anything.
        EXPECT_GT(oLabel.fRight - oLabel.fLeft, 0.0f);
        EXPECT_TRUE(oLabel.Inside(oWhole));
        EXPECT_TRUE(testsupport::ScreenBoxOf(oPanel.GetStar(i)).Inside(oPlank)) << "the star on the plank";
        if (i > 0)
        {
          // The labels stand in a row, so comparing each with the one before it covers every
          // neighbouring pair.
          EXPECT_FALSE(oLabel.Meets(testsupport::ScreenBoxOf(oPanel.GetBonusLabel(i - 1))));
        }
      }
      // A star popping in the wave stays on the plank too.
      EXPECT_LE(1.5f * 0.8f * AGUI2Sections::Height(AGUI2Sections::Find("Statue_GoldStar")), oPlank.fBottom - oPlank.fTop);
    }
    oPanel.Destroy();
    oScreen.RemoveSelf();
  }
}
