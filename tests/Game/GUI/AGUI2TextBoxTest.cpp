// Text boxes: the measured height, the shadow settings, the drawing passes
// on the demo font, and a text formatted on a caller's stack: borrowed it
// dies with the caller's frame (AddressSanitizer tells), copied it stays.
#include "Game/GUI/GameGUISupport.h"

#include <string>

#include "Core/TMemory.h"
#include "GUI/AGUI2TextBox.h"
#include "GUI/T2GUIFontManager.h"
#include "Vorlen/T2String16.h"

using namespace guigame;

namespace {

class AGUI2TextBoxTest : public GameGUITest
{
protected:
  void SetUp() override { m_pFont = T2GUIFontManager::FindFont("Rekord18"); }
  void TearDown() override
  {
    T2GUIFontManager::ReleaseFont(m_pFont);
    GameGUITest::TearDown();
  }
  T2GUIFont* m_pFont = nullptr;
};

// Formats a count into a buffer of its own frame and hands the buffer to
// the box, borrowed or copied; the frame dies when it returns.
__attribute__((noinline)) void ShowCountFromTheStack(AGUI2TextBox& a_rBox, int a_iCount, bool a_bCopy)
{
  TWCHAR awszText[64];
  T2String16::Format(awszText, 64, u"%d left", a_iCount);
  if (a_bCopy)
    a_rBox.SetTextCopy(awszText);
  else
    a_rBox.SetText(awszText);
}

}  // namespace

TEST_F(AGUI2TextBoxTest, TheShadowSettings)
{
  AGUI2TextBox oBox;
  EXPECT_EQ(oBox.GetShadowColour(), 0x80000000u);
  oBox.SetShadowAlpha(0.5f);
  EXPECT_EQ(oBox.GetShadowColour(), 0x7F000000u);
  oBox.SetShadowColour(0xA0123456);
  oBox.SetShadowAlpha(1.0f);
  EXPECT_EQ(oBox.GetShadowColour(), 0xFF123456u) << "the colour bytes stay";

  // The offsets take the scale in force at the call.
  oBox.SetScale(2.0f);
  oBox.SetShadowOffset(5.0f, 5.0f);
  EXPECT_EQ(oBox.GetShadowOffsetX(), 10.0f);
  EXPECT_EQ(oBox.GetShadowOffsetY(), 10.0f);
  AGUI2TextBox oEarly;
  oEarly.SetShadowOffset(5.0f, 5.0f);
  oEarly.SetScale(2.0f);
  EXPECT_EQ(oEarly.GetShadowOffsetX(), 5.0f);
  EXPECT_EQ(oEarly.GetShadowOffsetY(), 5.0f);
}

TEST_F(AGUI2TextBoxTest, TheHeightIsTheWrappedTextsUnlessFixed)
{
  ASSERT_NE(m_pFont, nullptr);
  const TWCHAR* wszLong = u"a text long enough to wrap over several lines of the box";
  AGUI2TextBox oBox;
  oBox.Create(m_pFont, 120.0f);
  oBox.SetText(wszLong);
  const float fWrapped = m_pFont->GetTextHeightWrapped(wszLong, 120.0f, 1.0f);
  EXPECT_GT(fWrapped, m_pFont->GetTextHeightWrapped(u"a", 120.0f, 1.0f));
  EXPECT_EQ(oBox.GetHeight(), fWrapped);
  oBox.SetDimensions(300.0f, 40.0f);
  EXPECT_EQ(oBox.GetWidth(), 120.0f) << "only its own setters size a box";
  EXPECT_EQ(oBox.GetHeight(), fWrapped);

  oBox.SetSize(200.0f, 50.0f, TTRUE);
  oBox.SetText(wszLong);
  EXPECT_EQ(oBox.GetHeight(), 50.0f);
  oBox.SetSize(200.0f, 50.0f, TFALSE);
  EXPECT_EQ(oBox.GetHeight(), m_pFont->GetTextHeightWrapped(wszLong, 200.0f, 1.0f));

  oBox.SetScale(2.0f);
  oBox.SetTextAndFitWidth(u"fit");
  EXPECT_EQ(oBox.GetWidth(), m_pFont->GetTextWidth(u"fit", 1.0f) * 2.0f);
  EXPECT_EQ(oBox.GetLineHeight(), m_pFont->GetLineHeight()) << "unscaled";

  // Without a font: nothing measured, nothing drawn.
  AGUI2TextBox oEmpty;
  oEmpty.SetText(u"text");
  oEmpty.SetTextAndFitWidth(u"text");
  EXPECT_EQ(oEmpty.GetWidth() + oEmpty.GetHeight() + oEmpty.GetLineHeight(), 0.0f);
}

TEST_F(AGUI2TextBoxTest, TheShadowPassIsDrawnFirstAndNothingWithoutText)
{
  AGUI2TextBox oBox;
  oBox.Create(m_pFont, 200.0f);
  oBox.SetColour(0xFF00FF00);
  oBox.SetShadow(TTRUE, 0x80000000);
  m_pGUI->GetRootElement()->AddChildTail(oBox);

  for (const TWCHAR* wszNothing : {static_cast<const TWCHAR*>(nullptr), u"", u"   "})
  {
    oBox.SetText(wszNothing);
    Draw();
    EXPECT_TRUE(m_pGUI->Renderer().CallsOf(Kind::Rectangle).empty());
  }

  oBox.SetText(u"ab");
  Draw();
  const auto aQuads = m_pGUI->Renderer().CallsOf(Kind::Rectangle);
  ASSERT_EQ(aQuads.size(), 4u);
  EXPECT_EQ(aQuads[0].uiColour, 0x80000000u);
  EXPECT_EQ(aQuads[2].uiColour, 0xFF00FF00u);
  EXPECT_EQ(aQuads[0].vMin.x - aQuads[2].vMin.x, 5.0f);
  EXPECT_EQ(aQuads[0].vMin.y - aQuads[2].vMin.y, 5.0f);

  // A child is drawn over the text, or under it when asked.
  T2GUIRectangle oChild;
  oChild.SetDimensions(4, 4);
  oBox.AddChildTail(oChild);
  Draw();
  EXPECT_EQ(m_pGUI->Renderer().CallsOf(Kind::Rectangle).back().vMax.x, 2.0f);
  oBox.SetRenderBeforeChildren();
  Draw();
  EXPECT_EQ(m_pGUI->Renderer().CallsOf(Kind::Rectangle).front().vMax.x, 2.0f);
  oBox.RemoveSelf();
}

// The sanitized build detects stack use after return: a box that borrowed a
// frame's buffer reads a dead frame when it is drawn.
TEST_F(AGUI2TextBoxTest, ABorrowedStackTextIsADeadFrameWhenDrawn)
{
#if !defined(VORLEN_ASAN)
  GTEST_SKIP() << "needs AddressSanitizer";
#else
  ASSERT_NE(m_pFont, nullptr);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        AGUI2TextBox oBox;
        oBox.Create(m_pFont, 200.0f);
        m_pGUI->GetRootElement()->AddChildTail(oBox);
        ShowCountFromTheStack(oBox, 3, false);
        Draw();
      },
      "stack-use-after-return");
#endif
}

// A copied text is the box's own: it is drawn after the formatting frame
// returned, and a later SetText borrows again.
TEST_F(AGUI2TextBoxTest, ACopiedTextOutlivesTheFrameThatFormattedIt)
{
  ASSERT_NE(m_pFont, nullptr);
  AGUI2TextBox oBox;
  oBox.Create(m_pFont, 200.0f);
  m_pGUI->GetRootElement()->AddChildTail(oBox);
  ShowCountFromTheStack(oBox, 3, true);
  ShowCountFromTheStack(oBox, 4, false);
  ShowCountFromTheStack(oBox, 12, true);
  Draw();
  ASSERT_NE(oBox.GetText(), nullptr);
  EXPECT_EQ(std::u16string(oBox.GetText()), u"12 left");
  EXPECT_EQ(m_pGUI->Renderer().CallsOf(Kind::Rectangle).size(), 6u) << "a quad a letter";
  EXPECT_EQ(oBox.GetHeight(), m_pFont->GetTextHeightWrapped(u"12 left", 200.0f, 1.0f));

  // Its own copy given again stays; fitted, the box is as wide as the copy.
  oBox.SetScale(2.0f);
  oBox.SetTextCopyAndFitWidth(oBox.GetText());
  EXPECT_EQ(std::u16string(oBox.GetText()), u"12 left");
  EXPECT_EQ(oBox.GetWidth(), m_pFont->GetTextWidth(u"12 left", 1.0f) * 2.0f);

  const TWCHAR* wszLocale = u"borrowed";
  oBox.SetText(wszLocale);
  EXPECT_EQ(oBox.GetText(), wszLocale);
  oBox.SetTextCopy(nullptr);
  EXPECT_EQ(oBox.GetText(), nullptr);
  oBox.RemoveSelf();
}
