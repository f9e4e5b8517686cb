// Red-black tree: the engine's ordered container.
//
// T2GenericRedBlackTree balances and navigates bare nodes; T2RedBlackTree adds
// the stored value, the comparison, node allocation and iterators.
//
// A missing child points at the nil node, which every tree shares. Deletion
// uses the nil node's parent link as scratch space, so trees are changed from
// one thread at a time across the whole program, not merely per tree.
//
// Comparators are classes with a static Compare(a, b) returning a negative
// value when a orders before b, 0 when equal and a positive value after.
// Equal values are kept: a new one goes after every value equal to it, so
// equal values iterate in insertion order. Deletion relinks nodes and never
// moves values, so nodes and iterators of the other elements stay valid.
#pragma once

#include <new>

#include "Core/Types.h"
#include "Vorlen/T2Allocator.h"
#include "Vorlen/TDebug.h"

namespace Vorlen {

class T2GenericRedBlackTreeNode
{
public:
  // The nil node's shape: black, every link to itself.
  constexpr T2GenericRedBlackTreeNode() : red(0), left(this), right(this), parent(this) {}
  // Black, every link to a_pNil.
  constexpr explicit T2GenericRedBlackTreeNode(T2GenericRedBlackTreeNode* a_pNil) : red(0), left(a_pNil), right(a_pNil), parent(a_pNil) {}

  // Nodes are linked by address: copying one would copy its links.
  T2GenericRedBlackTreeNode(const T2GenericRedBlackTreeNode&) = delete;
  T2GenericRedBlackTreeNode& operator=(const T2GenericRedBlackTreeNode&) = delete;

  TINT32 red;  // 1 red, 0 black
  T2GenericRedBlackTreeNode* left;
  T2GenericRedBlackTreeNode* right;
  T2GenericRedBlackTreeNode* parent;
};

class T2GenericRedBlackTree
{
public:
  explicit T2GenericRedBlackTree(T2Allocator* a_pAllocator);
  ~T2GenericRedBlackTree();

  // Copies the fields as they are: both trees then share the nodes.
  T2GenericRedBlackTree(const T2GenericRedBlackTree&) = delete;
  T2GenericRedBlackTree& operator=(const T2GenericRedBlackTree& a_rOther);

  // Colours a node already hung into place by the typed tree and rebalances.
  T2GenericRedBlackTreeNode* Insert(T2GenericRedBlackTreeNode* a_pNode);
  // Unlinks a node and rebalances; the caller destroys and frees it.
  T2GenericRedBlackTreeNode* DeleteNode(T2GenericRedBlackTreeNode* a_pNode);

  // The leftmost node, or the sentinel when the tree is empty.
  T2GenericRedBlackTreeNode* GetFirstNode() const;
  // The successor of the largest node is the tree's sentinel.
  static T2GenericRedBlackTreeNode* GetSuccessorOf(const T2GenericRedBlackTreeNode* a_pNode);
  // The predecessor of the sentinel is the largest node; that of the smallest
  // node is the nil node.
  static T2GenericRedBlackTreeNode* GetPredecessorOf(const T2GenericRedBlackTreeNode* a_pNode);

  void CheckValid() const;

  T2Allocator* GetAllocator() const { return m_pAllocator; }
  TUINT32 GetNumElements() const { return m_iNumElements; }

  static T2GenericRedBlackTreeNode ms_oNil;

protected:
  void DeleteFixUp(T2GenericRedBlackTreeNode* a_pNode);
  void LeftRotate(T2GenericRedBlackTreeNode* a_pNode);
  void RightRotate(T2GenericRedBlackTreeNode* a_pNode);

  T2GenericRedBlackTreeNode* GetTopNode() const { return m_oRoot.left; }

  T2Allocator* m_pAllocator;
  // The sentinel: its left child is the top node of the tree.
  T2GenericRedBlackTreeNode m_oRoot;
  TUINT32 m_iNumElements;
};

template <typename T>
class T2RedBlackTreeNode : public T2GenericRedBlackTreeNode
{
public:
  explicit T2RedBlackTreeNode(const T& a_rValue) : T2GenericRedBlackTreeNode(), m_oValue(a_rValue) {}

  T* GetValue() { return &m_oValue; }
  const T* GetValue() const { return &m_oValue; }

private:
  T m_oValue;
};

// Orders by operator<.
template <typename T>
class T2Comparator
{
public:
  static TINT32 Compare(const T& a_rA, const T& a_rB)
  {
    if (a_rA < a_rB) return -1;
    if (a_rB < a_rA) return 1;
    return 0;
  }
};

template <typename T, typename Comparator = T2Comparator<T>>
class T2RedBlackTree : public T2GenericRedBlackTree
{
public:
  typedef T2RedBlackTreeNode<T> Node;

  class Iterator
  {
  public:
    Iterator() : m_pNode(TNULL) {}
    explicit Iterator(T2GenericRedBlackTreeNode* a_pNode) : m_pNode(a_pNode) {}

    TBOOL operator==(const Iterator& a_rOther) const { return m_pNode == a_rOther.m_pNode; }
    TBOOL operator!=(const Iterator& a_rOther) const { return m_pNode != a_rOther.m_pNode; }

    T* operator->() const { return static_cast<Node*>(m_pNode)->GetValue(); }
    T& operator*() const { return *static_cast<Node*>(m_pNode)->GetValue(); }

    Iterator& operator++()
    {
      m_pNode = GetSuccessorOf(m_pNode);
      return *this;
    }

    Iterator operator++(int)
    {
      Iterator oOld = *this;
      m_pNode = GetSuccessorOf(m_pNode);
      return oOld;
    }

    T2GenericRedBlackTreeNode* GetNode() const { return m_pNode; }

  private:
    T2GenericRedBlackTreeNode* m_pNode;
  };

  explicit T2RedBlackTree(T2Allocator* a_pAllocator) : T2GenericRedBlackTree(a_pAllocator) {}
  // The nodes are not freed: the owner empties the tree first.
  ~T2RedBlackTree() = default;

  // Equal values are not rejected. End() when the node cannot be allocated.
  Iterator Insert(const T& a_rValue)
  {
    constexpr TUINT32 uiAlignment = alignof(Node) > 4 ? TUINT32(alignof(Node)) : 4;
    void* pMem = m_pAllocator->Malloc(TUINT32(sizeof(Node)), uiAlignment);
    if (!pMem) return End();
    Node* pNode = new (pMem) Node(a_rValue);
    pNode->left = &ms_oNil;
    pNode->right = &ms_oNil;
    TreeInsertHelp(pNode);
    T2GenericRedBlackTree::Insert(pNode);
    return Iterator(pNode);
  }

  // A node equal to a_rValue, or End(). Among equal values the one returned
  // is the lowest reached by left steps from the first match on the way down.
  Iterator Find(const T& a_rValue) const
  {
    T2GenericRedBlackTreeNode* pNode = m_oRoot.left;
    while (pNode != &ms_oNil)
    {
      const TINT32 iResult = Comparator::Compare(*ValueOf(pNode), a_rValue);
      if (iResult == 0)
      {
        while (pNode->left != &ms_oNil && Comparator::Compare(*ValueOf(pNode->left), a_rValue) == 0) pNode = pNode->left;
        return Iterator(pNode);
      }
      pNode = iResult <= 0 ? pNode->right : pNode->left;
    }
    return End();
  }

  // Unlinks the node, destroys its value and frees it.
  void Delete(T2GenericRedBlackTreeNode* a_pNode)
  {
    Node* pNode = static_cast<Node*>(DeleteNode(a_pNode));
    pNode->~Node();
    m_pAllocator->Free(pNode);
  }

  void DeleteAll()
  {
    Iterator it = Begin();
    while (it != End())
    {
      T2GenericRedBlackTreeNode* pNode = it.GetNode();
      ++it;
      Delete(pNode);
    }
  }

  Iterator Begin() const { return Iterator(GetFirstNode()); }
  Iterator End() const { return Iterator(const_cast<T2GenericRedBlackTreeNode*>(&m_oRoot)); }

private:
  static const T* ValueOf(const T2GenericRedBlackTreeNode* a_pNode) { return static_cast<const Node*>(a_pNode)->GetValue(); }

  // Descends and hangs the node; equal values go right.
  void TreeInsertHelp(Node* a_pNode)
  {
    T2GenericRedBlackTreeNode* pParent = &m_oRoot;
    T2GenericRedBlackTreeNode* pNode = m_oRoot.left;
    const T& rValue = *a_pNode->GetValue();
    while (pNode != &ms_oNil)
    {
      pParent = pNode;
      pNode = Comparator::Compare(*ValueOf(pNode), rValue) <= 0 ? pNode->right : pNode->left;
    }
    a_pNode->parent = pParent;
    if (pParent == &m_oRoot || Comparator::Compare(*ValueOf(pParent), rValue) > 0)
      pParent->left = a_pNode;
    else
      pParent->right = a_pNode;
    TASSERT_MSG(ms_oNil.red == 0, "ms_oNil not red in T2GenericRedBlackTree::TreeInsertHelp");
  }
};

}  // namespace Vorlen
