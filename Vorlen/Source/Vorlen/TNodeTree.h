// An intrusive tree. Items of type T derive from TNodeTree<T>::TNode; the
// children of one parent form a circular doubly linked list whose head is the
// parent's first child. Top-level items are the children of the tree's top
// node, which is no item: it is only ever compared, never used as a T.
#pragma once

#include "Core/Types.h"
#include "Vorlen/T2Iterator.h"
#include "Vorlen/TDebug.h"

namespace Vorlen {

template <class T>
class TNodeTree
{
public:
  class TNode
  {
  public:
    TNode() : m_pTree(TNULL), m_pNext(this), m_pPrev(this), m_pParent(TNULL), m_pAttached(TNULL) {}
    TNode(const TNode&) = delete;
    TNode& operator=(const TNode&) = delete;

    TNodeTree* Tree() const { return m_pTree; }
    T* Next() const { return Item(m_pNext); }
    T* Prev() const { return Item(m_pPrev); }
    // For a top-level item this is the tree's top node: test with IsChildOfTop.
    T* Parent() const { return Item(m_pParent); }
    T* Attached() const { return Item(m_pAttached); }

    TBOOL IsLinked() const { return m_pTree != TNULL; }

    TBOOL IsChildOfTop() const
    {
      TASSERT(IsLinked() == TTRUE);
      return m_pTree != TNULL && m_pParent == &m_pTree->m_oTop;
    }

  private:
    friend class TNodeTree;

    TNodeTree* m_pTree;
    TNode* m_pNext;
    TNode* m_pPrev;
    TNode* m_pParent;
    TNode* m_pAttached;
  };

  TNodeTree() : m_iCount(0) {}
  TNodeTree(const TNodeTree&) = delete;
  TNodeTree& operator=(const TNodeTree&) = delete;

  ~TNodeTree()
  {
    DeleteAll();
    TASSERT(m_oTop.IsLinked() == TFALSE);
  }

  // Appends the item as the parent's last child.
  void Insert(T* a_pParent, T* a_pItem) { InsertNode(AsNode(a_pParent), AsNode(a_pItem)); }
  // Appends the item as the last top-level item.
  void InsertAtTop(T* a_pItem) { InsertNode(&m_oTop, AsNode(a_pItem)); }

  // Makes the item the first top-level item.
  void InsertAtTopFront(T* a_pItem)
  {
    TNode* pItem = AsNode(a_pItem);
    if (pItem->m_pTree != TNULL && pItem->m_pTree != this) return;
    Remove(a_pItem, TFALSE);
    if (m_oTop.m_pAttached) LinkBefore(pItem, m_oTop.m_pAttached);
    m_oTop.m_pAttached = pItem;
    pItem->m_pParent = &m_oTop;
    pItem->m_pTree = this;
    m_iCount++;
  }

  // Moves the item with its subtree under a_pParent (or to the top when null).
  void ReInsert(T* a_pParent, T* a_pItem)
  {
    Remove(a_pItem, TFALSE);
    if (a_pParent)
      Insert(a_pParent, a_pItem);
    else
      InsertAtTop(a_pItem);
  }

  // Unlinks the item; with a_bHandOver its children move to its parent
  // (appended), otherwise they stay with it. An item of another tree is
  // returned untouched.
  T* Remove(T* a_pItem, TBOOL a_bHandOver)
  {
    TNode* pItem = AsNode(a_pItem);
    if (pItem->m_pTree != TNULL && pItem->m_pTree != this) return a_pItem;
    if (pItem->m_pTree == this) m_iCount--;

    if (a_bHandOver)
    {
      TNode* pNewParent = pItem->m_pParent ? pItem->m_pParent : &m_oTop;
      while (TNode* pChild = pItem->m_pAttached)
      {
        Remove(Item(pChild), TFALSE);
        InsertNode(pNewParent, pChild);
      }
    }

    if (TNode* pParent = pItem->m_pParent)
    {
      if (pParent->m_pAttached == pItem) pParent->m_pAttached = (pItem->m_pNext != pItem) ? pItem->m_pNext : TNULL;
      pItem->m_pParent = TNULL;
    }

    pItem->m_pPrev->m_pNext = pItem->m_pNext;
    pItem->m_pNext->m_pPrev = pItem->m_pPrev;
    pItem->m_pNext = pItem;
    pItem->m_pPrev = pItem;
    pItem->m_pTree = TNULL;
    return a_pItem;
  }

  // Deletes every item (children first) through its destructor.
  void DeleteAll()
  {
    while (TNode* pFirst = m_oTop.m_pAttached)
    {
      Remove(Item(pFirst), TFALSE);
      DeleteRecurse(Item(pFirst));
    }
    TASSERT(Count() == 0);
  }

  // Deletes the item, its following siblings and all their children.
  void DeleteRecurse(T* a_pItem)
  {
    TNode* pItem = AsNode(a_pItem);
    while (pItem)
    {
      TNode* pNext = (pItem->m_pNext != pItem) ? pItem->m_pNext : TNULL;
      if (pItem->m_pAttached) DeleteRecurse(Item(pItem->m_pAttached));
      T* pObject = Item(pItem);
      Remove(pObject, TFALSE);
      delete pObject;
      pItem = pNext;
    }
  }

  TINT32 Count() const { return m_iCount; }
  TNode* GetTop() { return &m_oTop; }
  const TNode* GetTop() const { return &m_oTop; }
  T* AttachedToTop() const { return Item(m_oTop.m_pAttached); }

private:
  static TNode* AsNode(T* a_pItem) { return TNodeCast<TNode>(a_pItem); }
  static T* Item(TNode* a_pNode) { return TNodeCast<T>(a_pNode); }

  static void LinkBefore(TNode* a_pItem, TNode* a_pPos)
  {
    a_pItem->m_pNext = a_pPos;
    a_pItem->m_pPrev = a_pPos->m_pPrev;
    a_pPos->m_pPrev->m_pNext = a_pItem;
    a_pPos->m_pPrev = a_pItem;
  }

  void InsertNode(TNode* a_pParent, TNode* sourceNode)
  {
    TASSERT_MSG(sourceNode->IsLinked() == TFALSE, "The source node shouldn't be linked");
    // An item of this tree is moved; one of another tree would join two trees.
    if (sourceNode->m_pTree != TNULL && sourceNode->m_pTree != this) return;
    Remove(Item(sourceNode), TFALSE);
    // Between the last child and the first: the new last child.
    if (a_pParent->m_pAttached)
      LinkBefore(sourceNode, a_pParent->m_pAttached);
    else
      a_pParent->m_pAttached = sourceNode;
    sourceNode->m_pTree = this;
    sourceNode->m_pParent = a_pParent;
    m_iCount++;
  }

  TNode m_oTop;
  TINT32 m_iCount;
};

}  // namespace Vorlen
