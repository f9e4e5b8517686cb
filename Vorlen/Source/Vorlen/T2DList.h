// Circular doubly linked list whose elements derive from T2GenericDList::Node.
// The list never unlinks or deletes its elements on destruction: its owner
// empties it first.
#pragma once

#include "Core/Types.h"
#include "Vorlen/T2Iterator.h"
#include "Vorlen/TDebug.h"

namespace Vorlen {

class T2GenericDList
{
public:
  class Node
  {
  public:
    Node()
    {
      m_pNext = this;
      m_pPrev = this;
    }
    // A copy starts out unlinked; assignment leaves the links alone.
    Node(const Node&) : Node() {}
    Node& operator=(const Node&) { return *this; }
    // Unlinks without any check.
    ~Node() { Unlink(); }

    void InsertBefore(Node* a_pPos)
    {
      if (!TVERIFY(!IsLinked())) return;
      m_pNext = a_pPos;
      m_pPrev = a_pPos->m_pPrev;
      a_pPos->m_pPrev = this;
      m_pPrev->m_pNext = this;
    }

    void InsertAfter(Node* a_pPos)
    {
      if (!TVERIFY(!IsLinked())) return;
      m_pPrev = a_pPos;
      m_pNext = a_pPos->m_pNext;
      a_pPos->m_pNext = this;
      m_pNext->m_pPrev = this;
    }

    void Remove()
    {
      if (!TVERIFY(IsLinked())) return;
      Unlink();
    }

    TBOOL IsLinked() const { return m_pNext != this; }
    Node* Next() const { return m_pNext; }
    Node* Prev() const { return m_pPrev; }

  private:
    friend class T2GenericDList;

    void Unlink()
    {
      m_pNext->m_pPrev = m_pPrev;
      m_pPrev->m_pNext = m_pNext;
      m_pNext = this;
      m_pPrev = this;
    }

    Node* m_pNext;
    Node* m_pPrev;
  };

  T2GenericDList() = default;
  T2GenericDList(const T2GenericDList&) = delete;
  T2GenericDList& operator=(const T2GenericDList&) = delete;

  ~T2GenericDList()
  {
    TASSERT(m_oRoot.m_pNext == &m_oRoot);
    TASSERT(TFALSE == IsLinked());
  }

  TBOOL IsEmpty() const { return !IsLinked(); }

protected:
  // Whether the sentinel is linked to any element.
  TBOOL IsLinked() const { return m_oRoot.IsLinked(); }

  Node m_oRoot;
};

// A list of T, which derives from T2GenericDList::Node.
template <class T>
class T2DList : public T2GenericDList
{
public:
  typedef T2Iterator<T, Node> Iterator;
  typedef T2Iterator<T, Node> iterator;

  T2DList() = default;
  ~T2DList() { TASSERT(IsEmpty()); }

  Iterator Begin() const { return Iterator(ToElement(m_oRoot.Next())); }
  Iterator End() const { return Iterator(ToElement(const_cast<Node*>(&m_oRoot))); }

  TINT32 Size() const
  {
    TINT32 iSize = 0;
    for (const Node* pNode = m_oRoot.Next(); pNode != &m_oRoot; pNode = pNode->Next()) iSize++;
    return iSize;
  }

  Iterator Front() const
  {
    TASSERT(!IsEmpty());
    return Begin();
  }

  Iterator Back() const
  {
    TASSERT(!IsEmpty());
    return Iterator(ToElement(m_oRoot.Prev()));
  }

  // The first element, or null when the list is empty.
  T* Head() const { return IsEmpty() ? TNULL : ToElement(m_oRoot.Next()); }

  void PushBack(T* a_pElement) { ToNode(a_pElement)->InsertBefore(&m_oRoot); }
  void PushFront(T* a_pElement) { ToNode(a_pElement)->InsertAfter(&m_oRoot); }

  // Remove and return the first (last) element; null on an empty list.
  T* PopFront() { return Pop(m_oRoot.Next()); }
  T* PopBack() { return Pop(m_oRoot.Prev()); }

  TBOOL Find(const T* a_pElement) const
  {
    for (const Node* pNode = m_oRoot.Next(); pNode != &m_oRoot; pNode = pNode->Next())
      if (pNode == ToNode(const_cast<T*>(a_pElement))) return TTRUE;
    return TFALSE;
  }

  // Unlinks the element (nothing is deleted); returns the position after it.
  Iterator Erase(Iterator a_oIt)
  {
    if (!TVERIFY(a_oIt != End())) return a_oIt;
    Iterator oNext = a_oIt.Next();
    ToNode(a_oIt.m_pPtr)->Remove();
    return oNext;
  }

  void Delete(Iterator a_oIt)
  {
    if (!TVERIFY(a_oIt != End())) return;
    T* pElement = a_oIt.m_pPtr;
    ToNode(pElement)->Remove();
    delete pElement;
  }

  void DeleteAll()
  {
    while (Begin() != End()) Delete(Begin());
  }

private:
  static T* ToElement(Node* a_pNode) { return TNodeCast<T>(a_pNode); }
  static Node* ToNode(T* a_pElement) { return TNodeCast<Node>(a_pElement); }

  T* Pop(Node* a_pNode)
  {
    // On an empty list this is the sentinel: Remove() reports and refuses.
    a_pNode->Remove();
    return a_pNode == &m_oRoot ? TNULL : ToElement(a_pNode);
  }
};

}  // namespace Vorlen
