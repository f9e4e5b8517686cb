// The overlay layout aligns every managed child in the interior and cuts
// free ones to it.
#include "Plugins/PGUI/PGUIOverlayLayout.h"
#include "Plugins/PGUI/PGUIPanel.h"
#include "PGUITestSupport.h"

using namespace Vorlen;

namespace pguitest {

TEST(PGUIOverlayLayout, AlignsChildrenAndCutsFreeOnesToTheInterior)
{
  PGUIPanel oPanel;
  PGUIOverlayLayout* pOverlay = new PGUIOverlayLayout;
  pOverlay->SetFill(TFALSE, TFALSE);
  pOverlay->SetJustify(1, 2);
  oPanel.SetLayout(pOverlay);
  oPanel.SetSize(100, 50);
  PGUITestBox* pLarge = new PGUITestBox(300, 300, TGUIWidget::SIZE_FREE, TGUIWidget::SIZE_FREE);
  PGUITestBox* pSmallFree = new PGUITestBox(20, 10, TGUIWidget::SIZE_FREE, TGUIWidget::SIZE_FREE);
  PGUITestBox* pPreferred = new PGUITestBox(120, 10);
  for (TGUIWidget* pChild : {static_cast<TGUIWidget*>(pLarge), static_cast<TGUIWidget*>(pSmallFree), static_cast<TGUIWidget*>(pPreferred)})
    oPanel.AddChild(pChild);
  TINT32 iWidth = 0, iHeight = 0;
  pOverlay->MeasureChildren(&oPanel, iWidth, iHeight);
  EXPECT_EQ(iWidth, 300);
  EXPECT_EQ(iHeight, 300);

  oPanel.Layout();
  EXPECT_EQ(pLarge->GetWidth(), 100);
  EXPECT_EQ(pLarge->GetHeight(), 50);
  EXPECT_EQ(pLarge->GetX(), 0);
  EXPECT_EQ(pSmallFree->GetWidth(), 20);
  EXPECT_EQ(pSmallFree->GetX(), 40);
  EXPECT_EQ(pSmallFree->GetY(), 40);
  // Not free: kept at its size, only aligned (centred even when too wide).
  EXPECT_EQ(pPreferred->GetWidth(), 120);
  EXPECT_EQ(pPreferred->GetX(), -10);

  pOverlay->SetFill(TTRUE, TTRUE);
  oPanel.Layout();
  EXPECT_EQ(pSmallFree->GetWidth(), 100);
  EXPECT_EQ(pSmallFree->GetHeight(), 50);
  EXPECT_EQ(pSmallFree->m_iLayouts, 2);
}

}  // namespace pguitest
