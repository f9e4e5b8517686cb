// The item widgets of a menu shown in a container (a menu dialog's bucket,
// the menu bar itself): one widget per shown entry, in entry order, made
// from the entry's type's item style for the shower's kind. Widgets taken
// out of the container wait in a free list for reuse; every item widget
// that is a button has a press listener that stays connected while it
// waits. An entry is shown when it is visible and its type has an item
// style for the kind; entries and widgets are paired in order.
#pragma once

#include "Vorlen/TGenericListener.h"
#include "Vorlen/TNodeList.h"

namespace Vorlen {
class TGUIStyle;
class TGUIWidget;
}  // namespace Vorlen

class PGUIMenuTreeItem;

class PGUIMenuItemWidgets
{
public:
  // Called with the owner as caller and the pressed button as owner.
  typedef Vorlen::TGenericListener::t_Callback t_PressFunc;

  PGUIMenuItemWidgets(void* a_pOwner, t_PressFunc a_fPressed) : m_pOwner(a_pOwner), m_fPressed(a_fPressed) {}
  // Disconnects and deletes the listeners, then deletes the free widgets.
  ~PGUIMenuItemWidgets();
  PGUIMenuItemWidgets(const PGUIMenuItemWidgets&) = delete;
  PGUIMenuItemWidgets& operator=(const PGUIMenuItemWidgets&) = delete;

  // Every child of the container goes to the free list.
  void Recycle(Vorlen::TGUIWidget* a_pContainer);
  // Recycle, then a widget for each shown entry appended, its size modes
  // free, the entry applied, Enabled only when the menu is enabled too,
  // Visible, not Focused.
  void Fill(Vorlen::TGUIWidget* a_pContainer, const PGUIMenuTreeItem* a_pMenu, Vorlen::TINT32 a_iKind);
  // A free widget of the style's widget class (given the style, state 5),
  // or a new managed one from the style.
  Vorlen::TGUIWidget* Acquire(Vorlen::TGUIStyle* a_pStyle);
  Vorlen::TINT32 GetNumFree() const { return m_oFree.Count(); }
  Vorlen::TINT32 GetNumListeners() const { return m_oListeners.Count(); }

  static Vorlen::TBOOL IsShown(const PGUIMenuTreeItem* a_pEntry, Vorlen::TINT32 a_iKind);
  // The n-th shown entry of the menu, null past the last.
  static PGUIMenuTreeItem* GetShownItem(const PGUIMenuTreeItem* a_pMenu, Vorlen::TINT32 a_iKind, Vorlen::TINT32 a_iIndex);
  // The entry paired with a direct child of the container, or null.
  static PGUIMenuTreeItem* FindItem(const Vorlen::TGUIWidget* a_pContainer, const PGUIMenuTreeItem* a_pMenu, Vorlen::TINT32 a_iKind,
                                    const Vorlen::TGUIWidget* a_pWidget);
  // The child paired with the entry, or null.
  static Vorlen::TGUIWidget* FindWidget(const Vorlen::TGUIWidget* a_pContainer, const PGUIMenuTreeItem* a_pMenu, Vorlen::TINT32 a_iKind,
                                        const PGUIMenuTreeItem* a_pEntry);

private:
  struct Listener : public Vorlen::TNodeList<Listener>::TNode
  {
    Vorlen::TGenericListener oListener;
  };

  void* m_pOwner;
  t_PressFunc m_fPressed;
  Vorlen::TNodeList<Vorlen::TGUIWidget> m_oFree;
  Vorlen::TNodeList<Listener> m_oListeners;
};
