/*
 * Checks how a node tree links, moves and releases its items. A fresh tree and an emptied deletion
 * log are set up for each test, and items are built with new, linked in, and then examined through
 * their sibling rings, parents and counts. Item destructors write to the shared log, so the order
 * in which the tree deletes them can be compared. The assert counter shows which misuse is
 * reported.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Vorlen/TNodeTree.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;

namespace {

// Filled by item destructors, which have no fixture to reach, so it sits at namespace scope. SetUp
// must clear it or names from an earlier test would show up in the next.
std::vector<std::string> s_oDeleted;

struct NodeTreeItem : TNodeTree<NodeTreeItem>::TNode
{
  explicit NodeTreeItem(const char* a_szName) : oName(a_szName) {}
  virtual ~NodeTreeItem() { s_oDeleted.push_back(oName); }
  std::string oName;
};

std::vector<std::string> Children(NodeTreeItem* a_pFirst)
{
  std::vector<std::string> oNames;
  if (!a_pFirst) return oNames;
  NodeTreeItem* pItem = a_pFirst;
  // Siblings form a ring, so the walk ends when it returns to the first item, not at null. An only
  // child points to itself and gives one name.
  do
  {
    oNames.push_back(pItem->oName);
    pItem = pItem->Next();
  } while (pItem != a_pFirst);
  return oNames;
}

struct NodeTreeFixture : ::testing::Test
{
  void SetUp() override { s_oDeleted.clear(); }
  TNodeTree<NodeTreeItem> oTree;
};

}  // namespace

TEST_F(NodeTreeFixture, InsertionKeepsSiblingOrderAndCount)
{
  NodeTreeItem* pA = new NodeTreeItem("A");
  NodeTreeItem* pB = new NodeTreeItem("B");
  NodeTreeItem* pC = new NodeTreeItem("C");
  NodeTreeItem* pFront = new NodeTreeItem("front");
  EXPECT_FALSE(pA->IsLinked());
  EXPECT_EQ(pA->Next(), pA);
  oTree.InsertAtTop(pA);
  oTree.InsertAtTop(pB);
  oTree.InsertAtTopFront(pFront);
  oTree.Insert(pA, pC);
  // The count covers every level: front, A and B at the top plus C under A make 4.
  EXPECT_EQ(oTree.Count(), 4);
  EXPECT_EQ(Children(oTree.AttachedToTop()), (std::vector<std::string>{"front", "A", "B"}));
  EXPECT_EQ(Children(pA->Attached()), (std::vector<std::string>{"C"}));
  EXPECT_TRUE(pA->IsChildOfTop());
  EXPECT_FALSE(pC->IsChildOfTop());
  EXPECT_EQ(pC->Parent(), pA);
  EXPECT_EQ(pC->Tree(), &oTree);
  // The first child's prev is the last child.
  EXPECT_EQ(oTree.AttachedToTop()->Prev(), pB);
}

TEST_F(NodeTreeFixture, RemoveHandsChildrenOverOrKeepsThem)
{
  NodeTreeItem* pParent = new NodeTreeItem("P");
  NodeTreeItem* pOld = new NodeTreeItem("old");
  NodeTreeItem* pMid = new NodeTreeItem("mid");
  NodeTreeItem* pX = new NodeTreeItem("x");
  NodeTreeItem* pY = new NodeTreeItem("y");
  oTree.InsertAtTop(pParent);
  oTree.Insert(pParent, pOld);
  oTree.Insert(pParent, pMid);
  oTree.Insert(pMid, pX);
  oTree.Insert(pMid, pY);

  // With hand-over the children go after the parent's existing children.
  oTree.Remove(pMid, TTRUE);
  EXPECT_FALSE(pMid->IsLinked());
  EXPECT_EQ(pMid->Attached(), nullptr);
  EXPECT_EQ(Children(pParent->Attached()), (std::vector<std::string>{"old", "x", "y"}));
  EXPECT_EQ(oTree.Count(), 4);
  // Remove unlinks but does not delete, so the item is freed by hand here.
  delete pMid;

  // ReInsert moves a whole subtree.
  oTree.Insert(pX, new NodeTreeItem("x1"));
  // A null parent means the top level, where x goes after P. The total stays 5, as x1 travels
  // along: P, old, y, x and x1.
  oTree.ReInsert(nullptr, pX);
  EXPECT_EQ(Children(oTree.AttachedToTop()), (std::vector<std::string>{"P", "x"}));
  EXPECT_EQ(Children(pX->Attached()), (std::vector<std::string>{"x1"}));
  EXPECT_EQ(oTree.Count(), 5);

  // Removing the first child makes the next one first; the only child leaves none.
  oTree.Remove(pOld, TFALSE);
  EXPECT_EQ(pParent->Attached(), pY);
  oTree.Remove(pY, TFALSE);
  EXPECT_EQ(pParent->Attached(), nullptr);
  delete pOld;
  delete pY;
}

TEST_F(NodeTreeFixture, ItemsOfAnotherTreeAreLeftAloneAndLinkedItemsReported)
{
  testsupport::TAssertCounter oCounter;
  TNodeTree<NodeTreeItem> oOther;
  NodeTreeItem* pForeign = new NodeTreeItem("foreign");
  oOther.InsertAtTop(pForeign);
  // Remove returns the item it was given even when it did nothing, so the result does not tell
  // whether the item was unlinked.
  EXPECT_EQ(oTree.Remove(pForeign, TFALSE), pForeign);
  EXPECT_EQ(pForeign->Tree(), &oOther);
  EXPECT_EQ(oOther.Count(), 1);

  // Inserting a linked item is reported; one of this tree is moved, one of
  // another tree is refused.
  oTree.InsertAtTop(pForeign);
  EXPECT_TRUE(oCounter.Saw("sourceNode->IsLinked() == TFALSE"));
  EXPECT_EQ(pForeign->Tree(), &oOther);
  oTree.InsertAtTopFront(pForeign);
  EXPECT_EQ(pForeign->Tree(), &oOther);
  EXPECT_EQ(oTree.Count(), 0);

  NodeTreeItem* pA = new NodeTreeItem("A");
  NodeTreeItem* pB = new NodeTreeItem("B");
  oTree.InsertAtTop(pA);
  oTree.InsertAtTop(pB);
  // Drops the reports from the foreign item, so the count of 1 below belongs to the move alone.
  oCounter.Clear();
  oTree.Insert(pB, pA);
  EXPECT_EQ(oCounter.Count(), 1);
  EXPECT_EQ(pA->Parent(), pB);
  EXPECT_EQ(oTree.Count(), 2);
}

TEST_F(NodeTreeFixture, DeleteAllDeletesChildrenBeforeParents)
{
  NodeTreeItem* pA = new NodeTreeItem("A");
  NodeTreeItem* pB = new NodeTreeItem("B");
  oTree.InsertAtTop(pA);
  oTree.InsertAtTop(pB);
  oTree.Insert(pA, new NodeTreeItem("A1"));
  oTree.Insert(pA, new NodeTreeItem("A2"));
  oTree.Insert(pB, new NodeTreeItem("B1"));
  oTree.DeleteAll();
  EXPECT_EQ(oTree.Count(), 0);
  EXPECT_EQ(oTree.AttachedToTop(), nullptr);
  // Each subtree is finished before the next sibling starts: A1 and A2 go before A, and only then
  // B1 and B.
  EXPECT_EQ(s_oDeleted, (std::vector<std::string>{"A1", "A2", "A", "B1", "B"}));
}
