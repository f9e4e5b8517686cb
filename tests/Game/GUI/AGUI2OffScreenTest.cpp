// The shown GUI elements past the screen: a box reaching past an edge by
// more than half a pixel, by its screen place (anchor, pivot, transform), a
// polygon by its vertices; hidden
// branches, transparent elements and bare groups are passed over.
#include <gtest/gtest.h>

#include <vector>

#include "GUI/AGUI2OffScreen.h"
#include "GUI/T2GUIPolygon.h"
#include "GUI/T2GUIRectangle.h"

using namespace Vorlen;

namespace {

std::vector<AGUI2OffScreen::Element> OffScreenBoxes(const T2GUIElement& a_rRoot, TFLOAT a_fWidth, TFLOAT a_fHeight)
{
  std::vector<AGUI2OffScreen::Element> aFound;
  const TINT32 iFound = AGUI2OffScreen::Find(
      a_rRoot, a_fWidth, a_fHeight,
      [](const AGUI2OffScreen::Element& a_rBox, void* a_pUser) { static_cast<std::vector<AGUI2OffScreen::Element>*>(a_pUser)->push_back(a_rBox); },
      &aFound);
  EXPECT_EQ(iFound, TINT32(aFound.size()));
  return aFound;
}

std::vector<const T2GUIElement*> OffScreen(const T2GUIElement& a_rRoot, TFLOAT a_fWidth, TFLOAT a_fHeight)
{
  std::vector<const T2GUIElement*> aFound;
  for (const AGUI2OffScreen::Element& rBox : OffScreenBoxes(a_rRoot, a_fWidth, a_fHeight)) aFound.push_back(rBox.pElement);
  return aFound;
}

}  // namespace

TEST(AGUI2OffScreen, FindsTheShownBoxesPastTheScreenByTheirPlace)
{
  // A root of 800 x 600 (without a display it fills a screen of its size).
  T2GUIRectangle oRoot;
  oRoot.SetDimensions(800.0f, 600.0f);
  oRoot.SetAlpha(0.0f);
  T2GUIRectangle oCorner, oPastRight, oPastTop, oInHiddenGroup, oClear;
  for (T2GUIRectangle* pBox : {&oCorner, &oPastRight, &oPastTop, &oInHiddenGroup, &oClear}) pBox->SetDimensions(100.0f, 50.0f);
  oCorner.SetAttachment(T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_TOPLEFT);
  oPastRight.SetAttachment(T2GUIATTACHMENT_TOPRIGHT, T2GUIATTACHMENT_TOPLEFT);
  oPastRight.SetTranslation(-99.0f, 0.0f);
  oPastTop.SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_TOPCENTER);
  oPastTop.SetTranslation(0.0f, -2.0f);
  T2GUIElement oGroup;
  oGroup.SetDimensions(2000.0f, 2000.0f);
  oGroup.Hide();
  oGroup.AddChildTail(oInHiddenGroup);
  oClear.SetTranslation(1000.0f, 0.0f);
  oClear.SetAlpha(0.0f);
  T2GUIPolygon oSector;
  oSector.Create(3);
  oSector.GetVertices()[0] = TVector2(0.0f, 0.0f);
  oSector.GetVertices()[1] = TVector2(10.0f, 0.0f);
  oSector.GetVertices()[2] = TVector2(0.0f, -310.0f);
  T2GUIElement oBareGroup;
  oBareGroup.SetDimensions(2000.0f, 2000.0f);
  for (T2GUIElement* pChild : std::initializer_list<T2GUIElement*>{&oCorner, &oPastRight, &oPastTop, &oGroup, &oClear, &oSector, &oBareGroup})
    oRoot.AddChildTail(*pChild);

  EXPECT_EQ(OffScreen(oRoot, 800.0f, 600.0f), (std::vector<const T2GUIElement*>{&oPastRight, &oPastTop, &oSector}));

  // Less than half a pixel past an edge is let through; the hidden group's
  // child shows once the group does.
  oPastRight.SetTranslation(-99.6f, 0.0f);
  oPastTop.SetTranslation(0.0f, 0.0f);
  oSector.Hide();
  oGroup.Show();
  EXPECT_EQ(OffScreen(oRoot, 800.0f, 600.0f), (std::vector<const T2GUIElement*>{}));
  oInHiddenGroup.SetTranslation(0.0f, 300.0f);
  EXPECT_EQ(OffScreen(oRoot, 800.0f, 600.0f), (std::vector<const T2GUIElement*>{&oInHiddenGroup}));
}

// A turned, scaled element: its box holds its turned corners; its origin,
// own size and axes tell where its own box lies, its parent's where the
// parent's does.
TEST(AGUI2OffScreen, GivesTheOriginSizeAndAxesOfWhatItFinds)
{
  T2GUIRectangle oRoot;
  oRoot.SetDimensions(800.0f, 600.0f);
  oRoot.SetAlpha(0.0f);
  T2GUIRectangle oSquare;
  oSquare.SetDimensions(100.0f, 100.0f);
  oSquare.SetAttachment(T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_MIDDLECENTER);
  oSquare.SetTransform(20.0f, 30.0f, 0.7853982f);
  oSquare.GetTransform().PreMultiply([] {
    T2GUITransform oScale;
    oScale.SetFromScale(0.5f, 0.5f);
    return oScale;
  }());
  oRoot.AddChildTail(oSquare);

  const std::vector<AGUI2OffScreen::Element> aFound = OffScreenBoxes(oRoot, 800.0f, 600.0f);
  ASSERT_EQ(aFound.size(), 1u);
  const AGUI2OffScreen::Element& rBox = aFound[0];
  EXPECT_NEAR(rBox.vOrigin.x, 20.0f, 1e-3f);
  EXPECT_NEAR(rBox.vOrigin.y, 30.0f, 1e-3f);
  EXPECT_FLOAT_EQ(rBox.fWidth, 100.0f);
  EXPECT_FLOAT_EQ(rBox.fHeight, 100.0f);
  EXPECT_NEAR(rBox.vXAxis.Magnitude(), 0.5f, 1e-5f);
  EXPECT_NEAR(rBox.vYAxis.Magnitude(), 0.5f, 1e-5f);
  EXPECT_NEAR(rBox.vXAxis.x, rBox.vXAxis.y > 0.0f ? rBox.vXAxis.y : -rBox.vXAxis.y, 1e-5f);
  // The turned square's corners reach 50 / sqrt(2) from its middle.
  EXPECT_NEAR(rBox.fLeft, 20.0f - 35.355f, 1e-2f);
  EXPECT_NEAR(rBox.fTop, 30.0f - 35.355f, 1e-2f);
  // Its parent, the screen's root, lies about the screen's middle.
  EXPECT_FLOAT_EQ(rBox.fParentWidth, 800.0f);
  EXPECT_FLOAT_EQ(rBox.fParentHeight, 600.0f);
  EXPECT_NEAR(rBox.vParentOrigin.x, 400.0f, 1e-3f);
  EXPECT_NEAR(rBox.vParentOrigin.y, 300.0f, 1e-3f);
  EXPECT_NEAR(rBox.vParentXAxis.x, 1.0f, 1e-5f);
  EXPECT_NEAR(rBox.vParentYAxis.y, 1.0f, 1e-5f);
}
