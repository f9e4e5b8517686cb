// The demo world's GUI pictures: a section painted over another's pixels
// changes how the other one looks.
#include <gtest/gtest.h>

#include "Fixtures/GUIDemoData.h"

namespace {

bool SameRectangle(const fixtures::TextureSectionRecord& a_rFirst, const fixtures::TextureSectionRecord& a_rSecond)
{
  return a_rFirst.iLeft == a_rSecond.iLeft && a_rFirst.iTop == a_rSecond.iTop && a_rFirst.iRight == a_rSecond.iRight &&
         a_rFirst.iBottom == a_rSecond.iBottom;
}

bool Apart(const fixtures::TextureSectionRecord& a_rFirst, const fixtures::TextureSectionRecord& a_rSecond)
{
  return a_rFirst.iRight <= a_rSecond.iLeft || a_rSecond.iRight <= a_rFirst.iLeft || a_rFirst.iBottom <= a_rSecond.iTop ||
         a_rSecond.iBottom <= a_rFirst.iTop;
}

}  // namespace

// On the pictures painted section by section (the widgets', the HUD's and
// the mini-games' HUD's), sections drawn alike share one rectangle and any
// others keep apart.
TEST(DemoWorldGUI, SectionsOfOnePaintedPictureShareTheirRectangleOrKeepApart)
{
  std::vector<fixtures::TextureSectionRecord> aSections = fixtures::DemoWidgetSections();
  for (const std::vector<fixtures::TextureSectionRecord>& rMore : {fixtures::DemoHudSections(), fixtures::DemoMiniGameHudSections()})
    aSections.insert(aSections.end(), rMore.begin(), rMore.end());
  for (size_t i = 0; i < aSections.size(); i++)
    for (size_t j = i + 1; j < aSections.size(); j++)
    {
      const fixtures::TextureSectionRecord& rFirst = aSections[i];
      const fixtures::TextureSectionRecord& rSecond = aSections[j];
      if (rFirst.oTexture != rSecond.oTexture) continue;
      EXPECT_TRUE(SameRectangle(rFirst, rSecond) || Apart(rFirst, rSecond)) << rFirst.oName << " and " << rSecond.oName << " on " << rFirst.oTexture;
    }
}

// The mini-map's mask hides the map wherever its alpha reaches the GUI's
// mask reference (60): it must cover the corners of the map's square and
// leave the round window in the middle clear.
TEST(DemoWorldGUI, TheMiniMapMaskCoversTheCornersAndLeavesTheWindowClear)
{
  const std::vector<fixtures::TextureSectionRecord> aSections = fixtures::DemoHudSections();
  const std::vector<fixtures::LibraryTexture> aTextures = fixtures::DemoHudTextures();
  const fixtures::TextureSectionRecord* pMask = nullptr;
  for (const fixtures::TextureSectionRecord& rSection : aSections)
    if (rSection.oName == "mapmask") pMask = &rSection;
  ASSERT_NE(pMask, nullptr);
  const fixtures::LibraryTexture* pTexture = nullptr;
  for (const fixtures::LibraryTexture& rTexture : aTextures)
    if (rTexture.oName == pMask->oTexture) pTexture = &rTexture;
  ASSERT_NE(pTexture, nullptr);
  // An uncompressed 32-bit picture after the 128-byte header, 0xAARRGGBB.
  const uint32_t uiWidth = uint32_t(pTexture->oData[16]) | uint32_t(pTexture->oData[17]) << 8;
  const auto Alpha = [&](int x, int y) { return pTexture->oData[128 + (size_t(y) * uiWidth + size_t(x)) * 4 + 3]; };
  const int iLeft = pMask->iLeft, iTop = pMask->iTop, iRight = pMask->iRight - 1, iBottom = pMask->iBottom - 1;
  for (const auto& rCorner : {std::pair<int, int>(iLeft, iTop), {iRight, iTop}, {iRight, iBottom}, {iLeft, iBottom}})
    EXPECT_GE(Alpha(rCorner.first, rCorner.second), 60) << rCorner.first << ", " << rCorner.second;
  EXPECT_LT(Alpha((iLeft + iRight) / 2, (iTop + iBottom) / 2), 60);
  // The window reaches past the bezel ring's inner edge (0.42 of its width).
  EXPECT_LT(Alpha(iLeft + int(0.07f * float(iRight - iLeft)), (iTop + iBottom) / 2), 60);
}
