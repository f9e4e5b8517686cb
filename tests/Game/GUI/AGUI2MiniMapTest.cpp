// The mini-map: its zoom and scale, the icons at and beyond its rim, the
// full icon array, and the sections it cannot do without.
#include "Game/GUI/GameGUISupport.h"

#include <cmath>

#include "GUI/AGUI2MiniMap.h"
#include "GUI/AGUI2Sections.h"

using namespace Vorlen;

namespace {

// Each test gets its own map and may call MakeMap again on it, which is how the re-creation rules
// are checked.
class AGUI2MiniMapTest : public guigame::GameGUITest
{
protected:
  // A round map of 100 x 100 over the 128-pixel "bezel" section, one
  // map pixel per world unit, the world origin at pixel (64, 64).
  void MakeMap(bool a_bCircular = true, TUINT32 a_uiCapacity = 4, const char* a_szMap = "bezel")
  {
    const AGUI2MiniMap::ScreenRect oScreen = {0, 0, 100, 100};
    // The scale comes from two matched points: 10 world units against 10 map pixels gives 1.
    const TVector4 vWorldA(0, 0, 0, 1), vWorldB(10, 0, 0, 1);
    const TVector2 vMapA(64, 64), vMapB(74, 64);
    m_oMap.Create(a_szMap, 1.0f, 1.0f, oScreen, &vWorldA, &vMapA, &vWorldB, &vMapB, a_bCircular, nullptr, TTRUE, a_uiCapacity);
    // With north kept up, the expected icon positions follow from the world axes alone.
    m_oMap.SetRotationMode(AGUI2MiniMap::ROTATION_NORTH_UP);
  }

  AGUI2MiniMap m_oMap;
};

}  // namespace

TEST_F(AGUI2MiniMapTest, ZoomIsClampedAndSetsTheScale)
{
  MakeMap();
  EXPECT_FLOAT_EQ(m_oMap.GetWorldToMap(), 1.0f);
  // At zoom 1 the whole 128-pixel texture spans the 100-unit widget, so a map pixel is 0.78125
  // units.
  EXPECT_FLOAT_EQ(m_oMap.GetScaleX(), 100.0f / 128.0f);
  // Zero is raised to 0.001, since the scale grows as the zoom shrinks and would have no finite
  // value at zero.
  for (const std::pair<float, float>& rCase : {std::pair<float, float>{0.0f, 0.001f}, {2.0f, 1.0f}, {0.5f, 0.5f}})
  {
    m_oMap.SetZoom(rCase.first);
    EXPECT_FLOAT_EQ(m_oMap.GetZoom(), rCase.second) << rCase.first;
  }
  // Half the texture now fills the same widget, which doubles the scale to 1.5625.
  EXPECT_FLOAT_EQ(m_oMap.GetScaleX(), 2.0f * 100.0f / 128.0f);
  // The window is the zoom's share of the texture around the centre.
  m_oMap.SetCentre(TVector4(0, 0, 0, 1), TVector4(0, 0, 1, 0));
  // The centre is pixel 64 of 128, or 0.5, and a window half the texture wide reaches 0.25 to
  // either side.
  EXPECT_NEAR(m_oMap.GetMapPicture().GetUV1().x, 0.5f - 0.25f, 1e-5f);
  EXPECT_NEAR(m_oMap.GetMapPicture().GetUV2().y, 0.5f + 0.25f, 1e-5f);
}

TEST_F(AGUI2MiniMapTest, AKindOneIconOnTheRimKeepsItsPictureAndBeyondShowsItsArrow)
{
  MakeMap();
  m_oMap.SetCentre(TVector4(0, 0, 0, 1), TVector4(0, 0, 1, 0));
  // 50 widget units (the rim) is 64 map pixels, 64 world units east.
  const TINT32 iIcon = m_oMap.AddIcon(TVector4(64, 0, 0, 1), TVector4(0, 0, 1, 0), 1, "Challenge", "Arrow_Yel", 0.1f);
  ASSERT_EQ(iIcon, 0);
  AGUI2MiniMap::Icon* pIcon = m_oMap.GetIcon(iIcon);
  // The picture is remembered before any tick, because a tick can swap the icon's material for the
  // arrow's.
  const T2GUIMaterial* pPicture = pIcon->GetMaterial();
  // Placement and the edge state are read after a tick; a zero time step is enough to bring them
  // up to date.
  m_oMap.Tick(0.0f);
  EXPECT_FALSE(pIcon->m_bAtEdge);
  EXPECT_EQ(pIcon->GetMaterial(), pPicture);
  EXPECT_NEAR(pIcon->GetTransform().GetTranslation().x, 50.0f, 1e-4f);

  // 128 / 100 world units is one widget unit, so the icon would lie at 51, just beyond the rim at
  // 50.
  m_oMap.SetIconTransform(iIcon, TVector4(64.0f + 128.0f / 100.0f, 0, 0, 1), TVector4(0, 0, 1, 0));
  m_oMap.Tick(0.0f);
  EXPECT_TRUE(pIcon->m_bAtEdge);
  EXPECT_EQ(pIcon->GetMaterial(), AGUI2Sections::Material(AGUI2Sections::Find("Arrow_Yel")));
  // The icon takes the arrow's own width along with its material, and below it is held at 50 and
  // not at 51.
  EXPECT_FLOAT_EQ(pIcon->GetWidth(), AGUI2Sections::Width(AGUI2Sections::Find("Arrow_Yel")));
  EXPECT_NEAR(pIcon->GetTransform().GetTranslation().x, 50.0f, 1e-4f);
  // Pointing outwards: east is a quarter turn.
  EXPECT_NEAR(pIcon->GetTransform().GetXAxis().y, 1.0f, 1e-5f);

  // Back inside: its picture again.
  m_oMap.SetIconTransform(iIcon, TVector4(10, 0, 0, 1), TVector4(0, 0, 1, 0));
  m_oMap.Tick(0.0f);
  EXPECT_FALSE(pIcon->m_bAtEdge);
  EXPECT_EQ(pIcon->GetMaterial(), pPicture);
}

TEST_F(AGUI2MiniMapTest, OtherKindsHideOutsideAndRectangularMapsPinToTheBorder)
{
  MakeMap();
  m_oMap.SetCentre(TVector4(0, 0, 0, 1), TVector4(0, 0, 1, 0));
  const TINT32 iIcon = m_oMap.AddIconOfType(TVector4(0, 0, 64, 1), TVector4(0, 0, 1, 0), 2, 7, 0.1f);
  ASSERT_GE(iIcon, 0);
  m_oMap.Tick(0.0f);
  EXPECT_TRUE(m_oMap.GetIcon(iIcon)->IsVisible());
  // 70 units north is about 54.7 widget units, past the rim. A kind 2 icon is hidden there instead
  // of turning into an arrow, and a later tick inside the rim shows it again.
  m_oMap.SetIconTransform(iIcon, TVector4(0, 0, 70, 1), TVector4(0, 0, 1, 0));
  m_oMap.Tick(0.0f);
  EXPECT_FALSE(m_oMap.GetIcon(iIcon)->IsVisible());
  m_oMap.SetIconTransform(iIcon, TVector4(0, 0, 5, 1), TVector4(0, 0, 1, 0));
  m_oMap.Tick(0.0f);
  EXPECT_TRUE(m_oMap.GetIcon(iIcon)->IsVisible());

  AGUI2MiniMap oRectangle;
  const AGUI2MiniMap::ScreenRect oScreen = {0, 0, 200, 100};
  const TVector4 vWorldA(0, 0, 0, 1), vWorldB(10, 0, 0, 1);
  const TVector2 vMapA(64, 64), vMapB(74, 64);
  // Half of the 200-unit screen width and all of its 100-unit height give a 100 x 100 widget, so
  // its borders are 50 from the centre.
  oRectangle.Create("bezel", 0.5f, 1.0f, oScreen, &vWorldA, &vMapA, &vWorldB, &vMapB, TFALSE, nullptr, TTRUE, 2);
  oRectangle.SetRotationMode(AGUI2MiniMap::ROTATION_NORTH_UP);
  oRectangle.SetCentre(TVector4(0, 0, 0, 1), TVector4(0, 0, 1, 0));
  const TINT32 iPinned = oRectangle.AddIcon(TVector4(500, 0, -500, 1), TVector4(0, 0, 1, 0), 1, "Challenge", "Arrow_Yel", 0.1f);
  oRectangle.Tick(0.0f);
  EXPECT_FLOAT_EQ(oRectangle.GetIcon(iPinned)->GetTransform().GetTranslation().x, 50.0f);
  // Each axis is clamped by itself, and south, negative z, is down the screen, so the icon lands
  // in the corner at (50, 50).
  EXPECT_FLOAT_EQ(oRectangle.GetIcon(iPinned)->GetTransform().GetTranslation().y, 50.0f);
  // Even for kind 1, a rectangular map pins the icon without marking it as at the edge.
  EXPECT_FALSE(oRectangle.GetIcon(iPinned)->m_bAtEdge);
}

TEST_F(AGUI2MiniMapTest, AFullArrayAndAnUnknownSectionRefuseTheIcon)
{
  MakeMap(true, 2);
  // Kind 0 sets up the centre marker and takes no slot: the first kind 2 icon below still gets
  // index 0.
  EXPECT_EQ(m_oMap.AddIconOfType(TVector4(0, 0, 0, 1), TVector4(0, 0, 1, 0), 0, 4, 0.1f), 0);
  EXPECT_GT(m_oMap.GetMarker().GetWidth(), 0.0f);
  // A failed add uses up no slot either, as the next index shows.
  EXPECT_EQ(m_oMap.AddIcon(TVector4(0, 0, 0, 1), TVector4(0, 0, 1, 0), 2, "no such section", "Arrow_Red", 0.1f), -1);
  EXPECT_EQ(m_oMap.AddIconOfType(TVector4(0, 0, 0, 1), TVector4(0, 0, 1, 0), 2, 7, 0.1f), 0);
  EXPECT_EQ(m_oMap.AddIconOfType(TVector4(0, 0, 0, 1), TVector4(0, 0, 1, 0), 2, 7, 0.1f), 1);
  // Both slots are taken, so the third icon is refused with -1.
  EXPECT_EQ(m_oMap.AddIconOfType(TVector4(0, 0, 0, 1), TVector4(0, 0, 1, 0), 2, 7, 0.1f), -1);
  EXPECT_EQ(m_oMap.GetNumIcons(), 2);
  // The marker stays the last child, over the icons.
  EXPECT_EQ(m_oMap.GetMapPicture().ChildBegin(), &m_oMap.GetMarker());
  // Out-of-range indices change nothing.
  m_oMap.SetIconVisible(2, TFALSE);
  // With two icons the valid indices are 0 and 1, so 2 and -1 test just past either end.
  m_oMap.SetIconScale(-1, 3.0f);
  // Made again with the same capacity the icons stay; with another they go.
  AGUI2MiniMap::Icon* pIcons = m_oMap.GetIconArray();
  MakeMap(true, 2);
  EXPECT_EQ(m_oMap.GetIconArray(), pIcons);
  // The array itself is reused, but the count starts again from zero.
  EXPECT_EQ(m_oMap.GetNumIcons(), 0);
  MakeMap(true, 3);
  EXPECT_EQ(m_oMap.GetCapacity(), 3u);
}

TEST_F(AGUI2MiniMapTest, MissingSectionsHideTheMapAndCoincidingCornersKeepTheScale)
{
  MakeMap(true, 2, "no such map");
  EXPECT_FALSE(m_oMap.IsVisible());
  AGUI2MiniMap oMap;
  const AGUI2MiniMap::ScreenRect oScreen = {0, 0, 100, 100};
  const TVector4 vWorld(3, 0, 3, 1);
  const TVector2 vMapA(0, 0), vMapB(50, 0);
  // Both world points are the same while the map points are 50 pixels apart. Dividing by that zero
  // distance would give an infinite scale, so it stays at 1.
  oMap.Create("bezel", 1.0f, 1.0f, oScreen, &vWorld, &vMapA, &vWorld, &vMapB, TFALSE, nullptr, TFALSE, 1);
  EXPECT_TRUE(oMap.IsVisible());
  EXPECT_FLOAT_EQ(oMap.GetWorldToMap(), 1.0f);
  EXPECT_TRUE(std::isfinite(oMap.GetScaleX()));
  // Neither the missing section nor the coinciding points may raise an assertion.
  EXPECT_EQ(m_oAsserts.Count(), 0);
}
