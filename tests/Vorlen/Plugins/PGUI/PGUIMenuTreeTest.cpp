// The menu tree opens with nothing highlighted, navigates, activates and
// closes through its events, shows its chain of dialogs on the screen and
// stands on the screen's input-manager stack while open.
#include <vector>

#include "Plugins/PGUI/PGUIButton.h"

#include "PGUIMenuTestSupport.h"
#include "TGUI/TGUIScreen.h"

using namespace Vorlen;

namespace pguitest {

namespace {

// The action is passed as a separate argument, so one press serves for both clicks and keys.
const TInputInterface::InputEvent kPress{TNULL, 7, TInputInterface::EVENT_TYPE_DOWN};

// Highlights the next entry of the tree from its highlight event.
struct MenuHighlightChain
{
  // Calls Highlight again from inside the tree's own highlight event, so each call nests one level
  // deeper. It ends by itself at a null item or at the last sibling.
  static TBOOL OnHighlight(void* a_pCaller, void*, void* a_pData)
  {
    MenuHighlightChain* pThis = static_cast<MenuHighlightChain*>(a_pCaller);
    // Counted before the nested call, so the total is the number of events sent, whatever the
    // depth.
    pThis->iCalls++;
    auto* pItem = static_cast<PGUIMenuTreeItem*>(a_pData);
    if (pItem && pItem->GetNextSibling()) pThis->pTree->Highlight(pItem->GetNextSibling());
    return TTRUE;
  }
  PGUIMenuTree* pTree;
  int iCalls = 0;
  TGenericListener oListener;
};

}  // namespace

TEST_F(PGUIMenuTest, OpenShowsTheMenuWithNothingHighlightedAndBackExits)
{
  PGUIMenuTreeItem* pMenu = AddMenu(u"File", 3);
  ASSERT_EQ(m_pType->GetValueCount(), 1u);
  MenuEvents oEvents(*m_pTree);
  // The screen may already have managers on its stack, so the test compares against this index and
  // not against a fixed number.
  const TINT32 iManagers = m_pScreen->GetInputManagerIndex();
  // The index picks a child of the top item. With one menu only 0 is valid, and a refused open
  // leaves the tree closed.
  EXPECT_FALSE(m_pTree->OpenAt(1, 0, 0));
  EXPECT_FALSE(m_pTree->OpenAt(-1, 0, 0));
  ASSERT_TRUE(m_pTree->OpenAt(0, 40, 50));
  EXPECT_TRUE(m_pTree->IsOpen());
  EXPECT_EQ(m_pScreen->GetInputManagerIndex(), iManagers + 1);
  EXPECT_EQ(m_pScreen->GetInputManager(), m_pTree);
  EXPECT_EQ(m_pTree->GetCurrentItem(), nullptr);
  EXPECT_EQ(m_pTree->GetCurrentMenu(), pMenu);
  EXPECT_EQ(m_pTree->GetBase(), pMenu);
  // The current menu's dialog, then no preview.
  ASSERT_EQ(m_pTree->GetNumMenus(), 2);
  PGUIMenuDialog* pDialog = m_pTree->GetCurrentMenuDialog();
  ASSERT_NE(pDialog, nullptr);
  EXPECT_EQ(m_pTree->GetMenu(1), nullptr);
  EXPECT_EQ(pDialog->GetParent(), m_pScreen.get());
  EXPECT_EQ(pDialog->GetBucket()->GetChildCount(), 3);
  EXPECT_EQ(pDialog->GetX(), 40);
  EXPECT_EQ(pDialog->GetY(), 50);
  EXPECT_EQ(m_pScreen->GetFocus(), pDialog);
  // The back part shows only while no entry is highlighted;
  // NavigateWrapsAndSkipsEntriesThatCannotBeSelected checks that it disappears.
  EXPECT_TRUE(pDialog->GetItemBack()->HasFlags(TGUIWidget::STATE_VISIBLE));

  // Nothing highlighted: navigating and activating do nothing, descending fails.
  m_pTree->Navigate(1);
  m_pTree->Activate();
  m_pTree->Descend();
  EXPECT_EQ(m_pTree->GetCurrentItem(), nullptr);
  EXPECT_EQ(Sounds("navigate"), 0);
  // Only Descend makes a sound here; Navigate and Activate return silently without a highlight.
  EXPECT_EQ(Sounds("descend_fail"), 1);
  m_pTree->Back();
  EXPECT_EQ(Sounds("exit"), 1);
  // Back at the base menu reports a cancelled close but does not close the tree itself, so the
  // listener can decide when to call Close.
  EXPECT_EQ(oEvents.aClosed, std::vector<bool>({true}));
  // The tree waits for Close.
  EXPECT_TRUE(m_pTree->IsOpen());
  m_pTree->Close();
  EXPECT_FALSE(m_pTree->IsOpen());
  // Close takes the dialog off the screen, so its parent is null again.
  EXPECT_EQ(pDialog->GetParent(), nullptr);
  EXPECT_EQ(m_pScreen->GetInputManagerIndex(), iManagers);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(PGUIMenuTest, NavigateWrapsAndSkipsEntriesThatCannotBeSelected)
{
  PGUIMenuTreeItem* pMenu = AddMenu(u"Edit", 4);
  // The first argument selects the flag and the 0 clears it: entry 1 becomes disabled and entry 2
  // hidden.
  pMenu->GetChild(1)->SetFlags(TGUIWidget::STATE_ENABLED, 0);
  pMenu->GetChild(2)->SetFlags(TGUIWidget::STATE_VISIBLE, 0);
  ASSERT_TRUE(m_pTree->Open(pMenu, 0, 0));
  m_pTree->Highlight(pMenu->GetChild(0));
  // The hidden entry has no widget; the disabled one shows disabled.
  PGUIMenuDialog* pDialog = m_pTree->GetCurrentMenuDialog();
  ASSERT_NE(pDialog, nullptr);
  EXPECT_EQ(pDialog->GetBucket()->GetChildCount(), 3);
  EXPECT_FALSE(pDialog->GetBucket()->GetChild(1)->HasFlags(TGUIWidget::STATE_ENABLED));
  // Widget and entry indices drift apart after a hidden entry. The widgets stand for entries 0, 1
  // and 3, so widget 2 maps to entry 3.
  EXPECT_EQ(pDialog->GetItemAtWidget(pDialog->GetBucket()->GetChild(2)), pMenu->GetChild(3));
  EXPECT_EQ(pDialog->GetHighlightedItem(), pMenu->GetChild(0));
  EXPECT_EQ(pDialog->GetHighlightedWidget(), pDialog->GetBucket()->GetChild(0));
  EXPECT_FALSE(pDialog->GetItemBack()->HasFlags(TGUIWidget::STATE_VISIBLE));

  // Only 0 and 3 can be selected. Forward from 0 passes over 1 and 2 to reach 3, the next step
  // wraps to 0, and the third gives 3 again.
  const int aExpected[] = {3, 0, 3};
  for (int iIndex : aExpected)
  {
    m_pTree->Navigate(1);
    EXPECT_EQ(m_pTree->GetCurrentItem(), pMenu->GetChild(iIndex));
  }
  m_pTree->Navigate(-1);
  EXPECT_EQ(m_pTree->GetCurrentItem(), pMenu->GetChild(0));
  // Three steps forward and one back, each with one sound.
  EXPECT_EQ(Sounds("navigate"), 4);

  // A single selectable entry: highlighted again. None: the highlight stays.
  pMenu->GetChild(3)->SetFlags(TGUIWidget::STATE_ENABLED, 0);
  // With 3 disabled as well, the search goes all the way round and comes back to entry 0.
  m_pTree->Navigate(1);
  EXPECT_EQ(m_pTree->GetCurrentItem(), pMenu->GetChild(0));
  pMenu->GetChild(0)->SetFlags(TGUIWidget::STATE_ENABLED, 0);
  // Entry 0 is now disabled too, yet it stays highlighted: a failed search does not clear the
  // highlight.
  m_pTree->Navigate(1);
  EXPECT_EQ(m_pTree->GetCurrentItem(), pMenu->GetChild(0));
  m_pTree->Close();
}

TEST_F(PGUIMenuTest, ActivationCanBeRefusedAndSubmenusDescend)
{
  PGUIMenuTreeItem* pMenu = AddMenu(u"Tools", 2);
  PGUIMenuTreeItem* pSub = pMenu->GetChild(1);
  pSub->AddChild(u"a", 5);
  pSub->AddChild(u"b", 5);
  // Adding a name that is already there returns the existing child, so the submenu keeps two
  // entries.
  EXPECT_EQ(pSub->AddChild(u"a", 5), pSub->GetChild(0));
  MenuEvents oEvents(*m_pTree);
  ASSERT_TRUE(m_pTree->Open(pMenu, 0, 0));
  m_pTree->Highlight(pMenu->GetChild(0));
  oEvents.bAccept = false;
  m_pTree->Activate();
  // The event is sent before the outcome is known, so a refused activation is recorded as well.
  EXPECT_EQ(oEvents.apActivated, std::vector<PGUIMenuTreeItem*>({pMenu->GetChild(0)}));
  EXPECT_EQ(Sounds("select_fail"), 1);
  EXPECT_TRUE(oEvents.aClosed.empty());
  EXPECT_TRUE(m_pTree->IsOpen());
  oEvents.bAccept = true;
  m_pTree->Activate();
  EXPECT_EQ(Sounds("select"), 1);
  // An accepted activation closes with cancelled false. The tree remains open until Close, which
  // lets the test go on with the submenu.
  EXPECT_EQ(oEvents.aClosed, std::vector<bool>({false}));

  // A submenu: its preview is shown; activating it descends into it.
  m_pTree->Highlight(pSub);
  // One slot for the current menu and one for the preview, which is filled this time because the
  // highlighted entry has children.
  ASSERT_EQ(m_pTree->GetNumMenus(), 2);
  ASSERT_NE(m_pTree->GetMenu(1), nullptr);
  EXPECT_EQ(m_pTree->GetMenu(1)->GetKind(), PGUIMenuDialog::KIND_PREVIEW);
  EXPECT_EQ(m_pTree->GetMenu(1)->GetMenu(), pSub);
  EXPECT_EQ(m_pTree->GetMenu(1)->GetX(), 400);
  m_pTree->Activate();
  EXPECT_EQ(Sounds("descend"), 1);
  // Descending highlights the first entry of the submenu.
  EXPECT_EQ(m_pTree->GetCurrentItem(), pSub->GetChild(0));
  // The chain is now the ancestor, the current menu and the preview slot.
  EXPECT_EQ(m_pTree->GetNumMenus(), 3);
  EXPECT_EQ(m_pTree->GetMenu(0)->GetKind(), PGUIMenuDialog::KIND_ANCESTOR);
  // Back from below the base ascends; at the base it exits.
  m_pTree->Back();
  EXPECT_EQ(Sounds("ascend"), 1);
  // Ascending highlights the entry that was descended from, not the first one.
  EXPECT_EQ(m_pTree->GetCurrentItem(), pSub);
  // Unlike Back, Ascend at the base only fails; it neither exits nor sends a close event.
  m_pTree->Ascend();
  EXPECT_EQ(Sounds("ascend_fail"), 1);
  m_pTree->Close();
}

TEST_F(PGUIMenuTest, ClicksOutsideTheDialogsCloseCancelledAndKeysNeedTheFocusInside)
{
  PGUIMenuTreeItem* pMenu = AddMenu(u"View", 2);
  MenuEvents oEvents(*m_pTree);
  ASSERT_TRUE(m_pTree->Open(pMenu, 100, 100));
  // Far from the dialog, which was opened at 100, 100.
  m_pScreen->SetPointerPosition(700, 500);
  EXPECT_TRUE(m_pTree->OnButtonDown(&kPress, TGUIScreen::ACTION_POINTER_PRIMARY | TGUIScreen::ACTION_POINTER_BUTTON));
  EXPECT_TRUE(m_pTree->OnButtonDown(&kPress, TGUIScreen::ACTION_POINTER_SECONDARY | TGUIScreen::ACTION_POINTER_BUTTON));
  // One cancelled close for each button. The tree is still open afterwards, since it waits for
  // Close.
  EXPECT_EQ(oEvents.aClosed, std::vector<bool>({true, true}));

  // The pointer over an entry highlights it; a click there reaches the
  // entry's button.
  PGUIMenuDialog* pDialog = m_pTree->GetCurrentMenuDialog();
  TGUIWidget* pSecond = pDialog->GetBucket()->GetChild(1);
  TINT32 iX, iY;
  // A point two pixels inside the entry, converted to screen coordinates because the pointer
  // position is given in those.
  pSecond->LocalToScreen(2, 2, iX, iY);
  m_pScreen->SetPointerPosition(iX, iY);
  m_pTree->UpdatePointer();
  EXPECT_EQ(m_pTree->GetCurrentItem(), pMenu->GetChild(1));
  // Fetched again after the highlight change, before its widgets are used.
  pDialog = m_pTree->GetCurrentMenuDialog();
  EXPECT_TRUE(m_pTree->OnButtonDown(&kPress, TGUIScreen::ACTION_POINTER_PRIMARY | TGUIScreen::ACTION_POINTER_BUTTON));
  // Still the two closes from before: a click inside a dialog does not cancel.
  EXPECT_EQ(oEvents.aClosed.size(), 2u);
  EXPECT_TRUE(static_cast<PGUIButton*>(pDialog->GetBucket()->GetChild(1))->IsPressed());

  // A key with the focus outside the dialogs is swallowed.
  m_pScreen->SetFocus(m_pScreen.get(), TFALSE);
  // The press counts as handled although nothing moves. Had it navigated, the highlight would have
  // wrapped from 1 to 0.
  EXPECT_TRUE(m_pTree->OnButtonDown(&kPress, TGUIScreen::ACTION_DOWN));
  EXPECT_EQ(m_pTree->GetCurrentItem(), pMenu->GetChild(1));
  m_pTree->Close();
}

TEST_F(PGUIMenuTest, AFourthNestedHighlightIsRefused)
{
  PGUIMenuTreeItem* pMenu = AddMenu(u"Deep", 6);
  MenuHighlightChain oChain;
  // Must be set before the listener is connected, as the handler uses it without a check.
  oChain.pTree = m_pTree;
  oChain.oListener.Connect(m_pTree->GetHighlightEmitter(), &oChain, &MenuHighlightChain::OnHighlight, 0);
  ASSERT_TRUE(m_pTree->Open(pMenu, 0, 0));
  // Drops the events sent while opening, so that only the chain started below is counted.
  oChain.iCalls = 0;
  m_pTree->Highlight(pMenu->GetChild(0));
  // Entries 0, 1 and 2 were highlighted in turn; the fourth call stopped.
  EXPECT_EQ(oChain.iCalls, 3);
  // Every nested call has given back its level, the refused one included; otherwise later
  // highlights would be refused too.
  EXPECT_EQ(PGUIMenuTree::GetHighlightDepth(), 0);
  // Disconnected before closing, so that no event sent by Close can start the chain again.
  oChain.oListener.Disconnect();
  m_pTree->Close();
}

TEST_F(PGUIMenuTest, ResetOrDeletionWhileOpenClosesFirst)
{
  const TINT32 iManagers = m_pScreen->GetInputManagerIndex();
  ASSERT_TRUE(m_pTree->Open(AddMenu(u"A", 2), 0, 0));
  // A second open does not stand twice on the stack.
  ASSERT_TRUE(m_pTree->OpenAt(0, 5, 5));
  EXPECT_EQ(m_pScreen->GetInputManagerIndex(), iManagers + 1);
  // Reset on an open tree must close it first, or the screen's stack would keep a manager whose
  // menus are gone.
  m_pTree->Reset();
  EXPECT_FALSE(m_pTree->IsOpen());
  EXPECT_EQ(m_pTree->GetCurrentMenu(), nullptr);
  EXPECT_EQ(m_pTree->GetTopItem()->GetChildCount(), 0);
  EXPECT_EQ(m_pScreen->GetInputManagerIndex(), iManagers);

  // The clone opens on the same screen without a SetScreen call, so it takes the screen over from
  // the original.
  PGUIMenuTree* pOther = m_pTree->Clone();
  PGUIMenuTreeItem* pMenu = new PGUIMenuTreeItem(m_pType, u"C");
  pOther->GetTopItem()->AttachChild(pMenu);
  pMenu->AddChild(u"x", 5);
  ASSERT_TRUE(pOther->OpenAt(0, 0, 0));
  EXPECT_EQ(m_pScreen->GetInputManager(), pOther);
  const TINT32 iChildren = m_pScreen->GetChildCount();
  delete pOther;
  EXPECT_EQ(m_pScreen->GetInputManagerIndex(), iManagers);
  // The only entry has no children, so there is no preview and exactly one dialog leaves the
  // screen.
  EXPECT_EQ(m_pScreen->GetChildCount(), iChildren - 1);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(PGUIMenuTest, ThePathStopsAtSixtyFourEntries)
{
  // Items without dialog prototypes show no dialogs: one null entry each.
  PGUIMenuItemType* pPlain = m_pTree->AddItemType("Item", "ItemHi", "Item");
  PGUIMenuTreeItem* pItem = AddMenu(u"root", 0, pPlain);
  // Each new item becomes the parent of the next, giving a chain 80 levels deep. The equal names
  // do not collide because each has a different parent.
  for (int i = 0; i < 80; i++) pItem = pItem->AddChild(u"n", 5);
  ASSERT_TRUE(m_pTree->Open(m_pTree->GetTopItem()->GetChild(0), 0, 0));
  m_pTree->Highlight(pItem);
  // Highlighting the deepest item asks for a longer path than the limit, and the path is cut
  // instead of overrunning.
  EXPECT_EQ(m_pTree->GetNumMenus(), PGUIMenuTree::MAX_PATH_ENTRIES);
  for (TINT32 i = 0; i < m_pTree->GetNumMenus(); i++) EXPECT_EQ(m_pTree->GetMenu(i), nullptr);
  m_pTree->Close();
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(PGUIMenuTest, TheScreenHoldsAtMostEightInputManagers)
{
  const TINT32 iStart = m_pScreen->GetInputManagerIndex();
  // The same manager may be pushed repeatedly; the stack does not look for duplicates.
  for (int i = 0; i < 9; i++) m_pScreen->PushInputManager(m_pTree);
  // Pushes past the store are reported and not stored.
  EXPECT_GT(m_oAsserts.Count(), 0);
  EXPECT_EQ(m_pScreen->GetInputManager(), m_pTree);
  // More pops than pushes. The index stops at its starting value, so the manager that was there
  // before the test cannot be popped.
  for (int i = 0; i < 12; i++) m_pScreen->PopInputManager();
  EXPECT_EQ(m_pScreen->GetInputManagerIndex(), iStart);
  EXPECT_NE(m_pScreen->GetInputManager(), m_pTree);
}

}  // namespace pguitest
