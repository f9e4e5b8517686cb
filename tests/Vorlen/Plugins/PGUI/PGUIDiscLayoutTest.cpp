// The disc layout centres the managed children on an ellipse at equal steps
// from the offset angle and sizes the widget to their bounding box.
#include <cmath>
#include <vector>

#include "Plugins/PGUI/PGUIDiscLayout.h"
#include "Plugins/PGUI/PGUIPanel.h"
#include "PGUITestSupport.h"

using namespace Vorlen;

namespace pguitest {

namespace {

// Places fixed-size test boxes around a disc layout and compares their centres with points on the
// ellipse. The path is the same in most tests: build a panel, measure it, lay it out, then use the
// layout's bounds to turn panel coordinates into offsets from the disc's centre. Measuring comes
// before layout because the panel's size follows from the children. The margins of the style below
// differ on all four sides, so a swapped side changes an expected number.
const char* const kDiscStyle = "[style]\ntype = TGUIStyle;\nwidget = PGUIPanel;\nname = Ringed;\nmarginleft = 3;\nmarginright = 4;\nmargintop = 5;\nmarginbottom = 6;\n";

class PGUIDiscLayoutTest : public PGUITest
{
protected:
  // A free panel with the layout and count children of w x h.
  PGUIDiscLayout* MakeDisc(PGUIPanel& a_rPanel, TINT32 a_iCount, TINT32 a_iWidth = 20, TINT32 a_iHeight = 20)
  {
    PGUIDiscLayout* pDisc = new PGUIDiscLayout;
    a_rPanel.SetLayout(pDisc);
    a_rPanel.SetSizeModes(TGUIWidget::SIZE_FREE, TGUIWidget::SIZE_FREE);
    // Kept in the order they are added, so m_apBoxes[i] is the box expected in slot i.
    for (TINT32 i = 0; i < a_iCount; i++) m_apBoxes.push_back(AddBox(a_rPanel, a_iWidth, a_iHeight));
    return pDisc;
  }
  PGUITestBox* AddBox(PGUIPanel& a_rPanel, TINT32 a_iWidth, TINT32 a_iHeight)
  {
    PGUITestBox* pBox = new PGUITestBox(a_iWidth, a_iHeight);
    a_rPanel.AddChild(pBox);
    return pBox;
  }
  // Measures and arranges the panel; returns the disc's centre in it.
  void Arrange(PGUIPanel& a_rPanel, PGUIDiscLayout& a_rDisc, TINT32& a_rCentreX, TINT32& a_rCentreY)
  {
    // The panel must have its measured size before the children are arranged in it.
    a_rPanel.UpdateSize(0xFFFF, 0xFFFF);
    a_rPanel.Layout();
    const PGUIDiscLayout::Bounds oBounds = a_rDisc.ComputeBounds(&a_rPanel);
    // The bounds are relative to the disc's centre, so the negated corner is the centre's position
    // in the panel. With four 20 by 20 boxes, radius 100 and a left margin of 3, the left edge is
    // at -113 and the centre at 113.
    a_rCentreX = -oBounds.iX;
    a_rCentreY = -oBounds.iY;
  }
  // A child's centre relative to the disc's, within a pixel of truncation.
  void ExpectCentre(const TGUIWidget* a_pChild, TINT32 a_iCentreX, TINT32 a_iCentreY, float a_fX, float a_fY, int a_iIndex)
  {
    // Halving the width and placing the box both work in whole pixels, hence a tolerance of just
    // over one.
    EXPECT_NEAR(a_pChild->GetX() + a_pChild->GetWidth() / 2 - a_iCentreX, a_fX, 1.01f) << a_iIndex;
    EXPECT_NEAR(a_pChild->GetY() + a_pChild->GetHeight() / 2 - a_iCentreY, a_fY, 1.01f) << a_iIndex;
  }

  std::vector<PGUITestBox*> m_apBoxes;
};

}  // namespace

TEST_F(PGUIDiscLayoutTest, FourChildrenAtTheDefaultsGoRoundTheCentre)
{
  ASSERT_TRUE(Load(kDiscStyle));
  PGUIPanel oPanel;
  PGUIDiscLayout* pDisc = MakeDisc(oPanel, 4);
  oPanel.SetStyle(m_pManager->FindStyle(TPString8("Ringed")));
  TINT32 iWidth = 0, iHeight = 0;
  pDisc->MeasureChildren(&oPanel, iWidth, iHeight);
  // The circle spans 2 * 100, half a box sticks out on either side for another 20, and the margins
  // are added to that.
  EXPECT_EQ(iWidth, 220 + 3 + 4);
  EXPECT_EQ(iHeight, 220 + 5 + 6);
  TINT32 iCentreX, iCentreY;
  Arrange(oPanel, *pDisc, iCentreX, iCentreY);
  EXPECT_EQ(oPanel.GetWidth(), 227);
  EXPECT_EQ(oPanel.GetHeight(), 231);
  // The centre lies at 113, 115. Slot 0 is 100 to its right, and half a box back gives 203 and
  // 105.
  EXPECT_EQ(m_apBoxes[0]->GetX(), 200 + 3);
  EXPECT_EQ(m_apBoxes[0]->GetY(), 100 + 5);
  // Y grows downwards, so slot 1 at 0, 100 is below the centre and the default order runs
  // clockwise on the screen.
  const float aExpected[4][2] = {{100, 0}, {0, 100}, {-100, 0}, {0, -100}};
  for (int i = 0; i < 4; i++)
  {
    ExpectCentre(m_apBoxes[i], iCentreX, iCentreY, aExpected[i][0], aExpected[i][1], i);
    EXPECT_EQ(m_apBoxes[i]->GetWidth(), 20) << i;
    EXPECT_EQ(m_apBoxes[i]->m_iLayouts, 1) << i;
  }
}

TEST_F(PGUIDiscLayoutTest, OffsetAngleAndFlowTurnTheSlots)
{
  // "offsetangle" 90 puts slot 0 at the bottom; anticlockwise puts slot 1
  // above the centre.
  const struct
  {
    // Pasted into the layout block of a dialog definition, so the rows test the property names as
    // well as the geometry. In the last row slot 0 stays at 0, 100 because radiusx changes the
    // horizontal radius alone, and slot 1 moves to 50, 0.
    const char* szProperties;
    float aSlot0[2];
    float aSlot1[2];
  } aCases[] = {
      {"offsetangle = 90;", {0, 100}, {-100, 0}},
      {"flowdirection = anticlockwise;", {100, 0}, {0, -100}},
      {"offsetangle = 90; flowdirection = anticlockwise; radiusx = 50;", {0, 100}, {50, 0}},
  };
  int iCase = 0;
  for (const auto& rCase : aCases)
  {
    // Each row gets its own dialog name, so the lookup cannot return the panel of an earlier row.
    const std::string oName = "Disc" + std::to_string(iCase++);
    ASSERT_TRUE(Load("[dialog]\ntype = PGUIPanel;\nname = " + oName + ";\nlayout { type = PGUIDiscLayout; " + rCase.szProperties + " }\n"));
    TGUIWidget* pPanel = m_pManager->FindDialog(TPString8(oName.c_str()), 0);
    ASSERT_NE(pPanel, nullptr);
    // Checked before the cast below, which does no check of its own.
    ASSERT_TRUE(pPanel->GetLayout() && pPanel->GetLayout()->IsA(&TGetClass(PGUIDiscLayout)));
    PGUIDiscLayout* pDisc = static_cast<PGUIDiscLayout*>(pPanel->GetLayout());
    std::vector<PGUITestBox*> apBoxes;
    for (int i = 0; i < 4; i++) apBoxes.push_back(new PGUITestBox(10, 10));
    for (PGUITestBox* pBox : apBoxes) pPanel->AddChild(pBox);
    pPanel->UpdateSize(0xFFFF, 0xFFFF);
    pPanel->Layout();
    const PGUIDiscLayout::Bounds oBounds = pDisc->ComputeBounds(pPanel);
    ExpectCentre(apBoxes[0], -oBounds.iX, -oBounds.iY, rCase.aSlot0[0], rCase.aSlot0[1], iCase);
    ExpectCentre(apBoxes[1], -oBounds.iX, -oBounds.iY, rCase.aSlot1[0], rCase.aSlot1[1], iCase);
  }

  // The angle is stored in radians and read back in degrees.
  PGUIDiscLayout oDisc;
  oDisc.SetProperty(TPString8("offsetangle"), PPropertyValue(37.5f));
  // 37.5 degrees is about 0.6545 radians.
  EXPECT_NEAR(oDisc.GetOffsetAngle(), 37.5f * 3.14159265f / 180.0f, 1e-6f);
  PPropertyValue oOut;
  TBOOL bFound = TFALSE;
  oDisc.GetProperty(TPString8("offsetangle"), oOut, bFound);
  ASSERT_TRUE(bFound);
  EXPECT_NEAR(oOut.GetFloat(), 37.5f, 1e-4f);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(PGUIDiscLayoutTest, EightSlotsWithThreeChildrenUseTheFirstThree)
{
  PGUIPanel oPanel;
  PGUIDiscLayout* pDisc = MakeDisc(oPanel, 3);
  // The step comes from the slot count, not from the number of children: 360 / 8 = 45 degrees,
  // where three children alone would stand 120 degrees apart.
  pDisc->SetSlotCount(8);
  TINT32 iCentreX, iCentreY;
  Arrange(oPanel, *pDisc, iCentreX, iCentreY);
  // The offset on each axis at 45 degrees, about 70.7.
  const float fDiagonal = 100.0f * std::sqrt(0.5f);
  ExpectCentre(m_apBoxes[0], iCentreX, iCentreY, 100, 0, 0);
  ExpectCentre(m_apBoxes[1], iCentreX, iCentreY, fDiagonal, fDiagonal, 1);
  ExpectCentre(m_apBoxes[2], iCentreX, iCentreY, 0, 100, 2);
  // The box covers the three used slots only: x from -10 to 110, y from -10 to 110.
  EXPECT_EQ(oPanel.GetWidth(), 120);
  EXPECT_EQ(oPanel.GetHeight(), 120);

  // With full width and height the empty slots count too.
  pDisc->SetFullSize(TTRUE, TTRUE);
  oPanel.UpdateSize(0xFFFF, 0xFFFF);
  // Now the whole circle counts, 2 * 100 plus one box of 20, although five slots are empty.
  EXPECT_EQ(oPanel.GetWidth(), 220);
  EXPECT_EQ(oPanel.GetHeight(), 220);
}

TEST_F(PGUIDiscLayoutTest, FreeChildrenTakeTheLargestSizeAndFixedOnesStay)
{
  PGUIPanel oPanel;
  PGUIDiscLayout* pDisc = MakeDisc(oPanel, 0);
  // Evens out the width but not the height: the free box grows from 10 to the widest managed
  // child's 40 and keeps its own height of 30.
  pDisc->SetSameSize(TTRUE, TFALSE);
  PGUITestBox* pWide = AddBox(oPanel, 40, 10);
  PGUITestBox* pFree = new PGUITestBox(10, 30, TGUIWidget::SIZE_FREE, TGUIWidget::SIZE_FREE);
  oPanel.AddChild(pFree);
  PGUITestBox* pFixed = AddBox(oPanel, 7, 8);
  // A fixed child takes no slot. If it were counted, the other two would stand 120 degrees apart
  // instead of facing each other.
  pFixed->SetPlaceMode(TGUIWidget::PLACE_FIXED);
  pFixed->SetPosition(-3, 4);
  TINT32 iCentreX, iCentreY;
  Arrange(oPanel, *pDisc, iCentreX, iCentreY);
  // Two managed children: slots at 0 and 180 degrees.
  EXPECT_EQ(pFree->GetWidth(), 40);
  EXPECT_EQ(pFree->GetHeight(), 30);
  EXPECT_EQ(pWide->GetWidth(), 40);
  ExpectCentre(pFree, iCentreX, iCentreY, -100, 0, 1);
  // The centres are 200 apart and half a box of 40 is added at each end. Both lie on the
  // horizontal axis, so the height is that of the taller box, 30.
  EXPECT_EQ(oPanel.GetWidth(), 240);
  EXPECT_EQ(oPanel.GetHeight(), 30);
  EXPECT_EQ(pFixed->GetX(), -3);
  EXPECT_EQ(pFixed->GetY(), 4);
  EXPECT_EQ(pFixed->GetWidth(), 7);
  // The layout does not move or resize the fixed child but still has it lay itself out.
  EXPECT_GE(pFixed->m_iLayouts, 1);
}

TEST_F(PGUIDiscLayoutTest, NoManagedChildPlacesNothing)
{
  ASSERT_TRUE(Load(kDiscStyle));
  // Zero and negative counts must not lead to a division by zero or a bad angle step, and five
  // slots without children must not reserve space.
  for (TINT32 iSlots : {0, -2, 5})
  {
    PGUIPanel oPanel;
    PGUIDiscLayout* pDisc = MakeDisc(oPanel, 0);
    pDisc->SetSlotCount(iSlots);
    oPanel.SetStyle(m_pManager->FindStyle(TPString8("Ringed")));
    // Start values that cannot be results, so the zeros below prove that both outputs are written.
    TINT32 iWidth = -1, iHeight = -1;
    pDisc->MeasureChildren(&oPanel, iWidth, iHeight);
    // Without any child even the style's margins are left out.
    EXPECT_EQ(iWidth, 0) << iSlots;
    EXPECT_EQ(iHeight, 0) << iSlots;
    PGUITestBox* pFixed = AddBox(oPanel, 7, 8);
    pFixed->SetPlaceMode(TGUIWidget::PLACE_FIXED);
    pFixed->SetPosition(11, 12);
    pDisc->MeasureChildren(&oPanel, iWidth, iHeight);
    // The margins only.
    EXPECT_EQ(iWidth, 7) << iSlots;
    EXPECT_EQ(iHeight, 11) << iSlots;
    oPanel.Layout();
    EXPECT_EQ(pFixed->GetX(), 11) << iSlots;
    EXPECT_EQ(pFixed->GetY(), 12) << iSlots;
  }
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

}  // namespace pguitest
