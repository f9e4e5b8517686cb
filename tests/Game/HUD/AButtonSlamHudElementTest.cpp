// The power meter and the pool's flat meter.
#include "support/TScreenTest.h"

#include "HUD/AButtonSlamHudElement.h"
#include "HUD/AGUI2NewPoolPower.h"

using namespace Vorlen;

namespace {

// Every test starts with a game state pushed and its HUD flags set, before any meter is added to
// the HUD.
class AButtonSlamHudElementTest : public testsupport::TScreenTest
{
protected:
  AButtonSlamHudElementTest()
  {
    m_oWorld.m_pStates->PushState(new AGameState);
    Current()->GetHUDParams().SetFlags(0x8004);
  }
};

}  // namespace

// A negative first marker outweighs being shown: IsShown is true, yet the bar stays invisible and
// the displayed value stays at 0 although the target is 1. A marker in range followed by Show
// brings the bar back.
TEST_F(AButtonSlamHudElementTest, ANegativeFirstMarkerKeepsTheBarHiddenAndUpdateIdle)
{
  AButtonSlamHudElement oMeter;
  ASSERT_TRUE(m_pHud->AddElement(&oMeter, false, true, false));
  EXPECT_EQ(oMeter.GetBar().GetParent(), m_pGUI->GetRootElement());
  EXPECT_FALSE(oMeter.GetBar().IsVisible());
  oMeter.SetFirstMarker(-1.0f);
  oMeter.Hide();
  oMeter.m_fTargetValue = 1.0f;
  Frame();
  EXPECT_TRUE(oMeter.IsShown());
  EXPECT_FALSE(oMeter.GetBar().IsVisible());
  EXPECT_EQ(oMeter.GetDisplayedValue(), 0.0f) << "a hidden bar does not update";
  oMeter.SetFirstMarker(0.5f);
  oMeter.Show();
  EXPECT_TRUE(oMeter.GetBar().IsVisible());
  // The bracket is centred on its marker: 288 * 0.5 + 54 = 198 along the bar, less half the
  // bracket's own width.
  EXPECT_FLOAT_EQ(oMeter.GetFirstBracket().GetTransform().GetTranslation().x, 288.0f * 0.5f + 54.0f - 0.5f * oMeter.GetFirstBracket().GetWidth());
  // The HUD was given the address of a local variable, so the meter has to be taken out before it
  // goes out of scope.
  EXPECT_TRUE(oMeter.RemoveFromHud());
}

// The value moves in a straight line at 1.5 per second by default, not by a share of the distance
// left.
TEST_F(AButtonSlamHudElementTest, TheShownValueFollowsByAtMostMinOfDtTimesSpeedAndOne)
{
  AButtonSlamHudElement oMeter;
  ASSERT_TRUE(m_pHud->AddElement(&oMeter, false, true, true));
  oMeter.m_fTargetValue = 0.9f;
  oMeter.Update(0.1f);
  // From 0, a step of 0.1 * 1.5 = 0.15 towards 0.9. The band's height follows the displayed value,
  // not the target.
  EXPECT_FLOAT_EQ(oMeter.GetDisplayedValue(), 0.15f);
  EXPECT_FLOAT_EQ(oMeter.GetBand().GetHeight(), 288.0f * 0.15f);
  oMeter.m_fTargetValue = 0.1f;
  oMeter.Update(0.02f);
  // Downwards at the same speed: 0.15 - 0.02 * 1.5 = 0.12.
  EXPECT_FLOAT_EQ(oMeter.GetDisplayedValue(), 0.12f);
  oMeter.Update(1.0f);
  EXPECT_FLOAT_EQ(oMeter.GetDisplayedValue(), 0.1f) << "never past the target";
  oMeter.m_fFollowSpeed = 1000.0f;
  oMeter.m_fTargetValue = 1.0f;
  // 1000 / 60 would be a step of about 16.7; it is limited to 1, which still covers the remaining
  // 0.9, so the value lands exactly on the target.
  oMeter.Update(1.0f / 60.0f);
  EXPECT_EQ(oMeter.GetDisplayedValue(), 1.0f);
  EXPECT_TRUE(oMeter.RemoveFromHud());
}

TEST_F(AButtonSlamHudElementTest, PromptsResultsMessagesAndFades)
{
  AButtonSlamHudElement oMeter;
  ASSERT_TRUE(m_pHud->AddElement(&oMeter, false, true, true));
  oMeter.SetSecondMarker(0.8f);
  EXPECT_TRUE(oMeter.GetSecondBracket().IsVisible());
  oMeter.ShowPrompt(1);
  const T2GUITransform oPrompt = oMeter.GetPrompt().GetTransform();
  EXPECT_TRUE(oMeter.GetPrompt().IsVisible());
  oMeter.ShowPrompt(2);
  EXPECT_EQ(oMeter.GetPrompt().GetTransform().GetTranslation().x, oPrompt.GetTranslation().x);
  EXPECT_TRUE(oMeter.GetPrompt().IsVisible()) << "2 changes nothing";
  oMeter.ShowPrompt(-1);
  EXPECT_FALSE(oMeter.GetPrompt().IsVisible());

  oMeter.ShowMarkerResult(0, false);
  EXPECT_EQ(oMeter.GetMarkerResult(0).GetWidth(), 48.0f);
  oMeter.Update(0.05f);
  // The result picture starts at 48 and shrinks by 128 per second: 0.05 s takes off 6.4. It stops
  // at 32, reached after 0.125 s, so the long update that follows cannot make it smaller.
  EXPECT_FLOAT_EQ(oMeter.GetMarkerResult(0).GetWidth(), 48.0f - 6.4f);
  oMeter.Update(1.0f);
  EXPECT_EQ(oMeter.GetMarkerResult(0).GetHeight(), 32.0f);
  oMeter.ShowMarkerResult(2, true);
  EXPECT_FALSE(oMeter.GetMarkerResult(0).IsVisible());

  oMeter.SetMessage(u"Great", 0.5f, 0.5f);
  // Two quarters use up the hold of 0.5 s exactly, while the message is still opaque. Only then
  // does the fade of 0.5 s begin, so a third quarter leaves half the alpha.
  oMeter.Update(0.25f);
  oMeter.Update(0.25f);
  EXPECT_EQ(oMeter.GetMessageHold(), 0.0f);
  EXPECT_EQ(oMeter.GetMessage().GetAlpha(), 1.0f);
  oMeter.Update(0.25f);
  EXPECT_NEAR(oMeter.GetMessage().GetAlpha(), 0.5f, 0.01f);
  // Longer than the 0.25 s of fade left: the alpha stops at 0, and the hold goes to -1 to mark
  // that no message is running.
  oMeter.Update(0.5f);
  EXPECT_EQ(oMeter.GetMessage().GetAlpha(), 0.0f);
  EXPECT_EQ(oMeter.GetMessageHold(), -1.0f);

  // Delay 1 s, then out in 2 s; a fade of no duration is at once.
  oMeter.StartFade(1.0f, 2.0f, -1.0f);
  // The first second only consumes the delay; the next one is half of the 2 s fade, hence an alpha
  // of 0.5.
  oMeter.Update(1.0f);
  oMeter.Update(1.0f);
  EXPECT_NEAR(oMeter.GetBar().GetAlpha(), 0.5f, 0.01f);
  EXPECT_NEAR(oMeter.GetFirstBracket().GetAlpha(), 0.5f, 0.01f) << "the whole tree";
  // With a negative delay and no duration the fade in takes effect within the call, without an
  // update. With a delay of 0, as below, it takes effect by the next update, after which the delay
  // reads -1.
  oMeter.StartFade(-1.0f, 0.0f, 1.0f);
  EXPECT_EQ(oMeter.GetBar().GetAlpha(), 1.0f);
  oMeter.StartFade(0.0f, 0.0f, -1.0f);
  oMeter.Update(1.0f / 60.0f);
  EXPECT_EQ(oMeter.GetBar().GetAlpha(), 0.0f);
  EXPECT_EQ(oMeter.GetFadeDelay(), -1.0f);
  EXPECT_TRUE(oMeter.RemoveFromHud());
}

// The swing needle stands across the bar where the band reaches the value.
TEST_F(AButtonSlamHudElementTest, TheNeedleCrossesTheBandAtItsValue)
{
  AButtonSlamHudElement oMeter;
  ASSERT_TRUE(m_pHud->AddElement(&oMeter, false, true, true));
  oMeter.SetFirstMarker(0.2f);
  oMeter.Show();
  // Maps a point from an element's own coordinates to the screen, so that elements with different
  // parents and rotations can be compared.
  auto ScreenPoint = [](const T2GUIElement& a_rElement, TFLOAT a_fX, TFLOAT a_fY) {
    T2GUITransform oScreen;
    a_rElement.GetScreenTransform(oScreen);
    TVector2 vPoint;
    oScreen.Transform(vPoint, TVector2(a_fX, a_fY));
    return vPoint;
  };
  // The upright band lies turned flat: its length runs along the bar, its
  // width across it.
  const T2GUIRectangle& rBand = oMeter.GetBand();
  const T2GUIRectangle& rBar = oMeter.GetBar();
  const T2GUIRectangle& rNeedle = oMeter.GetNeedle();
  // The positions below are fractions of the band's height, so they hold only while the band has
  // its full length.
  ASSERT_EQ(rBand.GetHeight(), AButtonSlamHudElement::BAND_LENGTH);
  for (TFLOAT fValue : {0.0f, 0.35f, 1.0f})
  {
    oMeter.SetNeedle(fValue);
    ASSERT_TRUE(rNeedle.IsVisible());
    const TVector2 vTop = ScreenPoint(rNeedle, 0.0f, -0.5f * rNeedle.GetHeight()), vBottom = ScreenPoint(rNeedle, 0.0f, 0.5f * rNeedle.GetHeight());
    // Local coordinates start at the band's centre: the value 0 lies at -0.5 of the height, 0.35
    // at -0.15 and 1 at +0.5.
    const TVector2 vBand = ScreenPoint(rBand, 0.0f, (fValue - 0.5f) * rBand.GetHeight());
    EXPECT_NEAR(vTop.x, vBand.x, 0.01f) << fValue;
    // Screen y grows downwards. The needle's ends must lie on either side of the band's centre
    // line and still within the bar.
    EXPECT_LT(vTop.y, vBand.y) << fValue;
    EXPECT_GT(vBottom.y, vBand.y) << fValue;
    EXPECT_GE(vTop.y, ScreenPoint(rBar, 0.0f, -0.5f * rBar.GetHeight()).y) << fValue;
    EXPECT_LE(vBottom.y, ScreenPoint(rBar, 0.0f, 0.5f * rBar.GetHeight()).y) << fValue;
  }
  oMeter.SetNeedle(-1.0f);
  EXPECT_FALSE(rNeedle.IsVisible());
  EXPECT_TRUE(oMeter.RemoveFromHud());
}

TEST_F(AButtonSlamHudElementTest, ThePoolMeterLiesFlatAndCutsItsBandAtTheEnd)
{
  {
    AGUI2NewPoolPower oPower;
    ASSERT_TRUE(oPower.Setup(0, 0, 0x1012));
    EXPECT_EQ(oPower.GetClass(), &TGetClass(AButtonSlamHudElement));
    // Setup has put the meter into the HUD by itself. It is found under the base class because
    // that is the class GetClass reports.
    EXPECT_EQ(m_pHud->FindElement(&TGetClass(AButtonSlamHudElement)), &oPower);
    EXPECT_TRUE(oPower.IsHidden());
    EXPECT_EQ(oPower.GetDisplayMask(), 0x1012u);
    EXPECT_TRUE(oPower.IsHorizontal());
    EXPECT_FALSE(oPower.GetFirstBracket().IsVisible() || oPower.GetSecondBracket().IsVisible());
    EXPECT_EQ(oPower.GetBand().GetWidth(), 291.0f);
    // The corners of the uncut band, kept as the reference for the half-filled one.
    TVector2 aFull[4];
    oPower.GetBand().GetUVs(aFull[0], aFull[1], aFull[2], aFull[3]);

    // The same mode again leaves the band's section alone.
    T2GUIMaterial* pMaterial = oPower.GetBand().GetMaterial();
    oPower.SetBandMode(true, "Power_Band_Blue", "Power_Band_Blue");
    EXPECT_EQ(oPower.GetBand().GetMaterial(), pMaterial);

    // 1.7 is limited to 1. With false only the target changes, and the displayed value stays at 0
    // until updates move it.
    oPower.SetPower(1.7f, false);
    EXPECT_EQ(oPower.m_fTargetValue, 1.0f);
    EXPECT_EQ(oPower.GetDisplayedValue(), 0.0f);
    oPower.SetActive(true);
    EXPECT_FALSE(oPower.IsHidden());
    oPower.SetPower(0.5f, true);
    // A step of no time moves nothing by speed, so the half width of 291 * 0.5 = 145.5 shows that
    // true sets the displayed value at once.
    oPower.Update(0.0f);
    TVector2 aHalf[4];
    oPower.GetBand().GetUVs(aHalf[0], aHalf[1], aHalf[2], aHalf[3]);
    EXPECT_FLOAT_EQ(oPower.GetBand().GetWidth(), 145.5f);
    // Corners 1 and 2 move to the middle of the texture range while corner 0 stays: the picture is
    // cut at its end, not squeezed into the shorter band.
    EXPECT_FLOAT_EQ(aHalf[1].x, aFull[0].x + 0.5f * (aFull[1].x - aFull[0].x));
    EXPECT_FLOAT_EQ(aHalf[2].x, aFull[3].x + 0.5f * (aFull[2].x - aFull[3].x));
    EXPECT_EQ(aHalf[0].x, aFull[0].x);
    oPower.SetPower(0.0f, true);
    oPower.Update(0.0f);
    EXPECT_FALSE(oPower.GetBand().IsVisible()) << "an empty band hides";
  }
  // The block above ended the meter's life, and that alone must have removed it from the HUD.
  EXPECT_EQ(m_pHud->FindElement(&TGetClass(AButtonSlamHudElement)), nullptr) << "the pool meter leaves the HUD";
}
