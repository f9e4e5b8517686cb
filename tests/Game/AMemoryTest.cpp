/*
 * Checks how named pools are carved out of the global memory block and how each pool's allocator
 * picks the block it serves from. An allocator exists before its pool does: CreatePool binds it to
 * a new block, DestroyPool unbinds it, and while unbound it uses whichever block is global at the
 * time. The helpers judge this from outside, by address range and by the used bytes of a block.
 * Pools and the global block are state shared by the whole process, so each test destroys the
 * pools it creates and puts back the global block it swaps.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "AMemory.h"
#include "support/TAssertCounter.h"
#include "support/TStdoutCapture.h"
#include "support/THeapInfo.h"

using namespace Vorlen;

namespace {

TUINT32 UsedIn(TMemory::MemBlock* a_pBlock)
{
  return testsupport::HeapInfo(a_pBlock).m_uiTotalUsed;
}

// The range is half open and starts at the MemBlock itself, since m_uiTotalSize is counted from
// that address: the first byte past the block is already outside.
bool Inside(const void* a_pMem, const TMemory::MemBlock* a_pBlock)
{
  const char* pStart = reinterpret_cast<const char*>(a_pBlock);
  return a_pMem >= pStart && a_pMem < pStart + a_pBlock->m_uiTotalSize;
}

TMemory::MemBlock* GlobalBlock()
{
  return TMemory::GetMemory()->GetGlobalBlock();
}

}  // namespace

TEST(AMemory, PoolTable)
{
  struct Row
  {
    const char* m_szName;
    TUINT32 m_uiSize;
  };
  // Rows are matched to POOL values by position, so a new pool needs its row at the same index. A
  // forgotten last row would be zero-filled, and its null name would fail the comparison.
  const Row aExpected[AMemory::POOL_NUMOF] = {
      {"POOL_None", 0},         {"POOL_StringPool", 1048576}, {"POOL_Misc", 524288},  {"POOL_Collision", 32768},
      {"POOL_Sound", 262144},   {"POOL_Debug", 16384000},     {"POOL_MemTrace", 1024}, {"POOL_Viewport", 16384},
  };
  for (TINT32 i = 0; i < AMemory::POOL_NUMOF; i++)
  {
    SCOPED_TRACE(i);
    EXPECT_STREQ(AMemory::ms_aPoolDefinitions[i].m_szName, aExpected[i].m_szName);
    EXPECT_EQ(AMemory::ms_aPoolDefinitions[i].m_uiSize, aExpected[i].m_uiSize);
    EXPECT_EQ(AMemory::ms_aPoolDefinitions[i].m_iParentPool, i) << "every pool hangs off the global block";
  }
}

TEST(AMemory, PoolsAreNamedBlocksOfTheHeapAndServeTheirAllocations)
{
  for (AMemory::POOL ePool : {AMemory::POOL_StringPool, AMemory::POOL_Misc, AMemory::POOL_Collision, AMemory::POOL_Sound,
                              AMemory::POOL_Debug, AMemory::POOL_MemTrace, AMemory::POOL_Viewport})
  {
    const AMemory::PoolDefinition& rDefinition = AMemory::ms_aPoolDefinitions[ePool];
    SCOPED_TRACE(rDefinition.m_szName);
    // Fetched before the pool exists, so that the later comparison can show that creating the pool
    // rebinds this same object and pointers held by callers stay good.
    T2Allocator* pAllocator = AMemory::GetAllocator(ePool);
    ASSERT_EQ(AMemory::GetMemBlock(ePool), nullptr);

    AMemory::CreatePool(ePool);
    TMemory::MemBlock* pBlock = AMemory::GetMemBlock(ePool);
    ASSERT_NE(pBlock, nullptr);
    EXPECT_STREQ(pBlock->m_szName, rDefinition.m_szName);
    EXPECT_EQ(pBlock->m_uiTotalSize, rDefinition.m_uiSize);
    EXPECT_TRUE(Inside(pBlock, GlobalBlock())) << "carved out of the global block";
    EXPECT_EQ(AMemory::GetAllocator(ePool), pAllocator) << "the allocator object stays";

    // Sampled after CreatePool, because the pool's own block is already taken from the global one.
    // From here on, allocations in the pool must not move this figure.
    const TUINT32 uiGlobalUsed = UsedIn(GlobalBlock());
    // The requests must stay small: 96 + 100 + 32 = 228 bytes, plus padding and bookkeeping, have
    // to fit even in the 1024 bytes of POOL_MemTrace.
    void* pPlain = pAllocator->Malloc(96);
    void* pAligned = pAllocator->Malloc(100, 64);
    void* pTried = pAllocator->TryMalloc(32);
    ASSERT_TRUE(pPlain && pAligned && pTried);
    EXPECT_TRUE(Inside(pPlain, pBlock));
    EXPECT_TRUE(Inside(pAligned, pBlock));
    EXPECT_TRUE(Inside(pTried, pBlock));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pAligned) % 64, 0u);
    EXPECT_GT(UsedIn(pBlock), 0u);
    EXPECT_EQ(UsedIn(GlobalBlock()), uiGlobalUsed);
    // These queries don't reflect the pool: three allocations are live, yet used size and capacity
    // read 0, and 1 GiB is accepted though the largest pool has 16384000 bytes. Use the heap info
    // of the block for real figures.
    EXPECT_EQ(pAllocator->GetUsedSize(), 0u);
    EXPECT_EQ(pAllocator->GetCapacity(), 0u);
    EXPECT_TRUE(pAllocator->CanAllocate(1u << 30));
    pAllocator->Free(pPlain);
    pAllocator->Free(pAligned);
    pAllocator->Free(pTried);
    EXPECT_EQ(UsedIn(pBlock), 0u);
    EXPECT_TRUE(TMemory::TestMemIntegrity(pBlock));

    AMemory::DestroyPool(ePool);
    EXPECT_EQ(AMemory::GetMemBlock(ePool), nullptr);
    // Unbound again: the allocator serves from the global block.
    const TUINT32 uiGlobalBefore = UsedIn(GlobalBlock());
    void* pGlobal = pAllocator->Malloc(96);
    EXPECT_GT(UsedIn(GlobalBlock()), uiGlobalBefore);
    pAllocator->Free(pGlobal);
    EXPECT_TRUE(TMemory::TestMemIntegrity(TNULL));
  }
}

TEST(AMemory, UnboundAllocatorsFollowTheGlobalBlockAndBoundOnesDoNot)
{
  TMemory* pMemory = TMemory::GetMemory();
  TMemory::MemBlock* pScratch = pMemory->CreateMemBlock(65536, "Scratch", TNULL, 0);
  ASSERT_NE(pScratch, nullptr);
  AMemory::CreatePool(AMemory::POOL_Misc);
  TMemory::MemBlock* pMisc = AMemory::GetMemBlock(AMemory::POOL_Misc);

  // SetGlobalBlock hands back the block it replaces, which is kept to restore it before the checks
  // below.
  TMemory::MemBlock* pPrevious = pMemory->SetGlobalBlock(pScratch);
  void* pDebug = AMemory::GetAllocator(AMemory::POOL_Debug)->Malloc(64);
  void* pMisc1 = AMemory::GetAllocator(AMemory::POOL_Misc)->Malloc(64);
  EXPECT_EQ(pMemory->SetGlobalBlock(pPrevious), pScratch);

  EXPECT_TRUE(Inside(pDebug, pScratch)) << "POOL_Debug is never created: it takes the current global block";
  EXPECT_TRUE(Inside(pMisc1, pMisc));
  // The global block is the old one again by now, yet the memory must return to pScratch, where it
  // came from; the used count of 0 below proves it.
  AMemory::GetAllocator(AMemory::POOL_Debug)->Free(pDebug);
  AMemory::GetAllocator(AMemory::POOL_Misc)->Free(pMisc1);
  EXPECT_EQ(UsedIn(pScratch), 0u);

  AMemory::DestroyPool(AMemory::POOL_Misc);
  pMemory->DestroyMemBlock(pScratch);
}

TEST(AMemory, OutOfMemoryReportNamesTheBlock)
{
  // The handler is called directly through the derived type, so no block has to be filled up to
  // get the report.
  AMemoryPoolAllocator* pAllocator = static_cast<AMemoryPoolAllocator*>(AMemory::GetAllocator(AMemory::POOL_Collision));
  {
    testsupport::TStdoutCapture oCapture;
    EXPECT_EQ(pAllocator->OnOutOfMemory(16, 4), nullptr);
    EXPECT_NE(oCapture.Text().find("Out of Vorlen Memory on block [Vorlen]\n"), std::string::npos) << oCapture.Text();
  }
  AMemory::CreatePool(AMemory::POOL_Collision);
  {
    testsupport::TStdoutCapture oCapture;
    EXPECT_EQ(pAllocator->OnOutOfMemory(16, 4), nullptr);
    EXPECT_NE(oCapture.Text().find("Out of Vorlen Memory on block [POOL_Collision]\n"), std::string::npos) << oCapture.Text();
  }
  AMemory::DestroyPool(AMemory::POOL_Collision);
}

TEST(AMemory, BadIdsAndUnpairedCallsAreRefused)
{
  // Four calls with a bad id give four asserts, one each; -1 tries the lower bound and POOL_NUMOF
  // the upper.
  testsupport::TAssertCounter oCounter;
  AMemory::CreatePool(AMemory::POOL_NUMOF);
  EXPECT_EQ(AMemory::GetAllocator(static_cast<AMemory::POOL>(-1)), nullptr);
  EXPECT_EQ(AMemory::GetMemBlock(AMemory::POOL_NUMOF), nullptr);
  AMemory::DestroyPool(AMemory::POOL_NUMOF);
  EXPECT_EQ(oCounter.Count(), 4);
  EXPECT_TRUE(oCounter.Saw("a_ePool >= POOL_None && a_ePool < POOL_NUMOF"));

  oCounter.Clear();
  AMemory::DestroyPool(AMemory::POOL_Sound);
  EXPECT_EQ(oCounter.Count(), 1) << "destroying a pool that does not exist";
  // A valid creation adds no assert, so the count goes from 1 to 2 only through the repeated call.
  AMemory::CreatePool(AMemory::POOL_Sound);
  TMemory::MemBlock* pBlock = AMemory::GetMemBlock(AMemory::POOL_Sound);
  AMemory::CreatePool(AMemory::POOL_Sound);
  EXPECT_EQ(oCounter.Count(), 2) << "creating a pool that exists";
  EXPECT_EQ(AMemory::GetMemBlock(AMemory::POOL_Sound), pBlock) << "the first block is kept";
  // One destroy is enough after two creates: the calls aren't reference counted.
  AMemory::DestroyPool(AMemory::POOL_Sound);
  EXPECT_EQ(AMemory::GetMemBlock(AMemory::POOL_Sound), nullptr);
}
