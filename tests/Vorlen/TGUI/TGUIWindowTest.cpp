// Windows: the focus map's links and lookups, the initial focus, state
// slaves, copies, detached subtrees, what a window block reads and refuses,
// and what writing gives back; widget blocks in definition files.
#include <initializer_list>
#include <memory>
#include <string>

#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "Plugins/PPropertyParser/PPropertyValueArray.h"
#include "TGUI/TGUIStyle.h"
#include "TGUI/TGUITextureSection.h"
#include "TGUI/TGUIWindow.h"
#include "TGUITestSupport.h"
#include "support/TTestGUIWidgets.h"

using namespace Vorlen;
using namespace tguitest;

namespace guiwindowtest {

// A window and a focusable widget that only the tests create.
class TTestWindow : public TGUIWindow
{
public:
  // This window cannot be copied; the test of copying uses TTestGUIWindow instead.
  TGUIWidget* Clone() const override { return nullptr; }
  void UpdateSize(TINT32, TINT32) override {}
};

// Accepts the focus by its class. The window still asks for the enabled and visible states, which
// the tests clear to take a widget out of the running.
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
    // The window belongs to the caller, which holds it in a unique_ptr; the children are appended
    // to it.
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
    // Mask and value are the same, so both bits are set and the others keep their state.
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
  // A second link for the same widget and direction replaces the first, so there is still one link
  // and it leads to c.
  pWindow->SetNeighbour(pA, TGUIWidget::DIRECTION_EAST, pC);
  EXPECT_EQ(pWindow->GetNumNeighbours(), 1);
  EXPECT_EQ(pWindow->GetNeighbour(pA, TGUIWidget::DIRECTION_EAST), pC);
  EXPECT_EQ(pWindow->GetNeighbour(pA, TGUIWidget::DIRECTION_WEST), nullptr);
  // A null neighbour removes the link instead of storing an empty one.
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
  // b is still disabled, so the search goes through it and stops at c.
  EXPECT_EQ(pWindow->FindFocusableNeighbour(pA, TGUIWidget::DIRECTION_SOUTH), pC);

  // A loop of unfocusable widgets that never returns to the start.
  pB->SetFlags(TGUIWidget::STATE_ENABLED, 0);
  pC->SetFlags(TGUIWidget::STATE_ENABLED, 0);
  // The chain now runs a, b, c, b, c and so on. It never meets its start, so the limit on steps is
  // what ends the search.
  pWindow->SetNeighbour(pC, TGUIWidget::DIRECTION_SOUTH, pB);
  EXPECT_EQ(pWindow->FindFocusableNeighbour(pA, TGUIWidget::DIRECTION_SOUTH), nullptr);

  // Every remaining link has b at one end: a to b, b to c and c to b. Forgetting b therefore
  // clears the map.
  pWindow->ForgetWidget(pB);
  EXPECT_EQ(pWindow->GetNumNeighbours(), 0);
}

TEST_F(TGUIWindowTest, TheInitialFocusFallsBackFromTheRememberedToTheDefaultToItsNeighbours)
{
  std::unique_ptr<TTestWindow> pWindow(MakeWindow({"ok", "cancel", "north", "east"}));
  TGUIWidget* pOk = Child(pWindow.get(), "ok");
  TGUIWidget* pCancel = Child(pWindow.get(), "cancel");
  // With neither a remembered nor a default focus, the window itself is the answer.
  EXPECT_EQ(pWindow->GetInitialFocus(), pWindow.get());
  EXPECT_FALSE(pWindow->CanFocus());
  pWindow->SetDefaultFocus(pOk);
  // The default focus is what makes the window able to take the focus; forgetting that widget at
  // the end takes the ability away again.
  EXPECT_TRUE(pWindow->CanFocus());
  pWindow->SetRememberedFocus(pCancel);
  EXPECT_EQ(pWindow->GetInitialFocus(), pCancel);
  // The remembered widget stays remembered but is disabled, so the default is used.
  pCancel->SetFlags(TGUIWidget::STATE_ENABLED, 0);
  EXPECT_EQ(pWindow->GetInitialFocus(), pOk);

  // South first, then north, east and west.
  pOk->SetFlags(TGUIWidget::STATE_ENABLED, 0);
  // The links are added in the order east, north, south, which differs from the order of the
  // search, so the order of adding cannot produce the result.
  pWindow->SetNeighbour(pOk, TGUIWidget::DIRECTION_EAST, Child(pWindow.get(), "east"));
  pWindow->SetNeighbour(pOk, TGUIWidget::DIRECTION_NORTH, Child(pWindow.get(), "north"));
  pWindow->SetNeighbour(pOk, TGUIWidget::DIRECTION_SOUTH, pCancel);
  // The south neighbour is tried first, but it is the disabled "cancel", so north wins. Once north
  // is hidden, east is next.
  EXPECT_EQ(pWindow->GetInitialFocus(), Child(pWindow.get(), "north"));
  Child(pWindow.get(), "north")->SetFlags(TGUIWidget::STATE_VISIBLE, 0);
  EXPECT_EQ(pWindow->GetInitialFocus(), Child(pWindow.get(), "east"));
  // This removes the link to east. South is disabled and north hidden, so the search ends at the
  // window.
  pWindow->ForgetWidget(Child(pWindow.get(), "east"));
  EXPECT_EQ(pWindow->GetInitialFocus(), pWindow.get());
  pWindow->ForgetWidget(pOk);
  EXPECT_FALSE(pWindow->CanFocus());
}

TEST_F(TGUIWindowTest, FocusMapBlocksAreReadWithBadLinksReportedAndWrittenBack)
{
  std::unique_ptr<TTestWindow> pWindow(MakeWindow({"a", "b"}));
  // Two links for a[East] are sound; the other four entries each break one rule: an unknown
  // widget, a direction in the wrong case, a value that is no name, and an unknown neighbour.
  std::unique_ptr<PProperties> pBlock(Parse("name = Win; default_focus = b;\n"
                                            "focusmap { a[East] = b; a[East] = a; ghost[North] = a; a[east] = b; a[West] = 3; b[South] = nobody; }\n"));
  ASSERT_NE(pBlock, nullptr);
  // Bad links are reported but do not make the block fail.
  ASSERT_TRUE(pWindow->InstallProperties(pBlock.get())) << Errors().Describe();
  EXPECT_EQ(pWindow->GetDefaultFocus(), Child(pWindow.get(), "b"));
  // Reading keeps both links of the pair, where SetNeighbour would replace the first. The lookup
  // gives the earlier one, b.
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
  // b is what the lookup gave above, yet a is what is written. A map with a doubled pair therefore
  // does not come back the same after saving.
  EXPECT_EQ(pMap->FindProperty(TPString8("a"), TPString8("East"))->GetTPString8(), TPString8("a"));

  // A default focus of the wrong type is stricter than a bad link: the whole call fails.
  std::unique_ptr<PProperties> pBad(Parse("default_focus = 4;\n"));
  EXPECT_FALSE(pWindow->InstallProperties(pBad.get()));
  EXPECT_TRUE(Errors().Saw("Incorrect type for property 'default_focus'"));
}

TEST_F(TGUIWindowTest, StateSlaveBlocksAreReadWithBadEntriesReportedAndWrittenBack)
{
  std::unique_ptr<TTestWindow> pWindow(MakeWindow({"a", "b", "c"}));
  // The entries for a[b] come in two forms, a list and a single name, and must be added together.
  // The name of the window itself is allowed on either side, as master and as slave.
  std::unique_ptr<PProperties> pBlock(Parse("name = Win;\n"
                                            "stateslaves { a[b] = { Enabled, Shiny, 3 }; a[b] = Selected; Win[c] = Visible; c[Win] = Enabled;\n"
                                            "  ghost[a] = Enabled; a[ghost] = Enabled; b[c] = Shiny; b[a] = 7; }\n"));
  ASSERT_NE(pBlock, nullptr);
  ASSERT_TRUE(pWindow->InstallProperties(pBlock.get())) << Errors().Describe();
  TGUIWidget* pA = Child(pWindow.get(), "a");
  TGUIWidget* pB = Child(pWindow.get(), "b");
  TGUIWidget* pC = Child(pWindow.get(), "c");
  // From the list only Enabled is usable, since Shiny is unknown and 3 is no name. With Selected
  // from the second entry the mask is 1 | 16, or 17.
  EXPECT_EQ(pA->GetStateSlaveMask(pB), TGUIWidget::STATE_ENABLED | TGUIWidget::STATE_SELECTED);
  EXPECT_EQ(pWindow->GetStateSlaveMask(pC), TGUIWidget::STATE_VISIBLE);
  EXPECT_EQ(pC->GetStateSlaveMask(pWindow.get()), TGUIWidget::STATE_ENABLED);
  // Both entries with b as master are refused, and no empty slave record is left behind.
  EXPECT_EQ(pB->GetStateSlaves().Count(), 0);
  for (const char* szMessage : {"TGUIWidget: Unknown state 'Shiny' for state slave", "TGUIWidget: Unknown child widget 'ghost' given for master of state slave",
                                "TGUIWidget: Unknown child widget 'ghost' given for slave of state master",
                                "TGUIWidget: Incorrect type of 'stateslave' property"})
    EXPECT_TRUE(Errors().Saw(szMessage)) << szMessage << Errors().Describe();
  // Once from inside the list and once from the single name, so both paths check their states.
  EXPECT_EQ(Errors().Count("Unknown state 'Shiny'"), 2);

  PProperties oOut;
  ASSERT_TRUE(pWindow->Serialise(&oOut));
  const PProperties* pSlaves = oOut.GetOptionalProperties(TPString8("stateslaves"));
  ASSERT_NE(pSlaves, nullptr);
  const PPropertyValue* pNames = pSlaves->FindProperty(TPString8("a"), TPString8("b"));
  ASSERT_NE(pNames, nullptr);
  // The two entries of the source come back as one list, with Enabled ahead of Selected.
  ASSERT_EQ(pNames->GetArray()->GetSize(), 2);
  EXPECT_EQ(pNames->GetArray()->GetValue(0)->GetTPString8(), TPString8("Enabled"));
  EXPECT_EQ(pNames->GetArray()->GetValue(1)->GetTPString8(), TPString8("Selected"));
  // One property for each surviving pair: a[b], Win[c] and c[Win].
  EXPECT_EQ(pSlaves->GetProperties().Count(), 3);

  // Without slaves no block is written, but the focus map always is.
  std::unique_ptr<TTestWindow> pPlain(MakeWindow({"x"}));
  PProperties oPlain;
  ASSERT_TRUE(pPlain->Serialise(&oPlain));
  EXPECT_EQ(oPlain.FindProperty(TPString8("stateslaves")), nullptr);
  EXPECT_NE(oPlain.FindProperty(TPString8("focusmap")), nullptr);
}

TEST_F(TGUIWindowTest, DetachingASubtreeDropsEveryReferenceIntoIt)
{
  std::unique_ptr<TTestWindow> pWindow(MakeWindow({"panel", "ok"}));
  TGUIWidget* pPanel = Child(pWindow.get(), "panel");
  TGUIWidget* pOk = Child(pWindow.get(), "ok");
  // The widget sits two levels down, so removing its parent must clear references to more than the
  // direct child.
  TFocusableWidget* pInner = new TFocusableWidget;
  pInner->SetName(TPString8("inner"));
  pPanel->AppendChild(pInner);
  pWindow->SetDefaultFocus(pInner);
  pWindow->SetNeighbour(pOk, TGUIWidget::DIRECTION_EAST, pInner);
  pWindow->SetNeighbour(pInner, TGUIWidget::DIRECTION_WEST, pOk);
  // A link and a slave entry from "ok" to itself touch nothing that is removed. They must survive,
  // which shows that the clearing is selective.
  pWindow->SetNeighbour(pOk, TGUIWidget::DIRECTION_WEST, pOk);
  pOk->AddStateSlave(pInner, TGUIWidget::STATE_SELECTED);
  pOk->AddStateSlave(pOk, TGUIWidget::STATE_SELECTED);

  // Two of the three links have "inner" at one end and go with the panel.
  pWindow->RemoveChild(pPanel);
  EXPECT_EQ(pWindow->GetDefaultFocus(), nullptr);
  EXPECT_EQ(pWindow->GetRememberedFocus(), nullptr);
  EXPECT_EQ(pWindow->GetNumNeighbours(), 1);
  EXPECT_EQ(pOk->GetStateSlaveMask(pInner), 0u);
  EXPECT_EQ(pOk->GetStateSlaveMask(pOk), TGUIWidget::STATE_SELECTED);
  // RemoveChild only detaches, so the panel has to be deleted separately here.
  pPanel->Delete();
  // Nothing follows the deleted widgets.
  pOk->SetFlags(TGUIWidget::STATE_SELECTED, TGUIWidget::STATE_SELECTED);
  EXPECT_EQ(pWindow->GetInitialFocus(), pWindow.get());
}

TEST_F(TGUIWindowTest, ACopyPointsItsFocusLinksAndSlavesAtItsOwnWidgets)
{
  std::unique_ptr<testsupport::TTestGUIWindow> pWindow(new testsupport::TTestGUIWindow("Win"));
  testsupport::TTestGUIButton* pA = new testsupport::TTestGUIButton("a");
  testsupport::TTestGUIButton* pB = new testsupport::TTestGUIButton("b");
  // Left without a name on purpose: the copy finds its counterparts by name, so links and slave
  // entries to this widget cannot be carried over.
  testsupport::TTestGUIButton* pUnnamed = new testsupport::TTestGUIButton;
  pWindow->AppendChild(pA);
  pWindow->AppendChild(pB);
  pWindow->AppendChild(pUnnamed);
  pWindow->SetDefaultFocus(pB);
  pWindow->SetNeighbour(pA, TGUIWidget::DIRECTION_SOUTH, pB);
  pWindow->SetNeighbour(pB, TGUIWidget::DIRECTION_NORTH, pUnnamed);
  // The window's own entries survive the copy (it has no parent there).
  pWindow->AddStateSlave(pA, TGUIWidget::STATE_ENABLED);
  pWindow->AddStateSlave(pWindow.get(), TGUIWidget::STATE_SELECTED);
  pWindow->AddStateSlave(pUnnamed, TGUIWidget::STATE_SELECTED);

  // Of the two links only a to b can be made again. The one from b to the unnamed widget is
  // reported and dropped, which leaves one.
  std::unique_ptr<TGUIWindow> pCopy(static_cast<TGUIWindow*>(pWindow->Clone()));
  EXPECT_TRUE(Errors().Saw("TGUIWindow 'Win': North neighbour of widget 'b' does not have a name!")) << Errors().Describe();
  TGUIWidget* pCopyA = pCopy->FindChild("a");
  TGUIWidget* pCopyB = pCopy->FindChild("b");
  ASSERT_NE(pCopyA, pA);
  EXPECT_EQ(pCopy->GetDefaultFocus(), pCopyB);
  EXPECT_EQ(pCopy->GetRememberedFocus(), nullptr);
  EXPECT_EQ(pCopy->GetNumNeighbours(), 1);
  EXPECT_EQ(pCopy->GetNeighbour(pCopyA, TGUIWidget::DIRECTION_SOUTH), pCopyB);
  EXPECT_EQ(pCopy->GetStateSlaveMask(pCopyA), TGUIWidget::STATE_ENABLED);
  // Slaves without a namesake in the copy are dropped.
  ASSERT_EQ(pCopy->GetStateSlaves().Count(), 1);
  // Clearing Enabled on the copy must reach the copy's a and leave the original's alone, which
  // proves that the slave entry points into the new tree.
  pCopy->SetFlags(TGUIWidget::STATE_ENABLED | TGUIWidget::STATE_SELECTED, 0);
  EXPECT_TRUE(pA->GetFlags() & TGUIWidget::STATE_ENABLED);
  EXPECT_FALSE(pCopyA->GetFlags() & TGUIWidget::STATE_ENABLED);
  EXPECT_FALSE(pCopy->GetFlags() & TGUIWidget::STATE_SELECTED);
}

TEST_F(TGUITest, AWindowDialogWithChildrenStylesAndSlavesSavesAndReloadsEqual)
{
  // The section and the font are registered before loading, because the text refers to both by
  // name.
  AddSection("Icon", 8, 8);
  AddFont("F");
  // The second widget gives its type as "Ignored": the class comes from the style Boxed, whose
  // widget is TFakeStyledWidget. Its title and icon are parameters of that style, not properties
  // of the class.
  const std::string oText =
      "[style]\ntype = TGUIStyle;\nwidget = TFakeStyledWidget;\nname = Boxed;\nparam = { title, icon };\n"
      "component[border] { state {\n"
      "  component { type = TGUITextComponent; element[text] { param = title; label { font = F; } } }\n"
      "  component { type = TGUIIconComponent; element[icon] { param = icon; texture { name = Icon; } } } } }\n"
      "[dialog]\ntype = TFakeGUIWindow;\nname = Pause;\nxpos = 10;\nypos = 20;\nwidth = 200;\nheight = 100;\nsizemode_horiz = fixed;\n"
      "sizemode_vert = fixed;\nalpha = 0.5;\ndefault_focus = resume;\n"
      "widget { type = TFakeGUIWidget; name = resume; placemode = fixed; Selected = true; animsync = 1.5; }\n"
      "widget { type = Ignored; style = Boxed; name = box; title = Paused; icon = Icon; }\n"
      "focusmap { resume[South] = box; }\nstateslaves { resume[box] = { Selected }; }\n";
  ASSERT_TRUE(Load(oText)) << Errors().Describe();
  TGUIWindow* pPause = static_cast<TGUIWindow*>(Manager().FindDialog(TPString8("Pause"), -1));
  ASSERT_NE(pPause, nullptr);
  // Runs on the loaded window and again on the one read back. A failing ASSERT leaves just this
  // lambda, and the test goes on after the call.
  const auto Check = [&](TGUIWindow* a_pWindow) {
    ASSERT_TRUE(a_pWindow->IsA(&TGetClass(TFakeGUIWindow)));
    EXPECT_EQ(a_pWindow->GetX(), 10);
    EXPECT_EQ(a_pWindow->GetWidth(), 200);
    EXPECT_EQ(a_pWindow->GetAlpha(), 0.5f);
    TGUIWidget* pResume = a_pWindow->FindChild("resume");
    TGUIWidget* pBox = a_pWindow->FindChild("box");
    ASSERT_NE(pResume, nullptr);
    ASSERT_NE(pBox, nullptr);
    // The children keep the order of their blocks in the text.
    EXPECT_EQ(a_pWindow->GetChild(0), pResume);
    EXPECT_TRUE(pBox->IsA(&TGetClass(TFakeStyledWidget)));
    // The block names Selected alone; Enabled and Visible are on by default.
    EXPECT_EQ(pResume->GetFlags(), TGUIWidget::STATE_ENABLED | TGUIWidget::STATE_VISIBLE | TGUIWidget::STATE_SELECTED);
    EXPECT_EQ(pResume->GetAnimationTimeOffset(), 1.5f);
    EXPECT_EQ(pResume->GetPlaceMode(), TUINT32(TGUIWidget::PLACE_FIXED));
    PPropertyValue oValue;
    pBox->GetStyleParameter(oValue, 0);
    EXPECT_EQ(std::u16string(oValue.GetString()), u"Paused");
    pBox->GetStyleParameter(oValue, 1);
    // The parameter holds the registered section itself, not a copy, so comparing pointers is
    // enough.
    EXPECT_EQ(oValue.GetPointer(), Section("Icon"));
    EXPECT_EQ(a_pWindow->GetDefaultFocus(), pResume);
    EXPECT_EQ(a_pWindow->GetNeighbour(pResume, TGUIWidget::DIRECTION_SOUTH), pBox);
    EXPECT_EQ(pResume->GetStateSlaveMask(pBox), TGUIWidget::STATE_SELECTED);
  };
  Check(pPause);
  const std::string oSaved = Save();
  EXPECT_NE(oSaved.find("title = Paused;"), std::string::npos) << oSaved;
  // The written dialog block read into a new window gives the same window.
  const size_t uiStart = oSaved.find("[dialog]\n");
  ASSERT_NE(uiStart, std::string::npos);
  const size_t uiBody = uiStart + std::string("[dialog]\n").size();
  // The block ends before the blank line and bracket of the next one. If no other block follows,
  // find gives npos, the difference is still longer than the rest, and substr takes everything to
  // the end.
  const std::string oBody = oSaved.substr(uiBody, oSaved.find("\n\n[", uiBody) - uiBody);
  std::unique_ptr<PProperties> pBlock(Parse(oBody));
  ASSERT_NE(pBlock, nullptr) << oBody;
  // This window is built outside the manager, but its block still names the style and the section,
  // so both have to be registered while it is read.
  std::unique_ptr<TFakeGUIWindow> pCopy(new TFakeGUIWindow);
  ASSERT_TRUE(pCopy->InstallProperties(pBlock.get())) << Errors().Describe();
  Check(pCopy.get());
  PProperties oFirst, oSecond;
  pPause->Serialise(&oFirst);
  pCopy->Serialise(&oSecond);
  // Compares the number of properties written by both windows; the values are covered by Check.
  EXPECT_EQ(oFirst.GetProperties().Count(), oSecond.GetProperties().Count());
}

TEST_F(TGUITest, WidgetBlocksReportWhatTheyRefuse)
{
  struct Case
  {
    const char* szText;
    const char* szMessage;
  } aCases[] = {
      {"type = TFakeGUIWidget; style = 4;\n", "TGUIWidget: Incorrect type of 'style' property"},
      {"type = TFakeGUIWidget; layout = 4;\n", "TGUIWidget: Incorrect type of 'layout' property"},
      {"type = TFakeGUIWidget; layout { type = TFakeGUIWidget; }\n", "TGUIWidget: Incorrect type of 'layout' property"},
      {"type = TFakeGUIWidget; widget = 3;\n", "TGUIWidget: Incorrect type of 'widget' property"},
      {"type = TFakeGUIWidget; widget { type = TGUIStyle; }\n", "TGUIWidget: Incorrect type of 'widget' property"},
      {"type = TFakeGUIWidget; widget { type = TFakeGUIWidget; style = Nowhere; }\n", "TGUIWidget: Unknown widget style 'Nowhere'"},
      {"type = TFakeGUIWidget; style = Boxed; icon = Missing;\n", "TGUIWidget: Cannot find texture section Missing for style parameter 'icon'"},
      {"type = TFakeGUIWidget; style = Boxed; title = 3;\n", "TGUIWidget: Incorrect type of style parameter 'title'"},
  };
  // The style has to exist before the loop, because the last two cases need its parameters to be
  // refused for their values.
  TGUIStyle* pStyle = Manager().CreateStyle(TGUIWidget::GetClassInfo(), TPString8("Boxed"), &TGetClass(TGUIStyle));
  pStyle->AddParameter(TPString8("title"), &PPropertyValue::TYPE_STRING16);
  pStyle->AddParameter(TPString8("icon"), &TGetClass(TGUITextureSection));
  for (const Case& rCase : aCases)
  {
    std::unique_ptr<PProperties> pBlock(Parse(rCase.szText));
    ASSERT_NE(pBlock, nullptr) << rCase.szText;
    std::unique_ptr<TFakeGUIWidget> pWidget(new TFakeGUIWidget);
    // Cleared for each case, so that the message of an earlier one cannot satisfy the check.
    Errors().Clear();
    EXPECT_FALSE(pWidget->InstallProperties(pBlock.get())) << rCase.szText;
    EXPECT_TRUE(Errors().Saw(rCase.szMessage)) << rCase.szText << Errors().Describe();
  }
  // A wrong "alpha" is reported and skipped; an unknown style is no error.
  std::unique_ptr<PProperties> pBlock(Parse("type = TFakeGUIWidget; alpha = high; style = Unknown; name = w;\n"));
  std::unique_ptr<TFakeGUIWidget> pWidget(new TFakeGUIWidget);
  Errors().Clear();
  EXPECT_TRUE(pWidget->InstallProperties(pBlock.get()));
  EXPECT_EQ(pWidget->GetAlpha(), 1.0f);
  EXPECT_EQ(pWidget->GetStyle(), nullptr);
  // Exactly one message, the one for alpha; a second would mean that the style had been reported
  // too.
  EXPECT_EQ(Errors().Messages().size(), 1u) << Errors().Describe();
}
