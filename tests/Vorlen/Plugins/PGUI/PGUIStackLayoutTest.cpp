// The stack layout measures and places the managed children along its flow,
// stretching the free ones and sharing the room with unsized ones.
#include <vector>

#include "Plugins/PGUI/PGUIPanel.h"
#include "Plugins/PGUI/PGUIStackLayout.h"
#include "PGUITestSupport.h"

using namespace Vorlen;

namespace pguitest {

namespace {

using Box = PGUITestBox;

// A panel of the given size holding a stack layout.
PGUIStackLayout* StackPanel(PGUIPanel& a_rPanel, TINT32 a_iWidth, TINT32 a_iHeight)
{
  PGUIStackLayout* pStack = new PGUIStackLayout;
  a_rPanel.SetLayout(pStack);
  a_rPanel.SetSize(a_iWidth, a_iHeight);
  return pStack;
}

Box* AddBox(PGUIPanel& a_rPanel, TINT32 a_iWidth, TINT32 a_iHeight, TUINT32 a_uiHorizontal = TGUIWidget::SIZE_PREFERRED,
            TUINT32 a_uiVertical = TGUIWidget::SIZE_PREFERRED)
{
  Box* pBox = new Box(a_iWidth, a_iHeight, a_uiHorizontal, a_uiVertical);
  a_rPanel.AddChild(pBox);
  return pBox;
}

}  // namespace

TEST(PGUIStackLayout, MeasuresThePaddedRowAndCentresItInTheWidget)
{
  PGUIPanel oPanel;
  PGUIStackLayout* pStack = StackPanel(oPanel, 200, 40);
  TINT32 iWidth = 0, iHeight = 0;
  pStack->MeasureChildren(&oPanel, iWidth, iHeight);
  EXPECT_EQ(iWidth + iHeight, 0);

  pStack->SetPad(5, 0);
  pStack->SetJustify(PGUIStackLayout::JUSTIFY_CENTER, PGUIStackLayout::JUSTIFY_FAR);
  Box* apBoxes[] = {AddBox(oPanel, 40, 10), AddBox(oPanel, 60, 30), AddBox(oPanel, 50, 20, TGUIWidget::SIZE_PREFERRED, TGUIWidget::SIZE_FREE)};
  pStack->MeasureChildren(&oPanel, iWidth, iHeight);
  EXPECT_EQ(iWidth, 160);
  EXPECT_EQ(iHeight, 30);

  oPanel.Layout();
  const TINT32 aX[] = {20, 65, 130};
  for (int i = 0; i < 3; i++)
  {
    EXPECT_EQ(apBoxes[i]->GetX(), aX[i]) << i;
    EXPECT_EQ(apBoxes[i]->m_iLayouts, 1);
  }
  // Across the flow: bottom-justified, the free child takes the whole height.
  EXPECT_EQ(apBoxes[0]->GetY(), 30);
  EXPECT_EQ(apBoxes[2]->GetY(), 0);
  EXPECT_EQ(apBoxes[2]->GetHeight(), 40);

  // The same children down a vertical flow.
  pStack->SetFlow(PGUIStackLayout::FLOW_VERTICAL);
  pStack->SetPad(0, 2);
  pStack->MeasureChildren(&oPanel, iWidth, iHeight);
  EXPECT_EQ(iWidth, 60);
  EXPECT_EQ(iHeight, 10 + 30 + 40 + 4);
}

TEST(PGUIStackLayout, FreeChildrenShareTheSpareRoomOnlyWhenTheOthersFit)
{
  struct Case
  {
    const char* szName;
    TINT32 iWidth;
    bool bFill, bSameWidth;
    std::vector<std::pair<TINT32, TUINT32>> aChildren;
    std::vector<TINT32> aWidths;
    std::vector<TINT32> aX;
  };
  const TUINT32 kPref = TGUIWidget::SIZE_PREFERRED, kFree = TGUIWidget::SIZE_FREE;
  const Case aCases[] = {
      {"shrinks", 100, true, false, {{40, kPref}, {40, kFree}, {40, kFree}}, {40, 30, 30}, {0, 40, 70}},
      {"grows", 100, true, false, {{40, kPref}, {10, kFree}, {20, kFree}}, {40, 25, 35}, {0, 40, 65}},
      {"no fill", 100, false, false, {{40, kPref}, {40, kFree}, {40, kFree}}, {40, 40, 40}, {0, 40, 80}},
      {"others too wide", 100, true, false, {{120, kPref}, {40, kFree}}, {120, 40}, {0, 120}},
      {"same width", 90, true, true, {{50, kFree}, {50, kFree}, {20, kFree}}, {30, 30, 30}, {0, 30, 60}},
  };
  for (const Case& rCase : aCases)
  {
    PGUIPanel oPanel;
    PGUIStackLayout* pStack = StackPanel(oPanel, rCase.iWidth, 20);
    pStack->SetFill(rCase.bFill, TTRUE);
    pStack->SetSameSize(rCase.bSameWidth, TFALSE);
    std::vector<Box*> apBoxes;
    for (const auto& rChild : rCase.aChildren) apBoxes.push_back(AddBox(oPanel, rChild.first, 10, rChild.second));
    oPanel.Layout();
    for (size_t i = 0; i < apBoxes.size(); i++)
    {
      EXPECT_EQ(apBoxes[i]->GetWidth(), rCase.aWidths[i]) << rCase.szName << " " << i;
      EXPECT_EQ(apBoxes[i]->GetX(), rCase.aX[i]) << rCase.szName << " " << i;
    }
  }
}

TEST(PGUIStackLayout, FixedPlacedChildrenKeepTheirPlaceButTakeAPad)
{
  PGUIPanel oPanel;
  PGUIStackLayout* pStack = StackPanel(oPanel, 100, 20);
  pStack->SetPad(5, 0);
  pStack->SetJustify(PGUIStackLayout::JUSTIFY_CENTER, PGUIStackLayout::JUSTIFY_NEAR);
  Box* pManaged = AddBox(oPanel, 40, 10);
  Box* pFixed = AddBox(oPanel, 10, 10);
  pFixed->SetPlaceMode(TGUIWidget::PLACE_FIXED);
  pFixed->SetPosition(77, 3);
  oPanel.Layout();
  // Spare 100 - 5 - 40 = 55: centred at 27.
  EXPECT_EQ(pManaged->GetX(), 27);
  EXPECT_EQ(pFixed->GetX(), 77);
  EXPECT_EQ(pFixed->GetY(), 3);
  EXPECT_EQ(pFixed->m_iLayouts, 1);
}

TEST(PGUIStackLayout, UnsizedChildrenAreMeasuredAgainWithAShareOfTheRoom)
{
  PGUIPanel oPanel;
  PGUIStackLayout* pStack = StackPanel(oPanel, 100, 20);
  pStack->SetJustify(PGUIStackLayout::JUSTIFY_FAR, PGUIStackLayout::JUSTIFY_NEAR);
  Box* pSized = AddBox(oPanel, 40, 10);
  Box* pUnsized = AddBox(oPanel, 0, 10, TGUIWidget::SIZE_FREE);
  pUnsized->MakeUnsized();
  oPanel.Layout();
  EXPECT_EQ(pUnsized->m_iMeasures, 1);
  EXPECT_EQ(pUnsized->m_iLastMaxWidth, 60);
  EXPECT_EQ(pUnsized->m_iLastMaxHeight, 20);
  EXPECT_TRUE(pUnsized->IsSizeValid());
  // The spare went to the unsized child: no justification offset.
  EXPECT_EQ(pSized->GetX(), 0);
  EXPECT_EQ(pUnsized->GetX(), 40);
  EXPECT_EQ(pUnsized->GetWidth(), 60);
}

}  // namespace pguitest
