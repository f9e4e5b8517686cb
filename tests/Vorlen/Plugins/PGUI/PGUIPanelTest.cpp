// Panels measure to their children and their background; owner-draw panels
// hand layout and measuring to their handler.
#include "Plugins/PGUI/PGUIOwnerDraw.h"
#include "Plugins/PGUI/PGUIPanel.h"
#include "PGUITestSupport.h"
#include "TGUI/TGUIStyle.h"

using namespace Vorlen;

namespace pguitest {

namespace {

// The numbers fix the expected sizes: a 16 by 16 tile with margins of 3 + 5 across and 2 + 2 down
// needs 24 by 20.
const char* const kPanelStyles =
    "[texturesections]\n\t\"Tile\" \"sheet.tga\" 0 0 16 16 0 false false false;\n"
    "[style]\ntype = TGUIStyle;\nwidget = PGUIPanel;\nname = Framed;\n"
    "component[background] {\n  marginleft = 3;\n  marginright = 5;\n  margintop = 2;\n  marginbottom = 2;\n"
    "  state {\n    component { type = TGUIIconComponent; element[icon] { texture { name = Tile; } } }\n  }\n}\n";

// Counts the calls it gets, so a test can tell whether the panel asked its handler at all.
class PGUIPanelHandler : public PGUIOwnerDrawHandler
{
public:
  void Layout(PGUIOwnerDraw*) override { m_iLayouts++; }
  void CalculateSize(PGUIOwnerDraw* a_pPanel) override
  {
    m_iSizes++;
    // Takes effect on a panel with free size modes, which then becomes 70 by 30.
    a_pPanel->SetSizeIfAuto(70, 30);
  }
  void Invoke(PGUIOwnerDraw*, uintptr_t a_uiValue) override { m_uiValue = a_uiValue; }

  int m_iLayouts = 0;
  int m_iSizes = 0;
  uintptr_t m_uiValue = 0;
};

}  // namespace

TEST_F(PGUITest, AFreePanelMeasuresToItsBackgroundOnly)
{
  ASSERT_TRUE(Load(kPanelStyles));
  PGUIPanel* pPanel = new PGUIPanel;
  pPanel->SetPosition(0, 0);
  PGUIPanel* pChild = new PGUIPanel;
  pChild->SetSize(40, 40);
  pPanel->AddChild(pChild);
  pPanel->UpdateSize(0xFFFF, 0xFFFF);
  // The 40 by 40 child does not count: with no layout and no background the panel measures to
  // nothing.
  EXPECT_EQ(pPanel->GetWidth(), 0);
  EXPECT_EQ(pPanel->GetHeight(), 0);
  EXPECT_TRUE(pPanel->IsSizeValid());

  TGUIStyle* pStyle = m_pManager->FindStyle(TPString8("Framed"));
  ASSERT_NE(pStyle, nullptr);
  pPanel->SetStyle(pStyle);
  pPanel->UpdateSize(0xFFFF, 0xFFFF);
  EXPECT_EQ(pPanel->GetWidth(), 16 + 8);
  EXPECT_EQ(pPanel->GetHeight(), 16 + 4);
  pPanel->Layout();
  EXPECT_TRUE(pPanel->IsLayoutValid());
  TINT32 iX, iY, iWidth, iHeight;
  pPanel->GetComponentRect(0, iX, iY, iWidth, iHeight);
  // The background's rectangle is the whole panel, margins included, and not just the 16 by 16
  // tile.
  EXPECT_EQ(iWidth, 24);
  EXPECT_EQ(iHeight, 20);

  // A fixed panel keeps its size whatever it holds.
  pPanel->SetSize(5, 6);
  pPanel->UpdateSize(0xFFFF, 0xFFFF);
  EXPECT_EQ(pPanel->GetWidth(), 5);
  EXPECT_EQ(pPanel->GetHeight(), 6);
  PGUIPanel* pClone = static_cast<PGUIPanel*>(pPanel->Clone());
  EXPECT_TRUE(pClone->IsA(&TGetClass(PGUIPanel)));
  // The clone has its own copy of the child, so the two panels are deleted separately.
  EXPECT_EQ(pClone->GetChildren().Begin()->GetWidth(), 40);
  delete pClone;
  delete pPanel;
}

TEST_F(PGUITest, OwnerDrawPanelsHandTheirLayoutToTheHandler)
{
  PGUIOwnerDraw oPanel;
  oPanel.SetSize(12, 13);
  // SetSize fixed the size, so measuring keeps 12 by 13 whatever space is offered.
  oPanel.UpdateSize(100, 100);
  oPanel.Layout();
  EXPECT_EQ(oPanel.GetWidth(), 12);
  EXPECT_TRUE(oPanel.IsSizeValid());
  EXPECT_TRUE(oPanel.IsLayoutValid());
  // Without a handler this call has no effect, and the layout and size above still become valid.
  oPanel.InvokeOwner(5);

  PGUIPanelHandler oHandler;
  // SetHandler returns the previous handler, here none.
  EXPECT_EQ(oPanel.SetHandler(&oHandler), nullptr);
  oPanel.UpdateSize(100, 100);
  // A fixed panel is never passed to CalculateSize; only the free modes set next make the panel
  // ask its handler.
  EXPECT_EQ(oHandler.m_iSizes, 0);
  oPanel.SetSizeModes(TGUIWidget::SIZE_FREE, TGUIWidget::SIZE_FREE);
  oPanel.UpdateSize(100, 100);
  oPanel.Layout();
  oPanel.InvokeOwner(42);
  EXPECT_EQ(oHandler.m_iSizes, 1);
  EXPECT_EQ(oHandler.m_iLayouts, 1);
  EXPECT_EQ(oHandler.m_uiValue, 42u);
  EXPECT_EQ(oPanel.GetWidth(), 70);
  PGUIOwnerDraw* pClone = static_cast<PGUIOwnerDraw*>(oPanel.Clone());
  // A clone starts without a handler, so whoever makes it must set one.
  EXPECT_EQ(pClone->GetHandler(), nullptr);
  delete pClone;
  // The handler is declared after the panel and so destroyed first. Detaching it here keeps the
  // panel from holding a pointer to a dead object.
  EXPECT_EQ(oPanel.SetHandler(nullptr), &oHandler);
}

TEST_F(PGUITest, PanelsAreMadeByClassNameFromDefinitionFiles)
{
  // The style comes before the dialog that names it in the same text.
  ASSERT_TRUE(Load(std::string(kPanelStyles) +
                   "[dialog]\ntype = PGUIPanel;\nname = Outer;\nstyle = Framed;\nwidget {\n  type = PGUIOwnerDraw;\n  name = Inner;\n  xpos = 4;\n}\n"));
  TGUIWidget* pDialog = m_pManager->FindDialog(TPString8("Outer"), 0);
  ASSERT_NE(pDialog, nullptr);
  EXPECT_TRUE(pDialog->IsA(&TGetClass(PGUIPanel)));
  TGUIWidget* pInner = pDialog->FindChild("Inner");
  ASSERT_NE(pInner, nullptr);
  // The nested widget is created from its type name, just like the dialog around it, and its xpos
  // becomes its position.
  EXPECT_TRUE(pInner->IsA(&TGetClass(PGUIOwnerDraw)));
  EXPECT_EQ(pInner->GetX(), 4);
  EXPECT_STREQ(pDialog->GetWidgetClassInfo()->GetDisplayName().GetString(), "Panel");
  EXPECT_EQ(pDialog->GetWidgetClassInfo()->GetNumComponentSlots(), 1);
  EXPECT_STREQ(pInner->GetWidgetClassInfo()->GetComponentSlot(0).GetString(), "background");
}

}  // namespace pguitest
