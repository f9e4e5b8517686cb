/*
 * Checks a red-black tree that uses a shared nil sentinel, and the map built on it, for order,
 * link structure and memory use. The helpers at the top follow raw node links, while the cases
 * mostly go through iterators, so both views can be compared after a change. Tree cases pass in a
 * counting allocator, whose live blocks can be matched against the element count. A bare tree
 * leaves its nodes to its owner, so cases that fill one empty it or free the node by hand; the map
 * cases leave that to the map's destructor.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Vorlen/T2Map.h"
#include "Vorlen/T2RedBlackTree.h"
#include "Vorlen/T2StringComparator.h"
#include "support/TAssertCounter.h"
#include "support/TCountingAllocator.h"

using namespace Vorlen;

namespace {

// A key and the order in which it was inserted; trees compare the key only.
struct T2RedBlackTreeItem
{
  int m_iKey;
  int m_iSeq;
};

// Compares with < and > rather than subtracting, so keys of opposite sign cannot overflow. m_iSeq
// is left out, which makes items with the same key equal to the tree and lets a probe use a dummy
// sequence of -1.
struct ItemComparator
{
  static TINT32 Compare(const T2RedBlackTreeItem& a_rA, const T2RedBlackTreeItem& a_rB) { return a_rA.m_iKey < a_rB.m_iKey ? -1 : (a_rA.m_iKey > a_rB.m_iKey ? 1 : 0); }
};

typedef T2RedBlackTree<T2RedBlackTreeItem, ItemComparator> ItemTree;
typedef T2GenericRedBlackTreeNode GNode;

GNode* Nil() { return &T2GenericRedBlackTree::ms_oNil; }

// The downcast is unchecked, so the node must hold an element; Nil() and the tree's end node do
// not qualify.
const T2RedBlackTreeItem& ValueOf(GNode* a_pNode) { return *static_cast<ItemTree::Node*>(a_pNode)->GetValue(); }

std::vector<std::pair<int, int>> InOrder(const ItemTree& a_rTree)
{
  std::vector<std::pair<int, int>> oResult;
  for (ItemTree::Iterator it = a_rTree.Begin(); it != a_rTree.End(); ++it) oResult.emplace_back(it->m_iKey, it->m_iSeq);
  return oResult;
}

// Checks the subtree's links and colours; returns its black height.
int CheckSubtree(GNode* a_pNode, GNode* a_pParent, TUINT32& a_ruiCount)
{
  // A missing child counts as 1, so a red leaf returns 1 and a black leaf returns 2.
  if (a_pNode == Nil()) return 1;
  a_ruiCount++;
  EXPECT_EQ(a_pNode->parent, a_pParent);
  if (a_pNode->red)
  {
    EXPECT_EQ(a_pNode->left->red, 0);
    EXPECT_EQ(a_pNode->right->red, 0);
  }
  const int iLeft = CheckSubtree(a_pNode->left, a_pNode, a_ruiCount);
  const int iRight = CheckSubtree(a_pNode->right, a_pNode, a_ruiCount);
  EXPECT_EQ(iLeft, iRight);
  return iLeft + (a_pNode->red ? 0 : 1);
}

// The end node acts as a black head above the real top node, which hangs on its left. That is why
// the largest element has the end node as its successor.
void CheckRedBlack(const ItemTree& a_rTree)
{
  // The sentinel is shared, so a stray write to it through one tree would affect the others; it
  // has to point at itself and stay black.
  EXPECT_EQ(Nil()->red, 0);
  EXPECT_EQ(Nil()->left, Nil());
  EXPECT_EQ(Nil()->right, Nil());
  EXPECT_EQ(Nil()->parent, Nil());

  GNode* pRoot = a_rTree.End().GetNode();
  EXPECT_EQ(pRoot->red, 0);
  EXPECT_EQ(pRoot->right, Nil());
  EXPECT_EQ(pRoot->parent, Nil());
  GNode* pTop = pRoot->left;
  // In an empty tree pTop is Nil(), which passes as black and gives a count of 0.
  EXPECT_EQ(pTop->red, 0);

  TUINT32 uiCount = 0;
  CheckSubtree(pTop, pRoot, uiCount);
  EXPECT_EQ(uiCount, a_rTree.GetNumElements());
}

}  // namespace

TEST(T2RedBlackTree, EmptyTree)
{
  testsupport::TCountingAllocator oAllocator;
  ItemTree oTree(&oAllocator);
  EXPECT_EQ(oTree.GetAllocator(), &oAllocator);
  EXPECT_EQ(oTree.GetNumElements(), 0u);
  EXPECT_TRUE(oTree.Begin() == oTree.End());
  EXPECT_EQ(oTree.GetFirstNode(), oTree.End().GetNode());
  EXPECT_TRUE(oTree.Find(T2RedBlackTreeItem{1, 0}) == oTree.End());
  EXPECT_EQ(T2GenericRedBlackTree::GetPredecessorOf(oTree.End().GetNode()), Nil());
  CheckRedBlack(oTree);
}

TEST(T2RedBlackTree, EqualValuesIterateInInsertionOrder)
{
  testsupport::TCountingAllocator oAllocator;
  ItemTree oTree(&oAllocator);
  ItemTree::Iterator itFirst = oTree.Insert(T2RedBlackTreeItem{2, 0});
  oTree.Insert(T2RedBlackTreeItem{1, 1});
  ItemTree::Iterator itSecond = oTree.Insert(T2RedBlackTreeItem{2, 2});
  EXPECT_EQ(itFirst->m_iSeq, 0);
  EXPECT_EQ(itSecond->m_iSeq, 2);
  EXPECT_EQ(oTree.GetNumElements(), 3u);
  EXPECT_EQ(oAllocator.Live(), 3);
  EXPECT_GE(oAllocator.LastAlignment(), alignof(ItemTree::Node));

  std::vector<std::pair<int, int>> oExpected = {{1, 1}, {2, 0}, {2, 2}};
  EXPECT_EQ(InOrder(oTree), oExpected);

  // More equal values keep going after the existing ones.
  for (int i = 3; i < 10; i++) oTree.Insert(T2RedBlackTreeItem{2, i});
  std::vector<std::pair<int, int>> oAll = InOrder(oTree);
  // Index 0 holds key 1, so the run of equal keys starts at index 1 and the first pair to compare
  // is 1 and 2.
  for (size_t i = 2; i < oAll.size(); i++) EXPECT_LT(oAll[i - 1].second, oAll[i].second);

  ItemTree::Iterator itFound = oTree.Find(T2RedBlackTreeItem{2, -1});
  ASSERT_TRUE(itFound != oTree.End());
  EXPECT_EQ(itFound->m_iKey, 2);
  EXPECT_TRUE(oTree.Find(T2RedBlackTreeItem{3, -1}) == oTree.End());

  oTree.DeleteAll();
  EXPECT_EQ(oTree.GetNumElements(), 0u);
  EXPECT_EQ(oAllocator.Live(), 0);
  EXPECT_TRUE(oTree.Begin() == oTree.End());
}

TEST(T2RedBlackTree, NavigationAtBothEnds)
{
  testsupport::TCountingAllocator oAllocator;
  ItemTree oTree(&oAllocator);
  for (int i = 10; i >= 1; i--) oTree.Insert(T2RedBlackTreeItem{i, i});

  GNode* pFirst = oTree.GetFirstNode();
  EXPECT_EQ(ValueOf(pFirst).m_iKey, 1);
  // The two ends differ: stepping back from the first node gives Nil(), while stepping on from the
  // last gives the end node.
  EXPECT_EQ(T2GenericRedBlackTree::GetPredecessorOf(pFirst), Nil());

  GNode* pLast = T2GenericRedBlackTree::GetPredecessorOf(oTree.End().GetNode());
  EXPECT_EQ(ValueOf(pLast).m_iKey, 10);
  EXPECT_EQ(T2GenericRedBlackTree::GetSuccessorOf(pLast), oTree.End().GetNode());

  // Walking back from the end visits every key downwards.
  int iExpected = 10;
  for (GNode* pNode = pLast; pNode != Nil(); pNode = T2GenericRedBlackTree::GetPredecessorOf(pNode)) EXPECT_EQ(ValueOf(pNode).m_iKey, iExpected--);
  // Ten decrements take the counter from 10 to 0, so a walk that stops early or runs on is caught
  // here.
  EXPECT_EQ(iExpected, 0);

  ItemTree::Iterator it = oTree.Begin();
  ItemTree::Iterator itOld = it++;
  EXPECT_EQ(itOld->m_iKey, 1);
  EXPECT_EQ((*it).m_iKey, 2);
  oTree.DeleteAll();
}

TEST(T2RedBlackTree, DeletingANodeWithTwoChildrenMovesItsSuccessorNode)
{
  testsupport::TCountingAllocator oAllocator;
  ItemTree oTree(&oAllocator);
  std::vector<ItemTree::Iterator> oIterators;
  for (int i = 0; i < 15; i++) oIterators.push_back(oTree.Insert(T2RedBlackTreeItem{i, i}));

  // The loop has no break, so the last such node in key order is taken. With two children, its
  // successor lies in the right subtree and must take over its place.
  GNode* pVictim = TNULL;
  for (ItemTree::Iterator it = oTree.Begin(); it != oTree.End(); ++it)
    if (it.GetNode()->left != Nil() && it.GetNode()->right != Nil()) pVictim = it.GetNode();
  ASSERT_NE(pVictim, nullptr);
  const int iVictim = ValueOf(pVictim).m_iKey;
  GNode* pSuccessor = T2GenericRedBlackTree::GetSuccessorOf(pVictim);

  // DeleteNode only unlinks: it returns the same node, still constructed and allocated, and the
  // caller now owns it.
  EXPECT_EQ(oTree.DeleteNode(pVictim), pVictim);
  EXPECT_EQ(oTree.GetNumElements(), 14u);
  CheckRedBlack(oTree);

  // Every other node object stays in the tree, in order, with its value.
  std::vector<GNode*> oWalk;
  for (ItemTree::Iterator it = oTree.Begin(); it != oTree.End(); ++it) oWalk.push_back(it.GetNode());
  std::vector<GNode*> oExpected;
  for (int i = 0; i < 15; i++)
    if (i != iVictim) oExpected.push_back(oIterators[size_t(i)].GetNode());
  // Comparing addresses rules out a delete that copies the successor's value into the victim and
  // drops the successor's node; iterators to that successor would then go stale.
  EXPECT_EQ(oWalk, oExpected);
  EXPECT_NE(std::find(oWalk.begin(), oWalk.end(), pSuccessor), oWalk.end());
  for (int i = 0; i < 15; i++)
  {
    if (i == iVictim) continue;
    EXPECT_EQ(oIterators[size_t(i)]->m_iKey, i);
  }

  // The victim is no longer reachable from the tree, so DeleteAll would miss it. Its destructor
  // has to run before its memory goes back to the allocator it came from.
  std::destroy_at(static_cast<ItemTree::Node*>(pVictim));
  oAllocator.Free(pVictim);
  oTree.DeleteAll();
  EXPECT_EQ(oAllocator.Live(), 0);
}

TEST(T2RedBlackTree, StaysBalancedUnderRandomInsertsAndDeletes)
{
  testsupport::TCountingAllocator oAllocator;
  ItemTree oTree(&oAllocator);
  std::map<int, std::vector<int>> oModel;  // key -> sequence numbers in insertion order
  std::mt19937 oRandom(12345);
  int iSeq = 0;

  for (int iOp = 0; iOp < 100000; iOp++)
  {
    const int iKey = int(oRandom() % 3000);
    if (oRandom() % 100 < 55)
    {
      ItemTree::Iterator it = oTree.Insert(T2RedBlackTreeItem{iKey, iSeq});
      ASSERT_EQ(it->m_iSeq, iSeq);
      oModel[iKey].push_back(iSeq++);
    }
    else
    {
      // Find may return any item with this key, so the model drops the sequence number that was
      // found rather than its first one.
      ItemTree::Iterator it = oTree.Find(T2RedBlackTreeItem{iKey, -1});
      auto itModel = oModel.find(iKey);
      if (itModel == oModel.end())
      {
        ASSERT_TRUE(it == oTree.End());
        continue;
      }
      ASSERT_TRUE(it != oTree.End());
      ASSERT_EQ(it->m_iKey, iKey);
      std::vector<int>& rSeqs = itModel->second;
      auto itSeq = std::find(rSeqs.begin(), rSeqs.end(), it->m_iSeq);
      ASSERT_NE(itSeq, rSeqs.end());
      rSeqs.erase(itSeq);
      // An emptied entry has to go, since a key missing from the model stands for a key missing
      // from the tree. The erase leaves rSeqs dangling.
      if (rSeqs.empty()) oModel.erase(itModel);
      // Unlike DeleteNode, this also frees the node, as the live count after the loop confirms.
      oTree.Delete(it.GetNode());
    }
    // A full check visits each node, so it runs for at most ten of the 100000 operations.
    if (iOp % 10000 == 0) CheckRedBlack(oTree);
  }

  CheckRedBlack(oTree);
  std::vector<std::pair<int, int>> oExpected;
  for (const auto& rKey : oModel)
    for (int iItemSeq : rKey.second) oExpected.emplace_back(rKey.first, iItemSeq);
  EXPECT_EQ(InOrder(oTree), oExpected);
  EXPECT_EQ(oTree.GetNumElements(), TUINT32(oExpected.size()));
  EXPECT_EQ(oAllocator.Live(), int(oExpected.size()));

  oTree.DeleteAll();
  EXPECT_EQ(oAllocator.Live(), 0);
  CheckRedBlack(oTree);
}

TEST(T2RedBlackTree, DestroyingATreeThatHoldsNodesIsReported)
{
  testsupport::TCountingAllocator oAllocator;
  testsupport::TAssertCounter oCounter;
  GNode* pNode;
  {
    ItemTree oTree(&oAllocator);
    pNode = oTree.Insert(T2RedBlackTreeItem{1, 1}).GetNode();
  }
  EXPECT_TRUE(oCounter.Saw("m_iNumElements == 0"));
  EXPECT_EQ(oAllocator.Live(), 1);  // the bare tree leaves its nodes to its owner
  std::destroy_at(static_cast<ItemTree::Node*>(pNode));
  oAllocator.Free(pNode);
}

namespace {

// The copy constructor counts too, so a temporary passed to Insert adds one and takes it off again
// when it dies.
struct T2RedBlackTreeTracked
{
  static inline int ms_iAlive = 0;
  explicit T2RedBlackTreeTracked(int a_iValue = 0) : m_iValue(a_iValue) { ms_iAlive++; }
  T2RedBlackTreeTracked(const T2RedBlackTreeTracked& a_rOther) : m_iValue(a_rOther.m_iValue) { ms_iAlive++; }
  ~T2RedBlackTreeTracked() { ms_iAlive--; }
  int m_iValue;
};

typedef T2Map<int, T2RedBlackTreeTracked> TrackedMap;

}  // namespace

TEST(T2Map, InsertFindRemove)
{
  testsupport::TCountingAllocator oAllocator;
  {
    TrackedMap oMap(&oAllocator);
    EXPECT_FALSE(oMap.IsValid(oMap.Find(1)));
    for (int i = 0; i < 20; i++)
    {
      // 7 and 20 share no factor, so i * 7 % 20 reaches each key from 0 to 19 once, out of order.
      T2RedBlackTreeTracked* pValue = oMap.Insert(i * 7 % 20, T2RedBlackTreeTracked(i));
      ASSERT_NE(pValue, nullptr);
      EXPECT_EQ(pValue->m_iValue, i);
    }
    EXPECT_EQ(oMap.GetNumElements(), 20u);

    int iKey = 0;
    for (TrackedMap::Iterator it = oMap.Begin(); it != oMap.End(); ++it) EXPECT_EQ(it->first, iKey++);

    TrackedMap::Iterator it = oMap.Find(14);
    ASSERT_TRUE(oMap.IsValid(it));
    EXPECT_EQ(it->second.m_iValue, 2);  // 2 * 7 % 20
    EXPECT_EQ(&it->GetSecond(), &it->second);

    oMap.Remove(14);
    EXPECT_TRUE(oMap.Find(14) == oMap.End());
    TrackedMap::Iterator itThree = oMap.Find(3);
    oMap.Remove(itThree);
    EXPECT_TRUE(oMap.Find(3) == oMap.End());
    EXPECT_EQ(oMap.GetNumElements(), 18u);
    EXPECT_EQ(T2RedBlackTreeTracked::ms_iAlive, 18);
    EXPECT_EQ(oAllocator.Live(), 18);
  }
  // The map frees its nodes and destroys the pairs.
  EXPECT_EQ(oAllocator.Live(), 0);
  EXPECT_EQ(T2RedBlackTreeTracked::ms_iAlive, 0);
}

TEST(T2Map, EqualKeysAreSeparateEntries)
{
  T2Map<int, int> oMap;
  oMap.Insert(5, 1);
  oMap.Insert(5, 2);
  oMap.Insert(4, 0);
  EXPECT_EQ(oMap.GetNumElements(), 3u);

  std::vector<int> oValues;
  for (auto it = oMap.Begin(); it != oMap.End(); ++it) oValues.push_back(it->second);
  EXPECT_EQ(oValues, (std::vector<int>{0, 1, 2}));

  // The two values are 1 and 2, so the survivor is 3 minus the one found: 1 leaves 2, and 2 leaves
  // 1. This relies on Remove taking the entry that Find returns.
  const int iFound = oMap.Find(5)->second;
  oMap.Remove(5);
  EXPECT_EQ(oMap.GetNumElements(), 2u);
  ASSERT_TRUE(oMap.IsValid(oMap.Find(5)));
  EXPECT_EQ(oMap.Find(5)->second, 3 - iFound);  // the other one stays
}

TEST(T2Map, RemovingWhatIsNotThereIsReportedAndRefused)
{
  T2Map<int, int> oMap;
  oMap.Insert(1, 10);
  testsupport::TAssertCounter oCounter;

  oMap.Remove(2);
  EXPECT_TRUE(oCounter.Saw("result != End()"));
  T2Map<int, int>::Iterator itEnd = oMap.End();
  oMap.Remove(itEnd);
  EXPECT_TRUE(oCounter.Saw("it != End()"));

  EXPECT_EQ(oCounter.Count(), 2);
  EXPECT_EQ(oMap.GetNumElements(), 1u);
  EXPECT_EQ(oMap.Find(1)->second, 10);
  EXPECT_EQ(T2GenericRedBlackTree::ms_oNil.red, 0);
}

TEST(T2Map, StringKeysOrderByBytes)
{
  T2Map<const char*, int, T2StringComparator<T2StringTraits<char, T2CharTraits<char>>>> oMap;
  const char* apKeys[] = {"ab", "a", "B", "b", "A"};
  for (int i = 0; i < 5; i++) oMap.Insert(apKeys[i], i);

  std::vector<std::string> oOrder;
  for (auto it = oMap.Begin(); it != oMap.End(); ++it) oOrder.push_back(it->first);
  // Upper case sorts first because 'B' is 66 and 'a' is 97, and a prefix sorts before the longer
  // text.
  EXPECT_EQ(oOrder, (std::vector<std::string>{"A", "B", "a", "ab", "b"}));

  // Found by text, not by address.
  char aKey[] = "ab";
  ASSERT_TRUE(oMap.IsValid(oMap.Find(aKey)));
  EXPECT_EQ(oMap.Find(aKey)->second, 0);
}
