/*
 * Exercises the intrusive list templates and T2Iterator with small element structs that derive
 * from each list's node type, so an element carries its own links. Helpers flatten a list into a
 * vector of ids, which lets one expectation compare the whole order. Two element types log their
 * destruction in a shared vector, which shows what a list deleted and in what order. Misuse tests
 * keep a TAssertCounter alive, then check both the reports and that the lists did not change.
 * Ownership differs by list: TNodeList deletes what it still holds when destroyed, so tests that
 * give it stack elements empty it first.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "Vorlen/T2DList.h"
#include "Vorlen/T2Iterator.h"
#include "Vorlen/T2SList.h"
#include "Vorlen/TGenericDList.h"
#include "Vorlen/TGenericPriList.h"
#include "Vorlen/TNodeList.h"
#include "Vorlen/TQList.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;

namespace {

// Element types carry a virtual-table pointer ahead of their node, as engine
// classes do, so every conversion between node and element is exercised.
struct DItem : TGenericDList::TNode
{
  explicit DItem(int a_iId = 0) : iId(a_iId) {}
  virtual ~DItem() = default;
  int iId;
};

struct PriItem : TGenericPriList::TNode
{
  explicit PriItem(int a_iId = 0) : iId(a_iId) {}
  virtual ~PriItem() = default;
  int iId;
};

// Ids in the order their elements were destroyed. Stack elements are logged too, when their test's
// scope ends, so a check on this log must run while they are alive, and the fixtures clear it
// before each test.
std::vector<int> g_aiDeleted;

struct D2Item : T2GenericDList::Node
{
  explicit D2Item(int a_iId = 0) : iId(a_iId) {}
  virtual ~D2Item() { g_aiDeleted.push_back(iId); }
  int iId;
};

struct SItem : T2SList<SItem>::Node
{
  explicit SItem(int a_iId = 0) : iId(a_iId) {}
  virtual ~SItem() = default;
  int iId;
};

// The destructor must stay virtual: TNodeList<NItem> deletes through NItem*, and NItemDerived
// relies on that to be destroyed completely. The base destructor then still logs the id.
struct NItem : TNodeList<NItem>::TNode
{
  explicit NItem(int a_iId = 0) : iId(a_iId) {}
  virtual ~NItem() { g_aiDeleted.push_back(iId); }
  int iId;
};

// Derived element deleted through the list's element type.
struct NItemDerived : NItem
{
  // The counter behind a_piFlag is written by the destructor, so it has to outlive the list that
  // deletes this element.
  explicit NItemDerived(int a_iId, int* a_piFlag) : NItem(a_iId), piFlag(a_piFlag) {}
  ~NItemDerived() override { (*piFlag)++; }
  int* piFlag;
};

// No virtual destructor: deleted with its own size.
struct PlainSlot : TNodeList<PlainSlot>::TNode
{
  int iId = 0;
  // Makes the element clearly larger than its node, so the size of the whole element and the size
  // of the node differ when it is deleted.
  char acPayload[40] = {};
};

struct QItem : TQList<QItem>::TNode
{
  explicit QItem(int a_iId = 0) : iId(a_iId) {}
  virtual ~QItem() = default;
  int iId;
};

// T cannot be deduced from the argument, so callers name both types. End() is compared as an
// element pointer but never dereferenced: it stands for the sentinel inside the list, where no iId
// exists.
template <class TList, class T>
std::vector<int> IdsOf(const TList& a_rList)
{
  std::vector<int> aiIds;
  for (T* p = a_rList.Begin(); p != a_rList.End(); p = TList::Next(p)) aiIds.push_back(p->iId);
  return aiIds;
}

std::vector<int> Ids(const TDList<DItem>& a_rList) { return IdsOf<TDList<DItem>, DItem>(a_rList); }
std::vector<int> Ids(const TPriList<PriItem>& a_rList) { return IdsOf<TPriList<PriItem>, PriItem>(a_rList); }

std::vector<int> Ids(const T2DList<D2Item>& a_rList)
{
  std::vector<int> aiIds;
  for (T2DList<D2Item>::Iterator it = a_rList.Begin(); it != a_rList.End(); ++it) aiIds.push_back(it->iId);
  return aiIds;
}

std::vector<int> Ids(const T2SList<SItem>& a_rList)
{
  std::vector<int> aiIds;
  for (T2SList<SItem>::Iterator it = a_rList.Begin(); it != a_rList.End(); ++it) aiIds.push_back(it->iId);
  return aiIds;
}

// Works for each TNodeList whose element has an iId. It follows forward links only, so a broken
// backward link goes unnoticed here; ReverseIds covers that side.
template <class T>
std::vector<int> Ids(const TNodeList<T>& a_rList)
{
  std::vector<int> aiIds;
  for (typename TNodeList<T>::Iterator it = a_rList.Begin(); it != a_rList.End(); ++it) aiIds.push_back(it->iId);
  return aiIds;
}

// Starts at the tail and follows Prev() until it meets the sentinel. For a sound list holding 1,
// 2, 3 it gives 3, 2, 1.
template <class T>
std::vector<int> ReverseIds(const TNodeList<T>& a_rList)
{
  std::vector<int> aiIds;
  for (T* p = a_rList.Tail(); p != a_rList.End(); p = p->Prev()) aiIds.push_back(p->iId);
  return aiIds;
}

std::vector<int> Ids(const TQList<QItem>& a_rList)
{
  std::vector<int> aiIds;
  for (QItem* p = a_rList.Begin(); p != a_rList.End(); p = p->Next()) aiIds.push_back(p->iId);
  return aiIds;
}

// Expected values are written as (Ids_t{1, 2}) with outer parentheses, because the preprocessor
// splits macro arguments at commas inside braces.
typedef std::vector<int> Ids_t;

// Sentinels live in the list objects; nodes carry only their links.
static_assert(sizeof(TGenericDList::TNode) == 2 * sizeof(void*));
// The list is exactly one node, its sentinel, with no room for a stored element count.
static_assert(sizeof(TGenericDList) == sizeof(TGenericDList::TNode));
static_assert(sizeof(TGenericPriList::TNode) == 2 * sizeof(void*) + 8);
// Smaller than a priority node: the sentinel has links but no priority, so a walk must stop at
// End() before it reads one.
static_assert(sizeof(TGenericPriList) == 2 * sizeof(void*));
static_assert(sizeof(T2GenericDList::Node) == 2 * sizeof(void*));
static_assert(sizeof(T2DList<D2Item>) == sizeof(T2GenericDList::Node));
static_assert(sizeof(T2GenericSList) == sizeof(void*));
static_assert(sizeof(T2SList<SItem>) == sizeof(void*));
// One pointer more than the nodes above, which lets a node report its owner through GetList() and
// remove itself with the owner's count kept right.
static_assert(sizeof(TNodeList<NItem>::TNode) == 3 * sizeof(void*));
static_assert(sizeof(TNodeList<NItem>) == 4 * sizeof(void*));
static_assert(sizeof(TNodeList<NItem>::Iterator) == sizeof(void*));
static_assert(sizeof(TQList<QItem>) == 2 * sizeof(void*));
static_assert(sizeof(T2Iterator<D2Item, T2GenericDList::Node>) == sizeof(void*));
// The nodes must stay free of virtual functions. One virtual member would add a table pointer to
// each node and break the sizes asserted above.
static_assert(!std::is_polymorphic_v<TGenericDList::TNode> && !std::is_polymorphic_v<TGenericPriList::TNode> &&
              !std::is_polymorphic_v<T2GenericDList::Node> && !std::is_polymorphic_v<T2GenericSList::Node> &&
              !std::is_polymorphic_v<TNodeList<NItem>::TNode> && !std::is_polymorphic_v<TQList<QItem>::TNode>);

}  // namespace

// ---------------------------------------------------------------------------
// Priority list

TEST(TGenericPriList, EqualPrioritiesKeepInsertionOrderFromEitherEnd)
{
  TPriList<PriItem> oList;
  PriItem a(1), b(2), c(3), d(4), e(5);
  oList.Insert(&a, 5);
  oList.Insert(&b, 5);
  oList.Insert(&c, -1);
  oList.Insert(&d, 5);
  oList.Insert(&e, -1);
  // Traced: 1 and 2 share priority 5, 3 goes ahead of them with -1, 4 joins behind 2, and 5 joins
  // behind 3 but ahead of 1. That gives -1: 3, 5 and then 5: 1, 2, 4.
  EXPECT_EQ(Ids(oList), (Ids_t{3, 5, 1, 2, 4}));
  // Backward links agree with forward ones.
  EXPECT_EQ(oList.Tail(), &d);
  // Looks at the border between the two priority groups, where 5 was linked in between 3 and 1.
  EXPECT_EQ(TPriList<PriItem>::Prev(&a), &e);
}

TEST(TGenericPriList, PriorityZeroGoesBehindEveryZeroAlreadyPresent)
{
  TPriList<PriItem> oList;
  PriItem a(1), b(2), c(3), d(4), e(5);
  oList.Insert(&a, 0);
  oList.Insert(&b, 1);
  oList.Insert(&c, -1);
  // The list is 3, 1, 2 with priorities -1, 0, 1 at this point. The new zero has to land behind 1
  // and ahead of 2, and the next zero behind this one.
  oList.Insert(&d, 0);
  oList.Insert(&e, 0);
  EXPECT_EQ(Ids(oList), (Ids_t{3, 1, 4, 5, 2}));
}

TEST(TGenericPriList, InsertAfterAndBeforeForceExtremePriorities)
{
  TPriList<PriItem> oList;
  PriItem a(1), b(2), head(10), tail(20), lowest(30), highest(40);
  oList.Insert(&a, -5);
  oList.Insert(&b, 7);

  // End() is the sentinel of a ring, so inserting after it makes a new head and inserting before
  // it a new tail. No priority is passed in; the node takes the lowest or highest 16-bit value,
  // which keeps the list sorted whatever it holds.
  head.InsertAfter(oList.End());
  tail.InsertBefore(oList.End());
  EXPECT_EQ(head.GetPriority(), -32768);
  EXPECT_EQ(tail.GetPriority(), 32767);
  EXPECT_EQ(Ids(oList), (Ids_t{10, 1, 2, 20}));

  // The order stays valid: equal extremes still join behind the forced ones.
  oList.Insert(&lowest, -32768);
  oList.Insert(&highest, 32767);
  EXPECT_EQ(Ids(oList), (Ids_t{10, 30, 1, 2, 20, 40}));
}

TEST(TGenericPriList, SetPriorityOnlyStoresAndNodesUnlinkThemselves)
{
  TPriList<PriItem> oList;
  PriItem a(1), b(2);
  oList.Insert(&a, 1);
  oList.Insert(&b, 2);
  // The stored value changes but the node is not moved: 1 now has priority 9 and still stands
  // ahead of 2. To reposition an element, remove it and insert it again.
  a.SetPriority(9);
  EXPECT_EQ(Ids(oList), (Ids_t{1, 2}));
  {
    // The element dies while the list is alive. Its node unlinks itself on destruction, so the
    // list closes over the gap instead of keeping a dangling pointer.
    PriItem c(3);
    oList.Insert(&c, 0);
    EXPECT_EQ(Ids(oList), (Ids_t{3, 1, 2}));
  }
  EXPECT_EQ(Ids(oList), (Ids_t{1, 2}));
  a.Remove();
  a.Remove();  // unlinked: no change
  EXPECT_EQ(Ids(oList), (Ids_t{2}));
}

TEST(TGenericPriList, LinkedNodesAreRefused)
{
  // Collects assertion reports while it is in scope, so the refused calls below can be counted and
  // their expressions compared.
  testsupport::TAssertCounter oCounter;
  TPriList<PriItem> oList;
  PriItem a(1), b(2);
  oList.Insert(&a, 1);
  oList.Insert(&b, 2);

  oList.Insert(&a, 5);
  a.InsertAfter(oList.End());
  a.InsertBefore(oList.End());

  EXPECT_EQ(oCounter.Count(), 3);
  EXPECT_TRUE(oCounter.Saw("TNode::InsertAfter - TNode shouldn't be linked"));
  EXPECT_TRUE(oCounter.Saw("TNode::InsertBefore - TNode shouldn't be linked"));
  // The list's Insert checks its argument, hence a_pNode in the text; the next two reports come
  // from the node's own members and test the node itself.
  EXPECT_EQ(oCounter.Reports()[0].oExpression, "!a_pNode->IsLinked()");
  EXPECT_EQ(oCounter.Reports()[1].oExpression, "!IsLinked()");
  EXPECT_EQ(Ids(oList), (Ids_t{1, 2}));
  // Still 1, neither 5 nor an extreme: a refused insertion must leave the priority alone as well
  // as the links.
  EXPECT_EQ(a.GetPriority(), 1);
}

TEST(TGenericPriList, DestructionUnlinksElements)
{
  // Declared outside the block so that they outlive the list and can be inspected after its
  // destructor has run.
  PriItem a(1), b(2);
  {
    TPriList<PriItem> oList;
    oList.Insert(&a, 1);
    oList.Insert(&b, 1);
  }
  EXPECT_FALSE(a.IsLinked());
  EXPECT_FALSE(b.IsLinked());
  // Unlinked means linked to itself, not null, so following Next() from a removed element stays on
  // that element.
  EXPECT_EQ(a.Next(), &a);
}

// ---------------------------------------------------------------------------
// Untyped doubly linked list

TEST(TGenericDList, EmptyListEdgeCases)
{
  TDList<DItem> oList;
  EXPECT_TRUE(oList.IsEmpty());
  EXPECT_EQ(oList.Count(), 0);
  EXPECT_EQ(oList.Begin(), oList.End());
  // Removing from an empty list is allowed and changes nothing. The sentinel must survive it, as
  // the Head() and Tail() checks below rely on it.
  oList.RemoveHead();
  oList.RemoveTail();
  oList.RemoveAll();
  EXPECT_TRUE(oList.IsEmpty());
  // An empty list answers with End() here, not null, so a caller has to compare with End() before
  // using the element.
  EXPECT_EQ(oList.Head(), oList.End());
  EXPECT_EQ(oList.Tail(), oList.End());
}

TEST(TGenericDList, InsertRemoveAndCount)
{
  TDList<DItem> oList;
  DItem a(1), b(2), c(3);
  oList.InsertTail(&b);
  oList.InsertHead(&a);
  oList.InsertTail(&c);
  EXPECT_EQ(Ids(oList), (Ids_t{1, 2, 3}));
  EXPECT_EQ(oList.Count(), 3);

  oList.RemoveHead();
  oList.RemoveTail();
  EXPECT_EQ(Ids(oList), (Ids_t{2}));
  // Removal unlinks the element and leaves the object alive, which is also why c can be inserted
  // again below.
  EXPECT_FALSE(a.IsLinked());
  EXPECT_FALSE(c.IsLinked());

  // T2Iterator walks the untyped list too.
  oList.InsertTail(&c);
  std::vector<int> aiIds;
  for (TDList<DItem>::Iterator it = oList.Begin(); it != oList.End(); it++) aiIds.push_back(it->iId);
  EXPECT_EQ(aiIds, (Ids_t{2, 3}));
}

TEST(TGenericDList, LinkedNodeIsRefused)
{
  testsupport::TAssertCounter oCounter;
  TDList<DItem> oList, oOther;
  DItem a(1), b(2);
  oList.InsertTail(&a);
  oList.InsertTail(&b);
  oOther.InsertTail(&a);
  oOther.InsertHead(&b);
  EXPECT_EQ(oCounter.Count(), 2);
  // The texts show the route taken: InsertTail goes through the node's InsertBefore and InsertHead
  // through InsertAfter, each applied to the sentinel.
  EXPECT_TRUE(oCounter.Saw("TNode::InsertBefore - TNode shouldn't be linked"));
  EXPECT_TRUE(oCounter.Saw("TNode::InsertAfter - TNode shouldn't be linked"));
  EXPECT_EQ(Ids(oList), (Ids_t{1, 2}));
  EXPECT_TRUE(oOther.IsEmpty());
}

TEST(TGenericDList, DestructionUnlinksAndNodesUnlinkThemselves)
{
  DItem a(1), b(2);
  {
    TDList<DItem> oList;
    oList.InsertTail(&a);
    {
      // Placed between a and b so that its destruction has to join two real neighbours, not an
      // element and the sentinel.
      DItem c(3);
      oList.InsertTail(&c);
      oList.InsertTail(&b);
      EXPECT_EQ(oList.Count(), 3);
    }
    EXPECT_EQ(Ids(oList), (Ids_t{1, 2}));
  }
  EXPECT_FALSE(a.IsLinked());
  EXPECT_FALSE(b.IsLinked());
}

TEST(TGenericDList, SegmentSplicing)
{
  enum Where { AtTail, AtHead, After, Before };
  struct Case
  {
    Where eWhere;
    // Ids from front to back after the splice. As the table shows, AtTail puts the segment ahead
    // of 1 and AtHead behind 3, while After puts it ahead of the anchor 2 and Before behind it.
    Ids_t aiExpected;
  };
  // The list holds 1, 2, 3; the segment is 7, 8, 9; the anchor is 2.
  const Case aCases[] = {
      {AtTail, {7, 8, 9, 1, 2, 3}},
      {AtHead, {1, 2, 3, 7, 8, 9}},
      {After, {1, 7, 8, 9, 2, 3}},
      {Before, {1, 2, 7, 8, 9, 3}},
  };
  for (const Case& rCase : aCases)
  {
    // Adds the enum value to any failure message, so a failing row can be told apart: 0 is AtTail,
    // 3 is Before.
    SCOPED_TRACE(int(rCase.eWhere));
    DItem a(1), b(2), c(3), x(7), y(8), z(9);
    TDList<DItem> oList;
    oList.InsertTail(&a);
    oList.InsertTail(&b);
    oList.InsertTail(&c);
    {
      // The segment's chain is taken from a scratch list, then the scratch
      // list's sentinel is let go.
      TDList<DItem> oScratch;
      oScratch.InsertTail(&x);
      oScratch.InsertTail(&y);
      oScratch.InsertTail(&z);
      switch (rCase.eWhere)
      {
        // The segment is given by its two ends, the node of 9 first and the node of 7 second. Its
        // inner links through 8 are kept, so it arrives as 7, 8, 9.
        case AtTail: oList.InsertSegmentAtTail(&z, &x); break;
        case AtHead: oList.InsertSegmentAtHead(&z, &x); break;
        case After: TDList<DItem>::InsertSegmentAfter(&z, &x, &b); break;
        case Before: TDList<DItem>::InsertSegmentBefore(&z, &x, &b); break;
      }
      // The splice does not touch the scratch sentinel, which still points at 7 and 9. Without the
      // reset, the scratch list's destructor would follow those links and unlink nodes that now
      // belong to oList. The qualified call reaches the node itself rather than an element
      // pointer.
      oScratch.TGenericDList::End()->Reset();
    }
    EXPECT_EQ(Ids(oList), rCase.aiExpected);
    std::vector<int> aiBackward;
    // Walks from the tail and puts each id in front, so the result reads forward and can be
    // compared with the same expected row.
    for (DItem* p = oList.Tail(); p != oList.End(); p = TDList<DItem>::Prev(p)) aiBackward.insert(aiBackward.begin(), p->iId);
    EXPECT_EQ(aiBackward, rCase.aiExpected);
    EXPECT_EQ(oList.Count(), 6);
  }
}

// ---------------------------------------------------------------------------
// Newer doubly linked list

class T2DListTest : public ::testing::Test
{
protected:
  // The log is global and still holds the ids of elements destroyed at the end of earlier tests.
  void SetUp() override { g_aiDeleted.clear(); }
};

TEST_F(T2DListTest, PushPopAndAccessors)
{
  T2DList<D2Item> oList;
  // Unlike TDList, whose Head() equals End() when empty, this list returns null.
  EXPECT_EQ(oList.Head(), nullptr);
  EXPECT_EQ(oList.Size(), 0);

  D2Item a(1), b(2), c(3), d(4);
  oList.PushBack(&b);
  oList.PushFront(&a);
  oList.PushBack(&c);
  EXPECT_EQ(Ids(oList), (Ids_t{1, 2, 3}));
  EXPECT_EQ(oList.Size(), 3);
  EXPECT_EQ(oList.Head(), &a);
  EXPECT_EQ(oList.Front()->iId, 1);
  EXPECT_EQ(oList.Back()->iId, 3);
  // Next() and Prev() on an iterator return a neighbouring position and leave the iterator where
  // it was.
  EXPECT_EQ(oList.Begin().Next()->iId, 2);
  EXPECT_EQ(oList.Back().Prev()->iId, 2);
  EXPECT_TRUE(oList.Find(&b));
  EXPECT_FALSE(oList.Find(&d));

  // Popping hands the element back unlinked and does not delete it. The three pops take 3, 1 and
  // then 2, which empties the list before it is destroyed.
  EXPECT_EQ(oList.PopBack(), &c);
  EXPECT_EQ(oList.PopFront(), &a);
  EXPECT_EQ(oList.PopFront(), &b);
  EXPECT_TRUE(oList.IsEmpty());
  EXPECT_FALSE(a.IsLinked());
}

TEST_F(T2DListTest, MisuseIsReportedAndRefused)
{
  testsupport::TAssertCounter oCounter;
  T2DList<D2Item> oList, oOther;

  // Popping an empty list gives null and one report each. The sentinel must not be handed out as
  // an element.
  EXPECT_EQ(oList.PopFront(), nullptr);
  EXPECT_EQ(oList.PopBack(), nullptr);
  EXPECT_EQ(oCounter.Count(), 2);
  EXPECT_EQ(oCounter.Reports()[0].oExpression, "IsLinked()");
  EXPECT_TRUE(oList.IsEmpty());

  // Reports are numbered from zero, so indexes 0 and 1 belong to the pops and index 2 is the one
  // from Front().
  oList.Front();
  oList.Back();
  EXPECT_EQ(oCounter.Count(), 4);
  EXPECT_EQ(oCounter.Reports()[2].oExpression, "!IsEmpty()");

  D2Item a(1);
  oList.PushBack(&a);
  // The element is still linked in oList, so both pushes are refused, whichever end they aim at,
  // and oOther stays empty.
  oOther.PushBack(&a);
  oOther.PushFront(&a);
  EXPECT_EQ(oCounter.Count(), 6);
  EXPECT_EQ(oCounter.Reports()[4].oExpression, "!IsLinked()");
  EXPECT_EQ(Ids(oList), (Ids_t{1}));
  EXPECT_TRUE(oOther.IsEmpty());

  // Empties the list by hand, because this list type reports when it is destroyed with elements in
  // it.
  oList.PopFront();
}

TEST_F(T2DListTest, EraseWhileIteratingAndDelete)
{
  T2DList<D2Item> oList;
  D2Item a(1), b(2), c(3), d(4);
  oList.PushBack(&a);
  oList.PushBack(&b);
  oList.PushBack(&c);
  oList.PushBack(&d);
  // Erase returns the position after the erased element, so the loop steps forward only when
  // nothing was erased. Erasing 4, the last element, returns End() and ends the loop.
  for (T2DList<D2Item>::Iterator it = oList.Begin(); it != oList.End();)
  {
    if (it->iId % 2 == 0)
      it = oList.Erase(it);
    else
      ++it;
  }
  EXPECT_EQ(Ids(oList), (Ids_t{1, 3}));
  EXPECT_FALSE(b.IsLinked());
  // Takes out the stack elements 1 and 3 before heap elements go in; DeleteAll below would
  // otherwise call delete on stack objects.
  oList.PopFront();
  oList.PopFront();

  oList.PushBack(new D2Item(5));
  oList.PushBack(new D2Item(6));
  oList.PushBack(new D2Item(7));
  // Begin().Next() is the second element, 6. DeleteAll then works from the front and adds 5 and 7
  // to the log.
  oList.Delete(oList.Begin().Next());
  EXPECT_EQ(g_aiDeleted, (Ids_t{6}));
  oList.DeleteAll();
  EXPECT_EQ(g_aiDeleted, (Ids_t{6, 5, 7}));
  EXPECT_TRUE(oList.IsEmpty());
}

TEST_F(T2DListTest, DestroyedNonEmptyReportsAndLeavesElementsLinkedToEachOther)
{
  D2Item a(1), b(2);
  {
    // Sits between the elements and the list in lifetime: it must outlive the list to catch the
    // reports made by the list's destructor.
    testsupport::TAssertCounter oCounter;
    {
      T2DList<D2Item> oList;
      oList.PushBack(&a);
      oList.PushBack(&b);
    }
    // A fatal check, since the lines below index three reports and must not run when there are
    // fewer.
    ASSERT_EQ(oCounter.Count(), 3);
    EXPECT_EQ(oCounter.Reports()[0].oExpression, "IsEmpty()");
    EXPECT_EQ(oCounter.Reports()[1].oExpression, "m_oRoot.m_pNext == &m_oRoot");
    EXPECT_EQ(oCounter.Reports()[2].oExpression, "TFALSE == IsLinked()");
  }
  // The dead sentinel was unlinked: the elements form a ring of their own.
  EXPECT_EQ(a.Next(), &b);
  EXPECT_EQ(b.Next(), &a);
  EXPECT_EQ(a.Prev(), &b);
}

TEST_F(T2DListTest, EraseAndDeleteOfEndAreRefused)
{
  testsupport::TAssertCounter oCounter;
  T2DList<D2Item> oList;
  D2Item a(1);
  oList.PushBack(&a);
  // Erasing the end hands back the end. Delete has to refuse it too, since the sentinel is part of
  // the list object and was never allocated on its own.
  EXPECT_EQ(oList.Erase(oList.End()), oList.End());
  oList.Delete(oList.End());
  EXPECT_EQ(oCounter.Count(), 2);
  EXPECT_EQ(Ids(oList), (Ids_t{1}));
  oList.PopFront();
}

// ---------------------------------------------------------------------------
// Singly linked list

TEST(T2GenericSList, EmptyListEdgeCases)
{
  T2SList<SItem> oList;
  EXPECT_TRUE(oList.IsEmpty());
  EXPECT_FALSE(oList.IsLinked());
  EXPECT_EQ(oList.Size(), 0);
  // The qualified calls reach the untyped base versions. On an empty list they return the sentinel
  // instead of null, and so does the typed PopFront below.
  EXPECT_EQ(oList.T2GenericSList::PopFront(), oList.T2GenericSList::End());
  EXPECT_EQ(oList.T2GenericSList::PopBack(), oList.T2GenericSList::End());
  EXPECT_EQ(oList.PopFront(), oList.End());
  EXPECT_EQ(oList.T2GenericSList::Back(), oList.T2GenericSList::End());
  EXPECT_TRUE(oList.IsEmpty());
}

TEST(T2GenericSList, PushPopAndFind)
{
  SItem a(1), b(2), c(3), d(4);
  T2SList<SItem> oList;
  oList.PushBack(&b);
  oList.PushFront(&a);
  oList.PushBack(&c);
  oList.PushBack(&d);
  EXPECT_EQ(Ids(oList), (Ids_t{1, 2, 3, 4}));
  EXPECT_TRUE(oList.IsLinked());
  EXPECT_EQ(oList.Size(), 4);
  EXPECT_EQ(oList.Back()->iId, 4);
  // With single links there is no cheap way to the last node: RBegin gives the same position as
  // Begin, even with four elements.
  EXPECT_EQ(oList.T2GenericSList::RBegin(), oList.T2GenericSList::Begin());
  // The node before the first element is the sentinel, so End() is a valid answer here and does
  // not mean the element was missing.
  EXPECT_EQ(oList.FindNodeBefore(&a), oList.T2GenericSList::End());
  EXPECT_EQ(oList.FindNodeBefore(&c), static_cast<T2GenericSList::Node*>(&b));

  EXPECT_EQ(oList.PopBack()->iId, 4);
  EXPECT_EQ(oList.PopFront()->iId, 1);
  EXPECT_EQ(Ids(oList), (Ids_t{2, 3}));
  EXPECT_FALSE(a.IsLinked());
  EXPECT_FALSE(d.IsLinked());
  EXPECT_EQ(d.Next(), &d);
}

TEST(T2GenericSList, ResetLeavesStaleLinksClearUnlinks)
{
  SItem a(1), b(2), c(3), d(4);
  T2SList<SItem> oList;

  oList.PushBack(&a);
  oList.PushBack(&b);
  // Resets the sentinel and nothing else. The elements keep their old links: 1 still points to 2,
  // and 2 still points to the list.
  oList.Reset();
  EXPECT_TRUE(oList.IsEmpty());
  EXPECT_EQ(a.Next(), &b);
  EXPECT_EQ(b.Next(), static_cast<T2GenericSList*>(&oList));
  // The element counts as linked although no list holds it, so pushing it again would be refused.
  // Clear, used below, visits the elements and unlinks each one.
  EXPECT_TRUE(a.IsLinked());

  oList.PushBack(&c);
  oList.PushBack(&d);
  oList.Clear();
  EXPECT_TRUE(oList.IsEmpty());
  EXPECT_FALSE(c.IsLinked());
  EXPECT_FALSE(d.IsLinked());
  EXPECT_EQ(d.Next(), &d);
}

TEST(T2GenericSList, EraseRangeAndTransfer)
{
  SItem a(1), b(2), c(3), d(4), e(5);
  T2SList<SItem> oList, oOther;
  for (SItem* p : {&a, &b, &c, &d, &e}) oList.PushBack(p);

  // The range is half open: 2 and 3 go, while 4, the second argument, stays and is returned as the
  // next position.
  T2GenericSList::Node* pLast = oList.T2GenericSList::Erase(&b, &d);
  EXPECT_EQ(pLast, static_cast<T2GenericSList::Node*>(&d));
  EXPECT_EQ(Ids(oList), (Ids_t{1, 4, 5}));
  EXPECT_FALSE(b.IsLinked());
  EXPECT_FALSE(c.IsLinked());

  oOther.PushBack(&b);
  // Moves one node to the back of the other list and returns the node that stood before it. Moving
  // 4 and then 1 behind 2 gives 2, 4, 1.
  EXPECT_EQ(oList.T2GenericSList::Transfer(&d, oOther), static_cast<T2GenericSList::Node*>(&a));
  oList.Transfer(&a, oOther);
  EXPECT_EQ(Ids(oList), (Ids_t{5}));
  EXPECT_EQ(Ids(oOther), (Ids_t{2, 4, 1}));

  // Erasing up to End() empties the rest; erasing while iterating.
  oOther.Erase(oOther.Begin().Next(), oOther.End());
  EXPECT_EQ(Ids(oOther), (Ids_t{2}));
  for (T2SList<SItem>::Iterator it = oList.Begin(); it != oList.End();) it = oList.Erase(it);
  EXPECT_TRUE(oList.IsEmpty());
  EXPECT_FALSE(e.IsLinked());
}

TEST(T2GenericSList, ForeignAndLinkedNodesAreRefused)
{
  testsupport::TAssertCounter oCounter;
  SItem a(1), b(2), x(9);
  T2SList<SItem> oList, oOther;
  oList.PushBack(&a);
  oList.PushBack(&b);
  oOther.PushBack(&x);

  // Null says the node is not in this list, as opposed to End(), which says it is the first. Erase
  // and Transfer depend on this search and have to leave both lists alone when it fails.
  EXPECT_EQ(oList.FindNodeBefore(&x), nullptr);
  EXPECT_EQ(oList.T2GenericSList::Erase(&x, &b), static_cast<T2GenericSList::Node*>(&b));
  EXPECT_EQ(oList.T2GenericSList::Transfer(&x, oOther), nullptr);
  EXPECT_EQ(oCounter.Count(), 3);
  EXPECT_EQ(oCounter.Reports()[0].oExpression, "it != End()");

  oOther.PushFront(&a);
  oOther.PushBack(&b);
  EXPECT_EQ(oCounter.Count(), 5);
  // Index 3 is the first report after the three failed searches. It comes from pushing a node that
  // oList still holds.
  EXPECT_EQ(oCounter.Reports()[3].oExpression, "!IsLinked()");

  EXPECT_EQ(Ids(oList), (Ids_t{1, 2}));
  EXPECT_EQ(Ids(oOther), (Ids_t{9}));
}

TEST(T2GenericSList, DestructionUnlinksElements)
{
  SItem a(1), b(2);
  {
    T2SList<SItem> oList;
    oList.PushBack(&a);
    oList.PushBack(&b);
  }
  // The destructor leaves the elements as Clear does, each linked to itself, and not as Reset
  // does.
  EXPECT_FALSE(a.IsLinked());
  EXPECT_FALSE(b.IsLinked());
}

// ---------------------------------------------------------------------------
// Owner-tracking list

class TNodeListTest : public ::testing::Test
{
protected:
  void SetUp() override { g_aiDeleted.clear(); }
};

TEST_F(TNodeListTest, InsertPositionsCountAndOwner)
{
  TNodeList<NItem> oList;
  NItem a(1), b(2), c(3), d(4);
  oList.InsertTail(&b);
  oList.InsertHead(&a);
  oList.InsertTail(&d);
  // The anchor comes first and the new element second: 3 is placed ahead of 4.
  oList.InsertBefore(&d, &c);
  EXPECT_EQ(Ids(oList), (Ids_t{1, 2, 3, 4}));
  EXPECT_EQ(ReverseIds(oList), (Ids_t{4, 3, 2, 1}));
  EXPECT_EQ(oList.Count(), 4);
  EXPECT_EQ(c.GetList(), &oList);
  EXPECT_EQ(oList.Head(), &a);

  // The node finds its list through the stored owner. The count therefore stays right whether
  // removal goes through the node or the list: 4 less 2, plus the reinserted 1, is 3.
  EXPECT_EQ(c.Remove(), &c);
  EXPECT_EQ(oList.Remove(&a), &a);
  oList.InsertAfter(&b, &a);
  EXPECT_EQ(Ids(oList), (Ids_t{2, 1, 4}));
  EXPECT_EQ(oList.Count(), 3);
  EXPECT_EQ(c.GetList(), nullptr);
  EXPECT_EQ(c.Next(), &c);
  EXPECT_EQ(c.Prev(), &c);

  // Detaches without deleting, as the empty log proves. It is required with stack elements,
  // because the list's destructor deletes whatever is left.
  oList.RemoveAll();
  EXPECT_EQ(oList.Count(), 0);
  EXPECT_TRUE(oList.IsEmpty());
  EXPECT_TRUE(g_aiDeleted.empty());
}

TEST_F(TNodeListTest, RemoveHeadOnEmptyListHoldsNull)
{
  TNodeList<NItem> oList;
  TNodeList<NItem>::Iterator it = oList.RemoveHead();
  // Reads the raw pointer. Null marks the empty case here, so the result must be tested before use
  // and not compared with End().
  EXPECT_EQ(it.m_pPtr, nullptr);
  EXPECT_EQ(oList.Count(), 0);

  NItem a(1);
  oList.InsertTail(&a);
  it = oList.RemoveHead();
  EXPECT_EQ(it.m_pPtr, &a);
  EXPECT_FALSE(a.IsLinked());
  EXPECT_EQ(oList.Count(), 0);
}

TEST_F(TNodeListTest, DestructionDeletesEachElementOnceFromTheHead)
{
  int iDerivedDestroyed = 0;
  {
    TNodeList<NItem> oList;
    // These elements come from new because the list will delete them, one here by Delete and the
    // rest in its destructor.
    oList.InsertTail(new NItem(1));
    oList.InsertTail(new NItemDerived(2, &iDerivedDestroyed));
    oList.InsertTail(new NItem(3));
    oList.InsertHead(new NItem(0));
    oList.Delete(oList.Tail());
    EXPECT_EQ(g_aiDeleted, (Ids_t{3}));
    EXPECT_EQ(oList.Count(), 3);
  }
  // 3 was deleted first, by hand. The destructor then goes from the head: 0, which was inserted in
  // front, then 1 and 2.
  EXPECT_EQ(g_aiDeleted, (Ids_t{3, 0, 1, 2}));
  EXPECT_EQ(iDerivedDestroyed, 1);

  // Element types without a virtual destructor.
  TNodeList<PlainSlot>* pSlots = new TNodeList<PlainSlot>;
  for (int i = 0; i < 3; i++) pSlots->InsertTail(new PlainSlot);
  pSlots->DeleteHead();
  EXPECT_EQ(pSlots->Count(), 2);
  pSlots->DeleteAll();
  EXPECT_EQ(pSlots->Count(), 0);
  EXPECT_TRUE(pSlots->IsEmpty());
  delete pSlots;
}

TEST_F(TNodeListTest, MisuseIsReportedAndRefused)
{
  testsupport::TAssertCounter oCounter;
  TNodeList<NItem> oList, oOther;
  NItem a(1), b(2), loose(7);
  // Allocated on the heap, since oOther deletes it at the end of the test. The stack elements in
  // oList are detached with RemoveAll instead.
  NItem* pX = new NItem(9);
  oList.InsertTail(&a);
  oList.InsertTail(&b);
  oOther.InsertTail(pX);

  oOther.InsertTail(&a);
  oOther.InsertAfter(pX, &b);
  ASSERT_EQ(oCounter.Count(), 2);
  EXPECT_EQ(oCounter.Reports()[0].oExpression, "!newNode->IsLinked()");

  // A refused Remove still returns its argument, so the return value does not tell whether
  // anything was removed. Delete must leave the element alive, because another list owns it.
  EXPECT_EQ(oList.Remove(pX), pX);
  oList.Delete(pX);
  // An element that is in no list has a null owner, which fails the same ownership check.
  oList.Remove(&loose);
  ASSERT_EQ(oCounter.Count(), 5);
  EXPECT_EQ(oCounter.Reports()[2].oExpression, "pNode->GetList() == this");

  loose.Remove();
  EXPECT_EQ(oCounter.Count(), 6);

  // Deleting the head of an empty list must not delete its sentinel.
  TNodeList<NItem> oEmpty;
  oEmpty.DeleteHead();
  EXPECT_EQ(oCounter.Count(), 7);

  EXPECT_EQ(Ids(oList), (Ids_t{1, 2}));
  EXPECT_EQ(Ids(oOther), (Ids_t{9}));
  EXPECT_EQ(oList.Count(), 2);
  EXPECT_EQ(oOther.Count(), 1);
  EXPECT_EQ(pX->GetList(), &oOther);
  EXPECT_TRUE(g_aiDeleted.empty());

  oList.RemoveAll();
  oOther.DeleteAll();
  EXPECT_EQ(g_aiDeleted, (Ids_t{9}));
}

TEST_F(TNodeListTest, IteratorWalksBothWaysAndSurvivesRemovalWithPostIncrement)
{
  TNodeList<NItem> oList;
  NItem a(1), b(2), c(3), d(4);
  for (NItem* p : {&a, &b, &c, &d}) oList.InsertTail(p);

  TNodeList<NItem>::Iterator it = oList.End();
  // Stepping back from the sentinel lands on the tail, since the links form a ring.
  --it;
  EXPECT_EQ(it->iId, 4);
  TNodeList<NItem>::Iterator oOld = it--;
  EXPECT_EQ(oOld->iId, 4);
  EXPECT_EQ((*it).iId, 3);
  NItem* pAsElement = it;
  EXPECT_EQ(pAsElement, &c);

  for (TNodeList<NItem>::Iterator oWalk = oList.Begin(); oWalk != oList.End();)
  {
    // Advances before the removal. A removed node links to itself, so stepping from it afterwards
    // would never reach End().
    NItem* pItem = oWalk++;
    if (pItem->iId != 3) oList.Remove(pItem);
  }
  EXPECT_EQ(Ids(oList), (Ids_t{3}));
  EXPECT_EQ(oList.Count(), 1);

  // A removed node links to itself: walking from it goes nowhere.
  TNodeList<NItem>::Iterator oStale(&a);
  ++oStale;
  EXPECT_EQ(oStale.m_pPtr, &a);
  oList.RemoveAll();
}

TEST_F(TNodeListTest, NullIteratorIsReported)
{
  testsupport::TAssertCounter oCounter;
  TNodeList<NItem>::Iterator it;
  // Each step on a null iterator adds one report and leaves the pointer null; the postfix form
  // also reports once, not twice.
  ++it;
  it++;
  --it;
  EXPECT_EQ(it.m_pPtr, nullptr);
  EXPECT_EQ(oCounter.Count(), 3);
  EXPECT_EQ(oCounter.Reports()[0].oExpression, "m_pPtr != TNULL");
}

TEST_F(TNodeListTest, NodeCopyAndMove)
{
  TNodeList<NItem> oList;
  NItem a(1), b(2);
  oList.InsertTail(&a);
  oList.InsertTail(&b);

  // Copies the links and the owner but does not join the list: the neighbours still point at a,
  // and the copy merely knows who they are.
  TNodeList<NItem>::TNode oCopy(a);
  EXPECT_EQ(oCopy.GetList(), &oList);
  EXPECT_EQ(oCopy.Next(), &b);
  EXPECT_EQ(oCopy.Prev(), oList.End());

  NItem oSource(5);
  oList.InsertTail(&oSource);
  TNodeList<NItem>::TNode oMoved(static_cast<TNodeList<NItem>::TNode&&>(oSource));
  EXPECT_EQ(oMoved.GetList(), &oList);
  EXPECT_EQ(oMoved.Prev(), &b);
  EXPECT_EQ(oMoved.Next(), oList.End());
  // A moved-from node holds null in its three fields, unlike a removed one, which links to itself.
  // IsLinked() has to answer false for both.
  EXPECT_EQ(oSource.GetList(), nullptr);
  EXPECT_EQ(oSource.Next(), nullptr);
  EXPECT_EQ(oSource.Prev(), nullptr);
  EXPECT_FALSE(oSource.IsLinked());

  // The list still holds oSource's address: give its fields back to remove it.
  static_cast<TNodeList<NItem>::TNode&>(oSource) = oMoved;
  oList.Remove(&oSource);
  EXPECT_EQ(Ids(oList), (Ids_t{1, 2}));
  oList.RemoveAll();
}

TEST_F(TNodeListTest, TransferAll)
{
  NItem a(1), b(2), c(3), d(4), e(5);
  TNodeList<NItem> oTo, oFrom;
  oTo.InsertTail(&a);
  oTo.InsertTail(&b);
  oFrom.InsertTail(&c);
  oFrom.InsertTail(&d);
  oFrom.InsertTail(&e);

  // Appends the whole source in order, adds its count to this one, 2 + 3 = 5, and sets the owner
  // of each moved element. The source is left empty and usable.
  oTo.TransferAll(oFrom);
  EXPECT_EQ(Ids(oTo), (Ids_t{1, 2, 3, 4, 5}));
  EXPECT_EQ(ReverseIds(oTo), (Ids_t{5, 4, 3, 2, 1}));
  EXPECT_EQ(oTo.Count(), 5);
  EXPECT_EQ(d.GetList(), &oTo);
  EXPECT_TRUE(oFrom.IsEmpty());
  EXPECT_EQ(oFrom.Count(), 0);

  // From an empty list, and into one; into itself changes nothing.
  oTo.TransferAll(oFrom);
  EXPECT_EQ(oTo.Count(), 5);
  oFrom.TransferAll(oTo);
  EXPECT_EQ(Ids(oFrom), (Ids_t{1, 2, 3, 4, 5}));
  EXPECT_EQ(ReverseIds(oFrom), (Ids_t{5, 4, 3, 2, 1}));
  oFrom.TransferAll(oFrom);
  EXPECT_EQ(oFrom.Count(), 5);
  EXPECT_TRUE(oTo.IsEmpty());

  // Elements moved over are owned by their new list.
  oFrom.Remove(&a);
  EXPECT_EQ(oFrom.Count(), 4);
  // Needed because the lists are destroyed before the stack elements and would delete them.
  oFrom.RemoveAll();
}

// ---------------------------------------------------------------------------
// Element-derived list

TEST(TQList, PushRemoveAndLinkedNodeRefused)
{
  testsupport::TAssertCounter oCounter;
  TQList<QItem> oList;
  EXPECT_TRUE(oList.IsEmpty());
  QItem a(1), b(2), c(3);
  oList.PushBack(&b);
  oList.PushFront(&a);
  oList.PushBack(&c);
  EXPECT_EQ(Ids(oList), (Ids_t{1, 2, 3}));
  EXPECT_EQ(c.Prev(), &b);

  oList.PushBack(&a);
  // Called on the node instead of the list, with the sentinel as anchor. It is refused for the
  // same reason as the push above.
  b.InsertAfter(oList.End());
  EXPECT_EQ(oCounter.Count(), 2);
  EXPECT_EQ(oCounter.Reports()[0].oExpression, "TFALSE == IsLinked()");
  EXPECT_EQ(Ids(oList), (Ids_t{1, 2, 3}));

  b.Remove();
  // The second call finds the node linked to itself and leaves the list as it was.
  b.Remove();
  EXPECT_EQ(Ids(oList), (Ids_t{1, 3}));
  oList.RemoveAll();
  EXPECT_TRUE(oList.IsEmpty());
  EXPECT_FALSE(a.IsLinked());
}

TEST(TQList, DestructionUnlinksOnlyTheSentinel)
{
  QItem a(1), b(2);
  {
    TQList<QItem> oList;
    oList.PushBack(&a);
    oList.PushBack(&b);
    {
      QItem c(3);
      oList.PushBack(&c);
    }
    EXPECT_EQ(Ids(oList), (Ids_t{1, 2}));
  }
  // The list took just its sentinel out of the ring, so 1 and 2 now point at each other. Removing
  // 2 closes the ring on 1 alone, which makes it unlinked as well.
  EXPECT_TRUE(a.IsLinked());
  EXPECT_EQ(a.Next(), &b);
  EXPECT_EQ(b.Next(), &a);
  b.Remove();
  EXPECT_FALSE(a.IsLinked());
}

// ---------------------------------------------------------------------------
// Iterator

TEST(T2Iterator, NullIteratorIsReportedAndStaysNull)
{
  testsupport::TAssertCounter oCounter;
  T2Iterator<D2Item, T2GenericDList::Node> it;
  ++it;
  it++;
  // Next() on a null iterator reports too and returns another null iterator. It is the third
  // report, after the two increments.
  EXPECT_EQ(it.Next().Get(), nullptr);
  EXPECT_EQ(it.Get(), nullptr);
  EXPECT_EQ(oCounter.Count(), 3);
  EXPECT_EQ(oCounter.Reports()[0].oExpression, "m_pPtr != TNULL");

  // The post-increment returns the old position.
  T2DList<D2Item> oList;
  D2Item a(1), b(2);
  oList.PushBack(&a);
  oList.PushBack(&b);
  T2DList<D2Item>::Iterator oWalk = oList.Begin();
  T2DList<D2Item>::Iterator oOld = oWalk++;
  EXPECT_EQ(oOld->iId, 1);
  EXPECT_EQ(oWalk->iId, 2);
  oList.PopFront();
  oList.PopFront();
}
