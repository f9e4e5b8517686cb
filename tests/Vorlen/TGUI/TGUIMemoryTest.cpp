/*
 * Exercises an arena allocator for GUI objects, both through the process-wide arena behind the
 * static TGUIMemory calls and through small local TGUIMemoryArena objects whose blocks are easy to
 * fill. Use of the heap is seen only as a difference: a test reads the allocation count, acts, and
 * compares. The shared arena and its on/off switch outlive a test, so tests that need a known
 * start release the arena first, and the fixture resets both afterwards.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "Core/TMemory.h"
#include "TGUI/TGUIMemory.h"
#include "support/TAssertCounter.h"
#include "support/THeapInfo.h"

using namespace Vorlen;

namespace guimemorytest {

// The field's name suggests something else, but the tests rely on it rising by one for a heap
// allocation and falling by one for a heap free.
TUINT32 HeapAllocations()
{
  return testsupport::HeapInfo().m_uiNumProcesses;
}

// Deriving from TGUIMemory sends new through the arena. The payload makes a Probe at least 4000
// bytes, so it can't fit once a plain request for 4000 has failed, and the counter shows whether a
// constructor ran.
struct Probe : public TGUIMemory
{
  Probe() { ms_iMade++; }
  char aPayload[4000];
  static int ms_iMade;
};
int Probe::ms_iMade = 0;

// The process-wide arena is left empty and switched on, as the other tests
// expect it.
class TGUIMemoryTest : public testing::Test
{
protected:
  void TearDown() override
  {
    TGUIMemory::GetArena().Release();
    TGUIMemory::SetUseArena(TTRUE);
  }
};

}  // namespace guimemorytest

using namespace guimemorytest;

TEST_F(TGUIMemoryTest, AllocationsFollowEachOtherAndFreeingThemChangesNothing)
{
  TGUIMemory::GetArena().Release();
  TGUIMemory::SetUseArena(TTRUE);
  // Read after the release, so that the blocks given back there don't hide the one taken next.
  const TUINT32 uiHeap = HeapAllocations();
  char* pA = static_cast<char*>(TGUIMemory::Allocate(100));
  char* pB = static_cast<char*>(TGUIMemory::Allocate(100));
  ASSERT_TRUE(pA && pB);
  // 100 bytes are rounded up to the next multiple of 16, which is 112.
  EXPECT_EQ(pB - pA, 112);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(pA) % 16, 0u);
  // One block taken from the heap; freeing arena memory gives nothing back.
  EXPECT_EQ(HeapAllocations(), uiHeap + 1);
  TGUIMemory::Free(pA);
  TGUIMemory::Free(pB);
  EXPECT_EQ(HeapAllocations(), uiHeap + 1);
  char* pC = static_cast<char*>(TGUIMemory::Allocate(10));
  // Had the frees moved the arena's position back, this address would not lie one 112-byte step
  // after pB.
  EXPECT_EQ(pC - pB, 112);
}

TEST_F(TGUIMemoryTest, ARequestThatDoesNotFitStartsTheNextBlockAndRewindReusesTheBlocks)
{
  TGUIMemoryArena oArena(1024, 4096, 0);
  char* pFirst = static_cast<char*>(oArena.Allocate(1000, 4));
  // The first request leaves 1024 - 1000 = 24 bytes, too few for these 100.
  char* pSecond = static_cast<char*>(oArena.Allocate(100, 4));
  ASSERT_TRUE(pFirst && pSecond);
  EXPECT_EQ(oArena.GetNumBlocks(), 2u);
  EXPECT_FALSE(pSecond >= pFirst && pSecond < pFirst + 1024);
  // The rest of the first block is not used again before a rewind.
  char* pThird = static_cast<char*>(oArena.Allocate(8, 4));
  EXPECT_EQ(pThird, pSecond + 100);
  EXPECT_TRUE(oArena.Contains(pFirst + 999));
  EXPECT_FALSE(oArena.Contains(pFirst + 1024));

  oArena.Rewind();
  EXPECT_EQ(oArena.GetNumAllocations(), 0u);
  // A rewind keeps the blocks and their order, so the same requests give the same addresses.
  EXPECT_EQ(oArena.Allocate(1000, 4), pFirst);
  EXPECT_EQ(oArena.Allocate(100, 4), pSecond);
  EXPECT_EQ(oArena.GetNumBlocks(), 2u);
  oArena.Release();
  EXPECT_EQ(oArena.GetNumBlocks(), 0u);
  EXPECT_FALSE(oArena.Contains(pFirst));
}

TEST_F(TGUIMemoryTest, TheBlockPastTheLimitIsNeverMade)
{
  // Each request for 1000 bytes needs a block of its own, so the limit of 32 * 1024 serves exactly
  // 32. The bound of 100 ends the loop should the arena never refuse.
  TGUIMemoryArena oArena(1024, 32 * 1024, TGUIMemoryArena::FLAG_ALIGNED_BLOCKS);
  int iServed = 0;
  while (oArena.Allocate(1000, 32) && iServed < 100) iServed++;
  EXPECT_EQ(iServed, 32);
  EXPECT_EQ(oArena.GetNumBlocks(), 32u);
  // Even one byte is refused: the failed request has already given up the rest of the last block.
  EXPECT_EQ(oArena.Allocate(1, 1), nullptr);
  EXPECT_EQ(oArena.GetNumBlocks(), 32u);
  oArena.Release();
}

TEST_F(TGUIMemoryTest, ObjectsFromAFullArenaAreNullAndLargeRequestsComeFromTheHeap)
{
  TGUIMemory::GetArena().Release();
  // A request larger than a block: the arena refuses it, the heap serves it.
  EXPECT_EQ(TGUIMemory::GetArena().Allocate(TGUIMemory::BLOCK_SIZE + 1, 16), nullptr);
  const TUINT32 uiHeap = HeapAllocations();
  void* pLarge = TGUIMemory::Allocate(TGUIMemory::BLOCK_SIZE + 1);
  ASSERT_NE(pLarge, nullptr);
  EXPECT_FALSE(TGUIMemory::GetArena().Contains(pLarge));
  EXPECT_EQ(HeapAllocations(), uiHeap + 1);
  TGUIMemory::Free(pLarge);
  EXPECT_EQ(HeapAllocations(), uiHeap);

  // Fill every block; an object then comes back null and is not constructed.
  while (TGUIMemory::Allocate(4000)) {}
  EXPECT_EQ(TGUIMemory::GetArena().GetNumBlocks(), TGUIMemory::TOTAL_SIZE / TGUIMemory::BLOCK_SIZE);
  const int iMade = Probe::ms_iMade;
  Probe* pProbe = new Probe;
  EXPECT_EQ(pProbe, nullptr);
  EXPECT_EQ(Probe::ms_iMade, iMade);
  Probe* pArray = new Probe[2];
  EXPECT_EQ(pArray, nullptr);
}

TEST_F(TGUIMemoryTest, WithTheSwitchOffTheHeapServesAndEachPointerGoesBackWhereItCameFrom)
{
  TGUIMemory::GetArena().Release();
  TGUIMemory::SetUseArena(TTRUE);
  void* pArena = TGUIMemory::Allocate(64);
  TGUIMemory::SetUseArena(TFALSE);
  const TUINT32 uiHeap = HeapAllocations();
  void* pHeap = TGUIMemory::Allocate(64);
  EXPECT_FALSE(TGUIMemory::GetArena().Contains(pHeap));
  EXPECT_EQ(HeapAllocations(), uiHeap + 1);
  // An arena pointer freed with the switch off never reaches the heap.
  testsupport::TAssertCounter oAsserts;
  TGUIMemory::Free(pArena);
  EXPECT_EQ(HeapAllocations(), uiHeap + 1);
  // The switch is back on before the heap pointer is freed, so the free must go by the address and
  // not by the current setting.
  TGUIMemory::SetUseArena(TTRUE);
  TGUIMemory::Free(pHeap);
  EXPECT_EQ(HeapAllocations(), uiHeap);
  EXPECT_EQ(oAsserts.Count(), 0) << oAsserts.Describe();
}
