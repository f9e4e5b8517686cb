/*
 * Shows a scrolling window onto a list of entries through a pool of item widgets that are reused
 * as the view moves. m_pTopItem marks the first entry shown and m_pCurrentItem the selected one.
 * Layout places the elements, BuildItemWidgets cuts the bucket into slots, and RefreshItemWidgets
 * copies the entries from the top one onward into them. Input runs through Navigate and ScrollBy
 * to ChangeCurrentItem, which clears m_pCurrentItemWidget, so a RefreshItemWidgets call has to
 * follow before the next step can use that widget.
 */
#include "Plugins/PGUI/PGUIListBox.h"

#include "Plugins/PGUI/PGUIButton.h"
#include "Plugins/PGUI/PGUICore.h"
#include "Plugins/PGUI/PGUIElementSizing.h"
#include "Plugins/PGUI/PGUIListItem.h"
#include "Plugins/PGUI/PGUISliderBar.h"
#include "TGUI/TGUIInputContext.h"
#include "TGUI/TGUIManager.h"
#include "TGUI/TGUIScreen.h"
#include "TGUI/TGUIStyle.h"

using namespace Vorlen;

TDEFINE_CLASS_CREATE(PGUIListBox)
TDEFINE_CLASS_RECORD(PGUIListBox, TGUIWidget, 0, 1)

PGUIClassRecord PGUIListBox::ms_oRecord;

namespace {

const char* const s_apListBoxOrientationNames[3] = {"horizontal", "vertical", "grid"};
const char* const s_apListBoxScrollBarPosNames[2] = {"before", "after"};
const char* const s_apListBoxSelectionNames[4] = {"None", "Enabled", "Disabled", "Any"};

// Whether the style makes widgets of the class (or of a class derived from it).
TBOOL ListBoxStyleIsFor(const TGUIStyle* a_pStyle, TClass* a_pClass)
{
  // A missing style, a style without class info and class info without a class all count as no
  // match, so callers may cast a created widget once this has returned true.
  TGUIWidgetClassInfo* pInfo = a_pStyle ? a_pStyle->GetWidgetClass() : TNULL;
  return pInfo && pInfo->GetClass() && pInfo->GetClass()->IsA(a_pClass);
}

PPropertyValue& ListBoxStyleName(const TGUIStyle* a_pStyle, PPropertyValue& a_rOut)
{
  a_rOut.SetTPString8(a_pStyle ? a_pStyle->GetName() : TPString8());
  return a_rOut;
}

}  // namespace

// Construction

PGUIListBox::PGUIListBox() : m_oCurrentItemChangedEmitter(this), m_oActivateEmitter(this) {}

PGUIListBox::PGUIListBox(const PGUIListBox& a_rOther)
    : TGUIWidget(a_rOther),
      m_oCurrentItemChangedEmitter(this),
      m_oActivateEmitter(this),
      m_eOrientation(a_rOther.m_eOrientation),
      m_eScrollBarPos(a_rOther.m_eScrollBarPos),
      m_pListItemStyle(a_rOther.m_pListItemStyle),
      m_eSelectionMode(a_rOther.m_eSelectionMode)
{
  // The copied children are the source's scroll bar and item widgets.
  DeleteChildren();
  // m_pScrollBarStyle is left out of the initialiser list above: had it been copied already,
  // SetScrollBarStyle would see the same style, return early and create no bar for the copy.
  SetScrollBarStyle(a_rOther.m_pScrollBarStyle);
  for (PGUIItemData* pItem = a_rOther.m_oItems.Begin(); pItem != a_rOther.m_oItems.End(); pItem = pItem->Next())
    m_oItems.InsertTail(pItem->Clone());
  m_pTopItem = m_pCurrentItem = m_oItems.IsEmpty() ? TNULL : m_oItems.Head();
}

PGUIListBox::~PGUIListBox()
{
  // Both pointers refer to entries of the list, so they are cleared before the entries go.
  m_pTopItem = m_pCurrentItem = TNULL;
  m_oItems.DeleteAll();
}

void PGUIListBox::InitialiseClass()
{
  // The parent supplies the class info for BeginWidget, and the slider bar and list item classes
  // are named by the two style properties below, so all three are initialised first.
  TClass::TryInitialize(&TGetClass(TGUIWidget));
  TClass::TryInitialize(&TGetClass(PGUISliderBar));
  TClass::TryInitialize(&TGetClass(PGUIListItem));
  ms_oRecord.BeginWidget(&ms_oClass, "List Box", TGUIWidget::GetClassInfo());
  ms_oRecord.AddEnumProperty("orientation", &SetOrientationOf, &PGUIGetField<PGUIListBox, TINT32, &PGUIListBox::m_eOrientation>, 3,
                             s_apListBoxOrientationNames);
  ms_oRecord.AddEnumProperty("scrollbarpos", &SetScrollBarPosOf, &PGUIGetField<PGUIListBox, TINT32, &PGUIListBox::m_eScrollBarPos>, 2,
                             s_apListBoxScrollBarPosNames);
  ms_oRecord.AddEnumProperty("selectionmode", PGUI_FIELD_ACCESSORS(PGUIListBox, m_eSelectionMode), 4, s_apListBoxSelectionNames);
  ms_oRecord.AddStyleProperty("scrollbarstyle", &TGetClass(PGUISliderBar), &SetScrollBarStyleOf, &GetScrollBarStyleOf);
  ms_oRecord.AddStyleProperty("listitemstyle", &TGetClass(PGUIListItem), &SetListItemStyleOf, &GetListItemStyleOf);
  ms_oRecord.AddStateVar("scrollableback", STATE_SCROLLABLE_BACK);
  ms_oRecord.AddStateVar("scrollableforward", STATE_SCROLLABLE_FORWARD);
  ms_oRecord.AddElements({"background", "bucket", "scrollback", "scrollforward", "effect"});
  ms_oRecord.RegisterWidget(TTRUE);
}

void PGUIListBox::DeinitialiseClass()
{
  ms_oRecord.Destroy();
}

TBOOL PGUIListBox::InstallProperties(const PProperties* a_pProperties)
{
  // The base installs the properties first, so the refresh below works with the new styles and
  // settings. A failure there leaves the current entry as it was.
  if (!TGUIWidget::InstallProperties(a_pProperties)) return TFALSE;
  if (!m_oItems.IsEmpty())
  {
    ChangeCurrentItem(m_oItems.Head());
    RefreshItemWidgets();
  }
  return TTRUE;
}

// Properties

TBOOL PGUIListBox::SetOrientationOf(TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue)
{
  // The cast to unsigned turns a negative number into a very large one, so -1 becomes 4294967295
  // and the range check in SetOrientation refuses it.
  static_cast<PGUIListBox*>(a_pObject)->SetOrientation(TUINT32(a_rValue.GetInteger()));
  return TTRUE;
}

TBOOL PGUIListBox::SetScrollBarPosOf(TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue)
{
  static_cast<PGUIListBox*>(a_pObject)->SetScrollBarPos(TUINT32(a_rValue.GetInteger()));
  return TTRUE;
}

TBOOL PGUIListBox::SetScrollBarStyleOf(TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue)
{
  PGUIListBox* pList = static_cast<PGUIListBox*>(a_pObject);
  // The value may hold a style object or the name of one. A value of another type changes nothing,
  // and the setter still reports success.
  if (a_rValue.GetType() && a_rValue.GetType()->IsA(&TGetClass(TGUIStyle)))
    pList->SetScrollBarStyle(static_cast<TGUIStyle*>(a_rValue.GetPointer()));
  else if (a_rValue.IsType(&PPropertyValue::TYPE_TPSTRING8))
    pList->SetScrollBarStyleByName(a_rValue.GetTPString8());
  return TTRUE;
}

TBOOL PGUIListBox::SetListItemStyleOf(TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue)
{
  PGUIListBox* pList = static_cast<PGUIListBox*>(a_pObject);
  if (a_rValue.GetType() && a_rValue.GetType()->IsA(&TGetClass(TGUIStyle)))
    pList->SetListItemStyle(static_cast<TGUIStyle*>(a_rValue.GetPointer()));
  else if (a_rValue.IsType(&PPropertyValue::TYPE_TPSTRING8))
    pList->SetListItemStyleByName(a_rValue.GetTPString8());
  return TTRUE;
}

PPropertyValue& PGUIListBox::GetScrollBarStyleOf(TGUIDeserialisable* a_pObject, PPropertyValue& a_rOut)
{
  return ListBoxStyleName(static_cast<PGUIListBox*>(a_pObject)->m_pScrollBarStyle, a_rOut);
}

PPropertyValue& PGUIListBox::GetListItemStyleOf(TGUIDeserialisable* a_pObject, PPropertyValue& a_rOut)
{
  return ListBoxStyleName(static_cast<PGUIListBox*>(a_pObject)->m_pListItemStyle, a_rOut);
}

// Settings

void PGUIListBox::SetListItemStyle(TGUIStyle* a_pStyle)
{
  // Item widgets are list items: a style for another class is refused.
  if (a_pStyle && !ListBoxStyleIsFor(a_pStyle, &TGetClass(PGUIListItem))) return;
  // The existing item widgets were made by the former style, so they are destroyed; the next build
  // creates new ones. The entries themselves are untouched.
  m_pListItemStyle = a_pStyle;
  DestroyItemWidgets();
}

void PGUIListBox::SetListItemStyleByName(const TPString8& a_rName)
{
  TGUIManager* pManager = TGUIManager::GetSingleton();
  TGUIStyle* pStyle = pManager ? pManager->FindStyle(a_rName) : TNULL;
  if (pStyle && !ListBoxStyleIsFor(pStyle, &TGetClass(PGUIListItem))) return;
  // An unknown name arrives here as null and clears the item style, which also removes the item
  // widgets. SetScrollBarStyleByName differs: there an unknown name keeps the present style.
  SetListItemStyle(pStyle);
}

void PGUIListBox::SetScrollBarStyle(TGUIStyle* a_pStyle)
{
  // Setting the same style again keeps the existing bar and whatever state it has.
  if (a_pStyle == m_pScrollBarStyle) return;
  if (a_pStyle && !ListBoxStyleIsFor(a_pStyle, &TGetClass(PGUISliderBar))) return;
  // The old bar is fetched while m_bHasScrollBar is still set, since GetScrollBar returns null
  // once the flag is cleared.
  if (PGUISliderBar* pOld = GetScrollBar())
  {
    RemoveChild(pOld);
    delete pOld;
  }
  m_bHasScrollBar = TFALSE;
  m_iNumLeadingChildren = 0;
  // The style is remembered even when no widget can be created from it; m_bHasScrollBar then stays
  // false and the list works without a bar.
  m_pScrollBarStyle = a_pStyle;
  if (!a_pStyle) return;
  TGUIWidget* pBar = a_pStyle->CreateWidget();
  if (!pBar) return;
  pBar->SetSizeModes(SIZE_FREE, SIZE_FREE);
  pBar->SetFlags(STATE_ENABLED | STATE_VISIBLE, STATE_ENABLED | STATE_VISIBLE);
  // The cast relies on the class check at the top of the method.
  static_cast<PGUISliderBar*>(pBar)->SetOrientation(TUINT32(m_eOrientation));
  // GetScrollBar looks only at the first child, so the bar has to come before the item widgets to
  // be found again.
  AddChild(pBar, TTRUE);
  m_bHasScrollBar = TTRUE;
  m_iNumLeadingChildren = 1;
}

void PGUIListBox::SetScrollBarStyleByName(const TPString8& a_rName)
{
  TGUIManager* pManager = TGUIManager::GetSingleton();
  TGUIStyle* pStyle = pManager ? pManager->FindStyle(a_rName) : TNULL;
  if (pStyle && ListBoxStyleIsFor(pStyle, &TGetClass(PGUISliderBar))) SetScrollBarStyle(pStyle);
}

void PGUIListBox::SetOrientation(TUINT32 a_uiOrientation)
{
  if (a_uiOrientation > ORIENTATION_GRID) return;
  m_eOrientation = TINT32(a_uiOrientation);
  if (PGUISliderBar* pBar = GetScrollBar()) pBar->SetOrientation(a_uiOrientation);
}

void PGUIListBox::SetScrollBarPos(TUINT32 a_uiPosition)
{
  // Other values are ignored and the former position stays. A negative number has become a large
  // unsigned one by the time it gets here.
  if (a_uiPosition <= 1) m_eScrollBarPos = TINT32(a_uiPosition);
}

PGUISliderBar* PGUIListBox::GetScrollBar() const
{
  // The flag alone is not enough: the children may have been changed from outside, so the first
  // child's class is checked before the cast.
  if (!m_bHasScrollBar || GetChildren().IsEmpty()) return TNULL;
  TGUIWidget* pFirst = GetChildren().Head();
  return pFirst->IsA(&TGetClass(PGUISliderBar)) ? static_cast<PGUISliderBar*>(pFirst) : TNULL;
}

PGUIListItem* PGUIListBox::GetFirstItemWidget() const
{
  TGUIWidget* pChild = GetChildren().Begin();
  // The scroll bar leads only while it really is the first child.
  if (GetScrollBar()) pChild = pChild->Next();
  for (; pChild != GetChildren().End(); pChild = pChild->Next())
    if (pChild->IsA(&TGetClass(PGUIListItem))) return static_cast<PGUIListItem*>(pChild);
  return TNULL;
}

// Entries

PGUIItemData* PGUIListBox::NextItem(PGUIItemData* a_pItem) const
{
  // The list marks its end with a node that is not an entry. NextItem and PrevItem turn that node
  // into null, so loops elsewhere can simply stop on a null pointer.
  if (!a_pItem) return TNULL;
  PGUIItemData* pNext = a_pItem->Next();
  return pNext == m_oItems.End() ? TNULL : pNext;
}

PGUIItemData* PGUIListBox::PrevItem(PGUIItemData* a_pItem) const
{
  if (!a_pItem) return TNULL;
  PGUIItemData* pPrev = a_pItem->Prev();
  return pPrev == m_oItems.End() ? TNULL : pPrev;
}

void PGUIListBox::AddItem(PGUIItemData* a_pItem)
{
  // An entry that is already linked, here or in another list, is refused, because one node can
  // belong to only one list at a time.
  if (!a_pItem || a_pItem->IsLinked()) return;
  m_oItems.InsertTail(a_pItem);
  if (!m_pTopItem) m_pTopItem = a_pItem;
  // The first entry added becomes both top and current, and the change event is thrown for it. The
  // item widgets are not refreshed here, so a new entry shows up at the next layout or refresh.
  if (!m_pCurrentItem) ChangeCurrentItem(a_pItem);
}

void PGUIListBox::RemoveItem(PGUIItemData* a_pItem)
{
  if (!a_pItem || a_pItem->GetList() != &m_oItems) return;
  // The selection moves on while the entry is still linked, since its neighbours are found through
  // its own links. With A, B, C and C current, removing C selects B; removing the only entry
  // leaves none current.
  if (a_pItem == m_pCurrentItem)
  {
    PGUIItemData* pNew = NextItem(a_pItem);
    ChangeCurrentItem(pNew ? pNew : PrevItem(a_pItem));
  }
  const TUINT32 uiFlags = GetFlags();
  // The view stands at the end of the list with entries above it. With ten entries, four slots and
  // entry 6 on top (counted from 0), removing entry 8 moves the top to 5, and the slots show 5, 6,
  // 7 and 9 instead of leaving one empty.
  if (!(uiFlags & STATE_SCROLLABLE_FORWARD) && (uiFlags & STATE_SCROLLABLE_BACK) && a_pItem != m_pTopItem)
  {
    // The window stays full.
    if (PGUIItemData* pPrev = PrevItem(m_pTopItem)) m_pTopItem = pPrev;
  }
  else if (a_pItem == m_pTopItem)
  {
    PGUIItemData* pNew = NextItem(a_pItem);
    m_pTopItem = pNew ? pNew : PrevItem(a_pItem);
  }
  // Stepping back from the top may land on the entry itself (it lay just above).
  if (m_pTopItem == a_pItem) m_pTopItem = NextItem(a_pItem) ? NextItem(a_pItem) : PrevItem(a_pItem);
  // No widget may keep showing the entry.
  for (TGUIWidget* pChild = GetChildren().Begin(); pChild != GetChildren().End(); pChild = pChild->Next())
    if (pChild->IsA(&TGetClass(PGUIListItem)) && static_cast<PGUIListItem*>(pChild)->GetItemData() == a_pItem)
      static_cast<PGUIListItem*>(pChild)->SetItemData(TNULL);
  // By now the top item, the current item and the item widgets have all let go of the entry, so
  // nothing in the list box points to it when it is deleted.
  m_oItems.Delete(a_pItem);
  RefreshItemWidgets();
}

void PGUIListBox::RemoveAllItems()
{
  // The pointers and the widgets' links are cleared before the entries are deleted.
  // ChangeCurrentItem is not involved, so no change event is thrown.
  m_pCurrentItem = m_pTopItem = TNULL;
  m_pCurrentItemWidget = TNULL;
  for (TGUIWidget* pChild = GetChildren().Begin(); pChild != GetChildren().End(); pChild = pChild->Next())
    if (pChild->IsA(&TGetClass(PGUIListItem))) static_cast<PGUIListItem*>(pChild)->SetItemData(TNULL);
  m_oItems.DeleteAll();
}

void PGUIListBox::SetCurrentItem(PGUIItemData* a_pItem)
{
  // The refresh that follows is needed even when the entry is already current or is refused, as it
  // brings the widgets in line with the present state of the entries.
  ChangeCurrentItem(a_pItem);
  RefreshItemWidgets();
}

void PGUIListBox::ScrollToItem(PGUIItemData* a_pItem)
{
  // Only the view moves; the current entry stays. When it falls outside the view,
  // m_pCurrentItemWidget is null after the refresh, and ScrollBy then refuses to step.
  EnsureItemVisible(a_pItem);
  RefreshItemWidgets();
}

void PGUIListBox::ChangeCurrentItem(PGUIItemData* a_pItem)
{
  if (a_pItem == m_pCurrentItem) return;
  // An entry of another list is refused. Null is accepted and means that no entry is current.
  if (a_pItem && a_pItem->GetList() != &m_oItems) return;
  if (m_pCurrentItem) m_pCurrentItem->RemoveFlags(PGUIItemData::FLAG_SELECTED);
  m_pCurrentItem = a_pItem;
  // The widget for the new entry is not known until RefreshItemWidgets has assigned the slots, so
  // callers that go on to use it must refresh first.
  m_pCurrentItemWidget = TNULL;
  if (a_pItem)
  {
    a_pItem->AddFlags(PGUIItemData::FLAG_SELECTED);
    EnsureItemVisible(a_pItem);
  }
  // The widget's actions follow the current entry: with no entry, or a disabled one, they are all
  // switched off. This comes before the input context is told, so that it finds the new states.
  const TUINT8 uiEnabled = a_pItem && (a_pItem->GetFlags() & PGUIItemData::FLAG_ENABLED) ? 1 : 0;
  for (TGUIWidgetAction* pAction = GetActions().Begin(); pAction != GetActions().End(); pAction = pAction->Next()) pAction->uiEnabled = uiEnabled;
  if (TGUIScreen* pScreen = GetScreen())
    if (TGUIInputContext* pContext = pScreen->GetInputContext()) pContext->OnFocusChanged();
  // Thrown last, when the flags, the top item and the actions already match the new entry.
  // Receivers get null when the selection was cleared. The item widgets may still show the former
  // state at this moment.
  m_oCurrentItemChangedEmitter.Throw(a_pItem);
}

void PGUIListBox::EnsureItemVisible(PGUIItemData* a_pItem)
{
  // An entry that some item widget already holds needs no scrolling, so the top item is left
  // alone.
  if (!a_pItem || FindWidgetForItem(a_pItem)) return;
  // Walking forward from the entry and meeting the top item means that the entry lies at the top
  // or above it, so it becomes the new top.
  for (PGUIItemData* pItem = a_pItem; pItem; pItem = NextItem(pItem))
    if (pItem == m_pTopItem)
    {
      m_pTopItem = a_pItem;
      return;
    }
  // Otherwise the entry lies below the view and should land in the last slot. With four slots,
  // entry 9 is made the top and then stepped back three times, so the view runs from 6 to 9. The
  // start of the list ends the stepping early.
  m_pTopItem = a_pItem;
  for (TINT32 i = 0; i < m_iNumItemWidgets - 1; i++)
    if (PGUIItemData* pPrev = PrevItem(m_pTopItem)) m_pTopItem = pPrev;
}

PGUIListItem* PGUIListBox::FindWidgetForItem(PGUIItemData* a_pItem) const
{
  if (!a_pItem) return TNULL;
  for (TGUIWidget* pChild = GetFirstItemWidget(); pChild && pChild != GetChildren().End(); pChild = pChild->Next())
    if (pChild->IsA(&TGetClass(PGUIListItem)) && static_cast<PGUIListItem*>(pChild)->GetItemData() == a_pItem)
      return static_cast<PGUIListItem*>(pChild);
  return TNULL;
}

PGUIItemData* PGUIListBox::GetItemForWidget(TGUIWidget* a_pWidget) const
{
  // Only direct children of the item class qualify. Null comes back for the scroll bar, for
  // widgets elsewhere and for an item widget that holds no entry.
  if (!a_pWidget || a_pWidget->GetParent() != this || !a_pWidget->IsA(&TGetClass(PGUIListItem))) return TNULL;
  return static_cast<PGUIListItem*>(a_pWidget)->GetItemData();
}

// Item widgets

void PGUIListBox::GetBucketRect(TINT32& a_rX, TINT32& a_rY, TINT32& a_rWidth, TINT32& a_rHeight) const
{
  // Without a style the rectangle stays empty, and callers then work with zero room.
  a_rX = a_rY = a_rWidth = a_rHeight = 0;
  if (GetStyle()) GetComponentInnerRect(ELEMENT_BUCKET, a_rX, a_rY, a_rWidth, a_rHeight);
}

PGUIListItem* PGUIListBox::CreateItemWidget()
{
  if (!m_pListItemStyle) return TNULL;
  TGUIWidget* pWidget = m_pListItemStyle->CreateWidget();
  if (!pWidget) return TNULL;
  pWidget->UpdateSize(-1, -1);
  pWidget->Layout();
  pWidget->SetFlags(STATE_ENABLED | STATE_VISIBLE, STATE_ENABLED | STATE_VISIBLE);
  // The cast holds because SetListItemStyle refuses styles that make other classes. The widget has
  // no parent yet; the caller adds it as a child.
  return static_cast<PGUIListItem*>(pWidget);
}

void PGUIListBox::DestroyItemWidgets()
{
  m_pCurrentItemWidget = TNULL;
  // The first item widget is looked up afresh in each pass because removing one changes the child
  // list. The scroll bar is skipped by the lookup and survives.
  while (PGUIListItem* pWidget = GetFirstItemWidget())
  {
    RemoveChild(pWidget);
    delete pWidget;
  }
  m_iNumItemWidgets = 0;
}

void PGUIListBox::BuildItemWidgets()
{
  if (!GetStyle() || !m_pListItemStyle) return;
  if (!m_oItems.IsEmpty() && !m_pCurrentItem) ChangeCurrentItem(m_oItems.Head());
  TINT32 iBucketX, iBucketY, iBucketWidth, iBucketHeight;
  GetBucketRect(iBucketX, iBucketY, iBucketWidth, iBucketHeight);

  // Measured with the first item widget, hidden ones included, so that a
  // bucket without slots does not pile up new widgets.
  PGUIListItem* pMeasure = GetFirstItemWidget();
  if (!pMeasure)
  {
    pMeasure = CreateItemWidget();
    if (!pMeasure) return;
    AddChild(pMeasure);
    m_iNumItemWidgets = 1;
  }
  pMeasure->UpdateSize(-1, -1);
  pMeasure->Layout();
  pMeasure->SetPosition(iBucketX, iBucketY);
  // A vertical list stretches its items to the bucket's width and a horizontal one to its height.
  // A grid does neither, and only sides in the free size mode take the bucket's measure.
  if (m_eOrientation == ORIENTATION_HORIZONTAL) pMeasure->SetHeightIfAuto(iBucketHeight);
  if (m_eOrientation == ORIENTATION_VERTICAL) pMeasure->SetWidthIfAuto(iBucketWidth);
  if (pMeasure->GetHorizontalSizeMode() == SIZE_FREE) pMeasure->SetWidthIfAuto(iBucketWidth);
  if (pMeasure->GetVerticalSizeMode() == SIZE_FREE) pMeasure->SetHeightIfAuto(iBucketHeight);
  m_iItemWidth = pMeasure->GetWidth();
  m_iItemHeight = pMeasure->GetHeight();
  // The item size divides the bucket below, so a zero must not get past this point. The slot
  // counts from the last build then stay in force.
  if (m_iItemWidth < 1 || m_iItemHeight < 1) return;

  TINT32 iColumns = 1, iRows = 1;
  // Only whole items count. In a grid, a bucket of 200 by 90 with items of 60 by 40 gives 3
  // columns and 2 rows, so 6 slots. A vertical list keeps one column and a horizontal one keeps
  // one row.
  if (m_eOrientation != ORIENTATION_VERTICAL) iColumns = iBucketWidth / m_iItemWidth;
  if (m_eOrientation != ORIENTATION_HORIZONTAL) iRows = iBucketHeight / m_iItemHeight;
  if (iColumns < 0) iColumns = 0;
  if (iRows < 0) iRows = 0;
  const TINT32 iSlots = iRows * iColumns;

  TINT32 iWidgets = 0;
  // Each child from the first item widget to the end of the list is counted as an item widget, so
  // other children must not be placed after it.
  for (TGUIWidget* pChild = pMeasure; pChild != GetChildren().End(); pChild = pChild->Next()) iWidgets++;
  for (; iWidgets < iSlots; iWidgets++)
  {
    PGUIListItem* pWidget = CreateItemWidget();
    if (!pWidget) break;
    AddChild(pWidget);
  }
  if (iSlots == 0) pMeasure->SetVisible(TFALSE);

  TINT32 iSlot = 0;
  for (TGUIWidget* pChild = pMeasure; pChild != GetChildren().End(); pChild = pChild->Next(), iSlot++)
  {
    // Surplus widgets are hidden and kept for a later, larger bucket. Skipping them here also
    // keeps the divisions below from running with zero columns, since zero columns means zero
    // slots.
    if (iSlot >= iSlots)
    {
      pChild->SetVisible(TFALSE);
      continue;
    }
    // Slots run left to right, then down. With 3 columns and items of 60 by 40, slot 4 is column 1
    // of row 1, so it sits 60 right of and 40 below the bucket's corner.
    pChild->SetPosition(iBucketX + (iSlot % iColumns) * m_iItemWidth, iBucketY + (iSlot / iColumns) * m_iItemHeight);
    pChild->SetSizeIfAuto(m_iItemWidth, m_iItemHeight);
    pChild->SetVisible(TTRUE);
  }
  // Both counts hold the slots in view, not the widgets that exist; hidden surplus widgets are not
  // included.
  m_iNumItemWidgets = m_iNumVisibleSlots = iSlots;
  m_iNumRows = iRows;
  m_iNumColumns = iColumns;
}

void PGUIListBox::RefreshItemWidgets()
{
  m_pCurrentItemWidget = TNULL;
  if (!GetStyle() || !m_pListItemStyle) return;
  if (!GetFirstItemWidget()) BuildItemWidgets();
  PGUIListItem* pWidget = GetFirstItemWidget();
  PGUIItemData* pItem = m_pTopItem;
  TINT32 iSlot = 0;
  // Entries and item widgets advance together from the top item until the entries, the widgets or
  // the slots run out. What is left over afterwards decides the scroll states and which widgets
  // are hidden.
  for (; pItem && pWidget && iSlot < m_iNumVisibleSlots; iSlot++)
  {
    pItem->ApplyTo(pWidget);
    // The visible bit is forced on, so an entry in the view takes up its slot whatever its own
    // flag says. A disabled list shows its entries as disabled without changing the entries'
    // flags.
    TUINT32 uiState = pItem->GetFlags() | STATE_VISIBLE;
    if (!(GetFlags() & STATE_ENABLED)) uiState &= ~STATE_ENABLED;
    // The widget keeps its own focus and pointer states.
    pWidget->SetFlags(~(STATE_FOCUSED | STATE_ROLLOVER), uiState);
    pWidget->Layout();
    pWidget->SetItemData(pItem);
    pWidget->SetSlotIndex(iSlot);
    if (pItem == m_pCurrentItem)
    {
      // The current entry's widget looks focused only while the list box itself has the focus.
      pWidget->SetFlags(STATE_FOCUSED, GetFlags() & STATE_FOCUSED);
      m_pCurrentItemWidget = pWidget;
    }
    else
      pWidget->SetFlags(STATE_FOCUSED, 0);
    pItem = NextItem(pItem);
    TGUIWidget* pNext = pWidget->Next();
    pWidget = pNext != GetChildren().End() && pNext->IsA(&TGetClass(PGUIListItem)) ? static_cast<PGUIListItem*>(pNext) : TNULL;
  }
  // An entry left after the last slot means there is more below. With ten entries, four slots and
  // entry 3 on top, the loop stops at entry 7 and both directions are scrollable; with entry 6 on
  // top only the backward one is. RemoveItem relies on these two states.
  const TBOOL bForward = m_iNumVisibleSlots > 0 && pItem && (!pWidget || iSlot >= m_iNumVisibleSlots);
  const TBOOL bBack = m_iNumVisibleSlots > 0 && PrevItem(m_pTopItem);
  SetFlags(STATE_SCROLLABLE_FORWARD | STATE_SCROLLABLE_BACK, (bForward ? STATE_SCROLLABLE_FORWARD : 0) | (bBack ? STATE_SCROLLABLE_BACK : 0));
  // The remaining widgets lose their entry as well as their visibility. Otherwise
  // FindWidgetForItem would still find an entry in a hidden widget and EnsureItemVisible would not
  // scroll to it.
  for (TGUIWidget* pChild = pWidget; pChild && pChild != GetChildren().End(); pChild = pChild->Next())
  {
    if (!pChild->IsA(&TGetClass(PGUIListItem))) continue;
    pChild->SetVisible(TFALSE);
    static_cast<PGUIListItem*>(pChild)->SetItemData(TNULL);
    static_cast<PGUIListItem*>(pChild)->SetSlotIndex(-1);
  }
}

// Layout

void PGUIListBox::Layout()
{
  if (GetStyle())
  {
    const TINT32 iWidth = GetWidth(), iHeight = GetHeight();
    TINT32 iBackWidth, iBackHeight, iForwardWidth, iForwardHeight;
    PGUIElementMinSize(this, ELEMENT_SCROLLBACK, iBackWidth, iBackHeight);
    PGUIElementMinSize(this, ELEMENT_SCROLLFORWARD, iForwardWidth, iForwardHeight);
    // The scroll elements take their minimum size at both ends and the bucket gets the rest: a
    // width of 200 with two 16 wide ends leaves 168. Vertical lists and grids share the other
    // branch, with the ends at top and bottom.
    if (m_eOrientation == ORIENTATION_HORIZONTAL)
    {
      SetComponentRect(ELEMENT_SCROLLBACK, 0, 0, iBackWidth, iHeight);
      SetComponentRect(ELEMENT_SCROLLFORWARD, iWidth - iForwardWidth, 0, iForwardWidth, iHeight);
      SetComponentRect(ELEMENT_BUCKET, iBackWidth, 0, iWidth - (iForwardWidth + iBackWidth), iHeight);
    }
    else
    {
      SetComponentRect(ELEMENT_SCROLLBACK, 0, 0, iWidth, iBackHeight);
      SetComponentRect(ELEMENT_SCROLLFORWARD, 0, iHeight - iForwardHeight, iWidth, iForwardHeight);
      SetComponentRect(ELEMENT_BUCKET, 0, iBackHeight, iWidth, iHeight - (iForwardHeight + iBackHeight));
    }
    SetComponentRect(ELEMENT_BACKGROUND, 0, 0, iWidth, iHeight);
    SetComponentRect(ELEMENT_EFFECT, 0, 0, iWidth, iHeight);
  }
  // The element rectangles have to be set before this call, because the slots are cut from the
  // bucket's inner rectangle. The refresh comes after it, as it fills the slots just counted.
  BuildItemWidgets();
  RefreshItemWidgets();
  SetLayoutValid(TTRUE);
}

void PGUIListBox::UpdateSize(TINT32, TINT32)
{
  SetSizeValid(TTRUE);
  if (GetHorizontalSizeMode() == SIZE_FIXED && GetVerticalSizeMode() == SIZE_FIXED) return;
  TINT32 iWidth = 0, iHeight = 0;
  if (GetStyle())
  {
    // Sizes add up along the scrolling direction and the largest one counts across it. In a
    // vertical list, heights of 10, 10 and 40 with widths of 30, 30 and 50 give 50 by 60. The
    // entries play no part.
    for (TINT32 iElement : {ELEMENT_SCROLLBACK, ELEMENT_SCROLLFORWARD, ELEMENT_BUCKET})
    {
      TINT32 iElementWidth, iElementHeight;
      PGUIElementMinSize(this, iElement, iElementWidth, iElementHeight);
      if (m_eOrientation == ORIENTATION_HORIZONTAL)
      {
        iWidth += iElementWidth;
        if (iElementHeight > iHeight) iHeight = iElementHeight;
      }
      else
      {
        iHeight += iElementHeight;
        if (iElementWidth > iWidth) iWidth = iElementWidth;
      }
    }
    TINT32 iBackgroundWidth, iBackgroundHeight;
    PGUIElementMinSize(this, ELEMENT_BACKGROUND, iBackgroundWidth, iBackgroundHeight);
    // The background lies behind the other elements, so it does not add to the size but sets a
    // lower limit for it.
    if (iBackgroundWidth > iWidth) iWidth = iBackgroundWidth;
    if (iBackgroundHeight > iHeight) iHeight = iBackgroundHeight;
  }
  SetWidthIfAuto(iWidth);
  SetHeightIfAuto(iHeight);
}

void PGUIListBox::FitToItemCount(TINT32 a_iCount)
{
  RefreshItemWidgets();
  TINT32 iBucketX, iBucketY, iBucketWidth, iBucketHeight;
  GetBucketRect(iBucketX, iBucketY, iBucketWidth, iBucketHeight);
  TINT32 iExtraWidth = 0, iExtraHeight = 0;
  if (PGUIListItem* pWidget = GetFirstItemWidget())
  {
    pWidget->SetSizeModes(SIZE_FREE, SIZE_FREE);
    TINT32 iMaxWidth = 0, iMaxHeight = 0, iMeasured = 0;
    // The first item widget serves as the measure: each entry is applied to it in turn and the
    // largest width and height are kept. At most a_iCount entries are measured, fewer when the
    // list is shorter.
    for (PGUIItemData* pItem = m_oItems.IsEmpty() ? TNULL : m_oItems.Head(); pItem && iMeasured < a_iCount; pItem = NextItem(pItem), iMeasured++)
    {
      pItem->ApplyTo(pWidget);
      pWidget->UpdateSize(-1, -1);
      pWidget->Layout();
      if (pWidget->GetWidth() > iMaxWidth) iMaxWidth = pWidget->GetWidth();
      if (pWidget->GetHeight() > iMaxHeight) iMaxHeight = pWidget->GetHeight();
    }
    pWidget->SetSize(iMaxWidth, iMaxHeight);
    // The entries are lined up in one column for a vertical list and in one row for the other
    // orientations. Three measured entries with maxima of 80 by 20 need 80 by 60 or 240 by 20.
    iExtraWidth = m_eOrientation == ORIENTATION_VERTICAL ? iMaxWidth : iMaxWidth * iMeasured;
    iExtraHeight = m_eOrientation == ORIENTATION_VERTICAL ? iMaxHeight * iMeasured : iMaxHeight;
  }
  // The bucket's present size is swapped for the needed one while everything around it keeps its
  // size: a width of 100 with a bucket of 80 and a need of 95 becomes 115.
  SetSize(GetWidth() + iExtraWidth - iBucketWidth, GetHeight() + iExtraHeight - iBucketHeight);
}

void PGUIListBox::FitToGrid(TINT32 a_iRows, TINT32 a_iColumns)
{
  RefreshItemWidgets();
  TINT32 iBucketX, iBucketY, iBucketWidth, iBucketHeight;
  GetBucketRect(iBucketX, iBucketY, iBucketWidth, iBucketHeight);
  // The item size comes from the last build, which the refresh above performs if there are no item
  // widgets yet. For 2 rows and 3 columns of 60 by 40 items, a list of 120 by 70 with a bucket of
  // 100 by 50 grows to 200 by 100.
  SetSize(GetWidth() + a_iColumns * m_iItemWidth - iBucketWidth, GetHeight() + a_iRows * m_iItemHeight - iBucketHeight);
}

// Input

void PGUIListBox::PlaySound(const char* a_szSound)
{
  PGUIPlayWidgetSound(GetScreen(), "PGUIListBox", a_szSound);
}

TBOOL PGUIListBox::StepOne(TINT32 a_iDirection)
{
  const TBOOL bForward = a_iDirection > 0;
  PGUIItemData* pTarget = bForward ? NextItem(m_pCurrentItem) : PrevItem(m_pCurrentItem);
  if (!pTarget)
  {
    PlaySound(bForward ? "increment_fail" : "decrement_fail");
    return TFALSE;
  }
  PlaySound(bForward ? "increment" : "decrement");
  // One more entry stays in view beyond the new current one.
  const TINT32 iSlot = m_pCurrentItemWidget->GetSlotIndex();
  // With five slots, a step from slot 3 to slot 4 moves the top on by one if another entry
  // follows, so the new current entry ends up in slot 3 again. Stepping back from slot 1 mirrors
  // this.
  if (bForward && iSlot == m_iNumVisibleSlots - 2 && NextItem(pTarget) && NextItem(m_pTopItem)) m_pTopItem = NextItem(m_pTopItem);
  if (!bForward && iSlot == 1 && PrevItem(pTarget)) m_pTopItem = PrevItem(pTarget);
  // The widgets still hold the old view here, and the target is in it when the top was moved
  // above, so EnsureItemVisible finds it and leaves the new top item alone.
  ChangeCurrentItem(pTarget);
  RefreshItemWidgets();
  return TTRUE;
}

TBOOL PGUIListBox::ScrollBy(const InputEvent* a_pEvent, TINT32 a_iSteps)
{
  if (!m_pCurrentItem || a_iSteps == 0) return TFALSE;
  // The look-ahead needs the current entry's slot: refused as navigation is.
  if (!m_pCurrentItemWidget)
  {
    PlaySound("decrement_fail");
    return TFALSE;
  }
  if (a_iSteps == 1 || a_iSteps == -1)
  {
    // A step against either end still counts as handled, but it returns before StartRepeat, so no
    // repeat is started from there.
    if (!StepOne(a_iSteps)) return TTRUE;
  }
  else
  {
    const TBOOL bForward = a_iSteps > 0;
    PGUIItemData* pTarget = m_pCurrentItem;
    // A longer move stops at the last entry it can reach: five steps forward from the third last
    // entry end on the last one.
    for (TINT32 i = bForward ? a_iSteps : -a_iSteps; i > 0; i--)
    {
      PGUIItemData* pNext = bForward ? NextItem(pTarget) : PrevItem(pTarget);
      if (!pNext) break;
      pTarget = pNext;
    }
    PlaySound(bForward ? "increment" : "decrement");
    ChangeCurrentItem(pTarget);
    RefreshItemWidgets();
  }
  if (a_pEvent) a_pEvent->StartRepeat(0.25f, 0.1f);
  return TTRUE;
}

TBOOL PGUIListBox::Navigate(const InputEvent* a_pEvent, TUINT32 a_uiActions)
{
  if (!m_pCurrentItem || !m_pCurrentItemWidget)
  {
    PlaySound("decrement_fail");
    return TFALSE;
  }
  if (m_eOrientation != ORIENTATION_GRID)
  {
    const TBOOL bVertical = m_eOrientation == ORIENTATION_VERTICAL;
    if (a_uiActions & (bVertical ? TGUIScreen::ACTION_UP : TGUIScreen::ACTION_LEFT)) return ScrollBy(a_pEvent, -1);
    if (a_uiActions & (bVertical ? TGUIScreen::ACTION_DOWN : TGUIScreen::ACTION_RIGHT)) return ScrollBy(a_pEvent, 1);
    const TINT32 iDoodad = a_pEvent ? a_pEvent->GetDoodad() : 0;
    // These two doodad codes step back and forward in horizontal and vertical lists alike; the
    // grid branch below does not look at them.
    if (iDoodad == 0x30009) return ScrollBy(a_pEvent, -1);
    if (iDoodad == 0x3000A) return ScrollBy(a_pEvent, 1);
    return TFALSE;
  }
  const TINT32 iSlot = m_pCurrentItemWidget->GetSlotIndex();
  const TINT32 iColumns = m_iNumColumns;
  if (iColumns < 1) return TFALSE;
  // Sideways moves stop at the edge of a row. With 3 columns, slot 2 gives 3 % 3 = 0, so moving
  // right from it is not handled and the current entry does not wrap to the next row.
  if ((a_uiActions & TGUIScreen::ACTION_RIGHT) && (iSlot + 1) % iColumns != 0) return ScrollBy(a_pEvent, 1);
  if ((a_uiActions & TGUIScreen::ACTION_LEFT) && iSlot % iColumns != 0) return ScrollBy(a_pEvent, -1);
  // One row up is a move of as many entries as there are columns. The top row has none above it in
  // view, so the action is left unhandled there.
  if ((a_uiActions & TGUIScreen::ACTION_UP) && iSlot >= iColumns) return ScrollBy(a_pEvent, -iColumns);
  if ((a_uiActions & TGUIScreen::ACTION_DOWN) && iSlot < m_oItems.Count() - iColumns) return ScrollBy(a_pEvent, iColumns);
  return TFALSE;
}

void PGUIListBox::ActivateCurrentItem()
{
  const TBOOL bEnabled = m_pCurrentItem && (m_pCurrentItem->GetFlags() & PGUIItemData::FLAG_ENABLED);
  // The selection mode is tested as a set of bits, one admitting enabled entries and one admitting
  // disabled ones. Without a matching bit, or without a current entry, only the failure sound is
  // played and no event is thrown.
  if (m_pCurrentItem && ((bEnabled && (m_eSelectionMode & SELECTION_ENABLED)) || (!bEnabled && (m_eSelectionMode & SELECTION_DISABLED))))
  {
    PlaySound("select");
    PGUIActivateEvent oEvent{0, TFALSE};
    m_oActivateEmitter.Throw(&oEvent);
    return;
  }
  PlaySound("select_fail");
}

void PGUIListBox::SelectItemAt(TINT32 a_iX, TINT32 a_iY)
{
  // Only visible children are hit. A point that is not on an item widget yields null, which clears
  // the current entry.
  ChangeCurrentItem(GetItemForWidget(GetChildAt(a_iX, a_iY, STATE_VISIBLE, STATE_VISIBLE)));
  RefreshItemWidgets();
}

TBOOL PGUIListBox::OnButtonDown(const InputEvent* a_pEvent, TUINT32 a_uiActions)
{
  // The base class gets the press first, then navigation; accept and pointer actions are looked at
  // only when neither has handled it.
  if (TGUIWidget::OnButtonDown(a_pEvent, a_uiActions) || Navigate(a_pEvent, a_uiActions)) return TTRUE;
  if (a_uiActions & TGUIScreen::ACTION_ACCEPT)
  {
    ActivateCurrentItem();
    return TTRUE;
  }
  if (!(a_uiActions & TGUIScreen::ACTION_POINTER_PRIMARY)) return TFALSE;
  TGUIScreen* pScreen = GetScreen();
  if (!pScreen) return TTRUE;
  TINT32 iX, iY;
  ScreenToLocal(pScreen->GetPointerX(), pScreen->GetPointerY(), iX, iY);
  // The pointer is tested against the two scroll elements before the items, so a press on them
  // steps the current entry by one and does not activate it.
  if (GetStyle() && PGUIElementContains(this, ELEMENT_SCROLLBACK, iX, iY))
    ScrollBy(a_pEvent, -1);
  else if (GetStyle() && PGUIElementContains(this, ELEMENT_SCROLLFORWARD, iX, iY))
    ScrollBy(a_pEvent, 1);
  else
  {
    // The entry under the pointer has to become current before it can be activated. A press on
    // empty space clears the current entry, so the activation that follows ends in the failure
    // sound.
    SelectItemAt(iX, iY);
    ActivateCurrentItem();
  }
  return TTRUE;
}

TBOOL PGUIListBox::OnButtonRepeat(const InputEvent* a_pEvent, TUINT32 a_uiActions)
{
  // Only navigation is repeated here; accept and pointer actions held down do not activate the
  // entry again.
  return TGUIWidget::OnButtonRepeat(a_pEvent, a_uiActions) || Navigate(a_pEvent, a_uiActions);
}

// Focus

void PGUIListBox::OnFocusLost(TGUIWidget* a_pNewFocus, TGUIWidget* a_pOldFocus)
{
  // Only the widget's focused look is removed. The entry stays current, so the list box returns to
  // it when it regains the focus.
  if (m_pCurrentItemWidget) m_pCurrentItemWidget->SetFlags(STATE_FOCUSED, 0);
  TGUIWidget::OnFocusLost(a_pNewFocus, a_pOldFocus);
}

void PGUIListBox::OnFocusGained(TGUIWidget* a_pNewFocus, TGUIWidget* a_pOldFocus)
{
  if (a_pNewFocus == this)
  {
    if (!m_pCurrentItem && m_pTopItem)
    {
      // A list without a current entry picks the one at the top of the view on gaining focus. The
      // refresh then finds its widget, which the focused state below needs.
      ChangeCurrentItem(m_pTopItem);
      RefreshItemWidgets();
    }
    if (m_pCurrentItemWidget) m_pCurrentItemWidget->SetFlags(STATE_FOCUSED, STATE_FOCUSED);
  }
  else if (PGUIItemData* pItem = GetItemForWidget(a_pNewFocus))
  {
    // The focus went to one of the item widgets, so its entry becomes the current one. The refresh
    // follows in either case and sets the focused states of the item widgets anew.
    if (pItem != m_pCurrentItem) ChangeCurrentItem(pItem);
    RefreshItemWidgets();
  }
  TGUIWidget::OnFocusGained(a_pNewFocus, a_pOldFocus);
}
