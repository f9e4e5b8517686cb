// The item counter: its texts, its icon, its kinds and its kept state.
#include "support/TScreenTest.h"

#include <cstring>
#include <string>

#include "HUD/AItemCountHudElement.h"
#include "GUI/T2GUITextureSectionManager.h"
#include "HUD/ASimPlayerPickUpHudElement.h"

using namespace Vorlen;

namespace {

class AItemCountHudElementTest : public testsupport::TScreenTest
{
protected:
  void SetUp() override { ASSERT_TRUE(m_pHud->AddElement(&m_oCount, false, true, false)); }
  // The counter is a fixture member the HUD does not own, so it is unlinked before the base class
  // cleans up and before the member itself is destroyed.
  void TearDown() override
  {
    m_oCount.RemoveFromHud();
    TScreenTest::TearDown();
  }
  std::u16string Text() const { return m_oCount.GetText(); }

  AItemCountHudElement m_oCount;
};

}  // namespace

TEST_F(AItemCountHudElementTest, ShowsTheCountAloneOrAgainstItsMaximum)
{
  EXPECT_EQ(Text(), u"0");
  // The count is held to the maximum: 12 of 10 is stored and shown as 10.
  m_oCount.SetCountText(12, 10);
  EXPECT_EQ(Text(), u"10/10");
  EXPECT_EQ(m_oCount.GetCount(), 10);
  // The second argument says whether to keep the maximum. TFALSE drops it, leaving -1, and the
  // text then shows the count alone.
  m_oCount.SetCount(5, TFALSE);
  m_oCount.AddCount(1);
  EXPECT_EQ(Text(), u"6") << "the maximum was cleared";
  EXPECT_EQ(m_oCount.GetMaximum(), -1);
  // Setting a maximum leaves the count of 6 as it is, so the next step reads 7 of 8.
  m_oCount.SetMaximum(8);
  m_oCount.AddCount(1);
  EXPECT_EQ(Text(), u"7/8");
  m_oCount.SetCount(3, TTRUE);
  EXPECT_EQ(Text(), u"3/8");
  // Through the world's face.
  AItemCountHud* pFace = AHudService::Get().GetItemCountHud();
  ASSERT_EQ(pFace, static_cast<AItemCountHud*>(&m_oCount));
  // The required number acts as the maximum, so 9 is cut to 4.
  pFace->SetRequired(4);
  pFace->SetCount(9, TTRUE);
  EXPECT_EQ(Text(), u"4/4");
}

TEST_F(AItemCountHudElementTest, AnUnknownIconShowsThePlaceHolderUnderItsOwnName)
{
  m_oCount.SetIcon("no_such_icon");
  // The name asked for is kept although another picture is drawn.
  EXPECT_STREQ(m_oCount.GetIconName(), "no_such_icon");
  T2GUIRectangle oHolder;
  oHolder.SetTextureSection(T2GUITextureSectionManager::GetTextureSection("Place_Holder"));
  EXPECT_EQ(m_oCount.GetIcon().GetUV1().x, oHolder.GetUV1().x);
  // A name longer than the buffer is cut at 31 characters.
  const std::string oLong(40, 'a');
  m_oCount.SetIcon(oLong.c_str());
  // The buffer has 32 characters, the last of them for the terminator, so 31 of the 40 remain.
  EXPECT_EQ(std::string(m_oCount.GetIconName()), oLong.substr(0, 31));
}

TEST_F(AItemCountHudElementTest, TheStateRecordRoundTrips)
{
  m_oCount.SetIcon("veggies");
  m_oCount.SetItemName(TPString8("carrot"));
  m_oCount.SetMaximum(6);
  m_oCount.SetCount(4, TTRUE);
  m_oCount.SetKind(AItemCountHudElement::KIND_ITEM);
  m_oCount.SetEnabled(TTRUE);
  AItemCountHudElement::State oState;
  // Filling the record with 0x55 first means a field that SaveState forgets, or a string it leaves
  // unterminated, does not pass as zero.
  memset(&oState, 0x55, sizeof(oState));
  m_oCount.SaveState(oState);
  EXPECT_TRUE(oState.m_bWritten);
  // m_szText carries the icon's name, not the text of the count.
  EXPECT_STREQ(oState.m_szText, "veggies");
  EXPECT_STREQ(oState.m_szItemName, "carrot");

  // A second counter takes the record, so what it shows can come only from there and not from the
  // values set on m_oCount.
  AItemCountHudElement oCopy;
  ASSERT_TRUE(m_pHud->AddElement(&oCopy, false, true, false));
  oCopy.RestoreState(oState);
  // The text is not in the record as such; it follows from the restored count 4 and maximum 6.
  EXPECT_EQ(std::u16string(oCopy.GetText()), u"4/6");
  EXPECT_EQ(oCopy.GetKind(), AItemCountHudElement::KIND_ITEM);
  EXPECT_EQ(oCopy.GetItemName(), TPString8("carrot"));
  EXPECT_STREQ(oCopy.GetIconName(), "veggies");
  EXPECT_TRUE(oCopy.IsEnabled());
  EXPECT_TRUE(oCopy.GetBoard().IsVisible());

  // No item: "none" in the record, none again when read back; the name is
  // cut at 31 characters.
  m_oCount.SetItemName(TPString8());
  m_oCount.SaveState(oState);
  EXPECT_STREQ(oState.m_szItemName, "none");
  // oCopy still holds "carrot" from the first restore, so this shows that "none" clears an earlier
  // item.
  oCopy.RestoreState(oState);
  EXPECT_TRUE(oCopy.GetItemName().IsEmpty());
  m_oCount.SetItemName(TPString8(std::string(40, 'b').c_str()));
  m_oCount.SaveState(oState);
  EXPECT_EQ(std::string(oState.m_szItemName), std::string(31, 'b'));
  // oCopy is a local the HUD does not own and must be unlinked before the test returns.
  oCopy.RemoveFromHud();
}

TEST_F(AItemCountHudElementTest, SitsUnderThePickUpCounter)
{
  ASimPlayerPickUpHudElement oCounter;
  ASSERT_TRUE(m_pHud->AddElement(&oCounter, false, true, false));
  // The board needs both the enabled flag and a Show to be visible, as the steps below check one
  // at a time.
  m_oCount.SetEnabled(TTRUE);
  m_oCount.Show();
  EXPECT_EQ(m_oCount.GetBoard().GetWidth(), oCounter.GetPanel().GetWidth());
  // The board starts 1.1 panel heights down, which leaves a gap of a tenth of the panel between
  // the two.
  EXPECT_FLOAT_EQ(m_oCount.GetBoard().GetTransform().GetTranslation().y, 1.1f * oCounter.GetPanel().GetHeight());
  EXPECT_TRUE(m_oCount.GetBoard().IsVisible());
  m_oCount.Hide();
  EXPECT_TRUE(m_oCount.IsEnabled()) << "hiding keeps it enabled";
  m_oCount.SetEnabled(TFALSE);
  // Show on a disabled counter leaves the board hidden.
  m_oCount.Show();
  EXPECT_FALSE(m_oCount.GetBoard().IsVisible());
  oCounter.RemoveFromHud();
}
