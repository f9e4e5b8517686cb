// The speech dialog's scrolling on copies of the demo font with chosen line
// spacings, its arrows while the owner waits, its scale, and the choice
// dialog's selection and pointer.
#include <memory>
#include <string>

#include "GUI/ASpeechChoiceDialog.h"
#include "GUI/ASpeechDialog.h"
#include "GUI/T2GUIFontManager.h"
#include "GameGUISupport.h"

using namespace guigame;

namespace {

// A dialog whose scroll input the test sets.
class ScriptedSpeechDialog : public ASpeechDialog
{
public:
  // 0 is no input. 1 moves the text back towards its beginning, which raises its y.
  TINT32 m_iDirection = 0;

protected:
  TINT32 ReadScrollDirection() const override { return m_iDirection; }
};

class SpeechLine : public ASpeechDialog::Owner
{
public:
  TINT32 GetState() const override { return m_iState; }
  TINT32 m_iState = 0;
};

class ASpeechDialogTest : public GameGUITest
{
protected:
  // The dialog goes first because its text box still uses the copied font. ResetShared then clears
  // what the dialogs keep in static members, such as the scroll speed, so the next test does not
  // inherit it. In a test that skips Create both pointers are null, and reset and delete do
  // nothing.
  ~ASpeechDialogTest() override
  {
    m_pDialog.reset();
    ASpeechDialog::ResetShared();
    delete m_pTextFont;
  }

  // The dialog on a copy of "Rekord18" whose lines are a_iHeight + a_iMargin apart.
  void Create(int a_iHeight, int a_iMargin)
  {
    // The copy belongs to the fixture, so changing its spacing leaves the shared font as it was.
    m_pTextFont = T2GUIFontManager::FindFont("Rekord18")->Clone();
    T2GUIFontManager::ReleaseFont(T2GUIFontManager::FindFont("Rekord18"));
    // The spacing is set before the dialog gets the font, as the dialog's visible height comes out
    // as a whole number of these lines. The casts narrow to 8 bits: keep the height within 0 to
    // 255 and the margin within -128 to 127.
    m_pTextFont->GetFontDef()->uiLineHeight = TUINT8(a_iHeight);
    m_pTextFont->GetFontDef()->iLinesMargin = TINT8(a_iMargin);
    m_pDialog = std::make_unique<ScriptedSpeechDialog>();
    m_pDialog->Create("Rekord18", m_pTextFont);
    m_pDialog->Open();
  }

  // A text a_iCount line steps high: the font steps a line at every line
  // feed, and once more for the word.
  static std::u16string Lines(int a_iCount) { return std::u16string(size_t(a_iCount - 1), u'\n') + u"end"; }

  // The text rests at y 10, and the value falls as the text scrolls on to later lines.
  float TextY() const { return m_pDialog->GetTextBox().GetTransform().GetTranslation().y; }
  bool UpShown() { return m_pDialog->GetArrow(ASpeechDialog::ARROW_UP).IsVisible(); }
  bool DownShown() { return m_pDialog->GetArrow(ASpeechDialog::ARROW_DOWN).IsVisible(); }

  T2GUIFont* m_pTextFont = nullptr;
  std::unique_ptr<ScriptedSpeechDialog> m_pDialog;
};

}  // namespace

TEST_F(ASpeechDialogTest, AFittingTextRestsAtItsOrigin)
{
  Create(18, 2);
  // 20 is the line step, 18 high plus a margin of 2. A text of exactly this many lines is the
  // largest that fits, so one line counted wrongly would start a scroll here.
  const int iLines = int(ASpeechDialog::GetVisibleHeight() / 20.0f);
  ASSERT_GT(iLines, 1);
  EXPECT_EQ(ASpeechDialog::GetVisibleHeight(), 20.0f * float(iLines));
  EXPECT_EQ(m_pDialog->GetDialog().GetParent(), m_pGUI->GetRootElement());
  const std::u16string oText = Lines(iLines);
  m_pDialog->SetText(oText.c_str(), 0xFFFFFFFF);
  SpeechLine oLine;
  // The owner waits so that the arrows are free to show; they must stay hidden because there is
  // nothing to scroll to.
  oLine.m_iState = ASpeechDialog::Owner::STATE_WAITING;
  m_pDialog->SetOwner(&oLine);
  for (int i = 0; i < 30; i++) m_pDialog->Update(1.0f / 30.0f);
  EXPECT_TRUE(m_pDialog->IsAtRest());
  EXPECT_EQ(TextY(), 10.0f);
  EXPECT_EQ(m_pDialog->GetTextBox().GetTransform().GetTranslation().x, 20.0f);
  EXPECT_FALSE(UpShown());
  EXPECT_FALSE(DownShown());
}

TEST_F(ASpeechDialogTest, AnOverflowScrollsInAtMostOneSecondAndStops)
{
  Create(18, 2);
  const int iLines = int(ASpeechDialog::GetVisibleHeight() / 20.0f);
  // Three lines too many overflow by 3 x 20 = 60. The target is the origin less that, 10 - 60 =
  // -50, and covering 60 in one second gives a speed of 60.
  const std::u16string oText = Lines(iLines + 3);
  m_pDialog->SetText(oText.c_str(), 0xFFFFFFFF);
  EXPECT_FALSE(m_pDialog->IsAtRest());
  EXPECT_EQ(m_pDialog->GetScrollTarget(), -50.0f);
  EXPECT_EQ(ASpeechDialog::GetScrollSpeed(), 60.0f);
  m_pDialog->Update(0.5f);
  EXPECT_EQ(TextY(), -20.0f);
  // At speed 60 this step would go 45 further, from -20 to -65, so it has to be held at the
  // target.
  m_pDialog->Update(0.75f);
  EXPECT_EQ(TextY(), -50.0f) << "held at the bottom of the range";
  EXPECT_TRUE(m_pDialog->IsAtRest());
  m_pDialog->Update(1.0f);
  EXPECT_EQ(TextY(), -50.0f);

  // While the owner waits the text scrolls by hand; the arrow of the end
  // reached hides.
  SpeechLine oLine;
  m_pDialog->SetOwner(&oLine);
  m_pDialog->Update(0.1f);
  EXPECT_FALSE(UpShown()) << "the owner is not waiting";
  oLine.m_iState = ASpeechDialog::Owner::STATE_WAITING;
  m_pDialog->Update(0.1f);
  EXPECT_TRUE(UpShown());
  EXPECT_FALSE(DownShown()) << "at the bottom";
  m_pDialog->m_iDirection = 1;
  // Scrolling by hand runs at the same speed of 60: half a second brings the text from -50 to -20.
  // The full second below would reach 40 and is held at the origin, 10.
  m_pDialog->Update(0.5f);
  EXPECT_EQ(TextY(), -20.0f);
  EXPECT_TRUE(UpShown());
  EXPECT_TRUE(DownShown());
  m_pDialog->Update(1.0f);
  EXPECT_EQ(TextY(), 10.0f);
  EXPECT_FALSE(UpShown()) << "at the top";
  EXPECT_TRUE(DownShown());
}

TEST_F(ASpeechDialogTest, OverflowsExtendTheRunningScrollNeverSlowerThanTwentyUnits)
{
  // Lines 5 apart: one extra line overflows by 5.
  Create(4, 1);
  const int iLines = int(ASpeechDialog::GetVisibleHeight() / 5.0f);
  std::u16string oText = Lines(iLines + 1);
  m_pDialog->SetText(oText.c_str(), 0xFF00FF00);
  EXPECT_EQ(m_pDialog->GetScrollTarget(), 5.0f);
  // An overflow of 5 in one second would be a speed of 5, so the minimum of 20 applies. An eighth
  // of a second then moves the text by 2.5, from 10 to 7.5.
  EXPECT_EQ(ASpeechDialog::GetScrollSpeed(), 20.0f);
  EXPECT_EQ(m_pDialog->GetTextBox().GetColour(), 0xFF00FF00u);
  m_pDialog->Update(0.125f);
  EXPECT_EQ(TextY(), 7.5f);

  // A second overflow while it runs moves the same scroll's target.
  oText = Lines(iLines + 3);
  // The text is now 15 too high, so the target moves from 5 to 10 - 15 = -5. Even the whole 15 in
  // one second is slower than 20, and the speed stays at the minimum.
  m_pDialog->SetText(oText.c_str(), 0xFFFFFFFF);
  EXPECT_EQ(m_pDialog->GetScrollTarget(), -5.0f);
  EXPECT_EQ(ASpeechDialog::GetScrollSpeed(), 20.0f);
  EXPECT_EQ(m_pDialog->GetScrollHeight(), ASpeechDialog::GetVisibleHeight() + 15.0f);

  // Reset puts everything back.
  m_pDialog->Reset();
  EXPECT_EQ(TextY(), 10.0f);
  EXPECT_TRUE(m_pDialog->IsAtRest());
  EXPECT_EQ(m_pDialog->GetScrollHeight(), ASpeechDialog::GetVisibleHeight());
  EXPECT_EQ(m_pDialog->GetTextBox().GetText(), nullptr);
}

TEST_F(ASpeechDialogTest, ScaleNeverGoesBelowOneHundredth)
{
  Create(18, 2);
  // Zero and negative scales are raised to 0.01, and larger ones pass unchanged. The last entry
  // leaves the dialog at scale 1 for the prompt check.
  const std::pair<float, float> aScales[] = {{0.0f, 0.01f}, {-3.0f, 0.01f}, {0.5f, 0.5f}, {1.0f, 1.0f}};
  for (const auto& rScale : aScales)
  {
    m_pDialog->SetScale(rScale.first);
    EXPECT_EQ(m_pDialog->GetDialog().GetTransform().GetScaleX(), rScale.second) << rScale.first;
    EXPECT_EQ(m_pDialog->GetDialog().GetTransform().GetScaleY(), rScale.second) << rScale.first;
  }
  // The prompt bobs between 8 and 8 - 2 x 0.002 x the root's height.
  m_pDialog->ShowPrompt();
  // The highest value starts below the prompt's range and the lowest at its top, so both ends must
  // come from positions actually seen. The 120 frames cover two seconds, enough to pass both ends
  // of the bob.
  float fLowest = 8.0f, fHighest = 0.0f;
  for (int i = 0; i < 120; i++)
  {
    m_pDialog->Update(1.0f / 60.0f);
    const float fY = m_pDialog->GetPrompt().GetTransform().GetTranslation().y;
    fLowest = std::min(fLowest, fY);
    fHighest = std::max(fHighest, fY);
  }
  EXPECT_NEAR(fHighest, 8.0f, 0.01f);
  // With a root 600 high the bob is 2 x 0.002 x 600 = 2.4, so the lowest point is 5.6.
  EXPECT_NEAR(fLowest, 8.0f - 2.4f, 0.01f);
  m_pDialog->Close();
  EXPECT_EQ(m_pDialog->GetDialog().GetParent(), nullptr);
}

TEST_F(ASpeechDialogTest, TheChoiceHighlightStaysWithinTheChoices)
{
  ASpeechChoiceDialog oChoices;
  T2GUIFont* pFont = T2GUIFontManager::FindFont("Rekord18");
  oChoices.SetFont(pFont);
  const TWCHAR* const aszTexts[] = {u"Yes", u"No", u"Maybe"};
  for (int i = 0; i < 3; i++) oChoices.SetChoiceText(i, aszTexts[i]);
  // This is the index of the last choice, not a count: 2 allows the selections 0 to 2. Below, 5 is
  // therefore pulled down to 2 and -4 up to 0.
  oChoices.SetLastChoice(2);
  oChoices.SetColours(0xFF808080, 0xFFFFFF00);
  oChoices.Open();
  EXPECT_EQ(oChoices.GetDialog().GetParent(), m_pGUI->GetRootElement());
  const std::pair<int, int> aSelections[] = {{1, 1}, {5, 2}, {-4, 0}, {2, 2}};
  for (const auto& rSelection : aSelections)
  {
    oChoices.SetSelection(rSelection.first);
    EXPECT_EQ(oChoices.GetSelection(), rSelection.second) << rSelection.first;
    for (int i = 0; i < 3; i++)
      EXPECT_EQ(oChoices.GetChoice(i).GetColour(), i == rSelection.second ? 0xFFFFFF00u : 0xFF808080u) << rSelection.first << " " << i;
  }
  // The pointer beside the highlighted line.
  oChoices.SetPointerSwing(4.0f);
  oChoices.Update(0.0f);
  const T2GUITransform& rPointer = oChoices.GetPointer().GetTransform();
  EXPECT_EQ(rPointer.GetTranslation().x, 15.0f);
  // The factor 2.0 is the row selected last in the table above; a different final entry there
  // needs a different factor here. Half the pointer's height is taken off to centre it on that
  // position.
  EXPECT_EQ(rPointer.GetTranslation().y, 18.0f + pFont->GetLineHeight() * 2.0f - 0.5f * oChoices.GetPointer().GetHeight());
  // The choices let go of their texts and leave the root before the font they were drawn with is
  // released.
  oChoices.Clear();
  EXPECT_EQ(oChoices.GetDialog().GetParent(), nullptr);
  EXPECT_EQ(oChoices.GetChoice(0).GetText(), nullptr);
  T2GUIFontManager::ReleaseFont(pFont);
}
