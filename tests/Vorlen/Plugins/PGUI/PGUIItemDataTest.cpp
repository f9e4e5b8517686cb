// Entries own their values, copy only their Enabled, Visible and Selected
// bits into a widget, and give a widget's parameters beyond their values the
// null value.
#include <memory>

#include "Plugins/PGUI/PGUIItemData.h"
#include "Plugins/PGUI/PGUIPanel.h"
#include "Plugins/PGUI/PGUIPropertyValueFactory.h"
#include "PGUITestSupport.h"
#include "TGUI/TGUIStyle.h"

using namespace Vorlen;

namespace pguitest {

namespace {

const char* const kItemDataStyles = "[style]\ntype = TGUIStyle;\nwidget = PGUIPanel;\nname = Three;\nparam = { a, b, c };\n";

// A value without a string gives a null pointer, which std::u16string must not be built from, so
// it reads as empty text.
std::u16string ItemDataText(const PPropertyValue& a_rValue)
{
  return a_rValue.GetString() ? std::u16string(a_rValue.GetString()) : std::u16string();
}

}  // namespace

TEST(PGUIItemData, ClonesOwnTheirValuesAndGoInEitherOrder)
{
  for (bool bSourceFirst : {true, false})
  {
    PGUIItemData* pSource = new PGUIItemData(2, PGUIItemData::FLAG_ENABLED | PGUIItemData::FLAG_VISIBLE);
    pSource->GetValues()[0].SetTPString8(TPString8("shared"));
    pSource->GetValues()[1] = PPropertyValue(u"wide", TFALSE);
    PGUIItemData* pClone = pSource->Clone();
    // Separate arrays are the condition for the rest: writing 7 into the clone must not reach the
    // source, and each object must be able to free its own values.
    ASSERT_NE(pClone->GetValues(), pSource->GetValues());
    EXPECT_EQ(pClone->GetNumValues(), 2u);
    EXPECT_EQ(pClone->GetFlags(), pSource->GetFlags());
    EXPECT_FALSE(pClone->IsLinked());
    pClone->GetValues()[0] = 7;
    EXPECT_EQ(pSource->GetValues()[0].GetTPString8(), TPString8("shared"));
    EXPECT_EQ(ItemDataText(pClone->GetValues()[1]), u"wide");
    // After the swap pSource names the clone, so this pass deletes the clone first and reads the
    // source. The other pass deletes the source and reads the clone. Shared storage would show up
    // in one of them.
    if (bSourceFirst) std::swap(pSource, pClone);
    delete pSource;
    EXPECT_EQ(ItemDataText(pClone->GetValues()[1]), u"wide");
    delete pClone;
  }

  // One value, copied in; an entry of no values clones to an empty array.
  PPropertyValue oValue(5);
  PGUIItemData oSingle(oValue, 0);
  ASSERT_EQ(oSingle.GetNumValues(), 1u);
  EXPECT_EQ(oSingle.GetValues()[0].GetInteger(), 5);
  PGUIItemData oEmpty(0u, 0);
  ASSERT_NE(oEmpty.GetValues(), nullptr);
  std::unique_ptr<PGUIItemData> pEmptyClone(oEmpty.Clone());
  ASSERT_NE(pEmptyClone->GetValues(), nullptr);
  EXPECT_EQ(pEmptyClone->GetNumValues(), 0u);
}

TEST(PGUIItemData, FlagOperationsTouchOnlyTheirBits)
{
  PGUIItemData oItem(0u, PGUIItemData::FLAG_ENABLED | PGUIItemData::FLAG_VISIBLE | PGUIItemData::FLAG_SELECTED);
  EXPECT_TRUE(oItem.IsSelectable());
  // The first argument is the mask and the second the new bits: 5 covers Enabled (1) and Visible
  // (4), and 0 clears both. Selected lies outside the mask and stays.
  oItem.SetFlags(5, 0);
  EXPECT_EQ(oItem.GetFlags(), PGUIItemData::FLAG_SELECTED);
  EXPECT_FALSE(oItem.IsSelectable());
  oItem.SetFlag(PGUIItemData::FLAG_ENABLED | PGUIItemData::FLAG_VISIBLE, TTRUE);
  oItem.RemoveFlags(PGUIItemData::FLAG_SELECTED);
  oItem.AddFlags(PGUIItemData::FLAG_ROLLOVER);
  // 13 is Enabled 1 + Visible 4 + Rollover 8; taking Visible away below leaves 9.
  EXPECT_EQ(oItem.GetFlags(), 13u);
  oItem.SetFlag(PGUIItemData::FLAG_VISIBLE, TFALSE);
  EXPECT_EQ(oItem.GetFlags(), 9u);
  // Unlike the calls above this replaces the whole word, so the earlier 9 must be gone.
  oItem.SetAllFlags(0x40);
  EXPECT_EQ(oItem.GetFlags(), 0x40u);
}

TEST_F(PGUITest, ItemDataAppliesItsValuesAndThreeStateBits)
{
  ASSERT_TRUE(Load(kItemDataStyles));
  std::unique_ptr<TGUIWidget> pWidget(m_pManager->FindStyle(TPString8("Three"))->CreateWidget());
  ASSERT_NE(pWidget, nullptr);
  ASSERT_EQ(pWidget->GetNumStyleParameters(), 3);
  // The third parameter starts with a real value, so that finding it null later proves ApplyTo
  // cleared it.
  pWidget->SetStyleParameter(2, PPropertyValue(9));
  // The full mask replaces all of the widget's state. Focused is a bit the entry must leave alone,
  // Selected one it must clear because the entry does not carry it.
  pWidget->SetFlags(~0u, TGUIWidget::STATE_FOCUSED | TGUIWidget::STATE_SELECTED);

  // Two values for three parameters: the third is emptied, not read past the array.
  PGUIItemData oItem(2, PGUIItemData::FLAG_ENABLED | PGUIItemData::FLAG_VISIBLE | PGUIItemData::FLAG_ROLLOVER);
  oItem.GetValues()[0] = 1;
  oItem.GetValues()[1] = PPropertyValue(u"two", TFALSE);
  oItem.ApplyTo(pWidget.get());
  PPropertyValue oValue;
  pWidget->GetStyleParameter(oValue, 0);
  EXPECT_EQ(oValue.GetInteger(), 1);
  pWidget->GetStyleParameter(oValue, 1);
  EXPECT_EQ(ItemDataText(oValue), u"two");
  pWidget->GetStyleParameter(oValue, 2);
  EXPECT_EQ(oValue.GetType(), nullptr);
  // Focused stays, Selected goes, Rollover never arrives.
  EXPECT_EQ(pWidget->GetFlags(), TGUIWidget::STATE_ENABLED | TGUIWidget::STATE_VISIBLE | TGUIWidget::STATE_FOCUSED);

  // A widget without a style takes only the state bits.
  PGUIPanel oPlain;
  // The entry lacks Enabled and Visible, so the widget must end with Selected alone: the three
  // bits are copied when clear as well as when set.
  PGUIItemData oSelected(0u, PGUIItemData::FLAG_SELECTED | PGUIItemData::FLAG_ROLLOVER);
  oSelected.ApplyTo(&oPlain);
  EXPECT_EQ(oPlain.GetFlags(), TGUIWidget::STATE_SELECTED);
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

}  // namespace pguitest
