// The pick-up counter: the count's width, counts too long to show, the
// coin's pop and the auto-fade.
#include "support/TScreenTest.h"

#include "GUI/T2GUIFontManager.h"
#include "HUD/ASimPlayerPickUpHudElement.h"

using namespace Vorlen;

namespace {

// Feeds counts to the counter and reads back its text, width, coin scale and alpha. SetCount()
// takes effect at once, while the coin's shrinking and the fade need time, which Run() supplies by
// calling Update() in small steps. The width checks measure a zero in the counter's font, since
// the text's width is expected to be a multiple of it. The counter belongs to the fixture and
// leaves the HUD before the base class tears down.
class ASimPlayerPickUpHudElementTest : public testsupport::TScreenTest
{
protected:
  void SetUp() override { ASSERT_TRUE(m_pHud->AddElement(&m_oCounter, false, true, false)); }
  void TearDown() override
  {
    m_oCounter.RemoveFromHud();
    TScreenTest::TearDown();
  }
  void Run(float a_fSeconds, float a_fStep = 0.05f)
  {
    // Stops 0.001 early so that rounding in the summed steps does not add an extra update.
    for (float t = 0.0f; t < a_fSeconds - 0.001f; t += a_fStep) m_oCounter.Update(a_fStep);
  }

  ASimPlayerPickUpHudElement m_oCounter;
};

}  // namespace

TEST_F(ASimPlayerPickUpHudElementTest, TheCountIsAsWideAsItsDigitsAndPopsTheCoin)
{
  EXPECT_EQ(m_oCounter.GetPanel().GetParent(), m_pGUI->GetRootElement());
  EXPECT_FALSE(m_oCounter.GetPanel().IsVisible());
  T2GUIFont* pFont = T2GUIFontManager::FindFont("Rekord26");
  ASSERT_NE(pFont, nullptr);
  // Every character counts as wide as a zero, the minus sign included: "-999999" takes seven of
  // these widths.
  const float fZero = pFont->GetTextWidth(u"0", 1.0f);
  m_oCounter.SetCount(12345);
  EXPECT_EQ(std::u16string(m_oCounter.GetText().GetText()), u"12345");
  EXPECT_FLOAT_EQ(m_oCounter.GetText().GetWidth(), 5.0f * fZero);
  EXPECT_FLOAT_EQ(m_oCounter.GetCoin().GetTransform().GetScaleX(), 1.25f);
  // Counts beyond seven characters show the nearest count that fits, not
  // their first digits.
  const std::pair<TINT32, std::u16string> aCases[] = {{9999999, u"9999999"},   {10000000, u"9999999"}, {123456789, u"9999999"},
                                                      {-999999, u"-999999"},   {-1000000, u"-999999"}, {-12345678, u"-999999"},
                                                      {INT32_MIN, u"-999999"}, {0, u"0"}};
  for (const auto& [iCount, oShown] : aCases)
  {
    // The limits are uneven because the minus sign uses one of the seven characters. INT32_MIN is
    // among the cases because its positive counterpart does not fit in 32 bits.
    m_oCounter.SetCount(iCount);
    EXPECT_EQ(std::u16string(m_oCounter.GetText().GetText()), oShown) << iCount;
    EXPECT_FLOAT_EQ(m_oCounter.GetText().GetWidth(), float(oShown.size()) * fZero) << iCount;
  }
  Run(2.0f);
  EXPECT_NEAR(m_oCounter.GetCoin().GetTransform().GetScaleX(), 1.0f, 0.001f);
  EXPECT_EQ(m_oCounter.GetPanel().GetAlpha(), 1.0f) << "without auto-fade it stays";
  // Gives back the font obtained from FindFont() above.
  T2GUIFontManager::ReleaseFont(pFont);
}

TEST_F(ASimPlayerPickUpHudElementTest, WithAutoFadeItIsGoneTwoAndAHalfSecondsAfterTheLastChange)
{
  m_oCounter.SetAutoFade(TTRUE);
  m_oCounter.SetCount(3);
  // The samples fall at 1.95 s, 2.25 s and 2.6 s: just before the fade starts at 2 s, in the
  // middle of it, and after it ends at 2.5 s.
  Run(1.95f);
  EXPECT_EQ(m_oCounter.GetPanel().GetAlpha(), 1.0f);
  Run(0.3f);
  EXPECT_LT(m_oCounter.GetPanel().GetAlpha(), 1.0f);
  EXPECT_GT(m_oCounter.GetPanel().GetAlpha(), 0.0f);
  Run(0.35f);
  EXPECT_EQ(m_oCounter.GetPanel().GetAlpha(), 0.0f);
  EXPECT_EQ(m_oCounter.GetCoin().GetAlpha(), 0.0f);
  m_oCounter.SetCount(4);
  // A new count restores full alpha without waiting for an Update().
  EXPECT_EQ(m_oCounter.GetPanel().GetAlpha(), 1.0f);
  EXPECT_EQ(m_oCounter.GetText().GetAlpha(), 1.0f);
}

// With the demo's buck and board the digits stand beside the note, never
// over it, whatever their number.
TEST_F(ASimPlayerPickUpHudElementTest, TheDigitsStandBesideTheBuck)
{
  for (TINT32 iCount : {0, 7, 42, 9999999})
  {
    m_oCounter.SetCount(iCount);
    const T2GUIElement* pHolder = m_oCounter.GetCoin().GetParent();
    ASSERT_NE(pHolder, nullptr);
    const float fCoinRight = pHolder->GetTransform().GetTranslation().x + pHolder->GetWidth();
    // The digits are right-aligned, ending 20 short of the panel's right edge, so a longer count
    // grows leftwards to the coin. Seven digits is the tightest case.
    const float fTextLeft = m_oCounter.GetPanel().GetWidth() - 20.0f - m_oCounter.GetText().GetWidth();
    EXPECT_LE(fCoinRight, fTextLeft) << iCount;
    EXPECT_LE(fTextLeft + m_oCounter.GetText().GetWidth(), m_oCounter.GetPanel().GetWidth()) << iCount;
  }
}
