// The items of a menu tree: an item is an entry of its parent's menu and,
// when it has children, a menu itself. Its type says which styles show it
// and which dialog prototypes show its menu. The tree's top item has no
// type; every item that is shown has one.
#pragma once

#include "Plugins/PGUI/PGUIItemData.h"
#include "Vorlen/TNodeList.h"

namespace Vorlen {
class TGUIStyle;
class TGUIWidget;
}  // namespace Vorlen

// How an item and its menu are shown, by the kind of the dialog: 0 a menu
// above the current one, 1 the current menu, 2 the preview of the
// highlighted item's menu.
struct PGUIMenuItemType : public Vorlen::TNodeList<PGUIMenuItemType>::TNode
{
  static constexpr Vorlen::TINT32 NUM_KINDS = 3;

  // Style 0 in kinds 0 and 1, style 2 in kind 2.
  Vorlen::TGUIStyle* GetItemStyle(Vorlen::TINT32 a_iKind) const;
  // Style 1 in kinds 0 and 1; none in a preview.
  Vorlen::TGUIStyle* GetHighlightStyle(Vorlen::TINT32 a_iKind) const;
  Vorlen::TGUIWidget* GetMenuPrototype(Vorlen::TINT32 a_iKind) const;
  // The parameter count of style 0; 0 when it was not found.
  Vorlen::TUINT32 GetValueCount() const;

  Vorlen::TGUIStyle* m_apItemStyles[NUM_KINDS] = {};
  Vorlen::TGUIWidget* m_apMenuPrototypes[NUM_KINDS] = {};
};

class PGUIMenuTreeItem : public PGUIItemData
{
public:
  typedef void (*t_VisitFunc)(PGUIMenuTreeItem* a_pItem, void* a_pUser);
  typedef Vorlen::TBOOL (*t_FilterFunc)(PGUIMenuTreeItem* a_pItem, void* a_pUser);

  // The type's value count, flags Visible; value 0 is the text (borrowed:
  // it must outlive the item).
  PGUIMenuTreeItem(PGUIMenuItemType* a_pType, const Vorlen::TWCHAR* a_wszText);
  PGUIMenuTreeItem(PGUIMenuItemType* a_pType, Vorlen::TUINT32 a_uiCount, Vorlen::TUINT32 a_uiFlags);
  // The children go first.
  ~PGUIMenuTreeItem() override;

  // A deep copy, Enabled and Visible, with the same type, in no tree.
  PGUIItemData* Clone() const override;

  // The child whose text equals the text, or a new one of this item's type
  // given the flags and appended.
  PGUIMenuTreeItem* AddChild(const Vorlen::TWCHAR* a_wszText, Vorlen::TUINT32 a_uiFlags);
  void AttachChild(PGUIMenuTreeItem* a_pItem);
  void DetachChild(PGUIMenuTreeItem* a_pItem);
  void DeleteChild(PGUIMenuTreeItem* a_pItem);
  // Null past the end.
  PGUIMenuTreeItem* GetChild(Vorlen::TINT32 a_iIndex) const;
  Vorlen::TINT32 GetChildCount() const { return m_oChildren.Count(); }
  Vorlen::TBOOL HasChildren() const { return !m_oChildren.IsEmpty(); }
  // The first child whose value 0 shows the text; recursive searches each
  // child's subtree right after the child.
  PGUIMenuTreeItem* FindChild(const Vorlen::TWCHAR* a_wszText, Vorlen::TBOOL a_bRecursive) const;
  // This item is among the other's ancestors.
  Vorlen::TBOOL IsAncestorOf(const PGUIMenuTreeItem* a_pItem) const;
  // The next (positive) or previous selectable sibling, wrapping round; the
  // item itself after a full turn; null when no sibling is selectable.
  PGUIMenuTreeItem* Step(Vorlen::TINT32 a_iDirection) const;
  PGUIMenuTreeItem* GetFirstSelectableChild() const;
  // A filter that declines the item stops the walk; otherwise pre, the
  // child's walk and post for each child in order.
  void Traverse(t_VisitFunc a_fPre, t_VisitFunc a_fPost, t_FilterFunc a_fFilter, void* a_pUser);

  PGUIMenuItemType* GetType() const { return m_pType; }
  PGUIMenuTreeItem* GetParent() const { return m_pParent; }
  PGUIMenuTreeItem* GetFirstChild() const { return Child(m_oChildren.Begin()); }
  // Null after the last child.
  PGUIMenuTreeItem* GetNextSibling() const;

private:
  PGUIMenuTreeItem* Child(PGUIItemData* a_pNode) const
  {
    return a_pNode == m_oChildren.End() ? TNULL : static_cast<PGUIMenuTreeItem*>(a_pNode);
  }
  PGUIMenuTreeItem* Wrap(PGUIItemData* a_pNode, Vorlen::TBOOL a_bForward) const;

  PGUIMenuItemType* m_pType;
  PGUIMenuTreeItem* m_pParent = TNULL;
  Vorlen::TNodeList<PGUIItemData> m_oChildren;
};
