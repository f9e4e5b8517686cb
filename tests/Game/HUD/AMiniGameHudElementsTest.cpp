// The mini-games' HUD elements and panels on the recording GUI.
#include "support/TScreenTest.h"
#include "support/TScreenBox.h"

#include <cmath>
#include <string>

#include "GUI/T2GUIMaterial.h"
#include "HUD/ACFPBashHudElement.h"
#include "HUD/AContextButtonHudElement.h"
#include "HUD/ADartCountHudElement.h"
#include "HUD/ADartFireHudElement.h"
#include "HUD/AHoneyCollectHudElement.h"
#include "HUD/AHoneyCountHudElement.h"
#include "HUD/AMilkFillHudElement.h"
#include "HUD/AMiniGamePlayerFloat.h"
#include "HUD/AMiniGameRoundHudElement.h"
#include "HUD/APastRelPoolHud.h"
#include "HUD/ARacePlacingHudElement.h"
#include "MiniGame/BikeRace/ABikeRaceMicroGame.h"
#include "Vorlen/TBitArray.h"
#include "support/TSchedulerTime.h"

using namespace Vorlen;

namespace {

using AMiniGameHudTest = testsupport::TScreenTest;

// Maps a text that is not set to an empty string, since a std::u16string must not be built from
// null.
std::u16string MiniGameHudText(const TWCHAR* a_wszText)
{
  return a_wszText ? std::u16string(a_wszText) : std::u16string();
}

// The blend modes of the materials drawn with, in draw order.
std::vector<TINT32> MiniGameHudBlendModes(const std::vector<testsupport::TRecordingGUIRenderer::Call>& a_rCalls)
{
  // Only rectangles and strips drawn with a material count, so the result can be compared with a
  // literal list of modes. The tests below find 4 on masks and 5 on the pictures drawn after them.
  std::vector<TINT32> aModes;
  for (const auto& rCall : a_rCalls)
    if ((rCall.eKind == testsupport::TRecordingGUIRenderer::Kind::Rectangle || rCall.eKind == testsupport::TRecordingGUIRenderer::Kind::TriStrip) && rCall.pMaterial) aModes.push_back(rCall.pMaterial->GetBlendMode());
  return aModes;
}

// Stands in for the mini-game that receives the honey and records the calls, so a test can see
// whether a sector taken was paid out.
struct HoneyOwner : AHoneyCollectHudOwner
{
  void AddHoneyToJar(TFLOAT a_fStep) override
  {
    iCalls++;
    fLast = a_fStep;
  }
  int iCalls = 0;
  TFLOAT fLast = 0.0f;
};

}  // namespace

TEST_F(AMiniGameHudTest, PoolPanelsShowBallsOnceDimThemAndFadeOnlyTheInactiveTeamsPortrait)
{
  APastRelPoolHud oHud;
  ASSERT_TRUE(oHud.Create(0, nullptr));
  // The name has 44 characters and the box holds 31, so the rest is cut off.
  oHud.SetTeamPortrait("Halvard", u"A very long team name that runs past the box", 0);
  EXPECT_EQ(MiniGameHudText(oHud.GetTeam(0).GetName().GetText()).size(), 31u);

  APastRelPoolHud::TeamHud& rTeam = oHud.GetTeam(1);
  rTeam.SetVisible(true);
  EXPECT_FALSE(rTeam.GetBall(0).IsVisible()) << "balls stay hidden until shown";
  oHud.ShowBalls(1, 2);
  // The material is kept as a mark of the ball group taken first. The second ShowBalls asks for
  // the other group and must not swap it.
  T2GUIMaterial* pYellow = rTeam.GetBall(0).GetMaterial();
  oHud.ShowBalls(1, 1);
  EXPECT_EQ(rTeam.GetBall(0).GetMaterial(), pYellow) << "a second ShowBalls changes nothing";
  for (int i = 0; i < 8; i++) EXPECT_TRUE(rTeam.GetBall(i).IsVisible()) << i;
  // The count lights balls and dims the rest to 0.2 alpha without hiding them.
  oHud.SetBallCount(1, 0);
  for (int i = 0; i < 8; i++) EXPECT_NEAR(rTeam.GetBall(i).GetAlpha(), 0.2f, 0.01f) << i;
  // 9 is one more than the eight balls: all are lit and nothing past the last one is touched.
  oHud.SetBallCount(1, 9);
  EXPECT_EQ(rTeam.GetBall(7).GetAlpha(), 1.0f);

  // True makes team 0 the active one, so team 1, which rTeam refers to, fades.
  oHud.SetActiveTeam(true);
  EXPECT_EQ(rTeam.GetPortrait().GetAlpha(), 0.0f);
  EXPECT_EQ(rTeam.GetName().GetAlpha(), 0.0f);
  EXPECT_EQ(rTeam.GetScoreBar().GetAlpha(), 0.0f);
  // A ball's alpha already tells whether it is still counted, so the team fade must leave it
  // alone.
  EXPECT_EQ(rTeam.GetBall(3).GetAlpha(), 1.0f) << "balls keep their alpha";
  EXPECT_EQ(oHud.GetTeam(0).GetPortrait().GetAlpha(), 1.0f);

  // Reset hides the balls and forgets their group, so the ShowBalls below, ignored before, now
  // takes effect.
  rTeam.Reset();
  EXPECT_FALSE(rTeam.GetBall(0).IsVisible());
  oHud.ShowBalls(1, 1);
  EXPECT_NE(rTeam.GetBall(0).GetMaterial(), pYellow) << "after Reset the balls take the group again";
  oHud.SetInfoText(u"Break!");
  EXPECT_TRUE(oHud.GetInfoLine().IsVisible());
  oHud.SetInfoText(nullptr);
  EXPECT_FALSE(oHud.GetInfoLine().IsVisible());
}

TEST_F(AMiniGameHudTest, TheGaugeNeedleStaysInItsRangeAndThePopupFadesFromTheNinthFrame)
{
  ACFPBashHudElement oGauge;
  ASSERT_TRUE(m_pHud->AddElement(&oGauge, false, true, true));
  // -1 and 3 lie outside the gauge's 0 to 1, and the needle has to stop at the ends of its sweep.
  for (TFLOAT fValue : {-1.0f, 0.0f, 1.0f, 3.0f})
  {
    oGauge.m_fValue = fValue;
    oGauge.Update(0.0f);
    const TVector2& rAxis = oGauge.GetNeedle().GetTransform().GetXAxis();
    // The angle is read back from the transform's x axis, so the test checks what is drawn, not a
    // stored number.
    const TFLOAT fAngle = std::atan2(rAxis.y, rAxis.x);
    EXPECT_GE(fAngle, ACFPBashHudElement::NEEDLE_MIN_ANGLE - 1e-5f) << fValue;
    EXPECT_LE(fAngle, ACFPBashHudElement::NEEDLE_MAX_ANGLE + 1e-5f) << fValue;
  }
  EXPECT_EQ(oGauge.GetNeedle().GetTransform().GetTranslation().y, 300.0f) << "the needle keeps its translation";
  // It turns about a point 300 below the dial's middle: at both ends of its
  // sweep every corner of the needle lies on the dial.
  const TFLOAT fHalfWidth = 0.5f * oGauge.GetDial().GetWidth(), fHalfHeight = 0.5f * oGauge.GetDial().GetHeight();
  ASSERT_GT(fHalfWidth, 0.0f);
  for (TFLOAT fValue : {0.0f, 1.0f})
  {
    oGauge.m_fValue = fValue;
    oGauge.Update(0.0f);
    ACFPBashHudElement::Needle& rNeedle = oGauge.GetNeedle();
    for (TFLOAT fX : {-0.5f, 0.5f})
      for (TFLOAT fY : {-0.5f, 0.5f})
      {
        TVector2 vPivoted, vOnDial;
        // The order matters: the pivot transform first shifts the corner relative to the turning
        // point, then the needle's own transform turns it and places it on the dial.
        rNeedle.GetPivotTransform().Transform(vPivoted, TVector2(fX * rNeedle.GetWidth(), fY * rNeedle.GetHeight()));
        rNeedle.GetTransform().Transform(vOnDial, vPivoted);
        EXPECT_LE(std::abs(vOnDial.x), fHalfWidth) << fValue;
        EXPECT_LE(std::abs(vOnDial.y), fHalfHeight) << fValue;
      }
  }

  oGauge.SetPopupText(u"3");
  int iFadeFrame = 0;
  for (int i = 1; i <= 20 && !iFadeFrame; i++)
  {
    // The popup counts frames here. Had the same text on frame 4 restarted it, the fade would
    // begin around frame 13 instead of 9.
    oGauge.Update(1.0f / 60.0f);
    if (oGauge.GetPopupAlpha() < 1.0f) iFadeFrame = i;
    if (i == 4) oGauge.SetPopupText(u"3");
  }
  EXPECT_EQ(iFadeFrame, 9) << "the same text does not restart it";
  oGauge.SetPopupText(u"2");
  EXPECT_EQ(oGauge.GetPopupScale(), 1.0f);
  EXPECT_EQ(oGauge.GetPopupAlpha(), 1.0f);
  // 20 characters are cut to 15, which leaves room for the terminator in a buffer of 16.
  oGauge.SetPopupText(u"0123456789abcdefghij");
  EXPECT_EQ(MiniGameHudText(oGauge.GetPopupText()), u"0123456789abcde");
  oGauge.SetPopupText(nullptr);
  EXPECT_FALSE(oGauge.GetPopup().IsVisible());
  // Hidden, the same text shows again from the start.
  oGauge.SetPopupText(u"0123456789abcde");
  EXPECT_TRUE(oGauge.GetPopup().IsVisible());
  EXPECT_EQ(oGauge.GetPopupScale(), 1.0f);
  EXPECT_EQ(oGauge.GetPopupAlpha(), 1.0f);

  oGauge.Hide();
  oGauge.Show();
  // Without this reset to the hidden offset, a second Show would start with the dial already in
  // place.
  EXPECT_EQ(oGauge.GetDial().GetTransform().GetTranslation().y, oGauge.GetHiddenOffset()) << "each Show slides in again";
  EXPECT_TRUE(oGauge.RemoveFromHud());
}

TEST_F(AMiniGameHudTest, TheRoundBannerHoldsFadesInAFifthOfASecondAndHidesItself)
{
  AMiniGameRoundHudElement oBanner;
  // The banner reports its base's class, so a search by class cannot tell it from a plain
  // AHudElement.
  EXPECT_EQ(oBanner.GetClass(), &TGetClass(AHudElement));
  ASSERT_TRUE(m_pHud->AddElement(&oBanner, false, true, true));
  oBanner.SetHoldTime(2.0f);
  oBanner.Start(false, 3);
  const float kStep = 0.01f;
  int iFadeStart = -1, iGone = -1;
  // The alpha is read before the Update, so i steps have passed when it is seen. 600 steps are 6
  // s, comfortably more than the 3.7 s the banner needs.
  for (int i = 0; i < 600 && iGone < 0; i++)
  {
    const float fAlpha = oBanner.GetTextBox().GetAlpha();
    if (iFadeStart < 0 && fAlpha < 1.0f) iFadeStart = i;
    if (fAlpha <= 0.0f) iGone = i;
    oBanner.Update(kStep);
  }
  // Of the 3.5 s, 2 s are the hold time set above; the other 1.5 s pass on top of it.
  EXPECT_NEAR(iFadeStart * kStep, 3.5f, 0.025f);
  EXPECT_NEAR((iGone - iFadeStart) * kStep, 0.2f, 0.025f);
  // The banner hides in the update after its alpha has reached 0, so one more step is needed.
  oBanner.Update(kStep);
  EXPECT_TRUE(oBanner.IsHidden());
  EXPECT_TRUE(oBanner.IsDone());

  oBanner.Start(true, 5);
  EXPECT_FALSE(oBanner.IsHidden());
  // No final text id has been set yet, so Start with true falls back on this built-in text.
  EXPECT_EQ(MiniGameHudText(oBanner.GetText()), u"oops (localise me!)");
  // The per cent signs would be read as conversions if the text went through a formatter; it must
  // come out unchanged.
  oBanner.SetFinalTextId(m_oLocale.AddString(u"100% done %s %d"));
  oBanner.Start(true, 5);
  EXPECT_EQ(MiniGameHudText(oBanner.GetText()), u"100% done %s %d") << "a locale text is no format";
  // A null parent means the GUI's root.
  oBanner.SetParent(nullptr);
  EXPECT_EQ(oBanner.GetTextBox().GetParent(), m_pGUI->GetRootElement());
  EXPECT_TRUE(oBanner.RemoveFromHud());
}

namespace {

// Corners projected by their x and y as they stand.
class FlatDartFire : public ADartFireHudElement
{
protected:
  // Uses x and y directly as screen positions, so the board corners in the test can be given in
  // GUI units and no camera is needed.
  TBOOL Project(const TVector4& a_rPosition, TVector2& a_rOut) const override
  {
    a_rOut.Set(a_rPosition.x, a_rPosition.y);
    return TTRUE;
  }
};

}  // namespace

TEST_F(AMiniGameHudTest, TheDartsCanvasDrawsMaskRingAndBarsInOrderWithTheirBlendModes)
{
  T2GUIElement oParent;
  oParent.SetDimensions(400.0f, 300.0f);
  m_pGUI->GetRootElement()->AddChildTail(oParent);
  FlatDartFire oAim;
  oAim.SetParent(&oParent);
  ASSERT_TRUE(m_pHud->AddElement(&oAim, false, true, true));
  // The last child in the list is the first one drawn, so the canvas lies beneath its siblings.
  EXPECT_EQ(oParent.ChildRBegin(), &oAim.GetCanvas()) << "the canvas is drawn first";
  EXPECT_EQ(oAim.GetBoardFrame().GetWidth(), 10.0f);
  // Offsets are in halves of the board frame: with the frame 10 wide, 1 moves the ring by 5. The
  // mask has to move with the ring.
  oAim.SetRingOffset(1.0f, -1.0f);
  EXPECT_EQ(oAim.GetRing().GetTransform().GetTranslation().x, 5.0f);
  EXPECT_EQ(oAim.GetRingMask().GetTransform().GetTranslation().y, -5.0f);

  oAim.SetHorizontalBarVisible(true);
  oAim.SetVerticalBarVisible(true);
  oAim.SetHorizontalBar(0.5f);
  oAim.SetVerticalBar(0.5f);
  EXPECT_EQ(oAim.GetHorizontalBar().GetTransform().GetXAxis().x, 1.0f) << "lies flat";
  // An x axis pointing along y is a quarter turn, so the same bar picture serves both directions.
  EXPECT_NEAR(oAim.GetVerticalBar().GetTransform().GetXAxis().y, 1.0f, 1e-6f) << "stands upright";
  // The mask has to come first, because the ring and the two bars are drawn against it.
  EXPECT_EQ(MiniGameHudBlendModes(Draw()), (std::vector<TINT32>{4, 5, 5, 5}));

  // The corners span 150 to 250 and 100 to 200, a board of 100 by 100. Its middle, (200, 150), is
  // also the middle of the 400 by 300 parent, so the centre comes out as 0.
  oAim.SetBoard(TVector4(150.0f, 100.0f, 0.0f, 1.0f), TVector4(150.0f, 100.0f, 0.0f, 1.0f), TVector4(250.0f, 200.0f, 0.0f, 1.0f),
                TVector4(250.0f, 200.0f, 0.0f, 1.0f));
  EXPECT_EQ(oAim.GetBoardFrame().GetWidth(), 100.0f);
  EXPECT_EQ(oAim.GetBoardFrame().GetHeight(), 100.0f);
  EXPECT_EQ(oAim.GetBoardCentre().x, 0.0f);
  EXPECT_EQ(oAim.GetBoardCentre().y, 0.0f);
  EXPECT_FLOAT_EQ(oAim.GetBarLength(), 130.0f);

  oAim.SetAimColour(1.0f, 0.30196f, 0.027451f);
  // Channels are cut off, not rounded: 0.30196 * 255 is just under 77 and gives 76, 0x4C.
  EXPECT_EQ(oAim.GetRing().GetColour(), 0xFFFF4C07u);
  // A score of 25 is shown as a number with its sign, and the text passed along is not used. The
  // position is again in halves of the board: 0.5 * 50 = 25.
  oAim.ShowScore(0.5f, 0.0f, 25, u"unused", 1.0f, 0.0f, 0.0f);
  EXPECT_EQ(MiniGameHudText(oAim.GetScoreText().GetText()), u"+25 ");
  EXPECT_EQ(oAim.GetScoreText().GetColour(), 0xFFFF0000u) << "alpha 0xD8 then opaque";
  EXPECT_EQ(oAim.GetScoreBox().GetTransform().GetTranslation().x, 25.0f);
  EXPECT_TRUE(oAim.RemoveFromHud());
}

TEST_F(AMiniGameHudTest, TheDartCounterEmptiesAndFillsItsTenIcons)
{
  T2GUIElement oParent;
  oParent.SetDimensions(400.0f, 300.0f);
  ADartCountHudElement oCount;
  oCount.SetParent(&oParent);
  // The parent and both sections are set before AddElement, so the icons can be built with them.
  oCount.SetEmptySection("Dart_Off");
  oCount.SetFullSection("Dart_On");
  ASSERT_TRUE(m_pHud->AddElement(&oCount, false, true, true));
  oCount.SetMirrored();
  // The mirrored UVs are kept because a change of section writes new ones; the counter has to
  // mirror the icons again afterwards.
  const TVector4 vMirrored = oCount.GetIcon(0).GetUV1();
  oCount.SetDartCount(0);
  for (int i = 0; i < 10; i++) EXPECT_EQ(oCount.GetIcon(i).GetAlpha(), 0.0f) << i;
  // 12 is more than the ten icons, so all take the full section. Their alpha stays 0 from the call
  // before: the count emptying an icon hides it, but filling it does not bring it back.
  oCount.SetDartCount(12);
  EXPECT_EQ(oCount.GetIcon(0).GetMaterial(), oCount.GetIcon(9).GetMaterial()) << "all full";
  EXPECT_EQ(oCount.GetIcon(0).GetAlpha(), 0.0f) << "they keep their alpha";
  EXPECT_EQ(oCount.GetIcon(0).GetUV1().x, vMirrored.x) << "mirrored again";
  // The icons fill from the high index down, so with 3 darts icon 9 is full and icon 0 empty.
  oCount.SetDartCount(3);
  oCount.FadeTo(0.5f, 1.0f);
  // 30 updates of 0.1 s give the fade 3 s, enough to reach its end.
  for (int i = 0; i < 30; i++) oCount.Update(0.1f);
  EXPECT_FALSE(oCount.IsFading());
  EXPECT_NEAR(oCount.GetIcon(9).GetAlpha(), 0.5f, 0.01f);
  EXPECT_EQ(oCount.GetIcon(0).GetAlpha(), 0.0f) << "empty icons stay invisible";
  EXPECT_TRUE(oCount.RemoveFromHud());
}

TEST_F(AMiniGameHudTest, TheHoneycombRefillsOneSectorPerFrameAndFillsTheJarBySteps)
{
  HoneyOwner oOwner;
  // Counts what the GUI draws without the honeycomb, as the base to compare with.
  const size_t uiWithout = MiniGameHudBlendModes(Draw()).size();
  AHoneyCollectHudElement oHive;
  ASSERT_TRUE(oHive.Create(&oOwner));
  EXPECT_EQ(oHive.GetSectorPicture().GetMaterial()->GetBlendMode(), 4);
  EXPECT_EQ(MiniGameHudBlendModes(Draw()).size(), uiWithout) << "no sector array, nothing drawn";
  // One bit for each of the 64 sectors. The honeycomb works on this array itself, so its changes
  // can be read here.
  TBitArray oSectors(64, 0);
  const TFLOAT fHeight = oHive.GetJarHeight();
  oHive.SetJarLevel(6, 6, &oSectors);
  EXPECT_FLOAT_EQ(oHive.GetJarUnit(), fHeight / 6.0f);
  // A whole comb of 64 sectors is worth a fifth of the jar's height, and one sector a 64th of
  // that.
  EXPECT_FLOAT_EQ(oHive.GetSectorStep(), 0.2f * fHeight / 64.0f);

  // With false the comb starts empty and fills again over the following ticks, in index order. The
  // ticks last 0 s, so the refill goes by calls and not by time.
  oHive.Reset(false);
  for (int i = 0; i < 64; i++)
  {
    oHive.Tick(0.0f);
    EXPECT_EQ(oHive.CountSectors(), i + 1);
    EXPECT_TRUE(oSectors.GetBit(i));
  }
  EXPECT_TRUE(oHive.IsRefillDone());

  const TFLOAT fHoney = oHive.GetHoney().GetHeight();
  // Taking a set sector clears its bit, calls the owner once and adds one to the count. The
  // cleared bit is what keeps the second call below from paying twice.
  oHive.TakeSector(5);
  EXPECT_EQ(oOwner.iCalls, 1);
  EXPECT_EQ(oHive.GetCollectedCount(), 1);
  oHive.TakeSector(5);
  EXPECT_EQ(oOwner.iCalls, 1) << "a clear sector only clears again";
  EXPECT_EQ(oHive.GetCollectedCount(), 1);
  // The height is held at 0, for a step larger than the honey that is left.
  EXPECT_FLOAT_EQ(oHive.GetHoney().GetHeight(), std::max(fHoney - oHive.GetSectorStep(), 0.0f));

  // A cut sector is drawn into the depth only, before the honeycomb corners.
  const std::vector<TINT32> aModes = MiniGameHudBlendModes(Draw());
  EXPECT_NE(std::find(aModes.begin(), aModes.end(), 4), aModes.end());
  EXPECT_FALSE(oHive.GetArrow().IsVisible()) << "no target, no pick";
  // With true all bits are cleared at once and no refill has run yet.
  oHive.Reset(true);
  EXPECT_EQ(oHive.CountSectors(), 0);
  // oSectors is declared after oHive and so is destroyed first; Destroy shuts the comb down while
  // its array still exists.
  oHive.Destroy();
}

TEST_F(AMiniGameHudTest, TheHoneycombHighlightPulsesRedOnceASecond)
{
  HoneyOwner oOwner;
  AHoneyCollectHudElement oHive;
  ASSERT_TRUE(oHive.Create(&oOwner));
  TBitArray oSectors(64, 0);
  oHive.SetJarLevel(6, 6, &oSectors);
  struct Case
  {
    bool bHighlight;
    float fTime;
    TUINT32 uiColour;
  };
  // The colour depends on the fraction of the second: 0.25 and 2.25 are both red, 0.75 is white.
  // The last case has the same fraction but no highlight, so it stays white.
  const Case aCases[] = {{true, 0.25f, 0xFFCC3333u}, {true, 0.75f, 0xFFFFFFFFu}, {true, 2.25f, 0xFFCC3333u}, {false, 3.25f, 0xFFFFFFFFu}};
  for (const Case& rCase : aCases)
  {
    oHive.SetHighlight(rCase.bHighlight);
    ASSERT_TRUE(testsupport::SetSchedulerTotalTime(rCase.fTime));
    // The corners take their colour while being drawn, so the time is set first and a Draw must
    // follow before they are read.
    Draw();
    for (int i = 0; i < 4; i++) EXPECT_EQ(oHive.GetCorner(i).GetColour(), rCase.uiColour) << rCase.fTime << " corner " << i;
  }
  oHive.Destroy();
}

TEST_F(AMiniGameHudTest, TheHoneyJarStopsAndReportsFullAtEightyFivePercent)
{
  AHoneyCountHudElement oJar;
  ASSERT_TRUE(m_pHud->AddElement(&oJar, false, true, false));
  EXPECT_EQ(oJar.GetHoney().GetHeight(), 0.0f);
  EXPECT_EQ(oJar.GetJarMask().GetMaterial()->GetBlendMode(), 4);
  EXPECT_EQ(oJar.GetHoney().GetMaterial()->GetBlendMode(), 5);
  // Taking honey from an empty jar leaves the height at 0, not below.
  oJar.AddHoney(-5.0f);
  EXPECT_EQ(oJar.GetHoney().GetHeight(), 0.0f);
  const TFLOAT fTop = 0.85f * oJar.GetJarBack().GetHeight();
  // One unit short of the limit the jar does not yet report full.
  oJar.AddHoney(fTop - 1.0f);
  EXPECT_FALSE(oJar.IsFull());
  oJar.AddHoney(100.0f);
  // The overshoot of 99 is dropped and the height is exactly the limit, which is what makes IsFull
  // true.
  EXPECT_EQ(oJar.GetHoney().GetHeight(), fTop);
  EXPECT_TRUE(oJar.IsFull());
  EXPECT_TRUE(oJar.RemoveFromHud());
}

TEST_F(AMiniGameHudTest, TheMilkGlassFillsToNinetyPercentAndDrawsNothingHidden)
{
  AMilkFillHudElement oGlass;
  ASSERT_TRUE(oGlass.Create());
  m_pGUI->GetRootElement()->AddChildTail(oGlass);
  oGlass.SetFill(3.0f, 3.0f);
  EXPECT_FLOAT_EQ(oGlass.GetMilk().GetHeight(), 0.9f * oGlass.GetBackPlate().GetHeight());
  // A maximum of 0 must be caught before the division.
  oGlass.SetFill(1.0f, 0.0f);
  EXPECT_EQ(oGlass.GetMilk().GetHeight(), 0.0f) << "no maximum, an empty glass";
  // The glass is filled again after the empty case, so that the milk has a height when it is
  // drawn.
  oGlass.SetFill(3.0f, 3.0f);
  EXPECT_EQ(MiniGameHudBlendModes(Draw()), (std::vector<TINT32>{1, 4, 5, 1})) << "back plate, mask, milk, glint";
  const size_t uiShown = Draw().size();
  oGlass.Hide();
  // Only fewer calls are asked for, because the rest of the GUI may still draw.
  EXPECT_LT(Draw().size(), uiShown);
  oGlass.Destroy();
}

TEST_F(AMiniGameHudTest, PlayerLabelsTakeTheirColourAndShrinkAway)
{
  AMiniGamePlayerFloat oLabel;
  // The player index counts from 0, so 3 is shown as P4. A computer player gets "Com" whatever its
  // index.
  ASSERT_TRUE(oLabel.Setup(3, true, nullptr));
  EXPECT_EQ(MiniGameHudText(oLabel.GetText()), u"P4");
  EXPECT_EQ(oLabel.GetLabel().GetColour(), 0xFF00FFFFu);
  AMiniGamePlayerFloat oComputer;
  ASSERT_TRUE(oComputer.Setup(0, false, nullptr));
  EXPECT_EQ(MiniGameHudText(oComputer.GetText()), u"Com");
  EXPECT_EQ(oComputer.GetLabel().GetColour(), 0xFF0000FFu);

  oLabel.SetShrinking(true);
  int iFrames = 0;
  while (oLabel.IsVisible() && iFrames < 100)
  {
    oLabel.Tick(0.01f);
    iFrames++;
  }
  // The label shrinks to nothing in about 0.1 s, ten ticks of 0.01 s, and then hides itself, which
  // ends the loop.
  EXPECT_NEAR(iFrames, 10, 1);
  oComputer.Hide();
  oComputer.SetShrinking(true);
  oComputer.Tick(0.05f);
  EXPECT_EQ(oComputer.GetScale(), 1.0f) << "a hidden label does not shrink";
}

TEST_F(AMiniGameHudTest, RacePlacingsShowTheirNumberAndSuffix)
{
  ARacePlacingHudElement oPlacing;
  ASSERT_TRUE(m_pHud->AddElement(&oPlacing, false, true, true));
  const TFLOAT fNumber = oPlacing.GetNumber().GetWidth();
  oPlacing.SetPlacing(0);
  // The suffix is placed from the number's width plus a gap, and the gap differs: 10 for the first
  // place, 12 for the fifth.
  EXPECT_EQ(oPlacing.GetSuffix().GetTransform().GetTranslation().x, 2.0f * fNumber + 10.0f);
  // Placings count from 0 and stop at the fifth place, so 9 shows the same as 4.
  for (TUINT32 uiPlacing : {4u, 9u})
  {
    oPlacing.SetPlacing(uiPlacing);
    EXPECT_EQ(MiniGameHudText(oPlacing.GetNumber().GetText()), u"5");
    EXPECT_EQ(MiniGameHudText(oPlacing.GetSuffix().GetText()), u"th");
    EXPECT_EQ(oPlacing.GetSuffix().GetTransform().GetTranslation().x, 2.0f * oPlacing.GetNumber().GetWidth() + 12.0f);
  }
  EXPECT_TRUE(oPlacing.RemoveFromHud());
}

namespace {

// The using declarations make the race's HUD set-up and teardown callable from the test, so the
// place bar can be checked without running a race.
class BikeRacePlaceProbe : public ABikeRaceMicroGame
{
public:
  using ABikeRaceMicroGame::SetUpHud;
  using ABikeRaceMicroGame::TearDownHud;
  ARacePlacingHudElement& Placing() { return m_oPlacing; }
};

}  // namespace

// The bike race's place bar stands at the screen's right edge and holds
// every place it shows, its suffix with a margin as wide as the number's.
TEST_F(AMiniGameHudTest, TheBikeRacesPlaceBarHoldsEveryPlace)
{
  BikeRacePlaceProbe oRace;
  oRace.SetUpHud();
  ARacePlacingHudElement& rPlacing = oRace.Placing();
  const T2GUIRectangle& rBar = rPlacing.GetBar();
  EXPECT_EQ(rBar.GetTransform().GetTranslation().x, 0.0f);
  // Ends on 0 again, so a bar that fitted only on the way up would be caught.
  for (TUINT32 uiPlacing : {0u, 1u, 2u, 3u, 0u})
  {
    rPlacing.SetPlacing(uiPlacing);
    // An empty suffix has no width to speak of and would pass the check below without showing
    // anything.
    ASSERT_FALSE(MiniGameHudText(rPlacing.GetSuffix().GetText()).empty());
    EXPECT_LE(rPlacing.GetSuffix().GetTransform().GetTranslation().x + rPlacing.GetSuffix().GetWidth() + 10.0f, rBar.GetWidth()) << uiPlacing;
  }
  oRace.TearDownHud();
}

TEST_F(AMiniGameHudTest, TheContextButtonOnlyAttachesItsEmptyHolder)
{
  TClass* pClass = TClass::Find("AContextButtonHudElement");
  ASSERT_EQ(pClass, &TGetClass(AContextButtonHudElement));
  // Made through the class registry, so the object is on the heap. It is added below as not owned,
  // and the test must delete it itself after removing it from the HUD.
  TObject* pMade = pClass->CreateObject();
  ASSERT_NE(pMade, nullptr) << "made by its class name";
  AContextButtonHudElement& oButtons = *static_cast<AContextButtonHudElement*>(pMade);
  EXPECT_EQ(oButtons.GetDisplayMask(), 1u);
  ASSERT_TRUE(m_pHud->AddElement(&oButtons, false, true, false));
  EXPECT_EQ(oButtons.GetSlotCount(), 4);
  oButtons.Show();
  EXPECT_EQ(oButtons.GetRootHolder().GetParent(), m_pGUI->GetRootElement());
  // The element reports four slots, yet the holder it attaches has no children.
  EXPECT_EQ(oButtons.GetRootHolder().ChildBegin(), nullptr);
  oButtons.Hide();
  // Hide takes the holder out of the tree instead of only making it invisible.
  EXPECT_EQ(oButtons.GetRootHolder().GetParent(), nullptr);
  EXPECT_TRUE(oButtons.RemoveFromHud());
  pMade->Delete();
}

// The names on their planks and the portraits, drawn enlarged about their
// middles, on the screen but for the top tenth the enlargement lifts past
// the panel hanging from the screen's top.
TEST_F(AMiniGameHudTest, PoolNamesStandOnTheirPlanksOnTheScreen)
{
  for (const auto& rSize : {std::pair<float, float>{640.0f, 480.0f}, {800.0f, 600.0f}})
  {
    SCOPED_TRACE(rSize.first);
    T2GUIElement oScreen;
    oScreen.SetDimensions(rSize.first, rSize.second);
    // A child of the root serves as the screen, so two sizes can be tried without resizing the GUI
    // itself.
    m_pGUI->GetRootElement()->AddChildTail(oScreen);
    {
      // The inner block ends the panel's life before oScreen, its parent, is taken out of the tree
      // and destroyed.
      APastRelPoolHud oHud;
      ASSERT_TRUE(oHud.Create(0, &oScreen));
      oHud.SetTeamPortrait("Halvard", u"Crispin", 0);
      oHud.SetTeamPortrait("Halvard", u"Halvard of the Hollow Barn", 1);
      const testsupport::TScreenBox oWhole = testsupport::ScreenBoxOf(oScreen);
      for (int iTeam = 0; iTeam < 2; iTeam++)
      {
        APastRelPoolHud::TeamHud& rTeam = oHud.GetTeam(iTeam);
        const testsupport::TScreenBox oName = testsupport::ScreenBoxOf(rTeam.GetName());
        const testsupport::TScreenBox oBar = testsupport::ScreenBoxOf(rTeam.GetScoreBar());
        // Makes sure the name has a real extent; an empty box would lie within its plank
        // trivially.
        EXPECT_GT(oName.fRight - oName.fLeft, 50.0f) << iTeam;
        // Team 1's 26 characters are the hard case: the plank has to be wide enough for them and
        // still stay on the screen.
        EXPECT_TRUE(oName.fLeft >= oBar.fLeft && oName.fRight <= oBar.fRight) << iTeam << ": name " << oName.fLeft << ".." << oName.fRight << ", plank " << oBar.fLeft << ".." << oBar.fRight;
        EXPECT_TRUE(oBar.Inside(oWhole, 0.01f)) << iTeam << ": plank " << oBar.fLeft << ".." << oBar.fRight;
        EXPECT_TRUE(oName.Inside(oWhole, 0.01f)) << iTeam;
        const testsupport::TScreenBox oPortrait = testsupport::ScreenBoxOf(rTeam.GetPortrait());
        EXPECT_GT(oPortrait.fBottom - oPortrait.fTop, 1.1f * rTeam.GetPortrait().GetHeight()) << iTeam << ": drawn enlarged";
        // Enlarging about the middle adds the same at both ends, so the top rises by half the
        // growth: 100 drawn as 120 rises by 10.
        const float fLift = 0.5f * (oPortrait.fBottom - oPortrait.fTop - rTeam.GetPortrait().GetHeight());
        const testsupport::TScreenBox oLifted = {oPortrait.fLeft, oPortrait.fTop + fLift, oPortrait.fRight, oPortrait.fBottom};
        EXPECT_LT(oPortrait.fTop, oWhole.fTop) << iTeam << ": hangs from the top";
        EXPECT_TRUE(oLifted.Inside(oWhole, 0.01f)) << iTeam << ": portrait " << oPortrait.fLeft << ".." << oPortrait.fRight << " x " << oPortrait.fTop << ".." << oPortrait.fBottom;
      }
      // A short name keeps the plank's own width.
      oHud.SetTeamPortrait("Halvard", u"Bo", 0);
      EXPECT_NEAR(oHud.GetTeam(0).GetScoreBar().GetWidth(), 128.0f, 0.01f);
    }
    // oScreen is a local, so the root must drop it before the loop's pass ends.
    oScreen.RemoveSelf();
  }
}
