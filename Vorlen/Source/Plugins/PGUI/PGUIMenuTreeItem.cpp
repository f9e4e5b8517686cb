/*
 * Keeps a tree of menu items in which a parent owns its children through a list and each child
 * points back to its parent. AttachChild and DetachChild change the list and the back pointer
 * together, and the other methods rely on the two agreeing. Forward walks end when the list's end
 * node is turned into null, whereas Step goes round through Wrap. The item type is shared by
 * pointer: new children and copies take it over, and its style 0 decides how many values they
 * hold.
 */
#include "Plugins/PGUI/PGUIMenuTreeItem.h"

#include "TGUI/TGUIStyle.h"
#include "TGUI/TGUIWidget.h"

using namespace Vorlen;

TGUIStyle* PGUIMenuItemType::GetItemStyle(TINT32 a_iKind) const
{
  // Slot 1 holds the highlight style, so kind 1 shares slot 0 instead of using its own number as
  // the index.
  if (a_iKind == 0 || a_iKind == 1) return m_apItemStyles[0];
  return a_iKind == 2 ? m_apItemStyles[2] : TNULL;
}

TGUIStyle* PGUIMenuItemType::GetHighlightStyle(TINT32 a_iKind) const
{
  return (a_iKind == 0 || a_iKind == 1) ? m_apItemStyles[1] : TNULL;
}

TGUIWidget* PGUIMenuItemType::GetMenuPrototype(TINT32 a_iKind) const
{
  return (a_iKind >= 0 && a_iKind < NUM_KINDS) ? m_apMenuPrototypes[a_iKind] : TNULL;
}

TUINT32 PGUIMenuItemType::GetValueCount() const
{
  return m_apItemStyles[0] ? TUINT32(m_apItemStyles[0]->GetNumParameters()) : 0;
}

PGUIMenuTreeItem::PGUIMenuTreeItem(PGUIMenuItemType* a_pType, const TWCHAR* a_wszText)
    : PGUIItemData(a_pType ? a_pType->GetValueCount() : 0, TGUIWidget::STATE_VISIBLE), m_pType(a_pType)
{
  // Without a type, or with a style 0 that has no parameters, there is no value to hold the text,
  // and FindChild cannot match the item.
  if (a_pType && GetNumValues() > 0) GetValues()[0].SetString(a_wszText);
}

PGUIMenuTreeItem::PGUIMenuTreeItem(PGUIMenuItemType* a_pType, TUINT32 a_uiCount, TUINT32 a_uiFlags)
    : PGUIItemData(a_uiCount, a_uiFlags), m_pType(a_pType)
{
}

// DeleteChild unlinks the first child before freeing it, so the list shrinks on each pass and the
// loop ends.
PGUIMenuTreeItem::~PGUIMenuTreeItem()
{
  while (!m_oChildren.IsEmpty()) DeleteChild(GetFirstChild());
}

PGUIItemData* PGUIMenuTreeItem::Clone() const
{
  const TUINT32 uiCount = m_pType ? m_pType->GetValueCount() : 0;
  PGUIMenuTreeItem* pCopy = new PGUIMenuTreeItem(m_pType, uiCount, TGUIWidget::STATE_ENABLED | TGUIWidget::STATE_VISIBLE);
  // An item made with fewer values than its type has keeps the rest empty.
  const TUINT32 uiOwn = GetNumValues();
  // The copy is sized by the type, not by this item: with 3 values in the type and 5 here, values
  // 3 and 4 are not copied.
  for (TUINT32 i = 0; i < uiCount && i < uiOwn; i++) pCopy->GetValues()[i] = GetValues()[i];
  for (PGUIMenuTreeItem* pChild = GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
    pCopy->AttachChild(static_cast<PGUIMenuTreeItem*>(pChild->Clone()));
  return pCopy;
}

PGUIMenuTreeItem* PGUIMenuTreeItem::AddChild(const TWCHAR* a_wszText, TUINT32 a_uiFlags)
{
  // A child already there comes back with its flags unchanged; a_uiFlags reaches only a new one.
  if (PGUIMenuTreeItem* pFound = FindChild(a_wszText, TFALSE)) return pFound;
  PGUIMenuTreeItem* pChild = new PGUIMenuTreeItem(m_pType, a_wszText);
  pChild->SetAllFlags(a_uiFlags);
  AttachChild(pChild);
  return pChild;
}

void PGUIMenuTreeItem::AttachChild(PGUIMenuTreeItem* a_pItem)
{
  // An item still in a list is ignored without notice, so to move one, detach it from its old
  // parent first.
  if (!a_pItem || a_pItem->IsLinked()) return;
  a_pItem->m_pParent = this;
  m_oChildren.InsertTail(a_pItem);
}

void PGUIMenuTreeItem::DetachChild(PGUIMenuTreeItem* a_pItem)
{
  // Removing an item through the wrong parent would leave list and back pointer at odds. Once
  // detached, the item is the caller's to delete.
  if (!a_pItem || a_pItem->m_pParent != this) return;
  a_pItem->m_pParent = TNULL;
  m_oChildren.Remove(a_pItem);
}

void PGUIMenuTreeItem::DeleteChild(PGUIMenuTreeItem* a_pItem)
{
  if (!a_pItem || a_pItem->m_pParent != this) return;
  DetachChild(a_pItem);
  delete a_pItem;
}

PGUIMenuTreeItem* PGUIMenuTreeItem::GetChild(TINT32 a_iIndex) const
{
  if (a_iIndex < 0) return TNULL;
  PGUIMenuTreeItem* pChild = GetFirstChild();
  for (; pChild && a_iIndex > 0; a_iIndex--) pChild = pChild->GetNextSibling();
  return pChild;
}

PGUIMenuTreeItem* PGUIMenuTreeItem::GetNextSibling() const
{
  // Next() of the last child is the end node of the parent's list, which Child turns into null.
  return m_pParent ? m_pParent->Child(Next()) : TNULL;
}

PGUIMenuTreeItem* PGUIMenuTreeItem::FindChild(const TWCHAR* a_wszText, TBOOL a_bRecursive) const
{
  for (PGUIMenuTreeItem* pChild = GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
  {
    if (pChild->GetNumValues() > 0 && pChild->GetValues()[0].EqualsString(a_wszText)) return pChild;
    if (!a_bRecursive) continue;
    if (PGUIMenuTreeItem* pFound = pChild->FindChild(a_wszText, TTRUE)) return pFound;
  }
  return TNULL;
}

TBOOL PGUIMenuTreeItem::IsAncestorOf(const PGUIMenuTreeItem* a_pItem) const
{
  // The search starts at the parent, so an item is not its own ancestor.
  for (const PGUIMenuTreeItem* pParent = a_pItem ? a_pItem->m_pParent : TNULL; pParent; pParent = pParent->m_pParent)
    if (pParent == this) return TTRUE;
  return TFALSE;
}

// Needs a parent. The list holds at least this item, so its head and tail are real items.
PGUIMenuTreeItem* PGUIMenuTreeItem::Wrap(PGUIItemData* a_pNode, TBOOL a_bForward) const
{
  // Past either end of the parent's list the walk goes on from the other.
  if (a_pNode == m_pParent->m_oChildren.End()) a_pNode = a_bForward ? m_pParent->m_oChildren.Head() : m_pParent->m_oChildren.Tail();
  return static_cast<PGUIMenuTreeItem*>(a_pNode);
}

PGUIMenuTreeItem* PGUIMenuTreeItem::Step(TINT32 a_iDirection) const
{
  if (!m_pParent) return IsSelectable() ? const_cast<PGUIMenuTreeItem*>(this) : TNULL;
  const TBOOL bForward = a_iDirection > 0;
  PGUIMenuTreeItem* pItem = const_cast<PGUIMenuTreeItem*>(this);
  do
  {
    // The item itself is tested last. With siblings A, B and C and only B selectable, Step(1) from
    // B tries C, then A, and returns B. A direction of 0 walks backwards.
    pItem = Wrap(bForward ? pItem->Next() : pItem->Prev(), bForward);
    if (pItem->IsSelectable()) return pItem;
  } while (pItem != this);
  return TNULL;
}

PGUIMenuTreeItem* PGUIMenuTreeItem::GetFirstSelectableChild() const
{
  PGUIMenuTreeItem* pFirst = GetFirstChild();
  if (!pFirst || pFirst->IsSelectable()) return pFirst;
  // The first child is known not to be selectable here, so a full turn back to it gives null.
  return pFirst->Step(1);
}

void PGUIMenuTreeItem::Traverse(t_VisitFunc a_fPre, t_VisitFunc a_fPost, t_FilterFunc a_fFilter, void* a_pUser)
{
  // The filter is asked about this item, the visits are made to its children. A declined child
  // therefore still gets its pre and post calls, and the item the walk starts from gets neither.
  // The next sibling is read after post, so a callback must not detach or delete the child.
  if (a_fFilter && !a_fFilter(this, a_pUser)) return;
  for (PGUIMenuTreeItem* pChild = GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
  {
    if (a_fPre) a_fPre(pChild, a_pUser);
    pChild->Traverse(a_fPre, a_fPost, a_fFilter, a_pUser);
    if (a_fPost) a_fPost(pChild, a_pUser);
  }
}
