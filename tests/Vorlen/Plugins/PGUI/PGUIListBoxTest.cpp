// The list box shows a window of its entries through item widgets, keeps the
// current entry in view while the commands move it, activates it by the
// selection mode and announces changes once.
#include <memory>
#include <vector>

#include "Plugins/PGUI/PGUIButton.h"
#include "Plugins/PGUI/PGUIListBox.h"
#include "Plugins/PGUI/PGUIListItem.h"
#include "Plugins/PGUI/PGUISliderBar.h"
#include "PGUITestSupport.h"
#include "TGUI/TGUIInputContext.h"
#include "TGUI/TGUIStyle.h"

using namespace Vorlen;

namespace pguitest {

namespace {

// Items are 10 x 10; the list's scroll areas are 10 high (10 wide across a
// horizontal list).
const char* const kListBoxStyles =
    "[texturesections]\n\t\"Cell\" \"sheet.tga\" 0 0 10 10 0 false false false;\n"
    "[style]\ntype = TGUIStyle;\nwidget = PGUIListItem;\nname = Row;\nparam = { text };\n"
    "widgetprop { sizemode_horiz = preferred; sizemode_vert = preferred; }\n"
    "component[background] { state { component { type = TGUIIconComponent; element[icon] { texture { name = Cell; } } } } }\n"
    "[style]\ntype = TGUIStyle;\nwidget = PGUIListBox;\nname = List;\n"
    "component[scrollback] { state { component { type = TGUIIconComponent; element[icon] { texture { name = Cell; } } } } }\n"
    "component[scrollforward] { state { component { type = TGUIIconComponent; element[icon] { texture { name = Cell; } } } } }\n"
    "[style]\ntype = TGUIStyle;\nwidget = PGUISliderBar;\nname = Bar;\n"
    "[style]\ntype = TGUIStyle;\nwidget = PGUIPanel;\nname = NotABar;\n";

// Records what the lists announce. One recorder serves every list a test adds, so its totals run
// on across lists and tests compare them with an earlier count. The listeners hold a pointer to
// it, so it must stay in place while they are connected.
struct ListBoxEvents
{
  static TBOOL Changed(void* a_pCaller, void*, void* a_pData)
  {
    static_cast<ListBoxEvents*>(a_pCaller)->apCurrent.push_back(static_cast<PGUIItemData*>(a_pData));
    return TTRUE;
  }
  static TBOOL Activated(void* a_pCaller, void*, void* a_pData)
  {
    const PGUIActivateEvent* pEvent = static_cast<PGUIActivateEvent*>(a_pData);
    // An activation coming from a list carries no value and no flag; this is checked for each one
    // received.
    EXPECT_EQ(pEvent->iValue, 0);
    EXPECT_FALSE(pEvent->bFlag);
    static_cast<ListBoxEvents*>(a_pCaller)->iActivations++;
    return TTRUE;
  }
  void Listen(PGUIListBox& a_rList)
  {
    apListeners.emplace_back(new TGenericListener);
    apListeners.back()->Connect(a_rList.GetCurrentItemChangedEmitter(), this, &Changed, 0);
    apListeners.emplace_back(new TGenericListener);
    apListeners.back()->Connect(a_rList.GetActivateEmitter(), this, &Activated, 0);
  }
  std::vector<std::unique_ptr<TGenericListener>> apListeners;
  std::vector<PGUIItemData*> apCurrent;
  int iActivations = 0;
};

// Counts the focus updates that reach the screen's input context, which is how a change of the
// current entry shows up there. Context commands are swallowed.
class ListBoxInputContext : public TGUIInputContext
{
public:
  void OnFocusChanged() override { iUpdates++; }
  void OnContextCommand(ContextCommandInfo*, TINT32, TINT32) override {}
  int iUpdates = 0;
};

class PGUIListBoxTest : public PGUIScreenTest
{
protected:
  void SetUp() override
  {
    PGUIScreenTest::SetUp();
    ASSERT_TRUE(Load(kListBoxStyles));
  }
  void TearDown() override
  {
    // The listeners would otherwise live until the fixture itself is destroyed, which is after the
    // base TearDown has run.
    m_oEvents.apListeners.clear();
    PGUIScreenTest::TearDown();
  }
  TGUIStyle* Style(const char* a_szName) { return m_pManager->FindStyle(TPString8(a_szName)); }
  // A list of n entries (entry i enabled unless in the disabled mask) on the
  // screen, laid out at the size.
  PGUIListBox* AddList(TINT32 a_iWidth, TINT32 a_iHeight, TINT32 a_iEntries, TUINT32 a_uiOrientation = 1, TUINT32 a_uiDisabled = 0)
  {
    PGUIListBox* pList = new PGUIListBox;
    pList->SetStyle(Style("List"));
    pList->SetListItemStyle(Style("Row"));
    pList->SetOrientation(a_uiOrientation);
    pList->SetSize(a_iWidth, a_iHeight);
    m_pScreen->AddChild(pList);
    for (TINT32 i = 0; i < a_iEntries; i++)
    {
      // Bit i of the mask stands for entry i: with mask 0x2 entry 0 is enabled and visible, entry
      // 1 only visible.
      const TUINT32 uiFlags = (a_uiDisabled >> i) & 1 ? TGUIWidget::STATE_VISIBLE : TGUIWidget::STATE_ENABLED | TGUIWidget::STATE_VISIBLE;
      m_apItems.push_back(new PGUIItemData(1, uiFlags));
      pList->AddItem(m_apItems.back());
    }
    pList->Layout();
    // Listening starts after the entries are added and laid out, so the first entry becoming
    // current while the list is built is not among the recorded changes.
    m_oEvents.Listen(*pList);
    return pList;
  }
  TINT32 Index(const PGUIItemData* a_pItem) const
  {
    for (size_t i = 0; i < m_apItems.size(); i++)
      if (m_apItems[i] == a_pItem) return TINT32(i);
    return -1;
  }
  // The event names the repeat device as its source, so a step that starts repeating leaves a line
  // in that device's log. Wheel presses pass no actions and are told apart by the doodad alone.
  TBOOL Press(PGUIListBox* a_pList, TUINT32 a_uiActions, TINT32 a_iDoodad = 5)
  {
    const TInputInterface::InputEvent oEvent(&m_oDevice, a_iDoodad, TInputInterface::EVENT_TYPE_DOWN);
    return a_pList->OnButtonDown(&oEvent, a_uiActions);
  }

  // The entries of all lists in a test, in the order they were added, so a second list's entries
  // start where the first one's end. Removed entries keep their place here, which keeps the
  // indices steady; Index compares pointers without following them.
  std::vector<PGUIItemData*> m_apItems;
  ListBoxEvents m_oEvents;
  PGUIRepeatDevice m_oDevice;
};

}  // namespace

TEST_F(PGUIListBoxTest, AVerticalWindowKeepsOneEntryBelowTheCurrentOne)
{
  // Bucket 50 high: five slots for eight entries.
  PGUIListBox* pList = AddList(100, 70, 8);
  ASSERT_EQ(pList->GetNumVisibleSlots(), 5);
  ASSERT_EQ(pList->GetNumRows(), 5);
  pList->SetCurrentItem(m_apItems[3]);
  EXPECT_EQ(Index(pList->GetTopItem()), 0);
  ASSERT_NE(pList->GetCurrentItemWidget(), nullptr);
  EXPECT_EQ(pList->GetCurrentItemWidget()->GetSlotIndex(), 3);
  // The back scroll area takes the first 10, so slot 3 starts at 10 + 3 * 10 = 40. Across the list
  // the item is stretched from its own 10 to the full 100.
  EXPECT_EQ(pList->GetCurrentItemWidget()->GetY(), 40);
  EXPECT_EQ(pList->GetCurrentItemWidget()->GetWidth(), 100);
  EXPECT_TRUE(pList->GetFlags() & PGUIListBox::STATE_SCROLLABLE_FORWARD);
  EXPECT_FALSE(pList->GetFlags() & PGUIListBox::STATE_SCROLLABLE_BACK);

  ASSERT_TRUE(Press(pList, TGUIScreen::ACTION_DOWN));
  EXPECT_EQ(Index(pList->GetCurrentItem()), 4);
  // With the top at 0, entry 4 would fill the last slot while entries 5 to 7 are still hidden.
  // Moving the top to 1 puts it in slot 3 and shows entry 5 below it.
  EXPECT_EQ(Index(pList->GetTopItem()), 1);
  EXPECT_EQ(pList->GetCurrentItemWidget()->GetSlotIndex(), 3);
  EXPECT_TRUE(m_apItems[4]->GetFlags() & PGUIItemData::FLAG_SELECTED);
  EXPECT_FALSE(m_apItems[3]->GetFlags() & PGUIItemData::FLAG_SELECTED);
  EXPECT_TRUE(pList->GetFlags() & PGUIListBox::STATE_SCROLLABLE_BACK);
  EXPECT_EQ(Requests("PGUIListBox/increment"), 1);
  EXPECT_EQ(m_oDevice.m_aLog, std::vector<std::string>({"start 5 0.2 0.1"}));

  // Back at slot 1 with entries above: the top steps back with it.
  pList->SetCurrentItem(m_apItems[2]);
  ASSERT_TRUE(Press(pList, TGUIScreen::ACTION_UP));
  EXPECT_EQ(Index(pList->GetCurrentItem()), 1);
  EXPECT_EQ(Index(pList->GetTopItem()), 0);

  // At the last entry South fails but is handled; nothing moves or repeats.
  pList->SetCurrentItem(m_apItems[7]);
  const TINT32 iTop = Index(pList->GetTopItem());
  // Eight entries in five slots: the top can go no further than 8 - 5 = 3, so the last entry sits
  // in the last slot and the spare entry below it no longer applies.
  EXPECT_EQ(iTop, 3);
  EXPECT_FALSE(pList->GetFlags() & PGUIListBox::STATE_SCROLLABLE_FORWARD);
  ASSERT_TRUE(Press(pList, TGUIScreen::ACTION_DOWN));
  EXPECT_EQ(Requests("PGUIListBox/increment_fail"), 1);
  EXPECT_EQ(Index(pList->GetCurrentItem()), 7);
  EXPECT_EQ(Index(pList->GetTopItem()), iTop);
  // One line for each of the two steps that moved.
  EXPECT_EQ(m_oDevice.m_aLog.size(), 2u);
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

TEST_F(PGUIListBoxTest, WheelsAndGridsStepByTheirOwnRules)
{
  // A horizontal list: the wheel backward steps like East.
  PGUIListBox* pRow = AddList(70, 10, 4, 0);
  // (70 - 2 * 10) / 10 gives five columns, one more than there are entries.
  ASSERT_EQ(pRow->GetNumColumns(), 5);
  ASSERT_TRUE(Press(pRow, 0, 0x3000A));
  EXPECT_EQ(Index(pRow->GetCurrentItem()), 1);
  ASSERT_TRUE(Press(pRow, 0, 0x30009));
  EXPECT_EQ(Index(pRow->GetCurrentItem()), 0);
  // Down runs across a horizontal list, so the press is returned unhandled, unlike a failed step
  // at the end of a list, which is handled.
  EXPECT_FALSE(Press(pRow, TGUIScreen::ACTION_DOWN));

  // Three columns, five rows, eight entries.
  PGUIListBox* pGrid = AddList(30, 70, 8, 2);
  // The fixture still holds the four entries of the row above, so the grid's entry 0 has index 4.
  const TINT32 iFirst = 4;
  ASSERT_EQ(pGrid->GetNumColumns(), 3);
  ASSERT_EQ(pGrid->GetNumVisibleSlots(), 15);
  pGrid->SetCurrentItem(m_apItems[iFirst + 2]);
  EXPECT_EQ(pGrid->GetCurrentItemWidget()->GetX(), 20);
  EXPECT_EQ(pGrid->GetCurrentItemWidget()->GetY(), 10);
  const int iSteps = Requests("PGUIListBox/increment");
  // Entry 2 is in the last of three columns. Entry 3 exists, but it starts the next row, and a
  // step to the right does not wrap; it is left unhandled and makes no sound.
  EXPECT_FALSE(Press(pGrid, TGUIScreen::ACTION_RIGHT));
  EXPECT_EQ(Requests("PGUIListBox/increment"), iSteps);
  ASSERT_TRUE(Press(pGrid, TGUIScreen::ACTION_LEFT));
  EXPECT_EQ(Index(pGrid->GetCurrentItem()), iFirst + 1);
  ASSERT_TRUE(Press(pGrid, TGUIScreen::ACTION_DOWN));
  // A vertical step in a grid moves by one row, here 1 + 3 = 4.
  EXPECT_EQ(Index(pGrid->GetCurrentItem()), iFirst + 4);
  EXPECT_EQ(pGrid->GetCurrentItemWidget()->GetSlotIndex(), 4);
  ASSERT_TRUE(Press(pGrid, TGUIScreen::ACTION_DOWN));
  EXPECT_EQ(Index(pGrid->GetCurrentItem()), iFirst + 7);
  // Slot 7 of 8 entries: South would leave the entries.
  EXPECT_FALSE(Press(pGrid, TGUIScreen::ACTION_DOWN));
  ASSERT_TRUE(Press(pGrid, TGUIScreen::ACTION_UP));
  ASSERT_TRUE(Press(pGrid, TGUIScreen::ACTION_UP));
  EXPECT_EQ(Index(pGrid->GetCurrentItem()), iFirst + 1);
  // The two steps up went from 7 to 4 to 1, and 1 - 3 would lie before the first entry.
  EXPECT_FALSE(Press(pGrid, TGUIScreen::ACTION_UP));
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

TEST_F(PGUIListBoxTest, ActivationFollowsTheSelectionMode)
{
  // An empty list: the navigation check fails first, then the activation.
  PGUIListBox* pEmpty = AddList(100, 70, 0);
  ASSERT_TRUE(Press(pEmpty, TGUIScreen::ACTION_ACCEPT));
  // Guards the index below: size() is unsigned, and size() - 2 would wrap round with fewer than
  // two requests.
  ASSERT_GE(m_oSounds.Requests().size(), 2u);
  EXPECT_EQ(m_oSounds.Requests()[m_oSounds.Requests().size() - 2], "PGUIListBox/decrement_fail");
  EXPECT_EQ(m_oSounds.Requests().back(), "PGUIListBox/select_fail");
  EXPECT_EQ(m_oEvents.iActivations, 0);

  // Entry 1 is disabled.
  PGUIListBox* pList = AddList(100, 70, 2, 1, 0x2);
  const struct
  {
    TINT32 eMode;
    bool bEnabledActivates, bDisabledActivates;
  } aCases[] = {{PGUIListBox::SELECTION_NONE, false, false},
                {PGUIListBox::SELECTION_ENABLED, true, false},
                {PGUIListBox::SELECTION_DISABLED, false, true},
                {PGUIListBox::SELECTION_ANY, true, true}};
  for (const auto& rCase : aCases)
  {
    pList->SetSelectionMode(rCase.eMode);
    for (int iEntry : {0, 1})
    {
      pList->SetCurrentItem(m_apItems[size_t(iEntry)]);
      // Both counts run on through the table, and the empty list has already added a failure, so
      // only the difference made by this press is judged.
      const int iBefore = m_oEvents.iActivations;
      const int iFails = Requests("PGUIListBox/select_fail");
      // The press counts as handled in every mode, even when nothing is activated; only the sound
      // and the event tell the outcomes apart.
      ASSERT_TRUE(Press(pList, TGUIScreen::ACTION_ACCEPT));
      const bool bExpected = iEntry == 0 ? rCase.bEnabledActivates : rCase.bDisabledActivates;
      EXPECT_EQ(m_oEvents.iActivations - iBefore, bExpected ? 1 : 0) << rCase.eMode << " " << iEntry;
      EXPECT_EQ(Requests("PGUIListBox/select_fail") - iFails, bExpected ? 0 : 1) << rCase.eMode << " " << iEntry;
    }
  }
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

TEST_F(PGUIListBoxTest, CurrentChangesAreAnnouncedOnceAndReachTheInputContext)
{
  ListBoxInputContext oContext;
  m_pScreen->SetInputContext(&oContext);
  PGUIListBox* pList = AddList(100, 70, 3);
  TGUIWidgetAction* pAction = pList->AddAction(42, 1, 0);
  // Taken after the list is built, so that updates caused by adding it to the screen do not count.
  const int iUpdates = oContext.iUpdates;
  pList->SetCurrentItem(m_apItems[1]);
  // Setting the entry that is already current must neither emit again nor reach the context again.
  pList->SetCurrentItem(m_apItems[1]);
  EXPECT_EQ(m_oEvents.apCurrent, std::vector<PGUIItemData*>({m_apItems[1]}));
  EXPECT_EQ(oContext.iUpdates, iUpdates + 1);
  EXPECT_EQ(pAction->uiEnabled, 1);
  // A disabled current entry disables the bindings.
  m_apItems[2]->RemoveFlags(PGUIItemData::FLAG_ENABLED);
  // The flag was cleared while the entry was not yet current; becoming current is what brings the
  // binding in line with it.
  pList->SetCurrentItem(m_apItems[2]);
  EXPECT_EQ(pAction->uiEnabled, 0);

  // A disabled list shows every entry without Enabled; the entries keep theirs.
  pList->SetEnabled(TFALSE);
  pList->RefreshItemWidgets();
  int iShown = 0;
  // The window has five slots for three entries, so hidden widgets are passed over. The count
  // after the loop makes sure the check inside it really ran.
  for (const TGUIWidget* pChild = pList->GetFirstItemWidget(); pChild != pList->GetChildren().End(); pChild = pChild->Next())
    if (pChild->GetFlags() & TGUIWidget::STATE_VISIBLE)
    {
      iShown++;
      EXPECT_FALSE(pChild->GetFlags() & TGUIWidget::STATE_ENABLED);
    }
  EXPECT_EQ(iShown, 3);
  EXPECT_TRUE(m_apItems[0]->GetFlags() & PGUIItemData::FLAG_ENABLED);
  // The context is a local object while the screen lasts until TearDown, so the screen must let go
  // of it before the test returns.
  m_pScreen->SetInputContext(nullptr);
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

TEST_F(PGUIListBoxTest, RemovingEntriesMovesTheCurrentOneAndKeepsTheWindowFull)
{
  PGUIListBox* pList = AddList(100, 70, 7);
  pList->SetCurrentItem(m_apItems[6]);
  EXPECT_EQ(Index(pList->GetTopItem()), 2);
  // The window stays full: the top steps back.
  pList->RemoveItem(m_apItems[4]);
  // Six entries are left. From entry 2 only 2, 3, 5 and 6 would follow, one short of five slots,
  // so the window starts at entry 1.
  EXPECT_EQ(Index(pList->GetTopItem()), 1);
  pList->RemoveItem(m_apItems[6]);
  // The removed entry was both current and last, so the one before it takes over, and this is
  // announced like any other change.
  EXPECT_EQ(Index(pList->GetCurrentItem()), 5);
  EXPECT_EQ(pList->GetCurrentItemWidget()->GetItemData(), m_apItems[5]);
  EXPECT_EQ(m_oEvents.apCurrent.back(), m_apItems[5]);

  // An entry just above the window: the top stays on its entry.
  PGUIListBox* pLong = AddList(100, 70, 8);
  // This list owns indices 7 to 14, so 14 is its last entry and the five slots start at 14 - 4 =
  // 10.
  pLong->SetCurrentItem(m_apItems[14]);
  ASSERT_EQ(Index(pLong->GetTopItem()), 10);
  pLong->RemoveItem(m_apItems[9]);
  // Removing entry 9 shifts every later position by one. The window must follow its entry and not
  // its position, or it would start at 11 and leave a slot empty.
  EXPECT_EQ(Index(pLong->GetTopItem()), 10);
  EXPECT_EQ(pLong->GetFirstItemWidget()->GetItemData(), m_apItems[10]);

  PGUIListBox* pSingle = AddList(100, 70, 1);
  pSingle->RemoveItem(m_apItems.back());
  // With no entry left, top, current and current widget are all null, yet an item widget remains
  // as a hidden child.
  EXPECT_EQ(pSingle->GetCurrentItem(), nullptr);
  EXPECT_EQ(pSingle->GetTopItem(), nullptr);
  EXPECT_EQ(pSingle->GetCurrentItemWidget(), nullptr);
  EXPECT_FALSE(pSingle->GetFirstItemWidget()->GetFlags() & TGUIWidget::STATE_VISIBLE);
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

TEST_F(PGUIListBoxTest, PointerPressesSelectAndActivateOrScroll)
{
  PGUIListBox* pList = AddList(100, 70, 8);
  pList->SetPosition(100, 100);
  // Slot 2 lies at y 30 to 40 of the list.
  m_pScreen->SetPointerPosition(150, 135);
  ASSERT_TRUE(Press(pList, TGUIScreen::ACTION_POINTER_PRIMARY));
  EXPECT_EQ(Index(pList->GetCurrentItem()), 2);
  EXPECT_EQ(m_oEvents.iActivations, 1);
  // The scroll-forward area steps.
  m_pScreen->SetPointerPosition(150, 165);
  ASSERT_TRUE(Press(pList, TGUIScreen::ACTION_POINTER_PRIMARY));
  EXPECT_EQ(Index(pList->GetCurrentItem()), 3);
  EXPECT_EQ(m_oEvents.iActivations, 1);
  // Beside the items: no entry is current and the activation fails.
  pList->SetSize(100, 200);
  pList->Layout();
  // The list is now 200 high and its eight entries end at 10 + 80 = 90. The pointer is at 180,
  // still above the forward area that starts at 190.
  m_pScreen->SetPointerPosition(150, 280);
  ASSERT_TRUE(Press(pList, TGUIScreen::ACTION_POINTER_PRIMARY));
  EXPECT_EQ(pList->GetCurrentItem(), nullptr);
  EXPECT_EQ(m_oEvents.iActivations, 1);
  EXPECT_EQ(Requests("PGUIListBox/select_fail"), 1);
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

TEST_F(PGUIListBoxTest, ABucketWithoutSlotsKeepsOneHiddenWidgetAndStepsAreRefused)
{
  // The bucket is 5 high: no slot for 10-high items.
  PGUIListBox* pList = AddList(100, 25, 3);
  // Repeated passes must not add a widget each time: with no slot to fill, the one hidden widget
  // stays the only child.
  for (int i = 0; i < 3; i++) pList->Layout();
  EXPECT_EQ(pList->GetChildCount(), 1);
  EXPECT_EQ(pList->GetNumVisibleSlots(), 0);
  EXPECT_FALSE(pList->GetFirstItemWidget()->GetFlags() & TGUIWidget::STATE_VISIBLE);
  // The current entry does not depend on being shown: the first entry is current although no
  // widget stands for it.
  ASSERT_NE(pList->GetCurrentItem(), nullptr);
  ASSERT_EQ(pList->GetCurrentItemWidget(), nullptr);
  // The scroll-forward area without a current widget: refused like navigation.
  const TInputInterface::InputEvent oEvent(&m_oDevice, 5, TInputInterface::EVENT_TYPE_DOWN);
  EXPECT_FALSE(pList->ScrollBy(&oEvent, 1));
  // The refusal sounds like a failed decrement although the step was forward, the same sound an
  // empty list makes.
  EXPECT_EQ(Requests("PGUIListBox/decrement_fail"), 1);
  EXPECT_EQ(Index(pList->GetCurrentItem()), 0);
  EXPECT_TRUE(m_oDevice.m_aLog.empty());

  // Room again: the hidden widget is used.
  pList->SetSize(100, 40);
  pList->Layout();
  // 40 - 20 leaves room for two slots. Two children, not three, show that the hidden widget became
  // one of them.
  EXPECT_EQ(pList->GetChildCount(), 2);
  ASSERT_NE(pList->GetCurrentItemWidget(), nullptr);
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

TEST_F(PGUIListBoxTest, TheScrollBarIsTheFirstChildOnlyAsASlider)
{
  PGUIListBox* pList = AddList(100, 70, 6);
  // The named style exists but makes a panel, so it gives the list no scroll bar.
  pList->SetScrollBarStyleByName(TPString8("NotABar"));
  EXPECT_EQ(pList->GetScrollBar(), nullptr);
  pList->SetScrollBarStyleByName(TPString8("Bar"));
  PGUISliderBar* pBar = pList->GetScrollBar();
  ASSERT_NE(pBar, nullptr);
  EXPECT_EQ(pList->GetChildren().Head(), pBar);
  EXPECT_EQ(pBar->GetOrientation(), 1u);
  pList->SetOrientation(0);
  EXPECT_EQ(pBar->GetOrientation(), 0u);
  pList->SetOrientation(1);
  pList->Layout();
  // The bar and five item widgets; slot numbers still start at 0 after the bar.
  EXPECT_EQ(pList->GetChildCount(), 6);
  EXPECT_EQ(pList->GetFirstItemWidget()->GetSlotIndex(), 0);

  // A first child that is not a slider is never taken for the scroll bar.
  pList->RemoveChild(pBar);
  delete pBar;
  EXPECT_EQ(pList->GetScrollBar(), nullptr);
  EXPECT_EQ(pList->GetFirstItemWidget(), pList->GetChildren().Head());
  // There is no bar to remove now, and the item widget at the head must not be removed in its
  // place: all five stay.
  pList->SetScrollBarStyle(nullptr);
  EXPECT_EQ(pList->GetChildCount(), 5);

  // A copy clones the entries, the first top and current, without item widgets.
  pList->SetScrollBarStyle(Style("Bar"));
  pList->SetCurrentItem(m_apItems[3]);
  std::unique_ptr<PGUIListBox> pCopy(static_cast<PGUIListBox*>(pList->Clone()));
  ASSERT_EQ(pCopy->GetItems().Count(), 6);
  EXPECT_NE(pCopy->GetItems().Head(), m_apItems[0]);
  // The source has entry 3 as its current one, but the copy starts over at its own first entry.
  // Its only child is the scroll bar, since it has not been laid out.
  EXPECT_EQ(pCopy->GetTopItem(), pCopy->GetItems().Head());
  EXPECT_EQ(pCopy->GetCurrentItem(), pCopy->GetItems().Head());
  EXPECT_EQ(pCopy->GetChildCount(), 1);
  ASSERT_NE(pCopy->GetScrollBar(), nullptr);
  EXPECT_EQ(pCopy->GetFirstItemWidget(), nullptr);
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

TEST_F(PGUIListBoxTest, DefinitionsSetTheSettingsAndFitResizesTheList)
{
  ASSERT_TRUE(Load("[dialog]\ntype = PGUIListBox;\nname = L;\nstyle = List;\norientation = grid;\nscrollbarpos = after;\nselectionmode = Any;\n"
                   "listitemstyle = Row;\nscrollbarstyle = NotABar;\n"));
  PGUIListBox* pRead = static_cast<PGUIListBox*>(m_pManager->FindDialog(TPString8("L"), 0));
  ASSERT_NE(pRead, nullptr);
  EXPECT_EQ(pRead->GetOrientation(), 2);
  EXPECT_EQ(pRead->GetSelectionMode(), 3);
  EXPECT_EQ(pRead->GetListItemStyle(), Style("Row"));
  // A style from a definition meets the same test as one set by name: a style that makes no slider
  // is not kept.
  EXPECT_EQ(pRead->GetScrollBarStyle(), nullptr);
  PProperties oOut;
  ASSERT_TRUE(pRead->Serialise(&oOut));
  // The item style is written out as its name, the form in which the definition above gave it.
  const PPropertyValue* pStyle = oOut.FindProperty(TPString8("listitemstyle"));
  ASSERT_NE(pStyle, nullptr);
  EXPECT_EQ(pStyle->GetTPString8(), TPString8("Row"));

  // Three entries fitted in a vertical list: the bucket becomes 30 high.
  PGUIListBox* pList = AddList(100, 100, 5);
  pList->FitToItemCount(3);
  // One item wide, and 3 * 10 plus the two scroll areas of 10 high.
  EXPECT_EQ(pList->GetWidth(), 10);
  EXPECT_EQ(pList->GetHeight(), 50);
  pList->Layout();
  EXPECT_EQ(pList->GetNumVisibleSlots(), 3);
  // Rows come first, then columns: 2 * 10 + 20 = 40 high and 4 * 10 = 40 wide.
  pList->FitToGrid(2, 4);
  EXPECT_EQ(pList->GetHeight(), 40);
  EXPECT_EQ(pList->GetWidth(), 40);
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

}  // namespace pguitest
