// The split panels divide their room between their first two children by the
// stretch factors, with the splitter bar between them.
#include "Plugins/PGUI/PGUIHorizontalSplit.h"
#include "Plugins/PGUI/PGUIVerticalSplit.h"
#include "PGUITestSupport.h"
#include "TGUI/TGUIStyle.h"

using namespace Vorlen;

namespace pguitest {

namespace {

PGUITestBox* AddPane(TGUIWidget& a_rSplit, TINT32 a_iWidth, TINT32 a_iHeight)
{
  PGUITestBox* pPane = new PGUITestBox(a_iWidth, a_iHeight, TGUIWidget::SIZE_FREE, TGUIWidget::SIZE_FREE);
  a_rSplit.AddChild(pPane);
  return pPane;
}

}  // namespace

TEST(PGUISplitPanes, TheStretchFactorsShareTheSpareRoom)
{
  const struct
  {
    TFLOAT fTop, fBottom;
    TINT32 iHeight, iTopHeight;
  } aCases[] = {
      {1.0f, 3.0f, 200, 75},  // a quarter of the 100 spare
      {0.0f, 0.0f, 105, 52},  // the smaller half of 5
      {1.0f, 1.0f, 60, 30},   // a spare of -40 shrinks both
  };
  for (const auto& rCase : aCases)
  {
    PGUIHorizontalSplit oSplit;
    oSplit.SetSize(30, rCase.iHeight);
    oSplit.SetStretch(rCase.fTop, rCase.fBottom);
    PGUITestBox* pTop = AddPane(oSplit, 10, 50);
    PGUITestBox* pBottom = AddPane(oSplit, 10, 50);
    PGUITestBox* pThird = AddPane(oSplit, 10, 50);
    oSplit.Layout();
    EXPECT_EQ(pTop->GetHeight(), rCase.iTopHeight) << rCase.iHeight;
    EXPECT_EQ(pTop->GetWidth(), 30);
    EXPECT_EQ(pBottom->GetY(), rCase.iTopHeight);
    EXPECT_EQ(pBottom->GetHeight(), rCase.iHeight - rCase.iTopHeight);
    EXPECT_EQ(pBottom->m_iLayouts, 1);
    EXPECT_EQ(pThird->m_iLayouts, 0);
  }

  // Side by side the same rule shares the width; a fixed pane keeps its size.
  PGUIVerticalSplit oSplit;
  oSplit.SetSize(200, 30);
  oSplit.SetStretch(3.0f, 1.0f);
  PGUITestBox* pLeft = AddPane(oSplit, 50, 10);
  PGUITestBox* pRight = AddPane(oSplit, 50, 10);
  pRight->SetSize(50, 10);
  oSplit.Layout();
  EXPECT_EQ(pLeft->GetWidth(), 125);
  EXPECT_EQ(pLeft->GetHeight(), 30);
  EXPECT_EQ(pRight->GetX(), 125);
  EXPECT_EQ(pRight->GetWidth(), 50);
}

TEST_F(PGUITest, AMissingPaneCountsWhenArrangingButNotWhenMeasuring)
{
  ASSERT_TRUE(Load("[style]\ntype = TGUIStyle;\nwidget = PGUIHorizontalSplit;\nname = Bar;\n"
                   "component[splitter] {\n  margintop = 2;\n  marginbottom = 2;\n}\n"));
  TGUIStyle* pStyle = m_pManager->FindStyle(TPString8("Bar"));
  ASSERT_NE(pStyle, nullptr);
  PGUIHorizontalSplit oSplit;
  oSplit.SetStyle(pStyle);
  oSplit.SetSize(30, 200);
  PGUITestBox* pTop = AddPane(oSplit, 20, 50);
  oSplit.Layout();
  // Spare 200 - 64 - 4 - 50 = 82: the top pane gets 41 of it.
  EXPECT_EQ(pTop->GetHeight(), 91);
  TINT32 iX, iY, iWidth, iHeight;
  oSplit.GetComponentRect(1, iX, iY, iWidth, iHeight);
  EXPECT_EQ(iY, 91);
  EXPECT_EQ(iHeight, 4);
  EXPECT_EQ(iWidth, 30);

  pTop->SetSizeModes(TGUIWidget::SIZE_PREFERRED, TGUIWidget::SIZE_PREFERRED);
  pTop->SetSizeIfAuto(20, 50);
  oSplit.SetSizeModes(TGUIWidget::SIZE_FREE, TGUIWidget::SIZE_FREE);
  oSplit.UpdateSize(100, 100);
  EXPECT_TRUE(oSplit.IsSizeValid());
  EXPECT_EQ(pTop->m_iLastMaxHeight, 0xFFFF);
  EXPECT_EQ(oSplit.GetWidth(), 20);
  EXPECT_EQ(oSplit.GetHeight(), 54);
  oSplit.GetComponentRect(1, iX, iY, iWidth, iHeight);
  EXPECT_EQ(iY, 50);

  // An unsized pane leaves the split unsized at 0 x 0.
  pTop->MakeUnsized();
  oSplit.UpdateSize(0xFFFF, 100);
  EXPECT_FALSE(oSplit.IsSizeValid());
  EXPECT_EQ(oSplit.GetWidth(), 0);
  EXPECT_EQ(oSplit.GetHeight(), 0);
  EXPECT_STREQ(oSplit.GetWidgetClassInfo()->GetComponentSlot(1).GetString(), "splitter");
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST(PGUISplitPanes, TheVerticalSplitMeasuresAMissingPaneAs64)
{
  PGUIVerticalSplit oSplit;
  PGUITestBox* pLeft = AddPane(oSplit, 20, 10);
  pLeft->SetSizeModes(TGUIWidget::SIZE_PREFERRED, TGUIWidget::SIZE_FREE);
  oSplit.UpdateSize(100, 100);
  EXPECT_TRUE(oSplit.IsSizeValid());
  EXPECT_EQ(oSplit.GetWidth(), 20 + 64);
  EXPECT_EQ(oSplit.GetHeight(), 64);
  EXPECT_EQ(pLeft->GetHeight(), 64);
}

}  // namespace pguitest
