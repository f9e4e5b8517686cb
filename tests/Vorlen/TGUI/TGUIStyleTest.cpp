// Styles: state entries chosen by condition, slot sizes and hit tests,
// parameters and the widgets that use them, overrides, copies, and what a
// style block reads, refuses and writes back.
#include <memory>
#include <string>
#include <vector>

#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "TGUI/TGUIComponentData.h"
#include "TGUI/TGUIStyle.h"
#include "TGUI/TGUIStyleParameterInfo.h"
#include "TGUI/TGUITextComponent.h"
#include "TGUITestSupport.h"
#include "support/TRecordingDisplayContext.h"

using namespace Vorlen;
using namespace tguitest;
using testsupport::TRecordingDisplayContext;

namespace guistyletest {

// Loads styles from text written in the tests. The style's two slots are addressed by number as
// well as by name: 0 is the background and 1 the border.
class TGUIStyleTest : public TGUITest
{
protected:
  void SetUp() override
  {
    TGUITest::SetUp();
    // Each section is half as high as it is wide, so s32 is 32 x 16 and s4 is 4 x 2. The size test
    // is worked out from these numbers.
    for (int iWidth : {4, 8, 16, 32}) AddSection(("s" + std::to_string(iWidth)).c_str(), iWidth, iWidth / 2);
  }

  // An icon component block of the section.
  static std::string Icon(const char* a_szSection)
  {
    // The icon stretches in both directions, and the whole component is one line of text so that
    // several can be strung together inside a state block.
    return std::string("component { type = TGUIIconComponent; element[icon] { fillx = stretch; filly = stretch; texture { name = ") +
           a_szSection + "; } } }\n";
  }

  // The body goes in unchecked after the fixed head, so tests can pass malformed blocks as well.
  static std::string StyleBlock(const std::string& a_rName, const std::string& a_rBody)
  {
    return "[style]\ntype = TGUIStyle;\nwidget = TFakeStyledWidget;\nname = " + a_rName + ";\n" + a_rBody;
  }

  TGUIStyle* Style(const char* a_szName) { return Manager().FindStyle(TPString8(a_szName)); }

  // The sections the style draws for the state, both slots 100 x 50.
  std::vector<std::string> Drawn(const TGUIStyle* a_pStyle, TUINT32 a_uiState)
  {
    // One entry for each slot; the style reads both when it renders.
    TGUIComponentData aData[2];
    for (TGUIComponentData& rData : aData) rData.SetRect(TGUIRect(0, 0, 100, 50));
    TRecordingDisplayContext oContext;
    a_pStyle->Render(oContext, nullptr, a_uiState, nullptr, aData);
    std::vector<std::string> aNames;
    // The calls are kept in drawing order, so comparing the names also checks which component is
    // drawn first.
    for (const auto& rCall : oContext.Calls()) aNames.push_back(rCall.oSection);
    return aNames;
  }
};

}  // namespace guistyletest

using namespace guistyletest;

TEST_F(TGUIStyleTest, TheFirstMatchingStateEntryIsDrawnAndEqualConditionsShareOneEntry)
{
  const std::string oText =
      StyleBlock("enabledfirst", "component[background] { state { Enabled = true; " + Icon("s4") + Icon("s8") + "} state { " + Icon("s16") +
                                     "} state { Enabled = true; " + Icon("s32") + "} }\n") +
      StyleBlock("defaultfirst", "component[border] { state { Nowhere = true; " + Icon("s16") + "} state { Enabled = true; " + Icon("s4") + "} }\n");
  ASSERT_TRUE(Load(oText)) << Errors().Describe();
  EXPECT_TRUE(Errors().Messages().empty()) << Errors().Describe();
  const TGUIStyle* pFirst = Style("enabledfirst");
  ASSERT_NE(pFirst, nullptr);
  // Three state blocks make two entries: the third repeats the condition of the first, so its
  // component joins that entry at the end.
  ASSERT_EQ(pFirst->GetSlotStyle(0)->GetEntries().Count(), 2);
  // s16 is missing although its entry has no condition and would match too; the search stops at
  // the first match.
  EXPECT_EQ(Drawn(pFirst, TGUIWidget::STATE_ENABLED), (std::vector<std::string>{"s4", "s8", "s32"}));
  // With Enabled clear the first entry fails and the one without a condition is used.
  EXPECT_EQ(Drawn(pFirst, 0), (std::vector<std::string>{"s16"}));

  // A block naming only unknown variables matches every state and, first,
  // shadows the entry for Enabled.
  const TGUIStyle* pDefault = Style("defaultfirst");
  EXPECT_EQ(Drawn(pDefault, TGUIWidget::STATE_ENABLED), (std::vector<std::string>{"s16"}));
  // The entry is found in slot 1 for state 0, while the background slot, which this style leaves
  // empty, gives null below.
  EXPECT_EQ(pDefault->FindStateEntry(TPString8("border"), 0), pDefault->GetSlotStyle(1)->GetEntries().Begin());
  EXPECT_EQ(pDefault->FindStateEntry(TPString8("background"), 0), nullptr);
  // The question covers every entry of the style, not only the one a given state would draw.
  EXPECT_TRUE(pFirst->UsesTextureSection(Section("s32")));
  EXPECT_FALSE(pDefault->UsesTextureSection(Section("s8")));
}

TEST_F(TGUIStyleTest, SlotSizesTakeTheLargestComponentAndHitTestsTheInnerRectangle)
{
  ASSERT_TRUE(Load(StyleBlock("sized", "component[background] { marginleft = 2; marginright = 3; margintop = 1; state { Enabled = true; " + Icon("s32") +
                                           "} state { Enabled = false; " + Icon("s8") +
                                           "component { type = TGUIIconComponent; marginbottom = 40; element[icon] { texture { name = s4; } } } } }\n")))
      << Errors().Describe();
  const TGUIStyle* pStyle = Style("sized");
  TINT32 iWidth = 0, iHeight = 0;
  // The components of both entries count, whatever the state. The widest is s32 with 32, plus the
  // slot's margins 2 + 3. The highest is the s4 component, 2 high with a bottom margin of 40, so
  // 42, plus the slot's top margin of 1.
  EXPECT_TRUE(pStyle->GetSlotSize(0, nullptr, iWidth, iHeight));
  EXPECT_EQ(iWidth, 32 + 5);
  EXPECT_EQ(iHeight, 42 + 1);
  TBOOL bFits = TFALSE;
  // A slot without entries has size zero and therefore fits into any space, here 10 x 10.
  pStyle->GetSlotSize(1, nullptr, iWidth, iHeight, 10, 10, bFits);
  EXPECT_EQ(iWidth + iHeight, 0);
  EXPECT_TRUE(bFits);

  TGUIComponentData aData[2];
  // The rectangle is given as x, y, width and height. The margins take 5 from the width and 1 from
  // the height, so x runs from 12 to 26 and y from 11 to 29; 27 and 11 in x are just outside on
  // either side.
  aData[0].SetRect(TGUIRect(10, 10, 20, 20));
  // Inner: (12, 11, 15, 19).
  EXPECT_TRUE(pStyle->HitTest(nullptr, 12, 11, 0, nullptr, aData));
  EXPECT_TRUE(pStyle->HitTest(nullptr, 26, 29, 0, nullptr, aData));
  EXPECT_FALSE(pStyle->HitTest(nullptr, 27, 15, 0, nullptr, aData));
  EXPECT_FALSE(pStyle->HitTest(nullptr, 11, 15, 0, nullptr, aData));
  // The border slot has no entries, so its rectangle never hits.
  aData[1].SetRect(TGUIRect(0, 0, 100, 100));
  EXPECT_FALSE(pStyle->HitTest(nullptr, 50, 50, 0, nullptr, aData));
}

TEST_F(TGUIStyleTest, BadSlotsStatesAndComponentsRefuseTheStyle)
{
  // Each body has one mistake at a different depth: the state, the component, its missing type,
  // and its class name. TGUIComponent is turned down with the same message as the made-up
  // TGUIBlob. The last case spoils the slot block itself.
  const struct
  {
    const char* szBody;
    const char* szMessage;
  } aCases[] = {
      {"component[background] { state = 5; }", "TGUIStyle: Incorrect type of 'state' property"},
      {"component[background] { state { component = 4; } }", "TGUIStyle: Incorrect type of 'component' property"},
      {"component[background] { state { component { marginleft = 1; } } }", "TGUIStyle: Unspecified component class!"},
      {"component[background] { state { component { type = TGUIBlob; } } }", "TGUIStyle: Unknown component class 'TGUIBlob'"},
      {"component[background] { state { component { type = TGUIComponent; } } }", "TGUIStyle: Unknown component class 'TGUIComponent'"},
      {"component[border] = 3;", "Incorrect type of 'component[border]' property"},
  };
  for (const auto& rCase : aCases)
  {
    // Cleared in each round, so that a message left by an earlier case can't satisfy this one.
    Errors().Clear();
    // Loading still succeeds when a style in the file is refused; the fault is seen only in the
    // messages and in the style being absent.
    EXPECT_TRUE(Load(StyleBlock("bad", rCase.szBody))) << rCase.szBody;
    EXPECT_TRUE(Errors().Saw(rCase.szMessage)) << rCase.szBody << Errors().Describe();
  }
  // Only the mistyped slot block is skipped; the style stays.
  ASSERT_EQ(Manager().GetStyles().Count(), 1);
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();

  // A component that fails its own load stays in its entry.
  Errors().Clear();
  ASSERT_TRUE(Load(StyleBlock("kept", "component[background] { state { component { type = TGUIIconComponent; function[alpha] { } } } }")));
  ASSERT_NE(Style("kept"), nullptr);
  // The empty function block is an error for the component, but neither the component nor its
  // style is dropped.
  EXPECT_EQ(Style("kept")->GetSlotStyle(0)->GetEntries().Begin()->GetComponents().Count(), 1);
}

TEST_F(TGUIStyleTest, ParametersAreCappedAndWidgetsFollowTheirStyle)
{
  ASSERT_TRUE(Load(StyleBlock("params", "param = { first, second };\n")));
  TGUIStyle* pStyle = Style("params");
  TFakeStyledWidget* pWidget = static_cast<TFakeStyledWidget*>(pStyle->CreateWidget());
  ASSERT_NE(pWidget, nullptr);
  EXPECT_EQ(pWidget->GetNumStyleParameters(), 2);
  Manager().AddDialog(pWidget, TGUISkuFunction());

  // Set while the style has two parameters, to see below that the widget keeps the value when its
  // list grows to 16.
  pWidget->SetStyleParameter(0, PPropertyValue(u"kept"));
  // Adding a name that exists returns its index and leaves the count alone.
  EXPECT_EQ(pStyle->AddParameter(TPString8("first"), &PPropertyValue::TYPE_STRING16), 0);
  EXPECT_EQ(pStyle->GetNumParameters(), 2);
  // Indices 2 to 15 fill the style up to its limit of 16, and the widget follows without being
  // told by the test.
  for (int i = 2; i < 16; i++) EXPECT_EQ(pStyle->AddParameter(TPString8(("p" + std::to_string(i)).c_str()), nullptr), i);
  EXPECT_EQ(pWidget->GetNumStyleParameters(), 16);
  PPropertyValue oValue;
  pWidget->GetStyleParameter(oValue, 0);
  EXPECT_EQ(std::u16string(oValue.GetString()), u"kept");
  // With 16 in place a new name gets -1 and nothing is added.
  EXPECT_EQ(pStyle->AddParameter(TPString8("p16"), nullptr), -1);
  EXPECT_EQ(pStyle->GetNumParameters(), 16);
  EXPECT_EQ(pStyle->GetParameter(TPString8("p15"))->GetIndex(), 15);

  // The caller owns the clone, hence the unique_ptr.
  std::unique_ptr<TGUIStyle> pCopy(pStyle->Clone());
  EXPECT_TRUE(pCopy->HasSameParameters(pStyle));
  // The name is already there with another type, so this changes the type and not the count.
  // HasSameParameters then differs, which shows that it compares types too.
  pCopy->AddParameter(TPString8("first"), &TGetClass(TGUITextureSection));
  EXPECT_FALSE(pCopy->HasSameParameters(pStyle));

  // Overrides are set on the widgets; an unknown name changes nothing.
  pWidget->SetFlags(TGUIWidget::STATE_ENABLED, TGUIWidget::STATE_ENABLED);
  pStyle->SetWidgetProperty(TPString8("Enabled"), PPropertyValue(false));
  pStyle->SetWidgetProperty(TPString8("Unheard"), PPropertyValue(3));
  EXPECT_EQ(pWidget->GetFlags() & TGUIWidget::STATE_ENABLED, 0u);
  pStyle->RemoveWidgetProperty(TPString8("Unheard"));
  EXPECT_FALSE(pStyle->HasWidgetProperty(TPString8("Unheard")));
  // Only Enabled is left, since Unheard was removed again.
  EXPECT_EQ(pStyle->GetWidgetProperties().Count(), 1);
}

TEST_F(TGUIStyleTest, AStyleWithTwoEntriesOfTwoComponentsSurvivesASaveAndReload)
{
  // The text holds one thing of each kind that has to come back: margins on the style, the slot
  // and a component, a parameter, an override, a condition with a negated flag, and an entry with
  // nothing in it.
  const std::string oText = StyleBlock(
      "framed", "marginleft = 4;\nparam = { caption };\nwidgetprop { Enabled = false; Other = 1; }\n"
                "component[border] { margintop = 3; state { Enabled = true; Focused = false; " +
                    Icon("s4") + Icon("s8") + "} state { " + Icon("s16") +
                    "component { type = TGUITextComponent; marginleft = 1; element[text] { param = caption; label { font = none; } } } } "
                    "state { Selected = true; } }\n");
  ASSERT_TRUE(Load(oText)) << Errors().Describe();
  const std::string oSaved = Save();
  // The sections stay: the writer's block order is not the file's.
  Manager().DeleteStyles();
  // The styles were deleted first, so whatever is found below was read from the saved text and not
  // left over from the first load.
  ASSERT_TRUE(Manager().LoadDefinitionFile(TString8("saved.gui"))) << Errors().Describe() << oSaved;
  const TGUIStyle* pStyle = Style("framed");
  ASSERT_NE(pStyle, nullptr) << oSaved;
  EXPECT_EQ(pStyle->GetMarginLeft(), 4);
  EXPECT_EQ(pStyle->GetNumParameters(), 1);
  // The param list names no type. The parameter is used only by the text element, and it comes
  // back as a 16-bit string.
  EXPECT_EQ(pStyle->GetParameter(0)->GetType(), &PPropertyValue::TYPE_STRING16);
  EXPECT_TRUE(pStyle->GetSlotStyle(0)->GetEntries().IsEmpty());
  const TGUIStyle::SlotStyle* pBorder = pStyle->GetSlotStyle(1);
  EXPECT_EQ(pBorder->GetMarginTop(), 3);
  // The entry without components is not written.
  ASSERT_EQ(pBorder->GetEntries().Count(), 2) << oSaved;
  const TGUIStyle::StateEntry* pFirst = pBorder->GetEntries().Begin();
  // "Focused = false" puts the flag into the mask but not into the value, so the entry asks for
  // Focused to be clear and doesn't merely ignore it.
  EXPECT_EQ(pFirst->GetCondition().uiMask, TGUIWidget::STATE_ENABLED | TGUIWidget::STATE_FOCUSED);
  EXPECT_EQ(pFirst->GetCondition().uiValue, TGUIWidget::STATE_ENABLED);
  ASSERT_EQ(pFirst->GetComponents().Count(), 2);
  // The tail is s8, so the order of the components survived the round trip.
  EXPECT_EQ(pFirst->GetComponents().Tail()->GetElement(0)->GetSection(), Section("s8"));
  const TGUIStyle::StateEntry* pSecond = pFirst->Next();
  EXPECT_EQ(pSecond->GetCondition().uiMask, 0u);
  ASSERT_EQ(pSecond->GetComponents().Count(), 2);
  EXPECT_TRUE(pSecond->GetComponents().Tail()->IsA(&TGetClass(TGUITextComponent)));
  EXPECT_EQ(pSecond->GetComponents().Tail()->GetMarginLeft(), 1);
  // An element refers to its parameter by number counted from 1, so caption, at index 0 in the
  // style, is 1 here.
  EXPECT_EQ(pSecond->GetComponents().Tail()->GetElement(0)->GetParameter(), 1);
  // Only overrides the class has descriptors for were read.
  ASSERT_EQ(pStyle->GetWidgetProperties().Count(), 1);
  // This is the override for Enabled; Other was dropped on reading.
  EXPECT_FALSE(pStyle->GetWidgetProperties().Begin()->GetValue().GetBoolean());
  // Margins are written even when they are zero.
  EXPECT_NE(oSaved.find("marginbottom = 0"), std::string::npos) << oSaved;
}
