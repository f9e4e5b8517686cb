// Windows: the focus map's links and lookups, the initial focus, what a
// window block reads and refuses, and what writing gives back.
#include <initializer_list>
#include <memory>
#include <string>

#include "TGUI/TGUIWindow.h"
#include "TGUITestSupport.h"

using namespace Vorlen;
using namespace tguitest;

namespace guiwindowtest {

// A window and a focusable widget that only the tests create.
class TTestWindow : public TGUIWindow
{
public:
  TGUIWidget* Clone() const override { return nullptr; }
  void UpdateSize(TINT32, TINT32) override {}
};

class TFocusableWidget : public TFakeGUIWidget
{
public:
  TBOOL CanFocus() const override { return TTRUE; }
};

class TGUIWindowTest : public TGUITest
{
protected:
  // A window of the given children, all enabled and visible.
  TTestWindow* MakeWindow(std::initializer_list<const char*> a_aNames, bool a_bFocusable = true)
  {
    TTestWindow* pWindow = new TTestWindow;
    pWindow->SetName(TPString8("Win"));
    Activate(pWindow);
    for (const char* szName : a_aNames)
    {
      TGUIWidget* pChild = a_bFocusable ? new TFocusableWidget : new TFakeGUIWidget;
      pChild->SetName(TPString8(szName));
      Activate(pChild);
      pWindow->AppendChild(pChild);
    }
    return pWindow;
  }
  static void Activate(TGUIWidget* a_pWidget)
  {
    a_pWidget->SetFlags(TGUIWidget::STATE_ENABLED | TGUIWidget::STATE_VISIBLE, TGUIWidget::STATE_ENABLED | TGUIWidget::STATE_VISIBLE);
  }
  static TGUIWidget* Child(TGUIWindow* a_pWindow, const char* a_szName) { return a_pWindow->FindChild(TPString8(a_szName)); }
};

}  // namespace guiwindowtest

using namespace guiwindowtest;

TEST_F(TGUIWindowTest, LinksAreFoundFirstOfTheirPairAndChainsEndAtTheirStartOrAfter32Steps)
{
  std::unique_ptr<TTestWindow> pWindow(MakeWindow({"a", "b", "c"}));
  TGUIWidget* pA = Child(pWindow.get(), "a");
  TGUIWidget* pB = Child(pWindow.get(), "b");
  TGUIWidget* pC = Child(pWindow.get(), "c");
  pWindow->SetNeighbour(pA, TGUIWidget::DIRECTION_EAST, pB);
  pWindow->SetNeighbour(pA, TGUIWidget::DIRECTION_EAST, pC);
  EXPECT_EQ(pWindow->GetNumNeighbours(), 1);
  EXPECT_EQ(pWindow->GetNeighbour(pA, TGUIWidget::DIRECTION_EAST), pC);
  EXPECT_EQ(pWindow->GetNeighbour(pA, TGUIWidget::DIRECTION_WEST), nullptr);
  pWindow->SetNeighbour(pA, TGUIWidget::DIRECTION_EAST, nullptr);
  EXPECT_EQ(pWindow->GetNumNeighbours(), 0);

  // a -> b -> c -> a with b and c unable to take the focus: back at the start.
  pB->SetFlags(TGUIWidget::STATE_ENABLED, 0);
  pC->SetFlags(TGUIWidget::STATE_VISIBLE, 0);
  pWindow->SetNeighbour(pA, TGUIWidget::DIRECTION_SOUTH, pB);
  pWindow->SetNeighbour(pB, TGUIWidget::DIRECTION_SOUTH, pC);
  pWindow->SetNeighbour(pC, TGUIWidget::DIRECTION_SOUTH, pA);
  EXPECT_EQ(pWindow->FindFocusableNeighbour(pA, TGUIWidget::DIRECTION_SOUTH), nullptr);
  Activate(pC);
  EXPECT_EQ(pWindow->FindFocusableNeighbour(pA, TGUIWidget::DIRECTION_SOUTH), pC);

  // A loop of unfocusable widgets that never returns to the start.
  pB->SetFlags(TGUIWidget::STATE_ENABLED, 0);
  pC->SetFlags(TGUIWidget::STATE_ENABLED, 0);
  pWindow->SetNeighbour(pC, TGUIWidget::DIRECTION_SOUTH, pB);
  EXPECT_EQ(pWindow->FindFocusableNeighbour(pA, TGUIWidget::DIRECTION_SOUTH), nullptr);

  pWindow->ForgetWidget(pB);
  EXPECT_EQ(pWindow->GetNumNeighbours(), 0);
}

TEST_F(TGUIWindowTest, TheInitialFocusFallsBackFromTheRememberedToTheDefaultToItsNeighbours)
{
  std::unique_ptr<TTestWindow> pWindow(MakeWindow({"ok", "cancel", "north", "east"}));
  TGUIWidget* pOk = Child(pWindow.get(), "ok");
  TGUIWidget* pCancel = Child(pWindow.get(), "cancel");
  EXPECT_EQ(pWindow->GetInitialFocus(), pWindow.get());
  EXPECT_FALSE(pWindow->CanFocus());
  pWindow->SetDefaultFocus(pOk);
  EXPECT_TRUE(pWindow->CanFocus());
  pWindow->SetRememberedFocus(pCancel);
  EXPECT_EQ(pWindow->GetInitialFocus(), pCancel);
  pCancel->SetFlags(TGUIWidget::STATE_ENABLED, 0);
  EXPECT_EQ(pWindow->GetInitialFocus(), pOk);

  // South first, then north, east and west.
  pOk->SetFlags(TGUIWidget::STATE_ENABLED, 0);
  pWindow->SetNeighbour(pOk, TGUIWidget::DIRECTION_EAST, Child(pWindow.get(), "east"));
  pWindow->SetNeighbour(pOk, TGUIWidget::DIRECTION_NORTH, Child(pWindow.get(), "north"));
  pWindow->SetNeighbour(pOk, TGUIWidget::DIRECTION_SOUTH, pCancel);
  EXPECT_EQ(pWindow->GetInitialFocus(), Child(pWindow.get(), "north"));
  Child(pWindow.get(), "north")->SetFlags(TGUIWidget::STATE_VISIBLE, 0);
  EXPECT_EQ(pWindow->GetInitialFocus(), Child(pWindow.get(), "east"));
  pWindow->ForgetWidget(Child(pWindow.get(), "east"));
  EXPECT_EQ(pWindow->GetInitialFocus(), pWindow.get());
  pWindow->ForgetWidget(pOk);
  EXPECT_FALSE(pWindow->CanFocus());
}

TEST_F(TGUIWindowTest, FocusMapBlocksAreReadWithBadLinksReportedAndWrittenBack)
{
  std::unique_ptr<TTestWindow> pWindow(MakeWindow({"a", "b"}));
  std::unique_ptr<PProperties> pBlock(Parse("name = Win; default_focus = b;\n"
                                            "focusmap { a[East] = b; a[East] = a; ghost[North] = a; a[east] = b; a[West] = 3; b[South] = nobody; }\n"));
  ASSERT_NE(pBlock, nullptr);
  ASSERT_TRUE(pWindow->InstallProperties(pBlock.get())) << Errors().Describe();
  EXPECT_EQ(pWindow->GetDefaultFocus(), Child(pWindow.get(), "b"));
  EXPECT_EQ(pWindow->GetNumNeighbours(), 2);
  EXPECT_EQ(pWindow->GetNeighbour(Child(pWindow.get(), "a"), TGUIWidget::DIRECTION_EAST), Child(pWindow.get(), "b"));
  for (const char* szMessage : {"TGUIWindow 'Win': Unknown widget 'ghost' found in focusmap!",
                                "TGUIWindow 'Win': Child widget 'a' has illegal neighbour direction 'east' in focusmap!",
                                "TGUIWindow 'Win': Child widget 'a' has illegal neighbour type in focusmap!",
                                "TGUIWindow 'Win': Child widget 'b' has unkown neighbour 'nobody' in direction 'South' in focusmap!"})
    EXPECT_TRUE(Errors().Saw(szMessage)) << szMessage << Errors().Describe();

  PProperties oOut;
  ASSERT_TRUE(pWindow->Serialise(&oOut));
  EXPECT_EQ(oOut.FindProperty(TPString8("default_focus"))->GetTPString8(), TPString8("b"));
  const PProperties* pMap = oOut.GetOptionalProperties(TPString8("focusmap"));
  ASSERT_NE(pMap, nullptr);
  // The two links of one pair write one property: the later one's.
  EXPECT_EQ(pMap->GetProperties().Count(), 1);
  EXPECT_EQ(pMap->FindProperty(TPString8("a"), TPString8("East"))->GetTPString8(), TPString8("a"));

  std::unique_ptr<PProperties> pBad(Parse("default_focus = 4;\n"));
  EXPECT_FALSE(pWindow->InstallProperties(pBad.get()));
  EXPECT_TRUE(Errors().Saw("Incorrect type for property 'default_focus'"));
}
