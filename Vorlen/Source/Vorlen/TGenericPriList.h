// Circular doubly linked list kept in ascending order of priority; nodes of
// equal priority keep their insertion order. Destroying the list unlinks its
// elements; it never deletes them.
#pragma once

#include "Core/Types.h"
#include "Vorlen/T2Iterator.h"
#include "Vorlen/TDebug.h"

namespace Vorlen {

class TGenericPriList
{
public:
  class TNode;

  // The two links; the list's sentinel is only this, without a priority.
  class TLinks
  {
  protected:
    TLinks() = default;
    TLinks(const TLinks&) = default;
    TLinks& operator=(const TLinks&) = default;

    void Reset()
    {
      m_pNext = this;
      m_pPrev = this;
    }

    TLinks* m_pNext;
    TLinks* m_pPrev;

    friend class TGenericPriList;
    friend class TNode;
  };

  class TNode : public TLinks
  {
  public:
    static constexpr TINT32 kPriorityHead = -32768;
    static constexpr TINT32 kPriorityTail = 32767;

    TNode() { Reset(); }
    TNode(TUninitialised) {}
    // A copy starts out unlinked, with the same priority.
    TNode(const TNode& a_rOther) : m_iPriority(a_rOther.m_iPriority) { TLinks::Reset(); }
    ~TNode() { Remove(); }

    // Copies next, previous and priority as they are.
    TNode& operator=(const TNode& a_rOther) = default;

    void Reset()
    {
      TLinks::Reset();
      m_iPriority = 0;
    }

    // Unlinks the node; harmless on an unlinked node.
    void Remove()
    {
      m_pNext->m_pPrev = m_pPrev;
      m_pPrev->m_pNext = m_pNext;
      TLinks::Reset();
    }

    // Links the node after a_pNode with the lowest priority.
    void InsertAfter(TLinks* a_pNode)
    {
      if (!TVERIFY_MSG(!IsLinked(), "TNode::InsertAfter - TNode shouldn't be linked")) return;
      m_iPriority = kPriorityHead;
      LinkAfter(a_pNode);
    }

    // Links the node before a_pNode with the highest priority.
    void InsertBefore(TLinks* a_pNode)
    {
      if (!TVERIFY_MSG(!IsLinked(), "TNode::InsertBefore - TNode shouldn't be linked")) return;
      m_iPriority = kPriorityTail;
      LinkBefore(a_pNode);
    }

    TINT32 GetPriority() const { return m_iPriority; }
    // Only stores the priority; a linked node does not move.
    void SetPriority(TINT32 a_iPriority) { m_iPriority = a_iPriority; }

    TBOOL IsLinked() const { return m_pNext != this; }
    TNode* Next() const { return TNodeCast<TNode>(m_pNext); }
    TNode* Prev() const { return TNodeCast<TNode>(m_pPrev); }

  private:
    friend class TGenericPriList;

    void LinkAfter(TLinks* a_pNode)
    {
      m_pPrev = a_pNode;
      m_pNext = a_pNode->m_pNext;
      a_pNode->m_pNext = this;
      m_pNext->m_pPrev = this;
    }

    void LinkBefore(TLinks* a_pNode)
    {
      m_pNext = a_pNode;
      m_pPrev = a_pNode->m_pPrev;
      a_pNode->m_pPrev = this;
      m_pPrev->m_pNext = this;
    }

    TINT32 m_iPriority;
  };

  TGenericPriList() { m_oRoot.Reset(); }
  TGenericPriList(const TGenericPriList&) = delete;
  TGenericPriList& operator=(const TGenericPriList&) = delete;
  ~TGenericPriList() { RemoveAll(); }

  TNode* Begin() const { return TNodeCast<TNode>(m_oRoot.m_pNext); }
  TNode* Head() const { return TNodeCast<TNode>(m_oRoot.m_pNext); }
  TNode* End() const { return TNodeCast<TNode>(const_cast<TLinks*>(&m_oRoot)); }
  TNode* Tail() const { return TNodeCast<TNode>(m_oRoot.m_pPrev); }
  TBOOL IsEmpty() const { return m_oRoot.m_pNext == &m_oRoot; }

  void Insert(TNode* a_pNode, TINT32 a_iPriority)
  {
    // A linked node keeps its priority: the insertion below refuses it.
    if (!a_pNode->IsLinked()) a_pNode->SetPriority(a_iPriority);
    Insert(a_pNode);
  }

  // Links the node behind every node of lower or equal priority, searching
  // from the end nearer to where it goes. A linked node is refused.
  void Insert(TNode* a_pNode)
  {
    if (!TVERIFY_MSG(!a_pNode->IsLinked(), "TGenericPriList::Insert - TNode shouldn't be linked")) return;

    const TINT32 iPriority = a_pNode->GetPriority();
    TLinks* pRoot = &m_oRoot;

    if (iPriority < 0)
    {
      TLinks* pPos = pRoot->m_pNext;
      while (pPos != pRoot && TNodeCast<TNode>(pPos)->m_iPriority <= iPriority) pPos = pPos->m_pNext;
      a_pNode->LinkBefore(pPos);
    }
    else
    {
      TLinks* pPos = pRoot->m_pPrev;
      while (pPos != pRoot && TNodeCast<TNode>(pPos)->m_iPriority > iPriority) pPos = pPos->m_pPrev;
      a_pNode->LinkAfter(pPos);
    }
  }

  void RemoveAll()
  {
    while (!IsEmpty()) Head()->Remove();
  }

private:
  TLinks m_oRoot;
};

// TGenericPriList over elements of type T, which derives from TGenericPriList::TNode.
template <class T>
class TPriList : public TGenericPriList
{
public:
  typedef T2Iterator<T, TGenericPriList::TNode> Iterator;

  T* Begin() const { return TNodeCast<T>(TGenericPriList::Begin()); }
  T* Head() const { return TNodeCast<T>(TGenericPriList::Head()); }
  T* End() const { return TNodeCast<T>(TGenericPriList::End()); }
  T* Tail() const { return TNodeCast<T>(TGenericPriList::Tail()); }

  void Insert(T* a_pElement, TINT32 a_iPriority) { TGenericPriList::Insert(TNodeCast<TNode>(a_pElement), a_iPriority); }
  void Insert(T* a_pElement) { TGenericPriList::Insert(TNodeCast<TNode>(a_pElement)); }

  static T* Next(T* a_pElement) { return TNodeCast<T>(TNodeCast<TNode>(a_pElement)->Next()); }
  static T* Prev(T* a_pElement) { return TNodeCast<T>(TNodeCast<TNode>(a_pElement)->Prev()); }
};

}  // namespace Vorlen
