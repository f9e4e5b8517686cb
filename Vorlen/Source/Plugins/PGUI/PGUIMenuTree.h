// The model and controller of hierarchical menus: a tree of items and the
// item types that show them. While open on a screen it keeps the chain of
// menu dialogs from the opened menu (the base) down to the menu holding the
// highlighted item (the current item in the current menu), plus a preview
// of that item's own menu, rebuilding the chain whenever the highlight
// moves; and it is the screen's input manager: it decides which presses
// reach the menus, closes on a click outside them and highlights the item
// under the pointer. It never closes itself: it throws its close event and
// waits for Close.
#pragma once

#include "Plugins/PGUI/PGUIClassRecord.h"
#include "Plugins/PGUI/PGUIMenuTreeItem.h"
#include "TGUI/TGUIDeserialisable.h"
#include "TGUI/TGUIInputManager.h"
#include "Vorlen/TArray.h"
#include "Vorlen/TGenericEmitter.h"

namespace Vorlen {
class TGUIScreen;
class TGUIWidget;
}  // namespace Vorlen

class PGUIMenuDialog;

class PGUIMenuTree : public Vorlen::TGUIDeserialisable, public Vorlen::TGUIInputManager
{
  TDECLARE_CLASS(PGUIMenuTree, Vorlen::TGUIDeserialisable)

public:
  // The deepest chain of menus shown.
  static constexpr Vorlen::TINT32 MAX_PATH_ENTRIES = 64;
  // Nested highlights beyond this are refused.
  static constexpr Vorlen::TINT32 MAX_HIGHLIGHT_DEPTH = 3;

  // Thrown when an entry without children is activated; a listener refuses
  // the activation by clearing bAccept.
  struct ActivateEvent
  {
    PGUIMenuTreeItem* pItem;
    Vorlen::TBOOL bAccept;
  };
  // Thrown when the menus want to close.
  struct CloseEvent
  {
    Vorlen::TBOOL bCancelled;
  };

  PGUIMenuTree();
  // Closes first when open.
  ~PGUIMenuTree() override;
  PGUIMenuTree(const PGUIMenuTree&) = delete;
  PGUIMenuTree& operator=(const PGUIMenuTree&) = delete;

  t_SpecArray* GetPropertySpecs() const override { return ms_oRecord.GetSpecs(); }
  t_SpecArray* GetSortedPropertySpecs() const override { return ms_oRecord.GetSortedSpecs(); }
  // Closed, on the same screen, with a copy of the items and the margins
  // but no item types of its own.
  virtual PGUIMenuTree* Clone() const;

  // Input while open.
  Vorlen::TBOOL OnButtonDown(const InputEvent* a_pEvent, Vorlen::TUINT32 a_uiActions) override;
  Vorlen::TBOOL OnButtonRepeat(const InputEvent* a_pEvent, Vorlen::TUINT32 a_uiActions) override;
  Vorlen::TBOOL OnButtonUp(const InputEvent* a_pEvent, Vorlen::TUINT32 a_uiActions) override;
  Vorlen::TBOOL OnAxisMoved(const InputEvent* a_pEvent, Vorlen::TUINT32 a_uiActions) override;
  Vorlen::TBOOL OnPointerMoved(const InputEvent* a_pEvent, Vorlen::TUINT32 a_uiActions) override;
  // Highlights the selectable entry of an open menu under the pointer.
  void UpdatePointer() override;
  // Its screen is going: closed, its dialogs kept, and no screen.
  void ReleaseScreen(Vorlen::TGUIScreen* a_pScreen) override;

  // Items and types.
  // Closes first when open; all items go, a new empty top item comes.
  void Reset();
  // Styles and dialog prototypes by name from the GUI manager; a name not
  // found leaves that one null.
  PGUIMenuItemType* AddItemType(const char* a_szStyle0, const char* a_szStyle1, const char* a_szStyle2);
  PGUIMenuItemType* AddItemType(const char* a_szStyle0, const char* a_szStyle1, const char* a_szStyle2, const char* a_szDialog0,
                                const char* a_szDialog1, const char* a_szDialog2);
  PGUIMenuTreeItem* GetTopItem() const { return m_pTopItem; }
  void Traverse(PGUIMenuTreeItem::t_VisitFunc a_fPre, PGUIMenuTreeItem::t_VisitFunc a_fPost, PGUIMenuTreeItem::t_FilterFunc a_fFilter, void* a_pUser);
  // Inside the mask, the OR of the children's results (recursively); the
  // result becomes the item's flags.
  Vorlen::TUINT32 AggregateChildFlags(Vorlen::TUINT32 a_uiMask, PGUIMenuTreeItem* a_pItem);
  // From the item up to, not including, the other (null: the top item
  // included); then Rebuild.
  void SetFlagsUpTo(Vorlen::TUINT32 a_uiMask, Vorlen::TUINT32 a_uiValue, PGUIMenuTreeItem* a_pFrom, PGUIMenuTreeItem* a_pTo);

  // Screen and placement.
  void SetScreen(Vorlen::TGUIScreen* a_pScreen);
  Vorlen::TGUIScreen* GetScreen() const { return m_pScreen; }
  void SetMargins(Vorlen::TINT32 a_iLeft, Vorlen::TINT32 a_iRight, Vorlen::TINT32 a_iTop, Vorlen::TINT32 a_iBottom);
  void SetMarginLeft(Vorlen::TINT32 a_iMargin) { m_iMarginLeft = a_iMargin; }
  void SetMarginRight(Vorlen::TINT32 a_iMargin) { m_iMarginRight = a_iMargin; }
  void SetMarginTop(Vorlen::TINT32 a_iMargin) { m_iMarginTop = a_iMargin; }
  void SetMarginBottom(Vorlen::TINT32 a_iMargin) { m_iMarginBottom = a_iMargin; }
  Vorlen::TINT32 GetMarginLeft() const { return m_iMarginLeft; }
  Vorlen::TINT32 GetMarginRight() const { return m_iMarginRight; }
  Vorlen::TINT32 GetMarginTop() const { return m_iMarginTop; }
  Vorlen::TINT32 GetMarginBottom() const { return m_iMarginBottom; }

  // Opening and closing.
  // False (nothing changes) when the menu has no selectable entry.
  Vorlen::TBOOL Open(PGUIMenuTreeItem* a_pMenu, Vorlen::TINT32 a_iX, Vorlen::TINT32 a_iY);
  // The index-th child of the top item; false when there is none.
  Vorlen::TBOOL OpenAt(Vorlen::TINT32 a_iIndex, Vorlen::TINT32 a_iX, Vorlen::TINT32 a_iY);
  void Close();
  // Takes the dialogs off the screen and deletes them all.
  void DestroyMenus();
  Vorlen::TBOOL IsOpen() const { return m_bOpen; }
  // The current menu's dialog: the second-to-last of the chain.
  PGUIMenuDialog* GetCurrentMenuDialog() const;
  Vorlen::TINT32 GetNumMenus() const { return m_aMenus.Size(); }
  PGUIMenuDialog* GetMenu(Vorlen::TINT32 a_iIndex) const { return m_aMenus[a_iIndex]; }
  // Whether one of the open dialogs is the widget or holds it.
  PGUIMenuDialog* FindOpenDialog(const Vorlen::TGUIWidget* a_pWidget, Vorlen::TBOOL a_bStrictlyInside) const;

  // Navigation.
  void Highlight(PGUIMenuTreeItem* a_pItem);
  void ClearHighlight();
  void Navigate(Vorlen::TINT32 a_iDirection);
  void Descend();
  void Ascend();
  void Back();
  void Activate();
  void Rebuild();

  PGUIMenuTreeItem* GetBase() const { return m_pBase; }
  PGUIMenuTreeItem* GetCurrentMenu() const { return m_pCurrentMenu; }
  PGUIMenuTreeItem* GetCurrentItem() const { return m_pCurrentItem; }
  const Vorlen::TNodeList<PGUIMenuItemType>& GetItemTypes() const { return m_oItemTypes; }
  Vorlen::TGenericEmitter& GetActivateEmitter() { return m_oActivateEvent; }
  Vorlen::TGenericEmitter& GetCloseEmitter() { return m_oCloseEvent; }
  Vorlen::TGenericEmitter& GetHighlightEmitter() { return m_oHighlightEvent; }

  // The nesting depth of Highlight, shared by every tree.
  static Vorlen::TINT32 GetHighlightDepth() { return ms_iHighlightDepth; }
  static void ResetHighlightDepth() { ms_iHighlightDepth = 0; }

private:
  void PlaySound(const char* a_szSound) const;
  void ThrowClose(Vorlen::TBOOL a_bCancelled);
  // A dialog of the prototype's name from the free list, or a clone.
  PGUIMenuDialog* AcquireDialog(Vorlen::TGUIWidget* a_pPrototype);
  // Every dialog of the chain off the screen into the free list.
  void PutMenusAway();
  // The deepest entry first; a null entry stands for no current item.
  Vorlen::TINT32 BuildPath(PGUIMenuTreeItem** a_ppPath) const;
  void ShowPathEntry(PGUIMenuTreeItem** a_ppPath, Vorlen::TINT32 a_iEntry);

  static PGUIClassRecord ms_oRecord;
  static Vorlen::TINT32 ms_iHighlightDepth;

  Vorlen::TGUIScreen* m_pScreen = TNULL;
  PGUIMenuTreeItem* m_pTopItem;
  PGUIMenuTreeItem* m_pBase = TNULL;
  PGUIMenuTreeItem* m_pCurrentMenu = TNULL;
  PGUIMenuTreeItem* m_pCurrentItem = TNULL;
  Vorlen::TArray<PGUIMenuDialog*> m_aMenus;
  Vorlen::TNodeList<PGUIMenuItemType> m_oItemTypes;
  Vorlen::TNodeList<Vorlen::TGUIWidget> m_oFreeMenus;
  Vorlen::TINT32 m_iMarginLeft = 16;
  Vorlen::TINT32 m_iMarginRight = 16;
  Vorlen::TINT32 m_iMarginTop = 16;
  Vorlen::TINT32 m_iMarginBottom = 16;
  Vorlen::TBOOL m_bBusy = TFALSE;
  Vorlen::TBOOL m_bOpen = TFALSE;
  Vorlen::TINT32 m_iOpenX = 0;
  Vorlen::TINT32 m_iOpenY = 0;
  // The screen that holds this tree as its input manager, if any.
  Vorlen::TGUIScreen* m_pInputScreen = TNULL;
  Vorlen::TGenericEmitter m_oActivateEvent;
  Vorlen::TGenericEmitter m_oCloseEvent;
  Vorlen::TGenericEmitter m_oHighlightEvent;
};
