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
