// Circular singly linked list. The list object is itself a node: its next
// pointer is the first element (the list itself when empty) and the last
// element points back at the list. Destroying the list unlinks its elements;
// it never deletes them.
#pragma once

#include "Core/Types.h"
#include "Vorlen/T2Iterator.h"
#include "Vorlen/TDebug.h"

namespace Vorlen {

class T2GenericSList;

// T2GenericSList::Node.
class T2GenericSListNode
{
public:
  T2GenericSListNode() : m_pNext(this) {}
  // A copy starts out unlinked; assignment leaves the link alone.
  T2GenericSListNode(const T2GenericSListNode&) : m_pNext(this) {}
  T2GenericSListNode& operator=(const T2GenericSListNode&) { return *this; }

  TBOOL IsLinked() const { return m_pNext != this; }
  T2GenericSListNode* Next() const { return m_pNext; }

private:
  friend class T2GenericSList;

  // Links this unlinked node right after a_pPos; a linked node is refused.
  TBOOL LinkAfter(T2GenericSListNode* a_pPos)
  {
    if (!TVERIFY(!IsLinked())) return TFALSE;
    m_pNext = a_pPos->m_pNext;
    a_pPos->m_pNext = this;
    return TTRUE;
  }

  T2GenericSListNode* m_pNext;
};

class T2GenericSList : public T2GenericSListNode
{
public:
  typedef T2GenericSListNode Node;

  T2GenericSList() = default;
  T2GenericSList(const T2GenericSList&) = delete;
  ~T2GenericSList() { Clear(); }

  // Copies the one pointer as it is.
  T2GenericSList& operator=(const T2GenericSList& a_rOther)
  {
    m_pNext = a_rOther.m_pNext;
    return *this;
  }

  Node* Begin() const { return m_pNext; }
  Node* RBegin() const { return m_pNext; }
  Node* End() const { return const_cast<T2GenericSList*>(this); }
  Node* REnd() const { return End(); }
  TBOOL IsEmpty() const { return m_pNext == this; }

  void PushFront(Node* a_pNode) { a_pNode->LinkAfter(this); }
  void PushBack(Node* a_pNode) { a_pNode->LinkAfter(Back()); }

  // The last element, or the list itself when empty. O(n).
  Node* Back() const
  {
    Node* pNode = End();
    while (pNode->m_pNext != this) pNode = pNode->m_pNext;
    return pNode;
  }

  // Unlinks and returns the first element; the list itself when empty.
  Node* PopFront()
  {
    Node* pNode = m_pNext;
    if (pNode == this) return pNode;
    m_pNext = pNode->m_pNext;
    pNode->m_pNext = pNode;
    return pNode;
  }

  // Unlinks and returns the last element; the list itself when empty.
  Node* PopBack()
  {
    if (IsEmpty()) return End();
    Node* pBefore = End();
    while (pBefore->m_pNext->m_pNext != this) pBefore = pBefore->m_pNext;
    Node* pNode = pBefore->m_pNext;
    pBefore->m_pNext = End();
    pNode->m_pNext = pNode;
    return pNode;
  }

  // The node before a_pNode (the list itself for the first element); null
  // when a_pNode is not in this list.
  Node* FindNodeBefore(Node* a_pNode) const
  {
    Node* pBefore = End();
    Node* it = Begin();
    while (it != a_pNode)
    {
      if (!TVERIFY(it != End())) return TNULL;
      pBefore = it;
      it = it->m_pNext;
    }
    return pBefore;
  }

  // Unlinks every node from a_pFirst up to, not including, a_pLast; returns a_pLast.
  Node* Erase(Node* a_pFirst, Node* a_pLast)
  {
    Node* pBefore = FindNodeBefore(a_pFirst);
    if (pBefore == TNULL) return a_pLast;

    Node* pNode = a_pFirst;
    while (pNode != a_pLast && pNode != this)
    {
      Node* pNext = pNode->m_pNext;
      pNode->m_pNext = pNode;
      pNode = pNext;
    }
    // A last node that did not follow the first one ends the list here.
    pBefore->m_pNext = pNode;
    return a_pLast;
  }

  // Moves a_pNode from this list to the back of a_rOther; returns its former
  // predecessor, or null when a_pNode is not in this list.
  Node* Transfer(Node* a_pNode, T2GenericSList& a_rOther)
  {
    if (a_pNode == End()) return TNULL;
    Node* pBefore = FindNodeBefore(a_pNode);
    if (pBefore == TNULL) return TNULL;
    pBefore->m_pNext = a_pNode->m_pNext;
    a_pNode->m_pNext = a_pNode;
    a_rOther.PushBack(a_pNode);
    return pBefore;
  }

  // Unlinks every element, then empties the list.
  void Clear()
  {
    Node* pNode = m_pNext;
    while (pNode != this)
    {
      Node* pNext = pNode->m_pNext;
      pNode->m_pNext = pNode;
      pNode = pNext;
    }
    m_pNext = this;
  }

  // Empties the list without touching the elements (they keep stale links).
  void Reset() { m_pNext = this; }

  TINT32 Size() const
  {
    TINT32 iSize = 0;
    for (const Node* pNode = m_pNext; pNode != this; pNode = pNode->m_pNext) iSize++;
    return iSize;
  }
};

// A singly linked list of T, which derives from T2SList<T, N>::Node; N only
// makes the node type distinct so that one class can sit in several lists.
template <class T, int N = 0>
class T2SList : public T2GenericSList
{
public:
  class Node : public T2GenericSList::Node
  {
  };

  typedef T2Iterator<T, Node> Iterator;
  typedef T2Iterator<T, Node> iterator;

  T2SList() = default;
  ~T2SList() { Clear(); }

  Iterator Begin() const { return Iterator(ToElement(T2GenericSList::Begin())); }
  Iterator End() const { return Iterator(ToElement(T2GenericSList::End())); }
  Iterator Back() const { return Iterator(ToElement(T2GenericSList::Back())); }

  void PushFront(T* a_pElement) { T2GenericSList::PushFront(ToNode(a_pElement)); }
  void PushBack(T* a_pElement) { T2GenericSList::PushBack(ToNode(a_pElement)); }

  // End() when the list is empty.
  Iterator PopFront() { return Iterator(ToElement(T2GenericSList::PopFront())); }
  Iterator PopBack() { return Iterator(ToElement(T2GenericSList::PopBack())); }

  // Unlinks one element; returns the position after it.
  Iterator Erase(Iterator a_oIt)
  {
    Iterator oNext = a_oIt.Next();
    return Erase(a_oIt, oNext);
  }

  Iterator Erase(Iterator a_oFirst, Iterator a_oLast)
  {
    T2GenericSList::Erase(ToNode(a_oFirst.m_pPtr), ToNode(a_oLast.m_pPtr));
    return a_oLast;
  }

  void Transfer(T* a_pElement, T2SList& a_rOther) { T2GenericSList::Transfer(ToNode(a_pElement), a_rOther); }

private:
  static T* ToElement(T2GenericSList::Node* a_pNode) { return TNodeCast<T>(TNodeCast<Node>(a_pNode)); }
  static T2GenericSList::Node* ToNode(T* a_pElement) { return TNodeCast<Node>(a_pElement); }
};

}  // namespace Vorlen
