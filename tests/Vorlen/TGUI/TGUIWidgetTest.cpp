// Widgets: the tree and its order, state bits with their slaves, geometry
// and hit tests, the drawing walk through the recording display context,
// key bindings and copies, and the style's parameter arrays.
#include <memory>
#include <string>
#include <vector>

#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "TGUI/TGUIComponentData.h"
#include "TGUI/TGUIStyle.h"
#include "TGUI/TGUITextureSection.h"
#include "TGUITestSupport.h"
#include "support/TRecordingDisplayContext.h"
#include "support/TTestGUIWidgets.h"

using namespace Vorlen;
using namespace tguitest;
using testsupport::TTestGUIButton;
using testsupport::TTestGUIWidget;

namespace guiwidgettest {

// Records the modulation colour's alpha each widget draws under.
class TAlphaProbe : public TTestGUIWidget
{
public:
  TAlphaProbe(const char* a_szName, std::vector<std::string>* a_pLog) : TTestGUIWidget(a_szName), m_pLog(a_pLog) {}
  // Logs the name, the alpha and the origin of the current region, as in "child a127 @111,22". The
  // return value tells RenderTree whether to suspend after this widget. The cast requires that the
  // walk runs on a recording context.
  TBOOL Render(TGUIDisplayContext* a_pContext) override
  {
    const TColor oColour = static_cast<testsupport::TRecordingDisplayContext*>(a_pContext)->Modulation();
    const TGUIRect& rRegion = a_pContext->GetRegion();
    m_pLog->push_back(std::string(GetName().GetString()) + " a" + std::to_string(oColour.a) + " @" + std::to_string(rRegion.x) + "," +
                      std::to_string(rRegion.y));
    return m_bSuspend;
  }
  bool m_bSuspend = false;

private:
  std::vector<std::string>* m_pLog;
};

// Gives the names of the direct children in list order, so that a test can compare a whole order
// at once.
std::vector<std::string> WidgetChildNames(const TGUIWidget* a_pWidget)
{
  std::vector<std::string> aNames;
  for (const TGUIWidget* pChild = a_pWidget->GetChildren().Begin(); pChild != a_pWidget->GetChildren().End(); pChild = pChild->Next())
    aNames.push_back(pChild->GetName().GetString());
  return aNames;
}

// Builds a widget with one child for each name, in the given order. The caller owns the widget.
TTestGUIWidget* WidgetWithChildren(const char* a_szName, std::initializer_list<const char*> a_aChildren)
{
  TTestGUIWidget* pWidget = new TTestGUIWidget(a_szName);
  for (const char* szChild : a_aChildren) pWidget->AppendChild(new TTestGUIWidget(szChild));
  return pWidget;
}

}  // namespace guiwidgettest

using namespace guiwidgettest;

TEST_F(TGUITest, ChildrenKeepTheirOrderAndAreFoundDepthFirst)
{
  std::unique_ptr<TTestGUIWidget> pRoot(WidgetWithChildren("root", {"a", "b", "c", "d"}));
  TGUIWidget* pA = pRoot->GetChild(0);
  // Two widgets share the name "x", one under a and one under b, so the search order decides which
  // is found.
  pA->AppendChild(new TTestGUIWidget("x"));
  pRoot->GetChild(1)->AppendChild(new TTestGUIWidget("x"));
  // A grandchild before a later sibling of its parent; never the widget itself.
  EXPECT_EQ(pRoot->FindChild("x"), pA->GetChild(0));
  EXPECT_EQ(pRoot->FindChild("root"), nullptr);
  EXPECT_TRUE(pRoot->Contains(pA->GetChild(0)));
  // Contains is strict: a widget does not contain itself.
  EXPECT_FALSE(pA->Contains(pA));

  struct Case
  {
    int iPosition;
    std::vector<std::string> aOrder;
  } aCases[] = {{0, {"c", "a", "b", "d"}}, {-1, {"a", "b", "d", "c"}}, {9, {"a", "b", "d", "c"}}, {1, {"a", "c", "b", "d"}}, {-3, {"a", "b", "c", "d"}}};
  // Each case starts from a, b, c, d and moves c from index 2. Both -1 and a position past the end
  // put it last, while -3 leaves the order as it was.
  for (const Case& rCase : aCases)
  {
    std::unique_ptr<TTestGUIWidget> pList(WidgetWithChildren("list", {"a", "b", "c", "d"}));
    pList->SetChildPosition(pList->GetChild(2), rCase.iPosition);
    EXPECT_EQ(WidgetChildNames(pList.get()), rCase.aOrder) << rCase.iPosition;
  }
  std::unique_ptr<TTestGUIWidget> pList(WidgetWithChildren("list", {"a", "b", "c", "d"}));
  // MoveChild takes an offset and not a position. From index 1 an offset of 5 runs past the end
  // and stops at the last place.
  pList->MoveChild(pList->GetChild(1), 5);
  EXPECT_EQ(WidgetChildNames(pList.get()), (std::vector<std::string>{"a", "c", "d", "b"}));
  // b stands at index 3, and 3 - 2 brings it back to index 1. The next two calls must change
  // nothing: an offset of 0, and MoveDown on the child that is already first.
  pList->MoveChild(pList->GetChild(3), -2);
  pList->MoveChild(pList->GetChild(0), 0);
  pList->GetChild(0)->MoveDown();
  EXPECT_EQ(WidgetChildNames(pList.get()), (std::vector<std::string>{"a", "b", "c", "d"}));
  // The front is the end of the list, in keeping with the hit tests, where a later sibling lies on
  // top.
  pList->GetChild(0)->BringToFront();
  EXPECT_EQ(WidgetChildNames(pList.get()), (std::vector<std::string>{"b", "c", "d", "a"}));

  // A filter that declines a child skips its subtree but still visits it.
  std::vector<std::string> aVisits;
  // The filter declines a, so the "x" below a is missing from the visits while the one below b is
  // there. A parent is visited before its children.
  pRoot->ForEachWidget([](TGUIWidget* a_pWidget, void* a_pLog) { static_cast<std::vector<std::string>*>(a_pLog)->push_back(a_pWidget->GetName().GetString()); },
                       nullptr, [](TGUIWidget* a_pWidget, void*) { return TBOOL(a_pWidget->GetName() != TPString8("a")); }, &aVisits);
  EXPECT_EQ(aVisits, (std::vector<std::string>{"root", "a", "b", "x", "c", "d"}));
  aVisits.clear();
  // Without a visiting callback the walk must still run, and the filter alone records nothing.
  pRoot->ForEachWidget(nullptr, nullptr, [](TGUIWidget*, void*) { return TFALSE; }, &aVisits);
  EXPECT_TRUE(aVisits.empty());
}

TEST_F(TGUITest, StateChangesReachTheSlavesOnceAndUnchangedBitsDoNothing)
{
  std::vector<std::string> aLog;
  std::unique_ptr<TTestGUIWidget> pRoot(new TTestGUIWidget("root"));
  TTestGUIButton* pA = new TTestGUIButton("a", &aLog);
  TTestGUIButton* pB = new TTestGUIButton("b", &aLog);
  pRoot->AppendChild(pA);
  pRoot->AppendChild(pB);
  // Two calls for the same slave are merged into one mask, as the check below shows.
  pA->AddStateSlave(pB, TGUIWidget::STATE_SELECTED);
  pA->AddStateSlave(pB, TGUIWidget::STATE_ENABLED);
  // This closes a circle: a drives b and b drives a. The test therefore also proves that a change
  // does not run round for ever.
  pB->AddStateSlave(pA, TGUIWidget::STATE_SELECTED | TGUIWidget::STATE_ENABLED);
  EXPECT_EQ(pA->GetStateSlaveMask(pB), TGUIWidget::STATE_SELECTED | TGUIWidget::STATE_ENABLED);

  pA->SetFlags(TGUIWidget::STATE_SELECTED, TGUIWidget::STATE_SELECTED);
  // b takes the bit and passes it back, but a already has it, so the chain stops there. One entry
  // is logged, with 16 as the bit of STATE_SELECTED.
  EXPECT_EQ(aLog, (std::vector<std::string>{"b master 16"}));
  EXPECT_TRUE(pB->GetFlags() & TGUIWidget::STATE_SELECTED);
  // Unchanged bits: no slave hears, no cache is dropped.
  aLog.clear();
  // Both bits are already set on a, so although the mask covers them nothing changes and nothing
  // is passed on.
  pA->SetFlags(TGUIWidget::STATE_SELECTED | TGUIWidget::STATE_ENABLED, TGUIWidget::STATE_SELECTED | TGUIWidget::STATE_ENABLED);
  EXPECT_TRUE(aLog.empty());
  // A bit outside the mask does not pass.
  pA->SetFlags(TGUIWidget::STATE_ROLLOVER, TGUIWidget::STATE_ROLLOVER);
  EXPECT_FALSE(pB->GetFlags() & TGUIWidget::STATE_ROLLOVER);
  // The same circle from the other side and with a bit being cleared: a hears of bit 1 and becomes
  // disabled too.
  pB->SetEnabled(false);
  EXPECT_EQ(aLog, (std::vector<std::string>{"a master 1"}));
  EXPECT_FALSE(pA->IsEnabledAndVisible());

  pA->RemoveStateSlave(pB, TGUIWidget::STATE_SELECTED | TGUIWidget::STATE_ENABLED);
  EXPECT_EQ(pA->GetStateSlaveMask(pB), 0u);
  // Joining a parent empties a widget's slaves.
  pRoot->RemoveChild(pB);
  // b still has a as its slave when it is removed; joining the parent again clears that. TTRUE
  // puts it at the head of the children, where AppendChild would put it last.
  pRoot->AddChild(pB, TTRUE);
  EXPECT_EQ(pB->GetStateSlaveMask(pA), 0u);
  EXPECT_EQ(pRoot->GetChild(0), pB);
}

TEST_F(TGUITest, HitTestsPreferTheTopmostChildAndStyledClassesNeedAStyle)
{
  std::unique_ptr<TTestGUIWidget> pRoot(WidgetWithChildren("root", {"low", "high", "hidden"}));
  pRoot->SetSize(100, 100);
  // The three children cover the same square from 10 to 60, so just their order and their state
  // can tell them apart.
  for (TINT32 i = 0; i < 3; i++)
  {
    pRoot->GetChild(i)->SetPosition(10, 10);
    pRoot->GetChild(i)->SetSize(50, 50);
  }
  pRoot->GetChild(2)->SetVisible(false);
  TINT32 iX = 0, iY = 0;
  const TUINT32 uiActive = TGUIWidget::STATE_ENABLED | TGUIWidget::STATE_VISIBLE;
  // The hidden child is topmost but fails the state test, so "high" below it is hit. The point
  // comes back in its coordinates: 20 - 10 and 30 - 10.
  EXPECT_EQ(pRoot->HitTest(20, 30, iX, iY, uiActive, uiActive), pRoot->GetChild(1));
  EXPECT_EQ(iX, 10);
  EXPECT_EQ(iY, 20);
  // No child reaches (80, 80), which leaves the root itself, 100 wide and high.
  EXPECT_EQ(pRoot->HitTest(80, 80, iX, iY, uiActive, uiActive), pRoot.get());
  // A mask of 0 accepts any state, so here the hidden child is found.
  EXPECT_EQ(pRoot->GetChildAt(20, 30, 0, 0), pRoot->GetChild(2));
  EXPECT_EQ(pRoot->GetDeepestChildAt(20, 30, uiActive, uiActive), pRoot->GetChild(1));

  // A class with component slots is hit through its style only.
  TFakeStyledWidget* pStyled = new TFakeStyledWidget;
  pStyled->SetSize(20, 20);
  pRoot->AppendChild(pStyled);
  // The styled widget covers (5, 5) but has no style, and the other children begin at 10, so the
  // hit falls through to the root.
  EXPECT_EQ(pRoot->HitTest(5, 5, iX, iY, uiActive, uiActive), pRoot.get());
  TINT32 iScreenX = 0, iScreenY = 0;
  // The root stands at 0, so the child's position of 10 is all that is added: 1 + 10 and 2 + 10.
  pRoot->GetChild(1)->LocalToScreen(1, 2, iScreenX, iScreenY);
  EXPECT_EQ(iScreenX, 11);
  EXPECT_EQ(iScreenY, 12);
}

TEST_F(TGUITest, SizesFollowTheirModesAndAutomaticAxesWithoutALayoutBecomeZero)
{
  std::unique_ptr<TTestGUIWidget> pRoot(WidgetWithChildren("root", {"a"}));
  // The IfAuto setters store a size without changing the mode, so a later one can still replace
  // it.
  pRoot->SetSizeIfAuto(40, 30);
  EXPECT_EQ(pRoot->GetWidth(), 40);
  // An explicit width makes the horizontal axis fixed. From here the IfAuto calls reach the height
  // alone, which goes to 10 and then to 20.
  pRoot->SetWidth(50);
  EXPECT_EQ(pRoot->GetHorizontalSizeMode(), TUINT32(TGUIWidget::SIZE_FIXED));
  pRoot->SetSizeIfAuto(10, 10);
  pRoot->SetWidthIfAuto(10);
  pRoot->SetHeightIfAuto(20);
  EXPECT_EQ(pRoot->GetWidth(), 50);
  EXPECT_EQ(pRoot->GetHeight(), 20);
  EXPECT_TRUE(pRoot->CanSetWidth());
  // The fixed width stays at 50. The height is still automatic, and with no layout to measure the
  // children it falls to 0.
  pRoot->ComputeSize(-1, -1);
  EXPECT_EQ(pRoot->GetWidth(), 50);
  EXPECT_EQ(pRoot->GetHeight(), 0);
  pRoot->GetChild(0)->SetSize(8, 6);
  // Centring works from the parent's size and is not held at zero: (50 - 8) / 2 is 21, and (0 - 6)
  // / 2 is -3.
  pRoot->GetChild(0)->CenterInParent();
  EXPECT_EQ(pRoot->GetChild(0)->GetX(), 21);
  EXPECT_EQ(pRoot->GetChild(0)->GetY(), -3);
}

TEST_F(TGUITest, TheDrawingWalkSkipsHiddenSubtreesPushesAlphaAndResumes)
{
  std::vector<std::string> aLog;
  std::unique_ptr<TTestGUIWidget> pRoot(new TTestGUIWidget("root"));
  testsupport::TRecordingDisplayContext oContext;
  // A root without children finishes in one call and closes the region it opened.
  EXPECT_EQ(pRoot->RenderTree(&oContext, nullptr), nullptr);
  EXPECT_EQ(oContext.GetRegionIndex(), 0);

  pRoot->SetPosition(100, 0);
  TAlphaProbe* pA = new TAlphaProbe("a", &aLog);
  TAlphaProbe* pChild = new TAlphaProbe("child", &aLog);
  TAlphaProbe* pHidden = new TAlphaProbe("hidden", &aLog);
  TAlphaProbe* pB = new TAlphaProbe("b", &aLog);
  pRoot->AppendChild(pA);
  pA->AppendChild(pChild);
  pRoot->AppendChild(pHidden);
  pHidden->AppendChild(new TAlphaProbe("under", &aLog));
  pRoot->AppendChild(pB);
  // Positions add up along the tree: a is drawn at 100 + 10, 20, and its child at 111, 22.
  pA->SetPosition(10, 20);
  pChild->SetPosition(1, 2);
  // Half of 255 is 127.5, which is logged as 127. b is drawn afterwards at 255 again, so the
  // child's alpha ends with the child.
  pChild->SetAlpha(0.5f);
  pHidden->SetVisible(false);
  EXPECT_EQ(pRoot->RenderTree(&oContext, nullptr), nullptr);
  EXPECT_EQ(aLog, (std::vector<std::string>{"a a255 @110,20", "child a127 @111,22", "b a255 @100,0"}));
  // Both stacks are back at their start, which shows that each push of the walk was matched by a
  // pop.
  EXPECT_EQ(oContext.GetRegionIndex(), 0);
  EXPECT_EQ(oContext.Modulation().a, 255);

  // A suspension at the end of a's subtree leaves the root's region open;
  // the walk goes on from the next sibling. On the last widget it ends the
  // walk normally.
  aLog.clear();
  pChild->m_bSuspend = true;
  pB->m_bSuspend = true;
  // The child suspends and has no sibling of its own, so the walk resumes after a, at the hidden
  // widget. A resume point need not be visible: the next call skips it and goes on to b.
  TGUIWidget* pResume = pRoot->RenderTree(&oContext, nullptr);
  EXPECT_EQ(pResume, pHidden);
  EXPECT_EQ(oContext.GetRegionIndex(), 1);
  // The second call must use the same context, because the root's region is still open on it. The
  // log shows that a and its child are not drawn twice.
  EXPECT_EQ(pRoot->RenderTree(&oContext, pResume), nullptr);
  EXPECT_EQ(aLog, (std::vector<std::string>{"a a255 @110,20", "child a127 @111,22", "b a255 @100,0"}));
  EXPECT_EQ(oContext.GetRegionIndex(), 0);
}

TEST_F(TGUITest, KeyBindingsTakeTheirPressAndCopiesResetTheirParameter)
{
  std::unique_ptr<TTestGUIWidget> pWidget(WidgetWithChildren("w", {"kid"}));
  TGUIWidgetAction* pAction = pWidget->AddAction(0x20001, 5, 9);
  // Binding a button again gives back the existing entry. Its action value is replaced by 6, but
  // the parameter keeps its first value, 9, and not 3.
  EXPECT_EQ(pWidget->AddAction(0x20001, 6, 3), pAction);
  EXPECT_EQ(pAction->iActionValue, 6);
  EXPECT_EQ(pAction->iParameter, 9);
  // This binding has the action value 0. Its press is still taken, as OnButtonDown returns true
  // for it below.
  pWidget->AddAction(0x20002, 0, 4);
  const TInputInterface::InputEvent oFires(nullptr, 0x20001, TInputInterface::EVENT_TYPE_DOWN);
  const TInputInterface::InputEvent oSilent(nullptr, 0x20002, TInputInterface::EVENT_TYPE_DOWN);
  const TInputInterface::InputEvent oOther(nullptr, 0x20003, TInputInterface::EVENT_TYPE_DOWN);
  int iFired = 0;
  TGenericListener oListener;
  // The listener hangs on the emitter of the first binding, so iFired counts presses of that
  // button and no others.
  oListener.Connect(pAction->oEmitter, &iFired, [](void* a_pCount, void*, void*) { return TBOOL(++*static_cast<int*>(a_pCount) > 0); }, 0);
  EXPECT_TRUE(pWidget->OnButtonDown(&oFires, 0));
  EXPECT_TRUE(pWidget->OnButtonDown(&oSilent, 0));
  // A button without a binding is not taken and stays free for others.
  EXPECT_FALSE(pWidget->OnButtonDown(&oOther, 0));
  EXPECT_EQ(iFired, 1);
  oListener.Disconnect();

  pWidget->SetAlpha(0.25f);
  pWidget->SetPosition(3, 4);
  // The copy keeps both bindings and the action value 6, but its parameter starts again at 0.
  // Children are copied as well: "kid" is found in the copy and is a different widget.
  std::unique_ptr<TGUIWidget> pCopy(pWidget->Clone());
  ASSERT_EQ(pCopy->GetActions().Count(), 2);
  EXPECT_EQ(pCopy->GetActions().Head()->iActionValue, 6);
  EXPECT_EQ(pCopy->GetActions().Head()->iParameter, 0);
  EXPECT_EQ(pCopy->GetActions().Head()->uiEnabled, 1);
  EXPECT_EQ(pCopy->GetAlpha(), 0.25f);
  EXPECT_EQ(pCopy->GetX(), 3);
  EXPECT_NE(pCopy->FindChild("kid"), nullptr);
  EXPECT_NE(pCopy->FindChild("kid"), pWidget->FindChild("kid"));
}

TEST_F(TGUITest, AStyleOfAnotherShapeRebuildsTheParameterAndComponentArrays)
{
  // This style belongs to the class with the slots "background" and "border", so a widget that
  // takes it gets two component entries besides its two parameters.
  TGUIStyle* pTwo = Manager().CreateStyle(TFakeStyledWidget::ms_pStyledInfo, TPString8("two"), &TGetClass(TGUIStyle));
  pTwo->AddParameter(TPString8("title"), &PPropertyValue::TYPE_STRING16);
  pTwo->AddParameter(TPString8("icon"), &TGetClass(TGUITextureSection));
  // The second style belongs to the plain widget class and has one parameter and no slots, so both
  // arrays must change their length when the styles are swapped.
  TGUIStyle* pOne = Manager().CreateStyle(TGUIWidget::GetClassInfo(), TPString8("one"), &TGetClass(TGUIStyle));
  pOne->AddParameter(TPString8("count"), &PPropertyValue::TYPE_INT);
  std::unique_ptr<TFakeStyledWidget> pWidget(new TFakeStyledWidget);
  pWidget->SetStyle(pTwo);
  ASSERT_EQ(pWidget->GetNumStyleParameters(), 2);
  EXPECT_EQ(pWidget->GetNumComponentData(), 2);
  PPropertyValue oValue;
  pWidget->GetStyleParameter(oValue, 1);
  // A parameter that was never set already carries the type its style declared.
  EXPECT_TRUE(oValue.IsType(&TGetClass(TGUITextureSection)));
  // Gives both arrays some content, so that the change of style has something to discard.
  pWidget->SetStyleParameterText(0, u"Hi");
  pWidget->SetComponentRect(1, 0, 0, 30, 20);

  pWidget->SetStyle(pOne);
  EXPECT_EQ(pWidget->GetStyle(), pOne);
  EXPECT_EQ(pWidget->GetNumStyleParameters(), 1);
  EXPECT_EQ(pWidget->GetNumComponentData(), 0);
  pWidget->SetStyleParameter(0, PPropertyValue(4));
  // With no style there are no parameters left, not even the count that was just set.
  pWidget->SetStyle(nullptr);
  EXPECT_EQ(pWidget->GetNumStyleParameters(), 0);

  // A parameter appended to the style keeps the earlier values.
  pWidget->SetStyle(pTwo);
  pWidget->SetStyleParameterText(0, u"Kept");
  pTwo->AddParameter(TPString8("extra"), &TGetClass(TGUITextureSection));
  // The style has grown from two parameters to three under a widget that already uses it; this
  // call brings the widget's array into line.
  pWidget->RefreshStyleParameters();
  ASSERT_EQ(pWidget->GetNumStyleParameters(), 3);
  pWidget->GetStyleParameter(oValue, 0);
  EXPECT_EQ(std::u16string(oValue.GetString()), u"Kept");
  pWidget->GetStyleParameter(oValue, 2);
  EXPECT_TRUE(oValue.IsType(&TGetClass(TGUITextureSection)));
  // The style's parameters count as properties of the widget: the specs of the class plus one for
  // each of the three.
  EXPECT_EQ(pWidget->GetNumPropertySpecs(), TGUIWidget::GetClassInfo()->GetPropertySpecs()->Size() + 3);
  EXPECT_NE(pWidget->FindPropertySpec(TPString8("extra")), nullptr);
  EXPECT_TRUE(pWidget->IsPropertySpecApplicable(pWidget->FindPropertySpec(TPString8("extra"))));
}
