#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Vorlen/T2Map.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TPString8Initialiser.h"
#include "Vorlen/TPString8Pool.h"
#include "Vorlen/TPooledString8.h"
#include "Vorlen/TUtil.h"
#include "support/TAssertCounter.h"
#include "support/TCountingAllocator.h"

using namespace Vorlen;

namespace {

// A registered table, interned by every pool made with four arguments.
constinit TPString8 s_oIdle;
constinit TPString8 s_oWalk;
constinit TPString8 s_oIdleAgain;
constinit TPString8 s_oBlank;
const TPString8Initialiser::Entry s_aConstants[] = {
  {&s_oIdle, "test_idle"},
  {&s_oWalk, "test_walk"},
  {&s_oIdleAgain, "test_idle"},
  {TNULL, "test_no_handle"},
  {&s_oBlank, ""},
};
TPString8Initialiser s_oConstants(s_aConstants, 5, TTRUE);

int CountOf(const TPString8& a_rString) { return a_rString.GetPooledString()->GetRefCount(); }

std::vector<std::string> Keys(const TPString8Pool& a_rPool)
{
  std::vector<std::string> oKeys;
  for (TPString8Pool::Iterator it = a_rPool.Begin(); it != a_rPool.End(); ++it) oKeys.push_back(it->first);
  return oKeys;
}

class TPString8Test : public testing::Test
{
protected:
  testsupport::TCountingAllocator m_oAllocator;
};

}  // namespace

TEST_F(TPString8Test, OneTextSharesOneEntryUntilTheLastRelease)
{
  TPString8Pool oPool(&m_oAllocator);
  {
    TPString8 oA(&oPool, "name");
    TPString8 oB(&oPool, "name");
    EXPECT_EQ(oA, oB);
    EXPECT_EQ(oA.GetPooledString(), oB.GetPooledString());
    EXPECT_EQ(CountOf(oA), 2);
    EXPECT_EQ(oPool.GetNumEntries(), 1u);
    EXPECT_STREQ(oA.GetCString(), "name");
    EXPECT_TRUE(oA.GetPooledString()->IsPooled());
    EXPECT_EQ(oA.GetPooledString()->GetStringPool(), &oPool);
    // The index key is the entry's own text.
    EXPECT_EQ(oPool.Begin()->first, oA.GetString());
    EXPECT_EQ(oPool.Begin()->second, oA.GetPooledString());

    oB = TPString8();
    EXPECT_EQ(CountOf(oA), 1);
    EXPECT_EQ(oPool.GetNumEntries(), 1u);
  }
  // Entry, text and index node all went back to the pool's allocator.
  EXPECT_EQ(oPool.GetNumEntries(), 0u);
  EXPECT_EQ(m_oAllocator.Live(), 0);

  TPString8 oAgain(&oPool, "name");
  EXPECT_EQ(CountOf(oAgain), 1);
  EXPECT_EQ(oPool.GetNumEntries(), 1u);
}

TEST_F(TPString8Test, TextsDifferingInCaseAreDifferentEntries)
{
  TPString8Pool oPool(&m_oAllocator);
  TPString8 oLower(&oPool, "name");
  TPString8 oUpper(&oPool, "Name");
  TPString8 oLonger(&oPool, "names");
  EXPECT_NE(oLower, oUpper);
  EXPECT_EQ(oPool.GetNumEntries(), 3u);
  // The index is in byte order.
  EXPECT_EQ(Keys(oPool), (std::vector<std::string>{"Name", "name", "names"}));
}

TEST_F(TPString8Test, EmptyTextsMakeNoEntry)
{
  TPString8Pool oPool(&m_oAllocator);
  TPString8 oDefault;
  TPString8 oEmpty(&oPool, "");
  TPString8 oNull(&oPool, static_cast<const char*>(TNULL));
  TPString8 oNoPool(static_cast<TPString8Pool*>(TNULL), "text");
  for (const TPString8* pString : {&oDefault, &oEmpty, &oNull, &oNoPool})
  {
    EXPECT_TRUE(pString->IsEmpty());
    EXPECT_EQ(pString->GetPooledString(), nullptr);
    EXPECT_STREQ(pString->GetString(), "");
    EXPECT_EQ(pString->GetString8().Length(), 0);
  }
  EXPECT_EQ(oDefault, oEmpty);
  EXPECT_EQ(oPool.GetNumEntries(), 0u);
  EXPECT_EQ(m_oAllocator.Live(), 0);

  TBOOL bFound = TFALSE;
  TPooledString8* pString = reinterpret_cast<TPooledString8*>(1);
  oPool.Get(pString, "", &bFound);
  EXPECT_EQ(pString, nullptr);
  EXPECT_FALSE(bFound);
}

TEST_F(TPString8Test, GetSetsTheFoundFlagOnlyForExistingTexts)
{
  TPString8Pool oPool(&m_oAllocator);
  TPooledString8* pFirst = TNULL;
  TPooledString8* pSecond = TNULL;
  TBOOL bFound = TFALSE;

  oPool.Get(pFirst, "found", &bFound);
  EXPECT_FALSE(bFound);
  ASSERT_NE(pFirst, nullptr);
  EXPECT_EQ(pFirst->GetRefCount(), 1);

  oPool.Get(pSecond, TString8("found"), &bFound);
  EXPECT_TRUE(bFound);
  EXPECT_EQ(pSecond, pFirst);
  EXPECT_EQ(pFirst->GetRefCount(), 2);

  // A caller without a flag passes null.
  oPool.Get(pSecond, "found", TNULL);
  EXPECT_EQ(pFirst->GetRefCount(), 3);

  for (int i = 0; i < 3; i++) pFirst->DecRefCount();
  pFirst->Delete();
  EXPECT_EQ(oPool.GetNumEntries(), 0u);
  EXPECT_EQ(m_oAllocator.Live(), 0);
}

TEST_F(TPString8Test, CopiesAssignmentsAndMovesCountReferences)
{
  TPString8Pool oPool(&m_oAllocator);
  TPString8 oA(&oPool, "a");
  TPString8 oCopy(oA);
  EXPECT_EQ(CountOf(oA), 2);

  oCopy = oA;  // same entry: nothing changes
  EXPECT_EQ(CountOf(oA), 2);
  TPString8& rSameCopy = oCopy;
  oCopy = rSameCopy;
  EXPECT_EQ(CountOf(oA), 2);

  {
    TPString8 oB(&oPool, "b");
    oCopy = oB;  // releases "a" once, takes "b"
    EXPECT_EQ(CountOf(oA), 1);
    EXPECT_EQ(CountOf(oB), 2);
  }
  EXPECT_EQ(CountOf(oCopy), 1);

  // The last holder of "b" moves onto "a": "b" goes, "a" keeps its count.
  TPString8 oMoved(oA);
  oCopy = static_cast<TPString8&&>(oMoved);
  EXPECT_EQ(oMoved.GetPooledString(), nullptr);
  EXPECT_EQ(oCopy, oA);
  EXPECT_EQ(CountOf(oA), 2);
  EXPECT_EQ(Keys(oPool), (std::vector<std::string>{"a"}));

  oCopy = static_cast<TPString8&&>(rSameCopy);
  EXPECT_EQ(CountOf(oA), 2);

  oCopy.SetPooledString(TNULL);
  EXPECT_EQ(CountOf(oA), 1);
  oMoved = oA;
  oMoved = TNULL;
  EXPECT_TRUE(oMoved.IsEmpty());
  EXPECT_EQ(CountOf(oA), 1);
  oCopy = oA.GetPooledString();
  EXPECT_EQ(CountOf(oA), 2);
}

TEST_F(TPString8Test, ComparatorOrdersByEntryAddress)
{
  TPString8Pool oPool(&m_oAllocator);
  std::vector<TPString8> oNames;
  for (const char* szName : {"delta", "alpha", "charlie", "bravo", "echo"}) oNames.emplace_back(&oPool, szName);

  EXPECT_EQ(TPString8::Comparator::Compare(oNames[0], oNames[0]), 0);
  EXPECT_EQ(TPString8::Comparator::Compare(oNames[0], TPString8(oNames[0])), 0);
  const bool bFirstHigher = oNames[0].GetPooledString() > oNames[1].GetPooledString();
  EXPECT_EQ(TPString8::Comparator::Compare(oNames[0], oNames[1]), bFirstHigher ? 1 : -1);
  EXPECT_EQ(TPString8::Comparator::Compare(oNames[1], oNames[0]), bFirstHigher ? -1 : 1);

  {
    T2Map<TPString8, int, TPString8::Comparator> oMap(&m_oAllocator);
    for (size_t i = 0; i < oNames.size(); i++) oMap.Insert(oNames[i], int(i));
    const TPooledString8* pPrevious = TNULL;
    for (auto it = oMap.Begin(); it != oMap.End(); ++it)
    {
      EXPECT_LT(pPrevious, it->first.GetPooledString());
      pPrevious = it->first.GetPooledString();
    }
    // A handle made again from the text finds the entry.
    EXPECT_EQ(oMap.Find(TPString8(&oPool, "charlie"))->second, 2);
    EXPECT_EQ(CountOf(oNames[2]), 2);  // the list and the map's key
  }
  EXPECT_EQ(CountOf(oNames[2]), 1);
}

TEST_F(TPString8Test, ConcatenatesOntoAnOwnedString)
{
  TPString8Pool oPool(&m_oAllocator);
  TString8 oResult = TString8("Data/") + TPString8(&oPool, "model");
  EXPECT_STREQ(oResult.GetString(), "Data/model");
  EXPECT_STREQ((TString8("x") + TPString8()).GetString(), "x");
}

TEST_F(TPString8Test, RemovingAReferencedEntryIsReported)
{
  TPString8Pool oPool(&m_oAllocator);
  TPString8 oString(&oPool, "held");
  testsupport::TAssertCounter oCounter;

  oPool.Remove(oString.GetPooledString());
  EXPECT_TRUE(oCounter.Saw("a_pString->GetRefCount() == 0"));
  EXPECT_EQ(oPool.GetNumEntries(), 0u);  // removed all the same

  // The entry is freed at its last release; it is no longer in the index.
  oString = TPString8();
  EXPECT_TRUE(oCounter.Saw("result != End()"));
  EXPECT_EQ(m_oAllocator.Live(), 0);
}

TEST_F(TPString8Test, HandlesThatOutliveThePoolGoInert)
{
  TPString8Pool* pPool = new TPString8Pool(&m_oAllocator);
  TPString8 oSurvivor(pPool, "survivor");
  TPString8 oReleased(pPool, "released");
  TPooledString8* pEntry = oSurvivor.GetPooledString();
  oReleased = TPString8();

  delete pPool;
  EXPECT_TRUE(TPString8Pool::IsPoolDestroyed());
  // Entries still held were torn down and every block went back.
  EXPECT_EQ(m_oAllocator.Live(), 0);

  // Copying and destroying a survivor touch nothing (the sanitizer build
  // would see a read of the freed entry).
  {
    TPString8 oCopy(oSurvivor);
    EXPECT_EQ(oCopy.GetPooledString(), pEntry);
  }
  oSurvivor.SetPooledString(TNULL);
  EXPECT_EQ(oSurvivor.GetPooledString(), nullptr);

  // A new pool makes releases live again.
  TPString8Pool oPool(&m_oAllocator);
  EXPECT_FALSE(TPString8Pool::IsPoolDestroyed());
  {
    TPString8 oString(&oPool, "again");
  }
  EXPECT_EQ(oPool.GetNumEntries(), 0u);
}

TEST(TPooledString8, EntriesMadeOutsideAPoolUseTheFreeList)
{
  // Handles count only while no pool has been destroyed since one was made.
  TPString8Pool oPool(GetGlobalAllocator());
  EXPECT_EQ(TPooledString8::ms_oFreeList.GetItemSize(), TINT32(sizeof(TPooledString8)));
  TPooledString8::SetupFreeList(4, 64);
  EXPECT_GE(TPooledString8::ms_oFreeList.GetItemCount(), 4);
  EXPECT_EQ(TPooledString8::ms_oFreeList.GetGrowSize(), 64);

  TPooledString8* pLoose = new TPooledString8("loose", TNULL, TNULL);
  EXPECT_FALSE(pLoose->IsPooled());
  EXPECT_EQ(pLoose->GetRefCount(), 0);
  EXPECT_STREQ(pLoose->GetString8().GetString(), "loose");
  pLoose->Delete();
  // The item went back to the free list and comes out again.
  TPooledString8* pBlank = new TPooledString8("", TNULL, TNULL);
  EXPECT_EQ(pBlank, pLoose);

  // A handle on an entry of length 0 is empty; its last release deletes it.
  {
    TPString8 oHandle;
    oHandle.SetPooledString(pBlank);
    EXPECT_TRUE(oHandle.IsEmpty());
    EXPECT_NE(oHandle.GetPooledString(), nullptr);
    EXPECT_EQ(pBlank->GetRefCount(), 1);
  }
  TPooledString8* pNext = new TPooledString8("next", TNULL, TNULL);
  EXPECT_EQ(pNext, pBlank);
  TPooledString8 oCopy(*pNext);
  EXPECT_STREQ(oCopy.GetString8().GetString(), "next");
  EXPECT_EQ(oCopy.GetRefCount(), 0);
  pNext->Delete();
}

TEST_F(TPString8Test, ConstantsAreEmptyWithoutAPool)
{
  TPString8Pool oPool(&m_oAllocator);  // made without interning
  TPString8 oIdle(&oPool, "test_idle");
  for (const TPString8* pConstant : {&s_oIdle, &s_oWalk, &s_oIdleAgain, &s_oBlank})
  {
    EXPECT_TRUE(pConstant->IsEmpty());
    EXPECT_STREQ(pConstant->GetString(), "");
    EXPECT_NE(*pConstant, oIdle);
  }
}

TEST_F(TPString8Test, ConstantsHoldTheirEntriesWhileAPoolLives)
{
  {
    TPString8Pool oPool(1024, 0, &m_oAllocator, TNULL);
    ASSERT_FALSE(s_oIdle.IsEmpty());
    EXPECT_STREQ(s_oIdle.GetString(), "test_idle");
    EXPECT_STREQ(s_oWalk.GetString(), "test_walk");
    EXPECT_EQ(s_oIdle, s_oIdleAgain);
    EXPECT_EQ(CountOf(s_oIdle), 2);  // one reference per constant
    EXPECT_EQ(CountOf(s_oWalk), 1);
    EXPECT_TRUE(s_oBlank.IsEmpty());
    // A text without a handle leaves nothing behind.
    TBOOL bFound = TFALSE;
    TPooledString8* pString = TNULL;
    oPool.Get(pString, "test_no_handle", &bFound);
    EXPECT_FALSE(bFound);
    TPString8 oHold;
    oHold.SetPooledString(pString);
    pString->DecRefCount();

    TPString8 oIdle(&oPool, "test_idle");
    EXPECT_EQ(oIdle, s_oIdle);
    EXPECT_EQ(CountOf(s_oIdle), 3);
  }
  // The pool's destructor released the constants and freed everything.
  EXPECT_TRUE(s_oIdle.IsEmpty());
  EXPECT_EQ(s_oIdle.GetPooledString(), nullptr);
  EXPECT_EQ(s_oWalk.GetPooledString(), nullptr);
  EXPECT_EQ(m_oAllocator.Live(), 0);
}

TEST_F(TPString8Test, ASecondPoolRebindsTheConstants)
{
  testsupport::TCountingAllocator oSecondAllocator;
  {
    TPString8Pool oFirst(1024, 0, &m_oAllocator, TNULL);
    EXPECT_EQ(s_oIdle.GetPooledString()->GetStringPool(), &oFirst);
  }
  {
    TPString8Pool oSecond(1024, 0, &oSecondAllocator, TNULL);
    ASSERT_NE(s_oIdle.GetPooledString(), nullptr);
    EXPECT_EQ(s_oIdle.GetPooledString()->GetStringPool(), &oSecond);
    EXPECT_EQ(s_oWalk.GetPooledString()->GetStringPool(), &oSecond);
    EXPECT_EQ(CountOf(s_oIdle), 2);
    EXPECT_GT(oSecondAllocator.Live(), 0);
    EXPECT_EQ(m_oAllocator.Live(), 0);

    // Handles made in the second pool release normally.
    const TUINT32 uiEntries = oSecond.GetNumEntries();
    {
      TPString8 oString(&oSecond, "fresh");
      EXPECT_EQ(oSecond.GetNumEntries(), uiEntries + 1);
    }
    EXPECT_EQ(oSecond.GetNumEntries(), uiEntries);
  }
  EXPECT_EQ(oSecondAllocator.Live(), 0);
}

TEST_F(TPString8Test, AConstantWhoseTextIsPooledSharesTheEntry)
{
  TPString8Pool oPool(&m_oAllocator);
  TPString8 oWalk(&oPool, "test_walk");
  s_oConstants.Initialise(&oPool);
  EXPECT_EQ(s_oWalk, oWalk);
  EXPECT_EQ(CountOf(oWalk), 2);

  // Interning again changes nothing: the reset empties, the pass refills.
  s_oConstants.Initialise(&oPool);
  EXPECT_EQ(CountOf(oWalk), 2);
  EXPECT_EQ(CountOf(s_oIdle), 2);

  s_oConstants.Deinitialise();
  EXPECT_TRUE(s_oWalk.IsEmpty());
  EXPECT_EQ(CountOf(oWalk), 1);
  EXPECT_EQ(Keys(oPool), (std::vector<std::string>{"test_walk"}));
}

namespace {

// Holds the process-wide pool slot the way engine creation does.
struct PoolSlot : TUtil
{
  PoolSlot() = delete;
  using TUtil::CreateTPStringPool;
  using TUtil::DestroyTPStringPool;
};

}  // namespace

TEST_F(TPString8Test, TheProcessWidePool)
{
  testsupport::TAssertCounter oCounter;
  {
    // No slot before the engine is created.
    TPString8 oString("early");
    EXPECT_TRUE(oString.IsEmpty());
    EXPECT_TRUE(oCounter.Saw("ms_poStringPool != TNULL"));
    TPString8Pool oPool(&m_oAllocator);
    EXPECT_EQ(TUtil::SetTPStringPool(&oPool), nullptr);
    EXPECT_EQ(TUtil::GetTPStringPool(), nullptr);
  }
  EXPECT_EQ(oCounter.Count(), 3);
  oCounter.Clear();

  PoolSlot::CreateTPStringPool();
  EXPECT_EQ(TUtil::GetTPStringPool(), nullptr);
  EXPECT_TRUE(TPString8("before install").IsEmpty());

  TPString8Pool oPool(&m_oAllocator);
  EXPECT_EQ(TUtil::SetTPStringPool(&oPool), nullptr);
  EXPECT_EQ(TUtil::GetTPStringPool(), &oPool);

  // A second slot would lose the installed pool.
  PoolSlot::CreateTPStringPool();
  EXPECT_TRUE(oCounter.Saw("ms_poStringPool == TNULL"));
  EXPECT_EQ(TUtil::GetTPStringPool(), &oPool);

  {
    TPString8 oName("name");
    EXPECT_EQ(oName, TPString8(&oPool, "name"));
    oName = "other";
    EXPECT_STREQ(oName.GetString(), "other");
    EXPECT_EQ(Keys(oPool), (std::vector<std::string>{"other"}));
    // Assigning the handle its own text keeps the entry alive meanwhile.
    TPooledString8* pEntry = oName.GetPooledString();
    oName = oName.GetCString();
    EXPECT_EQ(oName.GetPooledString(), pEntry);
    EXPECT_EQ(CountOf(oName), 1);
    oName = static_cast<const char*>(TNULL);
    EXPECT_TRUE(oName.IsEmpty());
  }
  EXPECT_EQ(oPool.GetNumEntries(), 0u);

  EXPECT_EQ(TUtil::SetTPStringPool(TNULL), &oPool);
  PoolSlot::DestroyTPStringPool();
  EXPECT_EQ(oCounter.Count(), 1);
}

// Frees for real only when destroyed, so freed entries keep their texts and
// a stale lookup would find them.
class KeepingAllocator : public T2Allocator
{
public:
  ~KeepingAllocator()
  {
    for (void* pMem : m_oFreed) TFree(pMem);
  }
  void* Malloc(TUINT32 a_uiSize, TUINT32 a_uiAlignment) override { return TMemalign(a_uiSize, a_uiAlignment < 16 ? 16 : a_uiAlignment); }
  void* Malloc(TUINT32 a_uiSize) override { return TMalloc(a_uiSize); }
  void Free(void* a_pMem) override
  {
    if (a_pMem) m_oFreed.push_back(a_pMem);
  }
  bool CanAllocate(TUINT32) const override { return true; }
  void* TryMalloc(TUINT32 a_uiSize, TUINT32 a_uiAlignment) override { return Malloc(a_uiSize, a_uiAlignment); }
  void* TryMalloc(TUINT32 a_uiSize) override { return Malloc(a_uiSize); }
  TUINT32 GetUsedSize() const override { return 0; }
  TUINT32 GetCapacity() const override { return 0; }

private:
  std::vector<void*> m_oFreed;
};

TEST_F(TPString8Test, ManyTextsSharingCacheSlotsEachFindTheirOwnEntry)
{
  // More texts than the pool remembers recent lookups for, so many share a
  // slot; entries that go and come back must never be found stale.
  KeepingAllocator oAllocator;
  TPString8Pool oPool(&oAllocator);
  constexpr int kTexts = 40000;
  std::vector<std::string> oTexts;
  for (int i = 0; i < kTexts; i++) oTexts.push_back("text_" + std::to_string(i * 7919 % 100003));
  std::vector<TPString8> oHandles;
  for (const std::string& rText : oTexts) oHandles.emplace_back(&oPool, rText.c_str());

  std::mt19937 oRandom(5);
  for (int iStep = 0; iStep < 200000; iStep++)
  {
    const size_t uiIndex = oRandom() % kTexts;
    const char* szText = oTexts[uiIndex].c_str();
    if (oRandom() % 8 == 0)
    {
      // Drop the entry and make it again: a new entry in the index.
      oHandles[uiIndex] = TPString8();
      TBOOL bFound = TFALSE;
      TPooledString8* pString = TNULL;
      oPool.Get(pString, szText, &bFound);
      ASSERT_FALSE(bFound) << szText;
      oHandles[uiIndex] = pString;
      pString->DecRefCount();
    }
    TBOOL bFound = TFALSE;
    TPString8 oLookup(&oPool, szText);
    ASSERT_EQ(oLookup.GetPooledString(), oHandles[uiIndex].GetPooledString()) << szText;
    ASSERT_STREQ(oLookup.GetString(), szText);
    ASSERT_EQ(CountOf(oLookup), 2);
    TPooledString8* pString = TNULL;
    oPool.Get(pString, szText, &bFound);
    EXPECT_TRUE(bFound);
    pString->DecRefCount();
  }
  EXPECT_EQ(oPool.GetNumEntries(), TUINT32(kTexts));
  oHandles.clear();
  EXPECT_EQ(oPool.GetNumEntries(), 0u);
}
