// The mini-map: its pool of 250 icons, the window onto the map, the rim's
// arrows and the turn with the camera.
#include "support/TScreenTest.h"

#include <cmath>

#include "HUD/ASimMiniMap.h"
#include "Math/TMath.h"
#include "Services/AGameMode.h"

using namespace Vorlen;

namespace {

// Drives the map directly: tests add icons to its fixed pool, move the window with MoveWindow and
// then call PlaceIcons, which sets each icon's offset from the window's centre and swaps its
// section for an arrow past the rim. The map is attached to the HUD in SetUp and detached before
// the base class tears down. OffsetAt and ShowsSection work out the expected values with the map's
// own conversion and sections. The angle functions are static and are checked without placing
// anything.
class ASimMiniMapTest : public testsupport::TScreenTest
{
protected:
  void SetUp() override
  {
    m_oWorld.m_pStates->PushState(new AGameState);
    Current()->GetHUDParams().SetFlags(0xE8080D90);
    ASSERT_TRUE(m_oMap.AttachToHud());
    Frame();
  }
  void TearDown() override
  {
    m_oMap.DetachFromHud();
    TScreenTest::TearDown();
  }
  // The icon's offset from the window's centre along x for a place at
  // world x on the centre's z, computed as the map does.
  float OffsetAt(float a_fX) const
  {
    // The factor is 1 / 0.15: the window spans 0.15 in u, 0.075 to each side of its centre, and is
    // stretched over the mask's width. A u difference of 0.075 therefore gives half the mask's
    // width.
    const float fU = ASimMiniMap::WorldToMap(TVector2(a_fX, 0.0f)).x;
    return 6.6666665f * m_oMap.GetMaskWidth() * (fU - m_oMap.GetWindowCentre().x);
  }
  bool ShowsSection(int a_iIndex, T2GUITextureSection* a_pSection)
  {
    // A scratch rectangle turns the section into texture coordinates the way an icon does, so
    // comparing the UV1 corner tells which section the icon carries.
    T2GUIRectangle oExpected;
    oExpected.SetTextureSection(a_pSection);
    return m_oMap.GetRecord(a_iIndex).m_oIcon.GetUV1().x == oExpected.GetUV1().x &&
           m_oMap.GetRecord(a_iIndex).m_oIcon.GetUV1().y == oExpected.GetUV1().y;
  }

  ASimMiniMap m_oMap;
};

}  // namespace

TEST_F(ASimMiniMapTest, HoldsTwoHundredAndFiftyIconsAndReusesAFreedOne)
{
  EXPECT_TRUE(m_oMap.IsShown());
  EXPECT_EQ(m_pHud->FindMiniMapElement(), &m_oMap);
  TINT32 iWidth = 0, iHeight = 0;
  m_oMap.GetDimensions(iWidth, iHeight);
  EXPECT_GT(iWidth, 0);
  // Fills every record, cycling through icon kinds 0 to 3, so that the next add has no room and
  // answers -1.
  for (int i = 0; i < ASimMiniMap::MAX_ICONS; i++)
    ASSERT_GE(m_oMap.AddPositionIcon(TVector4(float(i), 0.0f, 0.0f, 1.0f), i % 4, 1.0f, TFALSE), 0) << i;
  EXPECT_EQ(m_oMap.AddPositionIcon(TVector4::VEC_ZERO, 0, 1.0f, TFALSE), -1);
  EXPECT_EQ(m_oMap.GetNumActive(), ASimMiniMap::MAX_ICONS);
  m_oMap.RemoveIconByIndex(17);
  m_oMap.RemoveIconByIndex(17);
  EXPECT_EQ(m_oMap.GetNumActive(), ASimMiniMap::MAX_ICONS - 1) << "a second removal changes nothing";
  // Record 17 is the only free one, so the new icon has to land there.
  EXPECT_EQ(m_oMap.AddPositionIcon(TVector4::VEC_ZERO, 2, 1.0f, TFALSE), 17);
  EXPECT_EQ(m_oMap.GetRecord(17).m_oIcon.GetParent(), m_oMap.GetPlayerMarker().GetParent());

  m_oMap.SetIconVisible(17, TFALSE);
  EXPECT_FALSE(m_oMap.GetRecord(17).m_oIcon.IsVisible());
  // Valid indices run from 0 to MAX_ICONS - 1. The values just outside on either side must be
  // ignored, leaving the count full.
  m_oMap.RemoveIconByIndex(-1);
  m_oMap.RemoveIconByIndex(ASimMiniMap::MAX_ICONS);
  EXPECT_EQ(m_oMap.GetNumActive(), ASimMiniMap::MAX_ICONS);
}

TEST_F(ASimMiniMapTest, UnitIconsAreRefusedWhileBarnExploring)
{
  AGameMode::SetBarnExploreMiniGame(TTRUE);
  EXPECT_EQ(m_oMap.AddIcon(TRef<AUnitProxy>(), 0, 1.0f, TFALSE), -1);
  // The flag is static and would outlive this test, so it is switched off again before the pool is
  // checked. The refused icon must not have used up a record.
  AGameMode::SetBarnExploreMiniGame(TFALSE);
  EXPECT_EQ(m_oMap.GetNumActive(), 0);
  EXPECT_EQ(m_oMap.AddIcon(TRef<AUnitProxy>(), 0, 1.0f, TFALSE), ASimMiniMap::MAX_ICONS - 1) << "the last free record first";
}

TEST_F(ASimMiniMapTest, AUnitGoneBeforeItsIconIsNotReadAndTheIconStillGoesByItsReference)
{
  // The proxy of a deleted unit answers no unit: the icon stands at the
  // world's origin.
  const TRef<AUnitProxy> oGone(new AUnitProxy);
  const int iIndex = m_oMap.AddIcon(oGone, ASimMiniMap::ICON_ENEMY, 1.0f, TTRUE);
  ASSERT_GE(iIndex, 0);
  m_oMap.MoveWindow(TVector2(10.0f, 0.0f));
  m_oMap.PlaceIcons();
  const float fScale = 6.6666665f * m_oMap.GetMaskWidth();
  // The window is centred on x = 10 and the icon stands at x = 0, so its u lies 10 * U_SCALE,
  // about 0.012, to the left of the centre.
  EXPECT_NEAR(m_oMap.GetRecord(iIndex).m_oIcon.GetTransform().GetTranslation().x, fScale * -10.0f * ASimMiniMap::U_SCALE, 1e-3f);
  m_oMap.SetUnitIconVisible(oGone, TFALSE);
  EXPECT_FALSE(m_oMap.GetRecord(iIndex).m_oIcon.IsVisible());
  m_oMap.RemoveIcon(oGone);
  EXPECT_EQ(m_oMap.GetNumActive(), 0);
  // The record held a reference of its own while the icon existed; after the removal only oGone is
  // left.
  EXPECT_EQ(oGone->GetRefCount(), 1) << "the freed record lets go of the proxy";
}

TEST_F(ASimMiniMapTest, AnIconOnTheRimKeepsItsSectionAndOneBeyondBecomesAnArrow)
{
  // The window takes world z negated: y = -20 centres it on z = 20. The two items at z = 20 thus
  // have no vertical offset and lie exactly east.
  m_oMap.MoveWindow(TVector2(20.0f, -20.0f));
  const float fRim = ASimMiniMap::RIM_RADIUS * m_oMap.GetMaskWidth();
  // The furthest place east whose offset is still within the rim.
  float fX = 20.0f;
  while (OffsetAt(fX + 1.0f) <= fRim) fX += 1.0f;
  while (OffsetAt(std::nextafter(fX, 1000.0f)) <= fRim) fX = std::nextafter(fX, 1000.0f);
  // fX was advanced in whole units and then one float at a time, so fX is the last value within
  // the rim and fBeyond, the next float, is the first outside it. This pins the comparison as
  // inclusive.
  ASSERT_LE(OffsetAt(fX), fRim);
  const float fBeyond = std::nextafter(fX, 1000.0f);
  const int iOn = m_oMap.AddPositionIcon(TVector4(fX, 0.0f, 20.0f, 1.0f), ASimMiniMap::ICON_ITEM, 1.0f, TFALSE);
  const int iOff = m_oMap.AddPositionIcon(TVector4(fBeyond, 0.0f, 20.0f, 1.0f), ASimMiniMap::ICON_ITEM, 1.0f, TFALSE);
  // 380 units north of the centre, while the window reaches only 0.075 / U_SCALE, about 63 units,
  // to each side.
  const int iNorth = m_oMap.AddPositionIcon(TVector4(20.0f, 0.0f, 400.0f, 1.0f), ASimMiniMap::ICON_ENEMY, 1.0f, TFALSE);
  m_oMap.PlaceIcons();
  EXPECT_TRUE(ShowsSection(iOn, m_oMap.GetIconSection(ASimMiniMap::ICON_ITEM, TFALSE)));
  EXPECT_FALSE(m_oMap.GetRecord(iOn).m_bAtRim);
  EXPECT_TRUE(ShowsSection(iOff, m_oMap.GetIconSection(ASimMiniMap::ICON_ITEM, TTRUE)));
  EXPECT_TRUE(m_oMap.GetRecord(iOff).m_bAtRim);
  // The arrows point out towards their targets: east is a quarter turn
  // clockwise, north (up the screen) none.
  const T2GUITransform& rEast = m_oMap.GetRecord(iOff).m_oIcon.GetTransform();
  // The angle of the transform's x axis is the icon's rotation: an axis of (0, 1) gives a quarter
  // turn.
  EXPECT_NEAR(std::atan2(rEast.GetXAxis().y, rEast.GetXAxis().x), TMath::HALF_PI, 1e-4f);
  EXPECT_NEAR(rEast.GetTranslation().x, fRim, 1e-3f);
  const T2GUITransform& rNorth = m_oMap.GetRecord(iNorth).m_oIcon.GetTransform();
  EXPECT_TRUE(m_oMap.GetRecord(iNorth).m_bAtRim);
  EXPECT_NEAR(std::atan2(rNorth.GetXAxis().y, rNorth.GetXAxis().x), 0.0f, 1e-4f);
  EXPECT_NEAR(rNorth.GetTranslation().y, -fRim, 1e-3f);

  // Back inside: the icon's own section again.
  m_oMap.MoveWindow(TVector2(fBeyond, -20.0f));
  // Icons are placed relative to the window's centre, so they have to be placed again after it
  // moves. The window is now centred on iOff's own place.
  m_oMap.PlaceIcons();
  EXPECT_TRUE(ShowsSection(iOff, m_oMap.GetIconSection(ASimMiniMap::ICON_ITEM, TFALSE)));
}

TEST_F(ASimMiniMapTest, TheWindowStopsAtTheMapsSidesButNotItsTopAndBottom)
{
  m_oMap.MoveWindow(TVector2(0.0f, 0.0f));
  EXPECT_FLOAT_EQ(m_oMap.GetWindowCentre().x, 0.4977539f);
  EXPECT_FLOAT_EQ(m_oMap.GetCorner(0).x, 0.4977539f - 0.075f);
  // Far west and far north: u stops at 0, v goes below 0.
  m_oMap.MoveWindow(TVector2(-410.0f, 300.0f));
  const float fV = 0.0023945312f * 300.0f + 0.5475781f;
  // At x = -410, u is -410 * 0.0011972656 + 0.4977539, about 0.007. Half a window further left
  // would be -0.068, so the left side is held at 0.
  EXPECT_EQ(m_oMap.GetCorner(0).x, 0.0f);
  EXPECT_EQ(m_oMap.GetCorner(3).x, 0.0f);
  EXPECT_GT(m_oMap.GetCorner(1).x, 0.0f);
  EXPECT_FLOAT_EQ(m_oMap.GetCorner(2).y, fV + 0.15f);
  m_oMap.MoveWindow(TVector2(0.0f, -280.0f));
  // The centre's v is -280 * 0.0023945312 + 0.5475781, about -0.12, already past the edge before
  // the window's half height of 0.15 is taken off.
  EXPECT_LT(m_oMap.GetCorner(0).y, 0.0f) << "v is passed on unclamped";
  EXPECT_EQ(ASimMiniMap::U_SCALE, 0.0011972656f);
  EXPECT_EQ(ASimMiniMap::V_OFFSET, 0.5475781f);
}

TEST_F(ASimMiniMapTest, TurnsWithTheCameraAndPointsTheMarkerAlongTheHeading)
{
  struct Case
  {
    // The look vector need not have unit length or be level: (0, -0.5, 2) still gives angle 0.
    TVector4 m_vLook;
    float m_fAngle;
  };
  // Straight down counts as looking along +Z.
  for (const Case& rCase : {Case{TVector4(0, -1, 0, 0), 0.0f}, Case{TVector4(0, -0.5f, 2, 0), 0.0f}, Case{TVector4(1, 0, 0, 0), -TMath::HALF_PI},
                            Case{TVector4(-1, 0, 0, 0), TMath::HALF_PI}, Case{TVector4(0, 0, -1, 0), -TMath::PI}})
    EXPECT_NEAR(std::fabs(ASimMiniMap::MapAngle(rCase.m_vLook)), std::fabs(rCase.m_fAngle), 1e-5f) << rCase.m_vLook.x << " " << rCase.m_vLook.z;
  // The loop compares magnitudes because -PI and PI are the same turn. The direction is checked
  // here: looking towards +X gives a negative angle, towards -X a positive one.
  EXPECT_LT(ASimMiniMap::MapAngle(TVector4(1, 0, 1, 0)), 0.0f);
  EXPECT_GT(ASimMiniMap::MapAngle(TVector4(-1, 0, 1, 0)), 0.0f);
  EXPECT_NEAR(ASimMiniMap::HeadingAngle(0.0f, 1.0f), 0.0f, 1e-6f);
  EXPECT_NEAR(ASimMiniMap::HeadingAngle(1.0f, 0.0f), TMath::HALF_PI, 1e-6f);
  // Headings to the west come out as three quarter turns, not as minus one.
  EXPECT_NEAR(ASimMiniMap::HeadingAngle(-1.0f, 0.0f), 3.0f * TMath::HALF_PI, 1e-5f);
  EXPECT_NEAR(ASimMiniMap::HeadingAngle(0.0f, 2.0f), 0.0f, 1e-6f) << "z clamped to 1";
}
