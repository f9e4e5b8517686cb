/*
 * Covers fixed-slot object pools, free lists and reference counting by watching addresses, sizes
 * and live-object counts. Slots and list items are reused last in, first out, so several checks
 * simply expect the address that was given back last. Static counters in small helper types show
 * whether constructors and destructors ran. Free lists share process-wide state, including whether
 * they are closed, so the case that closes them runs in a child process.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <unistd.h>

#include "Core/TMemory.h"
#include "Vorlen/T2ObjectPool.h"
#include "Vorlen/TFreeList.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TRefCounted.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;

namespace {

struct Plain
{
  int m_aiValues[5];
};

struct Counted
{
  static inline int ms_iAlive = 0;
  explicit Counted(int a_iValue = 0) : m_iValue(a_iValue) { ms_iAlive++; }
  ~Counted() { ms_iAlive--; }
  int m_iValue;
};

}  // namespace

TEST(T2ObjectPool, HandsOutEverySlotThenRefuses)
{
  T2ObjectPool<Counted, 8> oPool;
  const TUINT32 uiSlot = T2ObjectPool<Counted, 8>::kSlotSize;
  EXPECT_EQ(oPool.GetCapacity(), 8 * uiSlot);
  EXPECT_EQ(oPool.GetUsedSize(), 0u);

  Counted* apObjects[8];
  for (int i = 0; i < 8; i++)
  {
    apObjects[i] = oPool.NewObject(i);
    ASSERT_NE(apObjects[i], nullptr);
    EXPECT_TRUE(oPool.IsAddressInPool(apObjects[i]));
  }
  // The first slot goes first, then in order.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(apObjects[1]) - reinterpret_cast<uintptr_t>(apObjects[0]), uiSlot);
  EXPECT_EQ(oPool.GetUsedSize(), 8 * uiSlot);
  EXPECT_FALSE(oPool.CanAllocate(1));
  EXPECT_EQ(oPool.TryMalloc(4), nullptr);

  testsupport::TAssertCounter oCounter;
  EXPECT_EQ(oPool.NewObject(9), nullptr);
  EXPECT_TRUE(oCounter.Saw("TTRUE == T2GenericObjectPool::CanAllocate( ObjectSize )"));

  oPool.DeleteObject(apObjects[3]);
  // Seven, not six: the refused NewObject(9) constructed nothing, so the count fell from 8.
  EXPECT_EQ(Counted::ms_iAlive, 7);
  EXPECT_EQ(oPool.NewObject(3), apObjects[3]);  // the slot given back last comes next
  for (Counted* pObject : apObjects) oPool.DeleteObject(pObject);
  EXPECT_EQ(Counted::ms_iAlive, 0);
}

TEST(T2ObjectPool, AlignedRequestsAreRefusedAndForeignObjectsAreNotLinked)
{
  T2ObjectPool<Plain, 2> oPool;
  EXPECT_EQ(oPool.Malloc(8, 16), nullptr);
  EXPECT_EQ(oPool.TryMalloc(8, 16), nullptr);

  Plain* pPlain = oPool.NewObject();
  EXPECT_EQ(pPlain->m_aiValues[4], 0);  // plain structures start zeroed

  testsupport::TAssertCounter oCounter;
  Plain oOutside;
  oPool.DeleteObject(&oOutside);
  EXPECT_TRUE(oCounter.Saw("TTRUE == IsAddressInPool( a_pObject )"));
  // Of the two slots one is taken. This call gets the other, and the next must fail; a foreign
  // object linked into the chain would have turned up in one of them.
  EXPECT_NE(oPool.NewObject(), &oOutside);
  EXPECT_EQ(oPool.NewObject(), nullptr);
}

TEST(T2DynamicObjectPool, TakesItsStorageFromTheAllocator)
{
  {
    T2DynamicObjectPool<Counted> oPool(GetGlobalAllocator(), 3, 20, 8);
    // 20 bytes rounded up to a multiple of 8 make 24, and three such slots make the capacity of
    // 72.
    EXPECT_EQ(oPool.GetObjectSize(), 24u);
    EXPECT_EQ(oPool.GetCapacity(), 72u);
    Counted* pFirst = oPool.NewObject(1);
    Counted* pSecond = oPool.NewObject(2);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pSecond) - reinterpret_cast<uintptr_t>(pFirst), 24u);
    EXPECT_EQ(oPool.GetUsedSize(), 48u);
    oPool.DeleteObject(pFirst);
    oPool.DeleteObject(pSecond);
  }
  EXPECT_EQ(Counted::ms_iAlive, 0);

  testsupport::TAssertCounter oCounter;
  // Without an allocator the pool reports and stays empty, so CanAllocate is false even for one
  // byte.
  T2DynamicObjectPool<Counted> oEmpty(nullptr, 4);
  EXPECT_TRUE(oCounter.Saw("TDebug_IsValidAddress( a_pAllocator )"));
  EXPECT_FALSE(oEmpty.CanAllocate(1));
}

namespace {

class TTestSteer : public TObject
{
  TDECLARE_CLASS(TTestSteer, TObject)
public:
  int m_iKind = 1;
};

class TTestSteerWide : public TTestSteer
{
  TDECLARE_CLASS(TTestSteerWide, TTestSteer)
public:
  double m_adData[8] = {};
};

class TTestOther : public TObject
{
  TDECLARE_CLASS(TTestOther, TObject)
};

}  // namespace

TDEFINE_CLASS(TTestSteer, TObject, 0, 1)
TDEFINE_CLASS(TTestSteerWide, TTestSteer, 0, 1)
TDEFINE_CLASS(TTestOther, TObject, 0, 1)

TEST(T2DerivedDynamicObjectPool, SlotsFitTheLargestDerivedClass)
{
  // The caller passes no object size; the slot size comes out as that of the larger derived class,
  // so either class fits any slot.
  T2DerivedDynamicObjectPool<TTestSteer> oPool(GetGlobalAllocator(), 4);
  EXPECT_EQ(oPool.GetObjectSize(), sizeof(TTestSteerWide));
  TTestSteerWide* pWide = oPool.NewObject<TTestSteerWide>();
  ASSERT_NE(pWide, nullptr);
  EXPECT_EQ(pWide->GetClass(), &TGetClass(TTestSteerWide));
  TTestSteer* pBase = oPool.NewObject<TTestSteer>();
  EXPECT_TRUE(oPool.IsAddressInPool(pBase));

  testsupport::TAssertCounter oCounter;
  oPool.NewObject<TTestOther>();
  EXPECT_TRUE(oCounter.Saw("TTRUE == T::GetClassStatic()->IsA( TClassType::GetClassStatic() )"));
}

TEST(TFreeList, GrowSizeAndCapacity)
{
  TFreeList oList(40, 0, 8, "List");
  // A negative size restores the default of 8 given to the constructor, while 0 is kept as a real
  // setting.
  oList.SetGrowSize(-1);
  EXPECT_EQ(oList.GetGrowSize(), 8);
  oList.SetGrowSize(0);
  EXPECT_EQ(oList.GetGrowSize(), 0);

  // After SetCapacity items come from the highest address down.
  oList.SetCapacity(4);
  EXPECT_EQ(oList.GetItemCount(), 4);
  uintptr_t uiPrevious = UINTPTR_MAX;
  for (int i = 0; i < 4; i++)
  {
    uintptr_t uiItem = reinterpret_cast<uintptr_t>(oList.Allocate(40));
    EXPECT_LT(uiItem, uiPrevious);
    uiPrevious = uiItem;
  }

  // Grow size 0 with an empty chain: reported, and one item is still made.
  testsupport::TAssertCounter oCounter;
  // The four items are out and the list may not grow, so this request takes the reported path that
  // makes a single item.
  void* pExtra = oList.Allocate(40);
  EXPECT_NE(pExtra, nullptr);
  EXPECT_TRUE(oCounter.Saw("a_iNumber > 0"));
  EXPECT_EQ(oList.GetItemCount(), 5);
}

TEST(TFreeList, ServesItsOwnSizeFromTheChainAndOtherSizesFromTheHeap)
{
  TFreeList oList(84, 0, 8, "List");
  void* pOwn = oList.Allocate(84);
  EXPECT_EQ(oList.GetItemCount(), 8);
  void* pOther = oList.Allocate(96);
  EXPECT_EQ(oList.GetItemCount(), 8);

  oList.Free(pOther);
  oList.Free(pOwn);
  // pOwn was freed last, so it comes out first and pOther second. The 96-byte block is large
  // enough for an 84-byte item.
  EXPECT_EQ(oList.Allocate(84), pOwn);
  EXPECT_EQ(oList.Allocate(84), pOther);  // every item given back joins the chain
}

namespace {

class TPooledThing
{
  TDECLARE_FREELIST_ALLOCATOR(TPooledThing)
public:
  int m_aiData[6];
};

}  // namespace

TDEFINE_FREELIST_ALLOCATOR(TPooledThing, 64)

TEST(TFreeList, ClassOperatorsGoThroughTheList)
{
  TPooledThing::SetupFreeList(10, 4);
  EXPECT_EQ(TPooledThing::ms_oFreeList.GetItemCount(), 10);
  TPooledThing* pThing = new TPooledThing();
  delete pThing;
  EXPECT_EQ(new TPooledThing(), pThing);
}

namespace {

class TPooledObject : public TObject
{
  TDECLARE_CLASS(TPooledObject, TObject)
  TDECLARE_FREELIST_ALLOCATOR(TPooledObject)
public:
  int m_aiData[10] = {};
};

}  // namespace

TDEFINE_CLASS(TPooledObject, TObject, 0, 1)
TDEFINE_FREELIST_ALLOCATOR(TPooledObject, 4)

TEST(TFreeList, ObjectsMadeByTheirClassComeFromTheListTheyGoBackTo)
{
  // Made by class and deleted again and again, as render resources are:
  // the item given back is the next one handed out, and the heap does not
  // grow.
  TObject* pFirst = TGetClass(TPooledObject).CreateObject();
  ASSERT_NE(pFirst, nullptr);
  EXPECT_EQ(TPooledObject::ms_oFreeList.GetItemCount(), 4);
  pFirst->Delete();
  TMemory::MemInfo oBefore, oAfter;
  // The baseline is read after the first create and delete, so the list's initial growth by four
  // items is not counted.
  TMemory::GetMemInfo(oBefore, TMemory::GetMemory()->GetGlobalBlock());
  for (int i = 0; i < 16; i++)
  {
    TObject* pObject = TGetClass(TPooledObject).CreateObject();
    EXPECT_EQ(pObject, pFirst);
    pObject->Delete();
  }
  TMemory::GetMemInfo(oAfter, TMemory::GetMemory()->GetGlobalBlock());
  EXPECT_EQ(oAfter.m_uiNumProcesses, oBefore.m_uiNumProcesses);
  EXPECT_EQ(TPooledObject::ms_oFreeList.GetItemCount(), 4);
}

TEST(TFreeListDeathTest, CloseAllReleasesEveryListAndLaterFreesDoNothing)
{
  // CloseAll empties the lists of the whole process, so the block runs in a child that ends with
  // _exit. Code 1 means a list still had items, 2 that the state after closing was not as
  // expected, and 5 that it was. The item freed after closing must not rejoin the chain: the next
  // request then has to make a new block of eight, which the item count shows.
  EXPECT_EXIT(
      {
        TFreeList oList(32, 0, 8, "List");
        void* pItem = oList.Allocate(32);
        TFreeList::CloseAll();
        if (oList.GetItemCount() != 0 || TPooledThing::ms_oFreeList.GetItemCount() != 0) _exit(1);
        oList.Free(pItem);  // ignored: the next request must make a new block
        void* pAfter = oList.Allocate(32);
        _exit(pAfter != nullptr && oList.GetItemCount() == 8 && TFreeList::IsClosed() ? 5 : 2);
      },
      ::testing::ExitedWithCode(5), "");
}

namespace {

class TTestShared : public TObject, public TRefCounted
{
public:
  static inline int ms_iDeleted = 0;
  ~TTestShared() override { ms_iDeleted++; }
};

struct PlainShared : TRefCounted
{
  static inline int ms_iDeleted = 0;
  ~PlainShared() { ms_iDeleted++; }
};

}  // namespace

TEST(TRefCounted, CountsReturnThePreviousValue)
{
  TRefCounted oCount;
  EXPECT_EQ(oCount.GetRefCount(), 0);
  EXPECT_EQ(oCount.IncRefCount(), 0);
  // The old value comes back, so 1 from DecRefCount means the last reference has gone.
  EXPECT_EQ(oCount.DecRefCount(), 1);
  EXPECT_EQ(oCount.GetRefCount(), 0);
  TRefCounted oOther;
  oOther.IncRefCount();
  // Assignment must leave the target's count alone: oOther keeps its 1 though oCount holds 0,
  // because the count belongs to the references to an object, not to its contents.
  oOther = oCount;
  EXPECT_EQ(oOther.GetRefCount(), 1);
}

TEST(TObjectRef, FreesAtZeroAndIgnoresReassignment)
{
  TTestShared::ms_iDeleted = 0;
  PlainShared::ms_iDeleted = 0;
  TTestShared* pShared = new TTestShared();
  {
    TObjectRef<TTestShared> oFirst = pShared;
    EXPECT_EQ(pShared->GetRefCount(), 1);
    // Releasing the old object before taking the new one would drop the count from 1 to 0 and
    // delete the object still being assigned.
    oFirst = pShared;
    EXPECT_EQ(pShared->GetRefCount(), 1);
    TObjectRef<TTestShared> oSecond = oFirst;
    EXPECT_EQ(pShared->GetRefCount(), 2);
    oSecond = nullptr;
    EXPECT_EQ(TTestShared::ms_iDeleted, 0);
  }
  EXPECT_EQ(TTestShared::ms_iDeleted, 1);

  {
    // PlainShared does not derive from TObject, so the reference must be able to free a type that
    // has just the count.
    TObjectRef<PlainShared> oPlain = new PlainShared();
  }
  EXPECT_EQ(PlainShared::ms_iDeleted, 1);
}
