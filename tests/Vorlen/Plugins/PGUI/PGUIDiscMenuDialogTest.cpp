// A disc menu dialog highlights the entry whose slot the stick points into,
// outside a dead zone, and takes direction keys without doing anything.
#include <cmath>

#include "Plugins/PGUI/PGUIDiscLayout.h"
#include "Plugins/PGUI/PGUIDiscMenuDialog.h"
#include "PGUIMenuTestSupport.h"
#include "TGUI/TGUIScreen.h"

using namespace Vorlen;

namespace pguitest {

namespace {

class PGUIDiscMenuTest : public PGUIMenuTest
{
protected:
  PGUIDiscMenuDialog* OpenDisc(const char* a_szPrototype, int a_iEntries)
  {
    PGUIMenuItemType* pType = m_pTree->AddItemType("Item", "ItemHi", "Item", a_szPrototype, a_szPrototype, a_szPrototype);
    m_pMenu = AddMenu(u"Disc", a_iEntries, pType);
    if (!m_pTree->Open(m_pMenu, 400, 300)) return nullptr;
    return Current();
  }
  PGUIDiscMenuDialog* Current() const { return static_cast<PGUIDiscMenuDialog*>(m_pTree->GetCurrentMenuDialog()); }
  // The stick at the angle (degrees, toward +y) and length.
  TBOOL Stick(TFLOAT a_fDegrees, TFLOAT a_fLength)
  {
    const TFLOAT fAngle = a_fDegrees * 3.14159265f / 180.0f;
    const TInputInterface::InputEvent oEvent{TNULL, PGUIDiscMenuDialog::DOODAD_STICK_LEFT, TInputInterface::EVENT_TYPE_POSITION,
                                             a_fLength * std::cos(fAngle), a_fLength * std::sin(fAngle)};
    return Current()->OnAxisMoved(&oEvent, 0);
  }

  PGUIMenuTreeItem* m_pMenu = nullptr;
};

}  // namespace

TEST_F(PGUIDiscMenuTest, TheStickPicksAUsedSlotOutsideTheDeadZone)
{
  ASSERT_NE(OpenDisc("Disc", 3), nullptr);
  // Before anything is highlighted the dead zone is 0.75.
  EXPECT_TRUE(Stick(45, 0.7f));
  EXPECT_EQ(m_pTree->GetCurrentItem(), nullptr);
  EXPECT_TRUE(Stick(45, 0.8f));
  EXPECT_EQ(m_pTree->GetCurrentItem(), m_pMenu->GetChild(1));
  EXPECT_EQ(Sounds("navigate"), 1);
  // After it, 0.5.
  EXPECT_TRUE(Stick(90, 0.45f));
  EXPECT_EQ(m_pTree->GetCurrentItem(), m_pMenu->GetChild(1));
  EXPECT_TRUE(Stick(90, 0.55f));
  EXPECT_EQ(m_pTree->GetCurrentItem(), m_pMenu->GetChild(2));
  // Eight slots, three entries: slots 3 to 7 are dead.
  for (TFLOAT fDegrees : {135.0f, 180.0f, 225.0f, 270.0f, 315.0f})
  {
    EXPECT_TRUE(Stick(fDegrees, 1.0f));
    EXPECT_EQ(m_pTree->GetCurrentItem(), m_pMenu->GetChild(2)) << fDegrees;
  }
  // The same entry again: no sound.
  EXPECT_TRUE(Stick(92, 1.0f));
  EXPECT_EQ(Sounds("navigate"), 2);
  // Direction keys are taken and do nothing.
  const TInputInterface::InputEvent oPress{TNULL, 3, TInputInterface::EVENT_TYPE_DOWN};
  for (TUINT32 uiKey : {TGUIScreen::ACTION_UP, TGUIScreen::ACTION_DOWN, TGUIScreen::ACTION_LEFT, TGUIScreen::ACTION_RIGHT})
  {
    EXPECT_TRUE(Current()->OnButtonDown(&oPress, uiKey));
    EXPECT_TRUE(Current()->OnButtonUp(&oPress, uiKey));
  }
  EXPECT_EQ(m_pTree->GetCurrentItem(), m_pMenu->GetChild(2));
  EXPECT_EQ(Sounds("navigate"), 2);
  EXPECT_EQ(Sounds("descend_fail"), 0);
  m_pTree->Close();
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(PGUIDiscMenuTest, HalfAStepAfterTheOffsetFallsIntoTheNextSlot)
{
  PGUIDiscLayout oDisc;
  const struct
  {
    TFLOAT fOffset;
    TINT32 iFlow;
    TFLOAT fDegrees;
    TINT32 iSlot;
  } aCases[] = {
      {0.0f, PGUIDiscLayout::FLOW_CLOCKWISE, 44.0f, 0},  {0.0f, PGUIDiscLayout::FLOW_CLOCKWISE, 45.0f, 1},
      {0.0f, PGUIDiscLayout::FLOW_CLOCKWISE, -44.0f, 0}, {0.0f, PGUIDiscLayout::FLOW_ANTICLOCKWISE, -90.0f, 1},
      {90.0f, PGUIDiscLayout::FLOW_CLOCKWISE, 90.0f, 0}, {-90.0f, PGUIDiscLayout::FLOW_CLOCKWISE, 180.0f, 3},
  };
  for (const auto& rCase : aCases)
  {
    oDisc.SetOffsetAngle(rCase.fOffset * 3.14159265f / 180.0f);
    oDisc.SetFlowDirection(rCase.iFlow);
    const TFLOAT fAngle = rCase.fDegrees * 3.14159265f / 180.0f;
    EXPECT_EQ(PGUIDiscMenuDialog::GetSlotAt(oDisc, 4, std::cos(fAngle), std::sin(fAngle)), rCase.iSlot) << rCase.fOffset << " " << rCase.fDegrees;
  }
  // No slots at all: nowhere.
  EXPECT_EQ(PGUIDiscMenuDialog::GetSlotAt(oDisc, 0, 1.0f, 0.0f), -1);
}

TEST_F(PGUIDiscMenuTest, ABucketWithoutADiscLayoutLeavesTheStickUnhandled)
{
  ASSERT_NE(OpenDisc("Flat", 3), nullptr);
  EXPECT_FALSE(Stick(0, 1.0f));
  EXPECT_EQ(m_pTree->GetCurrentItem(), nullptr);
  // Other doodads are the widget's too.
  ASSERT_NE(OpenDisc("Disc", 2), nullptr);
  const TInputInterface::InputEvent oOther{TNULL, 0x10020, TInputInterface::EVENT_TYPE_POSITION, 1.0f, 0.0f};
  EXPECT_FALSE(Current()->OnAxisMoved(&oOther, 0));
  m_pTree->Close();
}

}  // namespace pguitest
