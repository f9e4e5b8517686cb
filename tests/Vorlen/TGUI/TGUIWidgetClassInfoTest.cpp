/*
 * Tests the record that describes a widget class: its state variables, its component slots, and
 * the conditions formed from state bits. One test fills records by hand to check order, lookup and
 * registration. The other takes the record of TGUIWidget and checks conditions in both directions,
 * from mask and value to text and from named properties to mask and value.
 */
#include "TGUI/TGUIWidgetClassInfo.h"
#include "TGUITestSupport.h"

using namespace Vorlen;
using namespace tguitest;

namespace guiclassinfotest {

TGUIStateVarInfo Var(const char* a_szName, TUINT32 a_uiBit)
{
  TGUIStateVarInfo oVar;
  oVar.oName = TPString8(a_szName);
  oVar.uiBit = a_uiBit;
  return oVar;
}

}  // namespace guiclassinfotest

using namespace guiclassinfotest;

TEST_F(TGUITest, StateVariablesAreKeptInBitOrderAndInherited)
{
  TGUIWidgetClassInfo oBase;
  // Added out of order on purpose: bit 4 comes before bit 2, yet Focused must end up ahead of
  // Visible.
  for (const auto& rVar : {Var("Enabled", 1), Var("Visible", 4), Var("Focused", 2), Var("Rollover", 8), Var("Selected", 16)}) oBase.AddStateVar(rVar);
  const char* aszOrder[] = {"Enabled", "Focused", "Visible", "Rollover", "Selected"};
  ASSERT_EQ(oBase.GetNumStateVars(), 5);
  for (TINT32 i = 0; i < 5; i++) EXPECT_STREQ(oBase.GetStateVar(i).oName.GetString(), aszOrder[i]);

  TGUIWidgetClassInfo oButton;
  oButton.AddStateVar(Var("Pressed", 32));
  oButton.AddStateVar(Var("Held", 32));
  // The inherited variables arrive last but sort before bit 32, which puts the two own ones at
  // indices 5 and 6. With equal bits they keep the order in which they were added.
  oButton.AddStateVars(oBase.GetStateVars());
  ASSERT_EQ(oButton.GetNumStateVars(), 7);
  EXPECT_STREQ(oButton.GetStateVar(5).oName.GetString(), "Pressed");
  EXPECT_STREQ(oButton.GetStateVar(6).oName.GetString(), "Held");
  EXPECT_EQ(oButton.GetStateVarBit(TPString8("Pressed")), 32u);
  // Names are case sensitive, and an unknown name gives 0, which is no bit at all.
  EXPECT_EQ(oButton.GetStateVarBit(TPString8("pressed")), 0u);
  EXPECT_EQ(oButton.FindStateVar(TPString8("Nothing")), nullptr);

  oButton.AddComponentSlot(TPString8("background"));
  oButton.AddComponentSlot(TPString8("border"));
  // A repeated slot name does not disturb the lookup, which still gives the first index.
  oButton.AddComponentSlot(TPString8("background"));
  EXPECT_EQ(oButton.FindComponentSlot(TPString8("background")), 0);
  EXPECT_EQ(oButton.FindComponentSlot(TPString8("border")), 1);
  EXPECT_EQ(oButton.FindComponentSlot(TPString8("icon")), -1);

  // A record registered and destroyed leaves the registry.
  TGUIWidgetClassInfo* pRecord = new TGUIWidgetClassInfo;
  EXPECT_EQ(pRecord->SetTypeName(TPString8("TFakeGUIWidget")), &TGetClass(TFakeGUIWidget));
  TGUIManager::RegisterWidgetClass(pRecord);
  EXPECT_EQ(TGUIManager::FindWidgetClass(TPString8("TFakeGUIWidget")), pRecord);
  delete pRecord;
  EXPECT_EQ(TGUIManager::FindWidgetClass(TPString8("TFakeGUIWidget")), nullptr);
}

TEST_F(TGUITest, ConditionsMatchStatesAndReadAsText)
{
  const TGUIWidgetClassInfo& rWidget = *TGUIWidget::GetClassInfo();
  // A condition matches when state & mask equals the whole value, so a value bit outside the mask
  // can never match: for {4, 12, 4}, 4 & 4 is 4 and not 12. The text names just the known bits of
  // the mask, hence 0x104 reads as "Visible".
  const struct
  {
    TUINT32 uiMask, uiValue, uiState;
    bool bMatches;
    const char* szText;
  } aCases[] = {
      {1, 1, 1, true, "Enabled"},
      {3, 1, 1, true, "Enabled and not Focused"},
      {0, 0, 1, true, "default"},
      {2, 2, 1, false, "Focused"},
      {0, 7, 0, false, "default"},
      {4, 12, 4, false, "Visible"},
      {0x104, 4, 4, true, "Visible"},
  };
  for (const auto& rCase : aCases)
  {
    const TGUIStateCondition oCondition{rCase.uiMask, rCase.uiValue};
    EXPECT_EQ(oCondition.Matches(rCase.uiState), rCase.bMatches) << rCase.szText;
    EXPECT_STREQ(rWidget.GetConditionText(rCase.uiMask, rCase.uiValue).GetString(), rCase.szText);
  }

  PProperties oState;
  oState.AddProperty(TPString8("Focused"), PPropertyValue(false));
  oState.AddProperty(TPString8("Enabled"), PPropertyValue(true));
  // TGUIWidget has no state called Pressed, so it adds nothing. Enabled (1) and Focused (2) give
  // the mask 3, and only Enabled is true, which gives the value 1.
  oState.AddProperty(TPString8("Pressed"), PPropertyValue(true));
  const TGUIStateCondition oFormed = rWidget.FormCondition(&oState);
  EXPECT_EQ(oFormed.uiMask, 3u);
  EXPECT_EQ(oFormed.uiValue, 1u);
  EXPECT_EQ(rWidget.FindPropertySpec(TPString8("Selected"))->GetOrdinal(), 14);
}
