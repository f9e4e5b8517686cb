// Circular doubly linked list whose nodes know their owning list; the list
// keeps a count of its elements and deletes the ones left in it when it is
// destroyed. T derives from TNodeList<T>::TNode; the links point at elements.
#pragma once

#include "Core/Types.h"
#include "Vorlen/T2Iterator.h"
#include "Vorlen/TDebug.h"

namespace Vorlen {

template <class T>
class TNodeList
{
public:
  class TNode
  {
  public:
    TNode() : m_pList(TNULL)
    {
      m_pNext = Self();
      m_pPrev = Self();
    }

    TNode(const TNode& a_rOther) = default;

    // Takes the three fields; the source is left with null owner and links.
    TNode(TNode&& a_rOther) : m_pList(a_rOther.m_pList), m_pNext(a_rOther.m_pNext), m_pPrev(a_rOther.m_pPrev)
    {
      a_rOther.m_pList = TNULL;
      a_rOther.m_pNext = TNULL;
      a_rOther.m_pPrev = TNULL;
    }

    TNode& operator=(const TNode& a_rOther) = default;

    TNodeList* GetList() const { return m_pList; }
    void SetList(TNodeList* a_pList) { m_pList = a_pList; }
    T* Next() const { return m_pNext; }
    T* Prev() const { return m_pPrev; }
    TBOOL IsLinked() const { return m_pList != TNULL; }

    // Removes the element from its list; an unlinked node is refused.
    T* Remove()
    {
      if (!TVERIFY(IsLinked())) return Self();
      return GetList()->Remove(Self());
    }

  private:
    friend class TNodeList;

    T* Self() { return TNodeCast<T>(this); }

    TNodeList* m_pList;
    T* m_pNext;
    T* m_pPrev;
  };

  class Iterator
  {
  public:
    Iterator() : m_pPtr(TNULL) {}
    Iterator(T* a_pPtr) : m_pPtr(a_pPtr) {}

    TBOOL operator==(const Iterator& a_rOther) const { return m_pPtr == a_rOther.m_pPtr; }
    TBOOL operator!=(const Iterator& a_rOther) const { return m_pPtr != a_rOther.m_pPtr; }
    TBOOL operator==(T* a_pOther) const { return m_pPtr == a_pOther; }
    TBOOL operator!=(T* a_pOther) const { return m_pPtr != a_pOther; }

    T& operator*() const
    {
      TASSERT(m_pPtr != TNULL);
      return *m_pPtr;
    }

    T* operator->() const
    {
      TASSERT(m_pPtr != TNULL);
      return m_pPtr;
    }

    operator T*() const
    {
      TASSERT(m_pPtr != TNULL);
      return m_pPtr;
    }

    Iterator& operator++()
    {
      if (TVERIFY(m_pPtr != TNULL)) m_pPtr = ToNode(m_pPtr)->Next();
      return *this;
    }

    Iterator operator++(int)
    {
      Iterator oOld = *this;
      if (TVERIFY(m_pPtr != TNULL)) m_pPtr = ToNode(m_pPtr)->Next();
      return oOld;
    }

    Iterator& operator--()
    {
      if (TVERIFY(m_pPtr != TNULL)) m_pPtr = ToNode(m_pPtr)->Prev();
      return *this;
    }

    Iterator operator--(int)
    {
      Iterator oOld = *this;
      if (TVERIFY(m_pPtr != TNULL)) m_pPtr = ToNode(m_pPtr)->Prev();
      return oOld;
    }

    T* m_pPtr;
  };

  TNodeList() : m_iCount(0) {}
  TNodeList(const TNodeList&) = delete;
  TNodeList& operator=(const TNodeList&) = delete;
  ~TNodeList() { DeleteAll(); }

  T* Begin() const { return ToNode(End())->m_pNext; }
  T* Head() const { return ToNode(End())->m_pNext; }
  T* Tail() const { return ToNode(End())->m_pPrev; }
  // The sentinel, seen as an element.
  T* End() const { return TNodeCast<T>(const_cast<TNode*>(&m_oRoot)); }
  TBOOL IsEmpty() const { return Begin() == End(); }
  TINT32 Count() const { return m_iCount; }

  // Links the new node after (before) a_pPos; a node that is already linked
  // is refused.
  void InsertAfter(T* a_pPos, T* a_pNewNode)
  {
    TNode* newNode = ToNode(a_pNewNode);
    if (!TVERIFY(!newNode->IsLinked())) return;
    TNode* pPos = ToNode(a_pPos);
    newNode->m_pList = this;
    newNode->m_pPrev = a_pPos;
    newNode->m_pNext = pPos->m_pNext;
    ToNode(pPos->m_pNext)->m_pPrev = a_pNewNode;
    pPos->m_pNext = a_pNewNode;
    m_iCount++;
  }

  void InsertBefore(T* a_pPos, T* a_pNewNode)
  {
    TNode* newNode = ToNode(a_pNewNode);
    if (!TVERIFY(!newNode->IsLinked())) return;
    TNode* pPos = ToNode(a_pPos);
    newNode->m_pList = this;
    newNode->m_pNext = a_pPos;
    newNode->m_pPrev = pPos->m_pPrev;
    ToNode(pPos->m_pPrev)->m_pNext = a_pNewNode;
    pPos->m_pPrev = a_pNewNode;
    m_iCount++;
  }

  void InsertHead(T* a_pNode) { InsertAfter(End(), a_pNode); }
  void InsertTail(T* a_pNode) { InsertBefore(End(), a_pNode); }

  // Unlinks the element and returns it; one of another list (or of none) is
  // refused and returned as it is.
  T* Remove(T* a_pElement)
  {
    TNode* pNode = ToNode(a_pElement);
    if (!TVERIFY(pNode->GetList() == this)) return a_pElement;
    pNode->m_pList = TNULL;
    ToNode(pNode->m_pPrev)->m_pNext = pNode->m_pNext;
    ToNode(pNode->m_pNext)->m_pPrev = pNode->m_pPrev;
    pNode->m_pNext = a_pElement;
    pNode->m_pPrev = a_pElement;
    m_iCount--;
    TASSERT(pNode->IsLinked() == TFALSE);
    return a_pElement;
  }

  // An iterator at the removed head; holding null when the list is empty.
  Iterator RemoveHead()
  {
    if (IsEmpty()) return Iterator(TNULL);
    return Iterator(Remove(Head()));
  }

  // Removes and deletes the element; one that Remove() refuses is kept.
  void Delete(T* a_pElement)
  {
    if (ToNode(a_pElement)->GetList() != this)
    {
      Remove(a_pElement);
      return;
    }
    Remove(a_pElement);
    delete a_pElement;
  }

  void DeleteHead() { Delete(Head()); }

  void DeleteAll()
  {
    while (!IsEmpty()) DeleteHead();
  }

  // Unlinks every element; nothing is deleted.
  void RemoveAll()
  {
    while (!IsEmpty()) Remove(Head());
  }

  // Moves every element of a_rFrom behind this list's tail, in order.
  void TransferAll(TNodeList& a_rFrom)
  {
    if (&a_rFrom == this || a_rFrom.IsEmpty()) return;

    for (T* pNode = a_rFrom.Begin(); pNode != a_rFrom.End(); pNode = ToNode(pNode)->m_pNext) ToNode(pNode)->m_pList = this;

    T* pFirst = a_rFrom.Head();
    T* pLast = a_rFrom.Tail();
    T* pTail = Tail();
    ToNode(pTail)->m_pNext = pFirst;
    ToNode(pFirst)->m_pPrev = pTail;
    ToNode(pLast)->m_pNext = End();
    m_oRoot.m_pPrev = pLast;
    m_iCount += a_rFrom.m_iCount;

    a_rFrom.m_oRoot.m_pNext = a_rFrom.End();
    a_rFrom.m_oRoot.m_pPrev = a_rFrom.End();
    a_rFrom.m_iCount = 0;
  }

private:
  static TNode* ToNode(T* a_pElement) { return TNodeCast<TNode>(a_pElement); }

  TNode m_oRoot;
  TINT32 m_iCount;
};

}  // namespace Vorlen
