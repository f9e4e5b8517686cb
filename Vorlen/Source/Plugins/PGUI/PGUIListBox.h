// The data-driven GUI's list: it owns entries supplied by program code and
// shows a window of them through item widgets of its list-item style, laid
// out in one row, one column or a grid inside its "bucket" element. One
// entry is current (marked Selected) and kept in view; the direction
// commands, the mouse wheel and the two scroll areas move it, and the accept
// command or a pointer press on an item activates it. Changes of the current
// entry and activations are announced through two emitters. An optional
// scroll bar of the scroll-bar style is the first child; the item widgets
// follow it.
#pragma once

#include "Plugins/PGUI/PGUIClassRecord.h"
#include "Plugins/PGUI/PGUIItemData.h"
#include "TGUI/TGUIWidget.h"

class PGUIListItem;
class PGUISliderBar;

class PGUIListBox : public Vorlen::TGUIWidget
{
  TDECLARE_CLASS(PGUIListBox, Vorlen::TGUIWidget)

public:
  static constexpr Vorlen::TUINT32 STATE_SCROLLABLE_BACK = 0x20;
  static constexpr Vorlen::TUINT32 STATE_SCROLLABLE_FORWARD = 0x40;

  enum Orientation : Vorlen::TINT32
  {
    ORIENTATION_HORIZONTAL = 0,
    ORIENTATION_VERTICAL = 1,
    ORIENTATION_GRID = 2,
  };
  // Bit 0x1 lets enabled entries be activated, bit 0x2 disabled ones.
  enum SelectionMode : Vorlen::TINT32
  {
    SELECTION_NONE = 0,
    SELECTION_ENABLED = 1,
    SELECTION_DISABLED = 2,
    SELECTION_ANY = 3,
  };
  enum Element : Vorlen::TINT32
  {
    ELEMENT_BACKGROUND = 0,
    ELEMENT_BUCKET = 1,
    ELEMENT_SCROLLBACK = 2,
    ELEMENT_SCROLLFORWARD = 3,
    ELEMENT_EFFECT = 4,
  };

  PGUIListBox();
  // Settings and clones of the entries (the first one top and current);
  // fresh emitters, no item widgets.
  PGUIListBox(const PGUIListBox& a_rOther);
  ~PGUIListBox() override;

  t_SpecArray* GetPropertySpecs() const override { return ms_oRecord.GetSpecs(); }
  t_SpecArray* GetSortedPropertySpecs() const override { return ms_oRecord.GetSortedSpecs(); }
  Vorlen::TGUIWidgetClassInfo* GetWidgetClassInfo() const override { return ms_oRecord.GetWidgetInfo(); }
  // The base, then the first entry becomes current.
  Vorlen::TBOOL InstallProperties(const PProperties* a_pProperties) override;
  Vorlen::TGUIWidget* Clone() const override { return new PGUIListBox(*this); }
  Vorlen::TBOOL IsFocusGroup() const override { return TTRUE; }
  Vorlen::TBOOL CanFocus() const override { return TTRUE; }
  // The list box itself: its item widgets never take the focus.
  Vorlen::TGUIWidget* GetFocusTarget(Vorlen::TGUIWidget*) override { return this; }
  void OnFocusLost(Vorlen::TGUIWidget* a_pNewFocus, Vorlen::TGUIWidget* a_pOldFocus) override;
  void OnFocusGained(Vorlen::TGUIWidget* a_pNewFocus, Vorlen::TGUIWidget* a_pOldFocus) override;
  Vorlen::TBOOL OnButtonDown(const InputEvent* a_pEvent, Vorlen::TUINT32 a_uiActions) override;
  Vorlen::TBOOL OnButtonRepeat(const InputEvent* a_pEvent, Vorlen::TUINT32 a_uiActions) override;
  // The elements, then the item widgets are built and refreshed.
  void Layout() override;
  // From the elements; the room plays no part.
  void UpdateSize(Vorlen::TINT32 a_iMaxWidth, Vorlen::TINT32 a_iMaxHeight) override;
  // Entries are not read from or written to definition files.
  Vorlen::TBOOL InstallChildren(const PProperties*) override { return TTRUE; }
  Vorlen::TBOOL SerialiseChildren(PProperties*) override { return TTRUE; }

  // Entries. The list box owns the entries added to it.
  void AddItem(PGUIItemData* a_pItem);
  void RemoveItem(PGUIItemData* a_pItem);
  // No event, no refresh.
  void RemoveAllItems();
  void SetCurrentItem(PGUIItemData* a_pItem);
  void ScrollToItem(PGUIItemData* a_pItem);
  Vorlen::TBOOL IsItemShown(PGUIItemData* a_pItem) const { return FindWidgetForItem(a_pItem) != TNULL; }
  PGUIItemData* GetCurrentItem() const { return m_pCurrentItem; }
  PGUIItemData* GetTopItem() const { return m_pTopItem; }
  PGUIListItem* GetCurrentItemWidget() const { return m_pCurrentItemWidget; }
  const Vorlen::TNodeList<PGUIItemData>& GetItems() const { return m_oItems; }
  // Resizes the list box to show n entries, or a grid of slots.
  void FitToItemCount(Vorlen::TINT32 a_iCount);
  void FitToGrid(Vorlen::TINT32 a_iRows, Vorlen::TINT32 a_iColumns);

  // Settings.
  void SetListItemStyle(Vorlen::TGUIStyle* a_pStyle);
  void SetListItemStyleByName(const Vorlen::TPString8& a_rName);
  void SetScrollBarStyle(Vorlen::TGUIStyle* a_pStyle);
  void SetScrollBarStyleByName(const Vorlen::TPString8& a_rName);
  Vorlen::TGUIStyle* GetListItemStyle() const { return m_pListItemStyle; }
  Vorlen::TGUIStyle* GetScrollBarStyle() const { return m_pScrollBarStyle; }
  void SetOrientation(Vorlen::TUINT32 a_uiOrientation);
  void SetScrollBarPos(Vorlen::TUINT32 a_uiPosition);
  void SetSelectionMode(Vorlen::TINT32 a_eMode) { m_eSelectionMode = a_eMode; }
  Vorlen::TINT32 GetOrientation() const { return m_eOrientation; }
  Vorlen::TINT32 GetSelectionMode() const { return m_eSelectionMode; }
  // The first child when it is the scroll bar.
  PGUISliderBar* GetScrollBar() const;
  PGUIListItem* GetFirstItemWidget() const;
  Vorlen::TINT32 GetNumVisibleSlots() const { return m_iNumVisibleSlots; }
  Vorlen::TINT32 GetNumRows() const { return m_iNumRows; }
  Vorlen::TINT32 GetNumColumns() const { return m_iNumColumns; }

  // Thrown with the new current entry (may be null).
  Vorlen::TGenericEmitter& GetCurrentItemChangedEmitter() { return m_oCurrentItemChangedEmitter; }
  // Thrown with a PGUIActivateEvent.
  Vorlen::TGenericEmitter& GetActivateEmitter() { return m_oActivateEmitter; }

  // Steps the current entry (positive forward); false when not moved for want
  // of a current entry or its widget.
  Vorlen::TBOOL ScrollBy(const InputEvent* a_pEvent, Vorlen::TINT32 a_iSteps);
  Vorlen::TBOOL Navigate(const InputEvent* a_pEvent, Vorlen::TUINT32 a_uiActions);
  void ActivateCurrentItem();
  // (x, y) in list-box coordinates; a point on no item leaves none current.
  void SelectItemAt(Vorlen::TINT32 a_iX, Vorlen::TINT32 a_iY);
  void RefreshItemWidgets();

private:
  void BuildItemWidgets();
  PGUIListItem* CreateItemWidget();
  void DestroyItemWidgets();
  // The current-entry change without the refresh.
  void ChangeCurrentItem(PGUIItemData* a_pItem);
  void EnsureItemVisible(PGUIItemData* a_pItem);
  PGUIListItem* FindWidgetForItem(PGUIItemData* a_pItem) const;
  PGUIItemData* GetItemForWidget(Vorlen::TGUIWidget* a_pWidget) const;
  // The entry after (before) one, null at the list's end.
  PGUIItemData* NextItem(PGUIItemData* a_pItem) const;
  PGUIItemData* PrevItem(PGUIItemData* a_pItem) const;
  // One step forward or back with its look-ahead; false on a failure.
  Vorlen::TBOOL StepOne(Vorlen::TINT32 a_iDirection);
  void GetBucketRect(Vorlen::TINT32& a_rX, Vorlen::TINT32& a_rY, Vorlen::TINT32& a_rWidth, Vorlen::TINT32& a_rHeight) const;
  void PlaySound(const char* a_szSound);

  static Vorlen::TBOOL SetOrientationOf(Vorlen::TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue);
  static Vorlen::TBOOL SetScrollBarPosOf(Vorlen::TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue);
  static Vorlen::TBOOL SetScrollBarStyleOf(Vorlen::TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue);
  static Vorlen::TBOOL SetListItemStyleOf(Vorlen::TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue);
  static PPropertyValue& GetScrollBarStyleOf(Vorlen::TGUIDeserialisable* a_pObject, PPropertyValue& a_rOut);
  static PPropertyValue& GetListItemStyleOf(Vorlen::TGUIDeserialisable* a_pObject, PPropertyValue& a_rOut);

  static PGUIClassRecord ms_oRecord;

  Vorlen::TGenericEmitter m_oCurrentItemChangedEmitter;
  Vorlen::TGenericEmitter m_oActivateEmitter;
  Vorlen::TINT32 m_eOrientation = ORIENTATION_VERTICAL;
  // Stored and written back only.
  Vorlen::TINT32 m_eScrollBarPos = 0;
  Vorlen::TGUIStyle* m_pScrollBarStyle = TNULL;
  Vorlen::TGUIStyle* m_pListItemStyle = TNULL;
  PGUIItemData* m_pTopItem = TNULL;
  PGUIItemData* m_pCurrentItem = TNULL;
  PGUIListItem* m_pCurrentItemWidget = TNULL;
  Vorlen::TNodeList<PGUIItemData> m_oItems;
  Vorlen::TINT32 m_iNumItemWidgets = 0;
  Vorlen::TINT32 m_iNumVisibleSlots = 0;
  Vorlen::TINT32 m_iNumRows = 0;
  Vorlen::TINT32 m_iNumColumns = 0;
  Vorlen::TINT32 m_iNumLeadingChildren = 0;
  Vorlen::TBOOL m_bHasScrollBar = TFALSE;
  Vorlen::TINT32 m_eSelectionMode = SELECTION_ENABLED;
  Vorlen::TINT32 m_iItemWidth = 0;
  Vorlen::TINT32 m_iItemHeight = 0;
};
