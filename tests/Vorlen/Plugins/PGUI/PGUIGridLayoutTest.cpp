// The grid layout's table: clamped rows and columns, the cells taken in
// order, free rows growing and every row shrinking in proportion.
#include <vector>

#include "Plugins/PGUI/PGUIGridLayout.h"
#include "Plugins/PGUI/PGUIPanel.h"
#include "PGUITestSupport.h"

using namespace Vorlen;

namespace pguitest {

namespace {

// Adds no boxes and asks for no layout pass: each caller fills the panel afterwards and then calls
// Layout. The returned pointer is the same grid the panel was given, kept so a test can set pads
// or measure.
PGUIGridLayout* GridPanel(PGUIPanel& a_rPanel, TINT32 a_iWidth, TINT32 a_iHeight, TINT32 a_iRows, TINT32 a_iColumns)
{
  PGUIGridLayout* pGrid = new PGUIGridLayout;
  pGrid->SetRows(a_iRows);
  pGrid->SetColumns(a_iColumns);
  a_rPanel.SetLayout(pGrid);
  a_rPanel.SetSize(a_iWidth, a_iHeight);
  return pGrid;
}

PGUITestBox* AddGridBox(PGUIPanel& a_rPanel, TINT32 a_iWidth, TINT32 a_iHeight, TUINT32 a_uiVertical = TGUIWidget::SIZE_PREFERRED)
{
  PGUITestBox* pBox = new PGUITestBox(a_iWidth, a_iHeight, TGUIWidget::SIZE_PREFERRED, a_uiVertical);
  a_rPanel.AddChild(pBox);
  return pBox;
}

}  // namespace

TEST_F(PGUITest, GridRowsAndColumnsAreClampedAsTheyAreRead)
{
  const struct
  {
    // The value 20 separates the two limits: it passes as a row count but is cut to 16 as a column
    // count. Zero and negative values both become 1, so a grid never reads as having no cells.
    TINT32 iValue, iRows, iColumns;
  } aCases[] = {{0, 1, 1}, {-3, 1, 1}, {20, 20, 16}, {100, 64, 16}};
  for (const auto& rCase : aCases)
  {
    PGUIGridLayout oGrid;
    oGrid.SetRows(rCase.iValue);
    oGrid.SetColumns(rCase.iValue);
    EXPECT_EQ(oGrid.GetRows(), rCase.iRows) << rCase.iValue;
    EXPECT_EQ(oGrid.GetColumns(), rCase.iColumns) << rCase.iValue;
  }
  // The same limits must hold for values read from a definition. Vertical fill is expected to be
  // on although the block does not set it.
  ASSERT_TRUE(Load("[dialog]\ntype = PGUIPanel;\nname = G;\nlayout {\n  type = PGUIGridLayout;\n  rows = 100;\n  columns = 20;\n  padx = 3;\n}\n"));
  TGUIWidget* pDialog = m_pManager->FindDialog(TPString8("G"), 0);
  ASSERT_NE(pDialog, nullptr);
  ASSERT_NE(pDialog->GetLayout(), nullptr);
  ASSERT_TRUE(pDialog->GetLayout()->IsA(&TGetClass(PGUIGridLayout)));
  const PGUIGridLayout* pGrid = static_cast<const PGUIGridLayout*>(pDialog->GetLayout());
  EXPECT_EQ(pGrid->GetRows(), 64);
  EXPECT_EQ(pGrid->GetColumns(), 16);
  EXPECT_EQ(pGrid->GetPadX(), 3);
  EXPECT_TRUE(pGrid->IsFillVertical());
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST(PGUIGridLayout, FiveChildrenInATwoByTwoGridPlaceFour)
{
  PGUIPanel oPanel;
  PGUIGridLayout* pGrid = GridPanel(oPanel, 200, 200, 2, 2);
  pGrid->SetPad(4, 6);
  std::vector<PGUITestBox*> apBoxes;
  // Every box gets its own size, 10 + i by 20 + i, so each total below shows which box decided a
  // column width or a row height.
  for (TINT32 i = 0; i < 5; i++) apBoxes.push_back(AddGridBox(oPanel, 10 + i, 20 + i));
  apBoxes[4]->SetPosition(-7, -7);
  TINT32 iWidth = 0, iHeight = 0;
  pGrid->MeasureChildren(&oPanel, iWidth, iHeight);
  // Column 0 holds boxes 0 and 2 and is 12 wide, column 1 holds boxes 1 and 3 and is 13 wide. Rows
  // are 21 and 23 high. One pad lies between each pair, and the fifth box, 14 by 24, adds nothing.
  EXPECT_EQ(iWidth, 12 + 13 + 4);
  EXPECT_EQ(iHeight, 21 + 23 + 6);
  oPanel.Layout();
  // The second column starts at 12 + 4 = 16 and the second row at 21 + 6 = 27.
  const TINT32 aX[] = {0, 16, 0, 16}, aY[] = {0, 0, 27, 27};
  for (int i = 0; i < 4; i++)
  {
    EXPECT_EQ(apBoxes[i]->GetX(), aX[i]) << i;
    EXPECT_EQ(apBoxes[i]->GetY(), aY[i]) << i;
    EXPECT_EQ(apBoxes[i]->m_iLayouts, 1) << i;
  }
  EXPECT_EQ(apBoxes[4]->m_iLayouts, 0);
  EXPECT_EQ(apBoxes[4]->GetX(), -7);
}

TEST(PGUIGridLayout, RowsShrinkInProportionAndTheLastTakesTheRest)
{
  // The rows ask for 100 in all. At 50 they get 15, 15 and 20. At 51 the first two round down from
  // 15.3 to 15, and the last gets 51 - 30 = 21, where its own share would round to 20.
  for (const auto& rCase : {std::pair<TINT32, TINT32>{50, 20}, {51, 21}})
  {
    PGUIPanel oPanel;
    GridPanel(oPanel, 10, rCase.first, 3, 1);
    std::vector<PGUITestBox*> apBoxes;
    for (TINT32 iHeight : {30, 30, 40}) apBoxes.push_back(AddGridBox(oPanel, 10, iHeight, TGUIWidget::SIZE_FREE));
    oPanel.Layout();
    EXPECT_EQ(apBoxes[0]->GetHeight(), 15);
    EXPECT_EQ(apBoxes[1]->GetHeight(), 15);
    EXPECT_EQ(apBoxes[2]->GetHeight(), rCase.second);
    EXPECT_EQ(apBoxes[2]->GetY(), 30);
  }
}

TEST(PGUIGridLayout, OnlyRowsWithoutFixedChildrenGrowAndUnsizedGridsPlaceNothing)
{
  PGUIPanel oPanel;
  GridPanel(oPanel, 100, 100, 2, 2);
  PGUITestBox* pFixed = AddGridBox(oPanel, 10, 20, TGUIWidget::SIZE_FIXED);
  PGUITestBox* pFreeInFixedRow = AddGridBox(oPanel, 10, 20, TGUIWidget::SIZE_FREE);
  AddGridBox(oPanel, 10, 20);
  // This row holds a preferred and a free box, so it may grow: it takes the 100 - 20 = 80 left by
  // the first row, which its fixed box holds at 20.
  PGUITestBox* pFree = AddGridBox(oPanel, 10, 20, TGUIWidget::SIZE_FREE);
  oPanel.Layout();
  EXPECT_EQ(pFixed->GetHeight(), 20);
  EXPECT_EQ(pFreeInFixedRow->GetHeight(), 20);
  EXPECT_EQ(pFree->GetY(), 20);
  EXPECT_EQ(pFree->GetHeight(), 80);

  PGUIPanel oUnsized;
  GridPanel(oUnsized, 100, 100, 2, 2);
  PGUITestBox* pBox = AddGridBox(oUnsized, 10, 20);
  pBox->MakeUnsized();
  oUnsized.Layout();
  EXPECT_EQ(pBox->m_iLayouts, 0);
  EXPECT_EQ(pBox->m_iMeasures, 0);
}

}  // namespace pguitest
