/*
 * Rebalances and walks trees of bare nodes without ever comparing values. Insert expects a node
 * already linked at a leaf position and repairs colours upwards, while DeleteNode unlinks first
 * and calls DeleteFixUp only if a black node left its place. Both rely on the same rules: a red
 * node has no red child, and every path down to nil passes equally many black nodes. The sentinel
 * above the top node gives that node a parent too, so the rotations need no special case for it.
 */
#include "Vorlen/T2RedBlackTree.h"

namespace Vorlen {

// Constant initialisation makes nil ready before any dynamic initialiser runs, so trees with
// static lifetime can point at it.
constinit T2GenericRedBlackTreeNode T2GenericRedBlackTree::ms_oNil;

T2GenericRedBlackTree::T2GenericRedBlackTree(T2Allocator* a_pAllocator)
    : m_pAllocator(a_pAllocator), m_oRoot(&ms_oNil), m_iNumElements(0)
{
  m_oRoot.red = ms_oNil.red;
}

T2GenericRedBlackTree::~T2GenericRedBlackTree()
{
  TASSERT(m_iNumElements == 0);
}

T2GenericRedBlackTree& T2GenericRedBlackTree::operator=(const T2GenericRedBlackTree& a_rOther)
{
  m_pAllocator = a_rOther.m_pAllocator;
  m_oRoot.red = a_rOther.m_oRoot.red;
  m_oRoot.left = a_rOther.m_oRoot.left;
  m_oRoot.right = a_rOther.m_oRoot.right;
  m_oRoot.parent = a_rOther.m_oRoot.parent;
  m_iNumElements = a_rOther.m_iNumElements;
  return *this;
}

void T2GenericRedBlackTree::CheckValid() const
{
  TASSERT(ms_oNil.red == 0);
  TASSERT(m_oRoot.red == 0);
}

void T2GenericRedBlackTree::LeftRotate(T2GenericRedBlackTreeNode* x)
{
  // y must be a real node. With x = 10, y = 20 and y->left = 15, 20 moves up, 10 becomes its left
  // child and 15 the right child of 10; the order 10, 15, 20 is kept.
  T2GenericRedBlackTreeNode* y = x->right;
  x->right = y->left;
  if (y->left != &ms_oNil) y->left->parent = x;
  y->parent = x->parent;
  if (x == x->parent->left)
    x->parent->left = y;
  else
    x->parent->right = y;
  y->left = x;
  x->parent = y;
  CheckValid();
}

void T2GenericRedBlackTree::RightRotate(T2GenericRedBlackTreeNode* y)
{
  T2GenericRedBlackTreeNode* x = y->left;
  y->left = x->right;
  if (x->right != &ms_oNil) x->right->parent = y;
  x->parent = y->parent;
  if (y == y->parent->left)
    y->parent->left = x;
  else
    y->parent->right = x;
  x->right = y;
  y->parent = x;
  CheckValid();
}

T2GenericRedBlackTreeNode* T2GenericRedBlackTree::Insert(T2GenericRedBlackTreeNode* a_pNode)
{
  m_iNumElements++;
  T2GenericRedBlackTreeNode* x = a_pNode;
  x->red = 1;
  // The sentinel above the top node is black, so the loop stops there.
  while (x->parent->red)
  {
    // A real node: the top node is black, so a red parent cannot be the top.
    T2GenericRedBlackTreeNode* pGrandParent = x->parent->parent;
    if (x->parent == pGrandParent->left)
    {
      T2GenericRedBlackTreeNode* pUncle = pGrandParent->right;
      // A red uncle allows recolouring alone: black counts stay equal, but the grandparent is now
      // red and may clash with its own parent, so the loop resumes there.
      if (pUncle->red)
      {
        x->parent->red = 0;
        pUncle->red = 0;
        pGrandParent->red = 1;
        x = pGrandParent;
      }
      else
      {
        // An inner grandchild is first rotated to the outside; otherwise the final rotation would
        // leave two reds in a row.
        if (x == x->parent->right)
        {
          x = x->parent;
          LeftRotate(x);
        }
        x->parent->red = 0;
        x->parent->parent->red = 1;
        RightRotate(x->parent->parent);
      }
    }
    else
    {
      T2GenericRedBlackTreeNode* pUncle = pGrandParent->left;
      if (pUncle->red)
      {
        x->parent->red = 0;
        pUncle->red = 0;
        pGrandParent->red = 1;
        x = pGrandParent;
      }
      else
      {
        if (x == x->parent->left)
        {
          x = x->parent;
          RightRotate(x);
        }
        x->parent->red = 0;
        x->parent->parent->red = 1;
        // Inserting 1, 2, 3 ends here: 2 turns black, 1 red, and rotating at 1 puts 2 on top with
        // two red children.
        LeftRotate(x->parent->parent);
      }
    }
  }
  // Covers a first node, which starts out red, and a top node reddened by the recolouring above.
  m_oRoot.left->red = 0;
  CheckValid();
  return a_pNode;
}

// Paths through x are one black node short. The loop moves the shortage up or settles it by
// rotation; a red x absorbs it by turning black at the end.
void T2GenericRedBlackTree::DeleteFixUp(T2GenericRedBlackTreeNode* x)
{
  while (!x->red && x != GetTopNode())
  {
    T2GenericRedBlackTreeNode* pParent = x->parent;
    if (x == pParent->left)
    {
      // Never nil: the removed black node requires at least one black on this side too. So a nil x
      // cannot match both child links either.
      T2GenericRedBlackTreeNode* w = pParent->right;
      // Rotating a red sibling up gives x a black sibling, which the cases below need.
      if (w->red)
      {
        w->red = 0;
        pParent->red = 1;
        LeftRotate(pParent);
        w = pParent->right;
      }
      // Reddening the sibling makes both sides equally short, so the shortage passes to the
      // parent.
      if (!w->right->red && !w->left->red)
      {
        w->red = 1;
        x = pParent;
      }
      else
      {
        if (!w->right->red)
        {
          w->left->red = 0;
          w->red = 1;
          RightRotate(w);
          w = pParent->right;
        }
        w->red = pParent->red;
        pParent->red = 0;
        w->right->red = 0;
        LeftRotate(pParent);
        // The shortage is settled; moving x to the top ends the loop.
        x = GetTopNode();
      }
    }
    else
    {
      T2GenericRedBlackTreeNode* w = pParent->left;
      if (w->red)
      {
        w->red = 0;
        pParent->red = 1;
        RightRotate(pParent);
        w = pParent->left;
      }
      if (!w->right->red && !w->left->red)
      {
        w->red = 1;
        x = pParent;
      }
      else
      {
        if (!w->left->red)
        {
          w->right->red = 0;
          w->red = 1;
          LeftRotate(w);
          w = pParent->left;
        }
        w->red = pParent->red;
        pParent->red = 0;
        w->left->red = 0;
        RightRotate(pParent);
        x = GetTopNode();
      }
    }
  }
  x->red = 0;
  CheckValid();
}

T2GenericRedBlackTreeNode* T2GenericRedBlackTree::DeleteNode(T2GenericRedBlackTreeNode* z)
{
  // y is the node that leaves its position. A node with two children cannot simply be cut out, but
  // its successor has no left child and can. Deleting 2 from a top node 2 with red children 1 and
  // 3 picks y = 3, which then takes over 2's place and black colour.
  T2GenericRedBlackTreeNode* y = (z->left == &ms_oNil || z->right == &ms_oNil) ? z : GetSuccessorOf(z);
  T2GenericRedBlackTreeNode* x = (y->left != &ms_oNil) ? y->left : y->right;

  // When x is nil this writes the shared nil node's parent.
  x->parent = y->parent;
  if (y->parent == &m_oRoot)
    m_oRoot.left = x;
  else if (y == y->parent->left)
    y->parent->left = x;
  else
    y->parent->right = x;

  if (y == z)
  {
    // Removing a red node changes no black count, so only a black one needs repair.
    if (!y->red) DeleteFixUp(x);
  }
  else
  {
    TASSERT(y != &ms_oNil);
    // The successor takes z's place; values never move between nodes.
    const TINT32 iSuccessorRed = y->red;
    y->left = z->left;
    y->right = z->right;
    y->parent = z->parent;
    y->red = z->red;
    z->left->parent = y;
    // If y was z's right child, z->right is x by now, so this also corrects x's parent to y, even
    // for nil. DeleteFixUp starts from that link.
    z->right->parent = y;
    if (z == z->parent->left)
      z->parent->left = y;
    else
      z->parent->right = y;
    if (!iSuccessorRed) DeleteFixUp(x);
  }

  ms_oNil.red = 0;
  // Clears the scratch parent so no link to a node that may soon be freed stays in the shared nil.
  ms_oNil.parent = &ms_oNil;
  CheckValid();
  TASSERT(0 == ms_oNil.red);

  m_iNumElements--;
  return z;
}

T2GenericRedBlackTreeNode* T2GenericRedBlackTree::GetFirstNode() const
{
  T2GenericRedBlackTreeNode* pNode = m_oRoot.left;
  // Returning the sentinel makes Begin() equal End() for an empty tree.
  if (pNode == &ms_oNil) return const_cast<T2GenericRedBlackTreeNode*>(&m_oRoot);
  while (pNode->left != &ms_oNil) pNode = pNode->left;
  return pNode;
}

T2GenericRedBlackTreeNode* T2GenericRedBlackTree::GetSuccessorOf(const T2GenericRedBlackTreeNode* a_pNode)
{
  T2GenericRedBlackTreeNode* x = const_cast<T2GenericRedBlackTreeNode*>(a_pNode);
  if (x->right != &ms_oNil)
  {
    T2GenericRedBlackTreeNode* y = x->right;
    while (y->left != &ms_oNil) y = y->left;
    return y;
  }
  // Up until we come from a left child; the top node is the sentinel's left.
  T2GenericRedBlackTreeNode* y = x->parent;
  // Needs no nil test: from the largest node the climb stops at the sentinel, whose right link is
  // nil and not x.
  while (x == y->right)
  {
    x = y;
    y = y->parent;
  }
  return y;
}

T2GenericRedBlackTreeNode* T2GenericRedBlackTree::GetPredecessorOf(const T2GenericRedBlackTreeNode* a_pNode)
{
  T2GenericRedBlackTreeNode* x = const_cast<T2GenericRedBlackTreeNode*>(a_pNode);
  if (x->left != &ms_oNil)
  {
    // From the sentinel, the left subtree is the whole tree, so going right finds the largest
    // node.
    T2GenericRedBlackTreeNode* y = x->left;
    while (y->right != &ms_oNil) y = y->right;
    return y;
  }
  // Past the top node the walk reaches the sentinel, whose parent is nil.
  T2GenericRedBlackTreeNode* y = x->parent;
  while (y != &ms_oNil && x == y->left)
  {
    x = y;
    y = y->parent;
  }
  return y;
}

}  // namespace Vorlen
