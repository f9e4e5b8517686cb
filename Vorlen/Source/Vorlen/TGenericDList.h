// Untyped circular doubly linked list with its sentinel embedded in the list
// object, and the typed wrapper TDList<T>. Destroying the list unlinks its
// elements; it never deletes them.
#pragma once

#include "Core/Types.h"
#include "Vorlen/T2Iterator.h"
#include "Vorlen/TDebug.h"

namespace Vorlen {

class TGenericDList
{
public:
  class TNode
  {
  public:
    TNode() { Reset(); }
    TNode(TUninitialised) {}
    // A copy starts out unlinked: it is in no list yet.
    TNode(const TNode&) { Reset(); }
    ~TNode() { Remove(); }

    // Copies both links as they are, without relinking anything.
    TNode& operator=(const TNode& a_rOther)
    {
      m_pNext = a_rOther.m_pNext;
      m_pPrev = a_rOther.m_pPrev;
      return *this;
    }

    void Reset()
    {
      m_pNext = this;
      m_pPrev = this;
    }

    // Unlinks the node; harmless on an unlinked node.
    void Remove()
    {
      m_pNext->m_pPrev = m_pPrev;
      m_pPrev->m_pNext = m_pNext;
      Reset();
    }

    void InsertAfter(TNode* a_pNode)
    {
      if (!TVERIFY_MSG(!IsLinked(), "TNode::InsertAfter - TNode shouldn't be linked")) return;
      m_pPrev = a_pNode;
      m_pNext = a_pNode->m_pNext;
      a_pNode->m_pNext = this;
      m_pNext->m_pPrev = this;
    }

    void InsertBefore(TNode* a_pNode)
    {
      if (!TVERIFY_MSG(!IsLinked(), "TNode::InsertBefore - TNode shouldn't be linked")) return;
      m_pNext = a_pNode;
      m_pPrev = a_pNode->m_pPrev;
      a_pNode->m_pPrev = this;
      m_pPrev->m_pNext = this;
    }

    TBOOL IsLinked() const { return m_pNext != this; }
    TNode* Next() const { return m_pNext; }
    TNode* Prev() const { return m_pPrev; }

  private:
    friend class TGenericDList;

    TNode* m_pNext;
    TNode* m_pPrev;
  };

  TGenericDList() = default;
  TGenericDList(const TGenericDList&) = delete;
  ~TGenericDList() { RemoveAll(); }

  // Copies the sentinel's two links as they are.
  TGenericDList& operator=(const TGenericDList& a_rOther)
  {
    m_oRoot = a_rOther.m_oRoot;
    return *this;
  }

  TNode* Begin() const { return m_oRoot.m_pNext; }
  TNode* Head() const { return m_oRoot.m_pNext; }
  TNode* End() const { return const_cast<TNode*>(&m_oRoot); }
  TNode* Tail() const { return m_oRoot.m_pPrev; }
  TBOOL IsEmpty() const { return m_oRoot.m_pNext == &m_oRoot; }

  void InsertHead(TNode* a_pNode) { a_pNode->InsertAfter(End()); }
  void InsertTail(TNode* a_pNode) { a_pNode->InsertBefore(End()); }

  void RemoveHead()
  {
    if (!IsEmpty()) Head()->Remove();
  }

  void RemoveTail()
  {
    if (!IsEmpty()) Tail()->Remove();
  }

  void RemoveAll()
  {
    while (!IsEmpty()) RemoveHead();
  }

  TINT32 Count() const
  {
    TINT32 iCount = 0;
    for (const TNode* pNode = Begin(); pNode != End(); pNode = pNode->m_pNext) iCount++;
    return iCount;
  }

  // Segment splicing: the chain from a_pFirst to a_pLast is already linked by
  // its next pointers; only the four boundary links are written.

  // The chain goes right after the sentinel: a_pFirst becomes the head.
  void InsertSegmentAtTail(TNode* a_pLast, TNode* a_pFirst) { InsertSegmentBefore(a_pLast, a_pFirst, End()); }

  // The chain goes right before the sentinel: a_pLast becomes the tail.
  void InsertSegmentAtHead(TNode* a_pLast, TNode* a_pFirst) { InsertSegmentAfter(a_pLast, a_pFirst, End()); }

  // The chain goes right before a_pAnchor.
  static void InsertSegmentAfter(TNode* a_pLast, TNode* a_pFirst, TNode* a_pAnchor)
  {
    TNode* pPrev = a_pAnchor->m_pPrev;
    a_pFirst->m_pPrev = pPrev;
    pPrev->m_pNext = a_pFirst;
    a_pLast->m_pNext = a_pAnchor;
    a_pAnchor->m_pPrev = a_pLast;
  }

  // The chain goes right after a_pAnchor.
  static void InsertSegmentBefore(TNode* a_pLast, TNode* a_pFirst, TNode* a_pAnchor)
  {
    TNode* pNext = a_pAnchor->m_pNext;
    a_pLast->m_pNext = pNext;
    pNext->m_pPrev = a_pLast;
    a_pFirst->m_pPrev = a_pAnchor;
    a_pAnchor->m_pNext = a_pFirst;
  }

private:
  TNode m_oRoot;
};

// TGenericDList over elements of type T, which derives from TGenericDList::TNode.
template <class T>
class TDList : public TGenericDList
{
public:
  typedef T2Iterator<T, TGenericDList::TNode> Iterator;

  T* Begin() const { return TNodeCast<T>(TGenericDList::Begin()); }
  T* Head() const { return TNodeCast<T>(TGenericDList::Head()); }
  T* End() const { return TNodeCast<T>(TGenericDList::End()); }
  T* Tail() const { return TNodeCast<T>(TGenericDList::Tail()); }

  void InsertHead(T* a_pElement) { TGenericDList::InsertHead(TNodeCast<TNode>(a_pElement)); }
  void InsertTail(T* a_pElement) { TGenericDList::InsertTail(TNodeCast<TNode>(a_pElement)); }

  void InsertSegmentAtTail(T* a_pLast, T* a_pFirst) { TGenericDList::InsertSegmentAtTail(TNodeCast<TNode>(a_pLast), TNodeCast<TNode>(a_pFirst)); }
  void InsertSegmentAtHead(T* a_pLast, T* a_pFirst) { TGenericDList::InsertSegmentAtHead(TNodeCast<TNode>(a_pLast), TNodeCast<TNode>(a_pFirst)); }
  static void InsertSegmentAfter(T* a_pLast, T* a_pFirst, T* a_pAnchor)
  {
    TGenericDList::InsertSegmentAfter(TNodeCast<TNode>(a_pLast), TNodeCast<TNode>(a_pFirst), TNodeCast<TNode>(a_pAnchor));
  }
  static void InsertSegmentBefore(T* a_pLast, T* a_pFirst, T* a_pAnchor)
  {
    TGenericDList::InsertSegmentBefore(TNodeCast<TNode>(a_pLast), TNodeCast<TNode>(a_pFirst), TNodeCast<TNode>(a_pAnchor));
  }

  // The element after (before) a_pElement; End() after the tail (before the head).
  static T* Next(T* a_pElement) { return TNodeCast<T>(TNodeCast<TNode>(a_pElement)->Next()); }
  static T* Prev(T* a_pElement) { return TNodeCast<T>(TNodeCast<TNode>(a_pElement)->Prev()); }
};

}  // namespace Vorlen
