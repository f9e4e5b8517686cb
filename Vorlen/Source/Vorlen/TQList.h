// Circular doubly linked list of elements deriving from TQList<T>::TNode; the
// links point at elements. Destroying the list only unlinks its sentinel: the
// elements stay linked to one another, so owners empty the list first.
#pragma once

#include "Core/Types.h"
#include "Vorlen/T2Iterator.h"
#include "Vorlen/TDebug.h"

namespace Vorlen {

template <class T>
class TQList
{
public:
  class TNode
  {
  public:
    TNode()
    {
      m_pNext = Self();
      m_pPrev = Self();
    }
    // A copy starts out unlinked; assignment leaves the links alone.
    TNode(const TNode&) : TNode() {}
    TNode& operator=(const TNode&) { return *this; }
    ~TNode() { Remove(); }

    TBOOL IsLinked() const { return m_pNext != Self(); }
    T* Next() const { return m_pNext; }
    T* Prev() const { return m_pPrev; }

    // Unlinks the node; harmless on an unlinked node.
    void Remove()
    {
      ToNode(m_pNext)->m_pPrev = m_pPrev;
      ToNode(m_pPrev)->m_pNext = m_pNext;
      m_pNext = Self();
      m_pPrev = Self();
    }

    void InsertAfter(T* a_pPos)
    {
      if (!TVERIFY(TFALSE == IsLinked())) return;
      TNode* pPos = ToNode(a_pPos);
      m_pPrev = a_pPos;
      m_pNext = pPos->m_pNext;
      pPos->m_pNext = Self();
      ToNode(m_pNext)->m_pPrev = Self();
    }

    void InsertBefore(T* a_pPos)
    {
      if (!TVERIFY(TFALSE == IsLinked())) return;
      TNode* pPos = ToNode(a_pPos);
      m_pNext = a_pPos;
      m_pPrev = pPos->m_pPrev;
      pPos->m_pPrev = Self();
      ToNode(m_pPrev)->m_pNext = Self();
    }

  private:
    T* Self() const { return TNodeCast<T>(const_cast<TNode*>(this)); }

    T* m_pNext;
    T* m_pPrev;
  };

  TQList() = default;
  TQList(const TQList&) = delete;
  TQList& operator=(const TQList&) = delete;

  T* Begin() const { return m_oRoot.Next(); }
  T* End() const { return TNodeCast<T>(const_cast<TNode*>(&m_oRoot)); }
  TBOOL IsEmpty() const { return !m_oRoot.IsLinked(); }

  void PushBack(T* a_pElement) { ToNode(a_pElement)->InsertBefore(End()); }
  void PushFront(T* a_pElement) { ToNode(a_pElement)->InsertAfter(End()); }

  // Unlinks every element; nothing is deleted.
  void RemoveAll()
  {
    while (!IsEmpty()) ToNode(Begin())->Remove();
  }

private:
  static TNode* ToNode(T* a_pElement) { return TNodeCast<TNode>(a_pElement); }

  // Its destructor unlinks it from the elements.
  TNode m_oRoot;
};

}  // namespace Vorlen
