// Score tickers: the drums' digits, the staggered roll with its clicks, the
// settling wobble, and the decimal and time forms.
#include "GameGUISupport.h"

#include "GUI/AGUI2ScoreTickerAdvanced.h"
#include "GUI/AGUI2Sections.h"

using namespace guigame;

namespace {

class AGUI2ScoreTickerTest : public GameGUITest
{
protected:
  // The digit a drum's strip shows (its top v on a cell).
  static int ShownDigit(AGUI2ScoreTicker& a_rTicker, int a_iDrum)
  {
    // Rounds the top v to the nearest cell and wraps it at ten, because the strip goes on past 9:
    // 2.98 cells give digit 3, and 12 cells give digit 2. Halfway through a roll the result is
    // only the nearer digit.
    return int(a_rTicker.GetNumbers(a_iDrum).GetUV1().y / AGUI2ScoreTicker::CELL_HEIGHT + 0.5f) % 10;
  }
  // The drums' shown digits from the highest visible one; "-" for a hidden drum.
  static std::string Shown(AGUI2ScoreTicker& a_rTicker)
  {
    std::string oText;
    // Drum 0 holds the units, so the text is built from the highest index down: 42 on three drums
    // reads "-42".
    for (int i = a_rTicker.GetNumDigits() - 1; i >= 0; i--)
      oText += a_rTicker.GetNumbers(i).IsVisible() ? char('0' + ShownDigit(a_rTicker, i)) : '-';
    return oText;
  }
  static void Run(AGUI2ScoreTicker& a_rTicker, float a_fSeconds, float a_fStep = 1.0f / 60.0f)
  {
    // The margin stops rounding from adding a step. Tests that check a moment in the roll pass a
    // finer step than the default sixtieth.
    for (float f = 0.0f; f < a_fSeconds - 1e-4f; f += a_fStep) a_rTicker.Tick(a_fStep);
  }
  // Only the ticker plays here: every cue is a click.
  int Clicks() const
  {
    // The count covers all cues since the sound was set up, so callers compare it with an earlier
    // count.
    EXPECT_EQ(m_oSound.GetLastCue(), AGUI2ScoreTicker::SOUND_CLICK);
    return m_oSound.GetNumCuesRequested();
  }
};

}  // namespace

TEST_F(AGUI2ScoreTickerTest, ValuesAreClampedHiddenAboveTheirDigitsAndRedWhenNegative)
{
  AGUI2ScoreTicker oTicker;
  ASSERT_TRUE(oTicker.Create(3, nullptr, -1.0f, -1.0f));
  EXPECT_FALSE(oTicker.Create(3, nullptr, -1.0f, -1.0f)) << "created once";
  const float fWindowW = AGUI2Sections::Width(AGUI2Sections::Find("Wheel_Window"));
  // Passing no window name gives the size of "Wheel_Window", whose width is scaled by the drums'
  // 24 * 3 = 72 over 75, with 2 percent added.
  EXPECT_FLOAT_EQ(oTicker.GetWidth(), 24.0f * 3 * fWindowW / 75.0f * 1.02f) << "three drums in the window";
  struct Case
  {
    // The cases cover the limits: 1000 is held at 999, a negative value shows its digits in red
    // without a sign, and 0 still shows its units drum.
    int iValue;
    const char* szShown;
    uint32_t uiColour;
  } aCases[] = {{1000, "999", 0xFF000000}, {-5, "--5", 0xFFFF0000}, {42, "-42", 0xFF000000}, {0, "--0", 0xFF000000}};
  for (const Case& rCase : aCases)
  {
    oTicker.SetScore(rCase.iValue);
    oTicker.SetEnabled(TTRUE);
    // Jumps over the roll, so the digits and the colour can be read without ticking.
    oTicker.ShowFinalValue();
    EXPECT_EQ(Shown(oTicker), rCase.szShown) << rCase.iValue;
    EXPECT_EQ(oTicker.GetNumbers(0).GetColour(), rCase.uiColour) << rCase.iValue;
  }
  // Relies on the last case above having left the value at 0.
  oTicker.SetScore(0);
  EXPECT_EQ(oTicker.GetDigitState(0), AGUI2ScoreTicker::DIGITSTATE_IDLE) << "the same value again rolls nothing";
  oTicker.Release();
  EXPECT_FALSE(oTicker.IsCreated());
  EXPECT_TRUE(oTicker.Create(2, "darts_wheel_window", 1.0f, 8.0f)) << "again after a release";

  // A window the section table lacks draws nothing.
  AGUI2ScoreTicker oBare;
  // Creation still succeeds without the window's section: only the window has no size or material,
  // and the drums roll to 7 as usual.
  ASSERT_TRUE(oBare.Create(2, "No_Such_Window", -1.0f, -1.0f));
  EXPECT_EQ(oBare.GetWindow().GetWidth(), 0.0f);
  EXPECT_EQ(oBare.GetWindow().GetMaterial(), nullptr);
  oBare.SetScore(7);
  oBare.SetEnabled(TTRUE);
  Run(oBare, 1.0f);
  EXPECT_EQ(Shown(oBare), "-7");
}

// The demo's windows hold their drums, with the offsets the game's callers
// give (the portrait's 1, 8; the rest the default).
TEST_F(AGUI2ScoreTickerTest, DrumsSitInTheirWindows)
{
  const struct
  {
    const char* szWindow;
    int iDigits;
    float fXOffset, fYOffset;
  } aCases[] = {{"Wheel_Window", 1, -1.0f, -1.0f}, {"Wheel_Window", 3, -1.0f, -1.0f}, {"Wheel_Window", 3, 0.0f, 0.0f},
                {"darts_wheel_window", 2, 1.0f, 8.0f}, {"darts_wheel_window", 3, -1.0f, -1.0f}, {"darts_wheel_window", 6, 1.0f, 8.0f}};
  for (const auto& rCase : aCases)
  {
    AGUI2ScoreTicker oTicker;
    ASSERT_TRUE(oTicker.Create(rCase.iDigits, rCase.szWindow, rCase.fXOffset, rCase.fYOffset));
    T2GUIRectangle& rWindow = oTicker.GetWindow();
    ASSERT_NE(rWindow.GetMaterial(), nullptr) << rCase.szWindow;
    for (int i = 0; i < rCase.iDigits; i++)
    {
      // Attached top right to top right: the translation places the drum's
      // top-right corner from the window's.
      T2GUIRectangle& rDrum = oTicker.GetDrum(i);
      const TVector2& rAt = rDrum.GetTransform().GetTranslation();
      // The translation is negative when the drum sits in from the right: an x of -4 puts its
      // right edge 4 short of the window's. The four checks then hold each edge of the drum inside
      // the window.
      const float fRight = rWindow.GetWidth() + rAt.x, fTop = rAt.y;
      EXPECT_GE(fRight - rDrum.GetWidth(), 0.0f) << rCase.szWindow << " " << rCase.iDigits << " drum " << i;
      EXPECT_LE(fRight, rWindow.GetWidth()) << rCase.szWindow << " drum " << i;
      EXPECT_GE(fTop, 0.0f) << rCase.szWindow << " drum " << i;
      EXPECT_LE(fTop + rDrum.GetHeight(), rWindow.GetHeight()) << rCase.szWindow << " " << rCase.iDigits << " drum " << i;
    }
  }
}

TEST_F(AGUI2ScoreTickerTest, DrumsRollFromTheUnitsUpwardsClickingAndWobbleWhenTheyStop)
{
  AGUI2ScoreTicker oTicker;
  oTicker.Create(3, nullptr, -1.0f, -1.0f);
  oTicker.SetScore(19);
  oTicker.SetEnabled(TTRUE);
  // The roll under test must start from drums at rest on 19, so the first value is jumped to and
  // given a second to settle.
  oTicker.ShowFinalValue();
  Run(oTicker, 1.0f);
  ASSERT_FALSE(oTicker.IsEnabled());
  EXPECT_EQ(oTicker.GetShownValue(), 19);
  oTicker.SetScore(21);
  oTicker.SetEnabled(TTRUE);
  // While a drum is moving there is no single shown value, and -1 stands for that.
  EXPECT_EQ(oTicker.GetShownValue(), -1) << "the units roll";
  EXPECT_EQ(oTicker.GetDigitState(0), AGUI2ScoreTicker::DIGITSTATE_ROLLING);
  EXPECT_EQ(oTicker.GetDigitState(1), AGUI2ScoreTicker::DIGITSTATE_WAITING);
  const int iClicksBefore = m_oSound.GetNumCuesRequested();
  Run(oTicker, 0.19f, 0.01f);
  EXPECT_EQ(oTicker.GetDigitState(1), AGUI2ScoreTicker::DIGITSTATE_WAITING) << "the tens wait 0.2 s";
  // The units cover 0.2125 of the strip in 0.283 seconds, so after 0.19 seconds they have moved
  // about 0.14: past the 0 but short of the 1.
  EXPECT_EQ(Clicks() - iClicksBefore, 1) << "9 to 0 passed";
  Run(oTicker, 0.02f, 0.01f);
  EXPECT_EQ(oTicker.GetDigitState(1), AGUI2ScoreTicker::DIGITSTATE_ROLLING);
  // The units pass 0 and reach 1 after 0.2125 of strip (0.283 s).
  while (oTicker.GetDigitState(0) == AGUI2ScoreTicker::DIGITSTATE_ROLLING) oTicker.Tick(0.001f);
  EXPECT_EQ(oTicker.GetDigitState(0), AGUI2ScoreTicker::DIGITSTATE_SETTLING);
  int iSettleFrames = 0;
  // The limit of 1000 ticks ends the loop if the wobble never does; the length check below then
  // fails at 1 second.
  while (oTicker.GetDigitState(0) == AGUI2ScoreTicker::DIGITSTATE_SETTLING && iSettleFrames < 1000)
  {
    oTicker.Tick(0.001f);
    iSettleFrames++;
  }
  EXPECT_NEAR(iSettleFrames * 0.001f, 0.56f, 0.03f) << "the wobble";
  // The tens started 0.2 seconds after the units, so they need this time to finish before the
  // ticker switches itself off.
  Run(oTicker, 1.0f);
  EXPECT_FALSE(oTicker.IsEnabled()) << "stops by itself";
  EXPECT_EQ(Shown(oTicker), "-21");
  EXPECT_EQ(oTicker.GetShownValue(), 21) << "what the shown drums stand on";
  // From 19 to 21 the units step 9, 0, 1 and the tens 1, 2, which makes three clicks.
  EXPECT_EQ(Clicks() - iClicksBefore, 3) << "two on the units, one on the tens";
  EXPECT_EQ(oTicker.GetNumbers(0).GetUV2().y, oTicker.GetDigitTarget(0) + AGUI2ScoreTicker::CELL_HEIGHT) << "bottom a cell below";
}

TEST_F(AGUI2ScoreTickerTest, DecimalAndTimeFormsTruncateTheirParts)
{
  AGUI2ScoreTickerAdvanced oNumber;
  ASSERT_TRUE(oNumber.CreateDecimal(2, 2, nullptr, -1.0f, -1.0f));
  oNumber.SetValue(3.14159f);
  oNumber.ShowFinalValue();
  EXPECT_EQ(oNumber.GetTicker(0).GetValue(), 3);
  // The fraction fills two digits by truncation: 0.14159 * 100 gives 14.
  EXPECT_EQ(oNumber.GetTicker(1).GetValue(), 14);
  EXPECT_EQ(std::u16string(oNumber.GetSeparator(0).GetText()), u".");
  EXPECT_NEAR(oNumber.GetHeight() * oNumber.GetTransform().GetScaleY(), 15.0f, 1e-4f) << "scaled to its height";
  EXPECT_EQ(oNumber.GetTicker(0).GetWindow().GetAlpha(), 0.0f) << "windows hidden";

  // Unlike the plain ticker, which refuses a second Create, this one can be made anew in another
  // form without a Release.
  ASSERT_TRUE(oNumber.CreateTime(1, 2, 2, nullptr, -1.0f, -1.0f));
  EXPECT_EQ(oNumber.GetMode(), AGUI2ScoreTickerAdvanced::MODE_TIME);
  oNumber.SetValue(65.5f);
  EXPECT_EQ(oNumber.GetTicker(0).GetValue(), 1);
  EXPECT_EQ(oNumber.GetTicker(1).GetValue(), 5);
  // 65.5 seconds split into 1 minute, 5 seconds and 50 hundredths.
  EXPECT_EQ(oNumber.GetTicker(2).GetValue(), 50);
  EXPECT_EQ(std::u16string(oNumber.GetSeparator(1).GetText()), u":");
  oNumber.SetEnabled(TTRUE);
  EXPECT_TRUE(oNumber.IsEnabled());
  oNumber.Release();
  EXPECT_EQ(oNumber.GetMode(), AGUI2ScoreTickerAdvanced::MODE_NONE);
}
