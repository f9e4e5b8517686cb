// The text pop-up's three animations, its delay, its placing and its
// colour helpers.
#include "GUI/AGUI2AnythingPopup.h"

#include <cmath>

#include "GameGUISupport.h"

using namespace guigame;

namespace {

// The fixture's pop-up is built anew for each test, so the tests read and set its public fields
// straight from their defaults: fading out, placed and white on show.
class AGUI2AnythingPopupTest : public GameGUITest
{
protected:
  AGUI2AnythingPopup m_oPopup;
};

}  // namespace

// Works in frames of 1/30 s. 29 frames make about 0.97 s, still inside the opaque second; the fade
// then takes about six frames, so the text is gone by frame 36. The lower bound of 34 leaves room
// for rounding in the summed frame times while still catching a fade that is too quick.
TEST_F(AGUI2AnythingPopupTest, FadingOutHoldsOneSecondThenGoesWithinSixFrames)
{
  const TWCHAR* const wszText = u"Bonus!";
  m_oPopup.Show(wszText, 0xFF00FF00, nullptr);
  EXPECT_EQ(m_oPopup.GetParent(), m_pGUI->GetRootElement());
  // The green passed to Show is not used here, because the default white-on-show setting wins;
  // GrowHoldAndMove turns that setting off to get its own colour.
  EXPECT_EQ(m_oPopup.GetColour(), 0xFFFFFFFFu) << "white on show";
  EXPECT_EQ(m_oPopup.GetTransform().GetTranslation().y, m_pGUI->GetRootElement()->GetHeight() * 0.25f);
  int iFrame = 0;
  for (; iFrame < 29; iFrame++) m_oPopup.Update(1.0f / 30.0f);
  EXPECT_EQ(m_oPopup.GetAlpha(), 1.0f) << "opaque through the first second";
  // A finished pop-up drops its text pointer, so a null text ends the loop early and iFrame keeps
  // the number of frames it lasted. The cap of 36 stops the loop if it never finishes.
  for (; iFrame < 36 && m_oPopup.GetPopupText(); iFrame++) m_oPopup.Update(1.0f / 30.0f);
  EXPECT_EQ(m_oPopup.GetPopupText(), nullptr);
  EXPECT_EQ(m_oPopup.GetParent(), nullptr);
  EXPECT_GE(iFrame, 34) << "about 1/6 of the alpha a frame";
}

// The same pointer goes into both Show calls, so this covers a repeat by pointer and says nothing
// about equal text held at another address.
TEST_F(AGUI2AnythingPopupTest, ShowingTheSameTextAgainOnlyRestartsTheClock)
{
  const TWCHAR* const wszText = u"Again";
  m_oPopup.Show(wszText, 0xFFFFFFFF, nullptr);
  // Moves the pop-up away from where Show put it. If the second Show placed it again, x would no
  // longer be 12.
  m_oPopup.SetTranslation(12.0f, 34.0f);
  m_oPopup.Update(0.5f);
  m_oPopup.Show(wszText, 0xFFFFFFFF, nullptr);
  EXPECT_EQ(m_oPopup.m_fElapsed, 0.0f);
  EXPECT_EQ(m_oPopup.GetTransform().GetTranslation().x, 12.0f) << "not placed again";
  // A null text is the way to hide the pop-up: it leaves the GUI at once, with no fade.
  m_oPopup.Show(nullptr, 0, nullptr);
  EXPECT_EQ(m_oPopup.GetParent(), nullptr);
}

// The frame that uses up the delay counts in full: after two steps of 0.25 s the delay of 0.5 s is
// spent and the clock already reads 0.25, not 0. Quarters are exact in binary, so the comparisons
// can be exact.
TEST_F(AGUI2AnythingPopupTest, ADelayHoldsTheClock)
{
  m_oPopup.m_fDelay = 0.5f;
  m_oPopup.Show(u"Wait", 0xFFFFFFFF, nullptr);
  m_oPopup.Update(0.25f);
  EXPECT_EQ(m_oPopup.m_fElapsed, 0.0f);
  m_oPopup.Update(0.25f);
  EXPECT_EQ(m_oPopup.m_fElapsed, 0.25f);
  m_oPopup.Update(0.25f);
  EXPECT_EQ(m_oPopup.m_fElapsed, 0.5f);
}

// Growing takes the first second, then the hold stops the clock, then the move runs for
// m_fMoveTime. All steps are binary fractions, so every expected value is exact.
TEST_F(AGUI2AnythingPopupTest, GrowHoldAndMove)
{
  m_oPopup.m_eMode = AGUI2AnythingPopup::MODE_GROW_HOLD_MOVE;
  m_oPopup.m_bPlaced = TFALSE;
  // Needed for the colour check below: the blend has to start from the red given to Show, not from
  // white.
  m_oPopup.m_bWhiteOnShow = TFALSE;
  m_oPopup.m_fStartScale = 0.0f;
  m_oPopup.m_fFullScale = 2.0f;
  m_oPopup.m_fEndScale = 1.0f;
  m_oPopup.m_fMoveTime = 0.5f;
  m_oPopup.m_vEndPosition.Set(100.0f, -50.0f);
  m_oPopup.Show(u"Fly", 0xFFFF0000, nullptr);
  m_oPopup.m_fHoldTime = 0.25f;
  m_oPopup.m_uiEndColour = 0xFF0000FF;
  m_oPopup.Update(0.5f);
  // Scale runs from 0 to 2 over one second, so 0.5 s gives 1.
  EXPECT_EQ(m_oPopup.GetTransform().GetScaleX(), 1.0f) << "half grown";
  m_oPopup.Update(0.5f);
  EXPECT_EQ(m_oPopup.GetTransform().GetScaleX(), 2.0f);
  // Held: the clock stands.
  m_oPopup.Update(0.125f);
  EXPECT_EQ(m_oPopup.m_fElapsed, 1.0f);
  EXPECT_EQ(m_oPopup.GetTransform().GetScaleX(), 2.0f);
  // The frame the hold runs out already moves.
  m_oPopup.Update(0.125f);
  // The second 0.125 s ends the hold of 0.25 s and is also added to the clock: 0.125 of the 0.5 s
  // move is a quarter of the way, and a quarter of 100 is 25.
  EXPECT_EQ(m_oPopup.GetTransform().GetTranslation().x, 25.0f);
  m_oPopup.Update(0.125f);
  EXPECT_EQ(m_oPopup.GetTransform().GetTranslation().x, 50.0f) << "half way";
  // Half way from the full scale 2 to the end scale 1.
  EXPECT_EQ(m_oPopup.GetTransform().GetScaleX(), 1.5f);
  EXPECT_EQ(m_oPopup.GetColour(), AGUI2AnythingPopup::LerpColour(0xFFFF0000, 0xFF0000FF, 0.5f));
  m_oPopup.Update(0.25f);
  EXPECT_EQ(m_oPopup.GetPopupText(), nullptr) << "arrived and hidden";
}

// Guards against scaling the already scaled transform. Multiplying up 29 frames of factors below
// one would shrink the pop-up to almost nothing.
TEST_F(AGUI2AnythingPopupTest, APlacedPopupScalesFromItsOwnSizeEveryFrame)
{
  // Placed (the default): a second of 1/30 s frames ends at the scale the
  // time gives, not at the product of every frame's.
  struct Case
  {
    AGUI2AnythingPopup::Mode eMode;
    float fScale;  // after 29 frames
  };
  const float fT = 29.0f / 30.0f;
  // Both formulas use the default scales, 0.1 at the start and 1 at full size. At 29/30 s growing
  // gives 0.97, while the pulse is almost back at its start: sin(174 degrees) is about 0.105,
  // which gives about 0.194.
  const Case aCases[] = {{AGUI2AnythingPopup::MODE_GROW_HOLD_MOVE, (1.0f - 0.1f) * fT + 0.1f},
                         {AGUI2AnythingPopup::MODE_PULSE, std::fabs(std::sin(0.5f * fT * 6.2831855f)) * 0.9f + 0.1f}};
  for (const Case& rCase : aCases)
  {
    AGUI2AnythingPopup oPopup;
    oPopup.m_eMode = rCase.eMode;
    oPopup.m_vPosition.Set(20.0f, 30.0f);
    oPopup.Show(u"Grow", 0xFFFFFFFF, nullptr);
    for (int i = 0; i < 29; i++) oPopup.Update(1.0f / 30.0f);
    // The tolerance covers the rounding from adding 1/30 s 29 times.
    EXPECT_NEAR(oPopup.GetTransform().GetScaleX(), rCase.fScale, 1e-4f) << rCase.eMode;
    EXPECT_NEAR(oPopup.GetTransform().GetScaleY(), rCase.fScale, 1e-4f) << rCase.eMode;
    EXPECT_EQ(oPopup.GetTransform().GetTranslation().x, 20.0f) << rCase.eMode;
  }
  // Fading out, the placed translation stays.
  m_oPopup.Show(u"Stay", 0xFFFFFFFF, nullptr);
  const float fY = m_oPopup.GetTransform().GetTranslation().y;
  for (int i = 0; i < 10; i++) m_oPopup.Update(1.0f / 30.0f);
  EXPECT_EQ(m_oPopup.GetTransform().GetTranslation().y, fY);
  EXPECT_EQ(m_oPopup.GetTransform().GetScaleX(), 1.0f);
}

TEST_F(AGUI2AnythingPopupTest, PositionsAndColours)
{
  // The pair is not in pixels: on the 800 x 600 GUI, 2 and 2 give the middle of the screen.
  m_oPopup.SetPosition(TVector2(2.0f, 2.0f));
  EXPECT_EQ(m_oPopup.m_vPosition.x, 400.0f);
  EXPECT_EQ(m_oPopup.m_vPosition.y, 300.0f);
  // Each channel is blended on its own and cut, not rounded: alpha and red come to 127.5 and give
  // 7F, and blue is half of 80, which is 40.
  EXPECT_EQ(AGUI2AnythingPopup::LerpColour(0xFF000000, 0x00FF0080, 0.5f), 0x7F7F0040u);
  float afChannels[4];
  AGUI2AnythingPopup::SplitColour(0x80FF0033, afChannels);
  // Index 1 is red, the only byte at FF, so the channels run from alpha down and are scaled to 0
  // to 1. Packing them again must give back the same bytes.
  EXPECT_EQ(afChannels[1], 1.0f);
  EXPECT_EQ(AGUI2AnythingPopup::PackColour(afChannels), 0x80FF0033u);
}
