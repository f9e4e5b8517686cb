// Menu dialogs turn keys into the tree's navigation, show a menu's entries
// in their bucket and place themselves within the tree's margins.
#include <string>
#include <vector>

#include "PGUIMenuTestSupport.h"
#include "TGUI/TGUIScreen.h"

using namespace Vorlen;

namespace pguitest {

// Each step is checked by which of the three entries ends up highlighted. The dialog is fetched
// from the tree again for every call instead of being held across a navigation.
TEST_F(PGUIMenuTest, HeldUpRepeatsNavigationAfterHalfASecondThenEveryQuarter)
{
  PGUIMenuTreeItem* pMenu = AddMenu(u"Keys", 3);
  ASSERT_TRUE(m_pTree->Open(pMenu, 0, 0));
  m_pTree->Highlight(pMenu->GetChild(0));
  PGUIRepeatDevice oDevice;
  const TInputInterface::InputEvent oPress{&oDevice, 41, TInputInterface::EVENT_TYPE_DOWN};
  const TInputInterface::InputEvent oRepeat{&oDevice, 41, TInputInterface::EVENT_TYPE_REPEAT};
  EXPECT_TRUE(m_pTree->GetCurrentMenuDialog()->OnButtonDown(&oPress, TGUIScreen::ACTION_UP));
  EXPECT_EQ(oDevice.m_aLog, std::vector<std::string>({"start 41 0.5 0.2"}));
  // Up from entry 0 wraps to the last entry, 2. The press both navigates and starts the device's
  // repeat for button 41.
  EXPECT_EQ(m_pTree->GetCurrentItem(), pMenu->GetChild(2));
  EXPECT_TRUE(m_pTree->GetCurrentMenuDialog()->OnButtonRepeat(&oRepeat, TGUIScreen::ACTION_UP));
  // A repeat event navigates just as the press did: up from 2 gives 1, and the down repeat below
  // returns to 2.
  EXPECT_EQ(m_pTree->GetCurrentItem(), pMenu->GetChild(1));
  EXPECT_TRUE(m_pTree->GetCurrentMenuDialog()->OnButtonRepeat(&oRepeat, TGUIScreen::ACTION_DOWN));
  EXPECT_EQ(m_pTree->GetCurrentItem(), pMenu->GetChild(2));
  // Accept does not repeat, so holding it cannot activate an entry again and again. The log still
  // has one line because repeats never restart the device's timer.
  EXPECT_FALSE(m_pTree->GetCurrentMenuDialog()->OnButtonRepeat(&oRepeat, TGUIScreen::ACTION_ACCEPT));
  EXPECT_EQ(oDevice.m_aLog.size(), 1u);

  // The same press through the screen while the tree is its input manager.
  m_pManager->GetActionMap().AddActions(41, TGUIScreen::ACTION_DOWN);
  EXPECT_TRUE(m_pScreen->ProcessInputEvent(&oPress));
  // Down from entry 2 wraps to 0, which shows that the mapped action reached the tree.
  EXPECT_EQ(m_pTree->GetCurrentItem(), pMenu->GetChild(0));
  m_pTree->Close();
}

TEST_F(PGUIMenuTest, AcceptGoesBackWithoutAHighlightOnlyWhenThereIsABackPart)
{
  MenuEvents oEvents(*m_pTree);
  PGUIMenuTreeItem* pMenu = AddMenu(u"Back", 2);
  ASSERT_TRUE(m_pTree->Open(pMenu, 0, 0));
  const TInputInterface::InputEvent oPress{TNULL, 5, TInputInterface::EVENT_TYPE_DOWN};
  // The Menu dialog has an _ItemBack part, so accept with no highlight acts as Back: the exit
  // sound and a cancelled close.
  EXPECT_TRUE(m_pTree->GetCurrentMenuDialog()->OnButtonDown(&oPress, TGUIScreen::ACTION_ACCEPT));
  EXPECT_EQ(Sounds("exit"), 1);
  EXPECT_EQ(oEvents.aClosed, std::vector<bool>({true}));
  m_pTree->Close();

  // A dialog without parts: no entries, one warning, and accept activates
  // (nothing, with no highlight).
  PGUIMenuItemType* pBare = m_pTree->AddItemType("Item", "ItemHi", "Item", "Bare", "Bare", "Bare");
  PGUIMenuTreeItem* pBareMenu = AddMenu(u"Bare", 2, pBare);
  ASSERT_TRUE(m_pTree->Open(pBareMenu, 0, 0));
  PGUIMenuDialog* pDialog = m_pTree->GetCurrentMenuDialog();
  ASSERT_NE(pDialog, nullptr);
  EXPECT_EQ(pDialog->GetChildCount(), 0);
  m_pTree->Highlight(pBareMenu->GetChild(1));
  EXPECT_EQ(m_oLog.Count("has no _MenuBucket"), 1);
  EXPECT_EQ(m_pTree->GetCurrentMenuDialog()->GetItemAtWidget(pDialog), nullptr);
  m_pTree->ClearHighlight();
  EXPECT_TRUE(m_pTree->GetCurrentMenuDialog()->OnButtonDown(&oPress, TGUIScreen::ACTION_ACCEPT));
  // The recorder covers both halves of the test, so the one close is still the one from the Back
  // menu.
  EXPECT_EQ(oEvents.aClosed.size(), 1u);
  EXPECT_TRUE(oEvents.apActivated.empty());
  m_pTree->Close();
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(PGUIMenuTest, TheCurrentMenuKeepsInsideTheMarginsAndItsPreviewGoesToTheCentre)
{
  PGUIMenuTreeItem* pMenu = AddMenu(u"Place", 3);
  pMenu->GetChild(2)->AddChild(u"sub", 5);
  m_pTree->SetMargins(10, 20, 30, 40);
  ASSERT_TRUE(m_pTree->Open(pMenu, 790, 590));
  PGUIMenuDialog* pDialog = m_pTree->GetCurrentMenuDialog();
  // The margins are given in the order left, right, top, bottom. On the 800 by 600 screen a dialog
  // 100 wide would end up at x = 800 - 20 - 100 = 680.
  EXPECT_EQ(pDialog->GetX(), 800 - 20 - pDialog->GetWidth());
  EXPECT_EQ(pDialog->GetY(), 600 - 40 - pDialog->GetHeight());
  m_pTree->Close();
  ASSERT_TRUE(m_pTree->Open(pMenu, -50, -50));
  // Too far the other way, the left margin 10 and the top margin 30 take over.
  EXPECT_EQ(m_pTree->GetCurrentMenuDialog()->GetX(), 10);
  EXPECT_EQ(m_pTree->GetCurrentMenuDialog()->GetY(), 30);
  // The preview sits at the centre, level with the highlighted entry.
  m_pTree->Highlight(pMenu->GetChild(2));
  pDialog = m_pTree->GetCurrentMenuDialog();
  PGUIMenuDialog* pPreview = m_pTree->GetMenu(1);
  ASSERT_NE(pPreview, nullptr);
  TGUIWidget* pHighlighted = pDialog->GetHighlightedWidget();
  ASSERT_NE(pHighlighted, nullptr);
  EXPECT_GE(pHighlighted->GetWidth(), pDialog->GetWidth());
  TINT32 iX, iY;
  // The entry's own position is relative to its parent while the preview's is in screen
  // coordinates, so the entry's origin is converted before the two are compared.
  pHighlighted->LocalToScreen(0, 0, iX, iY);
  EXPECT_EQ(pPreview->GetX(), 400);
  EXPECT_EQ(pPreview->GetY(), iY + pHighlighted->GetHeight() / 2 - pPreview->GetHeight() / 2);
  m_pTree->Close();
}

}  // namespace pguitest
