/*
 * Exercises the engine heap end to end: how a request is rounded to a node size, which hole it
 * takes, how frees merge, and how failures are reported. Many tests lay a private block into
 * memory taken from the global heap, so the counts read back through the block's info are exact
 * and untouched by other allocations. The global manager is shared state, so a test that swaps the
 * global block or the quarantine bound has to put it back. Sanitizer builds add tests of poisoning
 * and of the quarantine that delays reuse of freed nodes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>

#include "Core/TMemory.h"
#if defined(VORLEN_ASAN)
#include <sanitizer/asan_interface.h>
#endif
#include "Core/TPtr32.h"
#include "support/TAssertCounter.h"
#include "Win32/Win32Layer.h"

using namespace Vorlen;

namespace {

// A node's header lies directly before the memory handed out, so sizes in these tests count it
// once for each node involved.
constexpr TUINT32 kHeader = TMemory::kNodeHeaderSize;

// A block laid into memory taken from the heap, released with the fixture.
// The quarantine of the sanitizer builds is off meanwhile: these tests look
// at the holes frees make.
class MemBlockFixture : public ::testing::Test
{
protected:
  // The call answers the earlier bound, which TearDown sets again. Tests that want the quarantine
  // set their own bound after this or do without the fixture.
  void SetUp() override { m_uiQuarantine = g_pMemory->SetQuarantineSize(0); }
  TMemory::MemBlock* MakeBlock(TUINT32 a_uiSize, const char* a_szName = "Test")
  {
    void* pMem = TMalloc(a_uiSize);
    // Recorded before the block is made, so the buffer is released even when no slot is left and
    // the creation answers null.
    m_oBuffers.push_back(pMem);
    TMemory::MemBlock* pBlock = g_pMemory->CreateMemBlockInPlace(pMem, a_uiSize, a_szName);
    m_oBlocks.push_back(pBlock);
    return pBlock;
  }

  void* Alloc(TMemory::MemBlock* a_pBlock, TUINT32 a_uiSize, TUINT32 a_uiAlignment = 16)
  {
    return g_pMemory->Alloc(a_uiSize, a_uiAlignment, a_pBlock, nullptr, -1);
  }

  // A null block stands for the current global block, which
  // GlobalBlockServesPlainAllocationsAndFreesFindTheirOwner uses.
  static TMemory::MemInfo Info(TMemory::MemBlock* a_pBlock)
  {
    TMemory::MemInfo oInfo;
    TMemory::GetMemInfo(oInfo, a_pBlock);
    return oInfo;
  }

  void TearDown() override
  {
    // Blocks go before the buffers they lie in, because both this test of m_pSlot and FreeMemBlock
    // read the block's own header. Null entries come from refused creations, and a block without a
    // slot was already released by its test.
    for (TMemory::MemBlock* pBlock : m_oBlocks)
      if (pBlock && pBlock->m_pSlot) g_pMemory->FreeMemBlock(pBlock);
    for (void* pMem : m_oBuffers) TFree(pMem);
    g_pMemory->SetQuarantineSize(m_uiQuarantine);
  }

  TUINT32 m_uiQuarantine = 0;
  std::vector<void*> m_oBuffers;
  std::vector<TMemory::MemBlock*> m_oBlocks;
};

// Collects the debug output for as long as it lives. The sink holds this object's address, so it
// must not be copied or moved, and the destructor clears the sink instead of restoring an earlier
// one, so two captures must not overlap.
struct MemoryDebugCapture
{
  std::string oText;
  MemoryDebugCapture() { Win32Layer::SetDebugOutputSink(&Sink, this); }
  ~MemoryDebugCapture() { Win32Layer::SetDebugOutputSink(nullptr, nullptr); }
  static void Sink(const char* a_szText, void* a_pUser) { static_cast<MemoryDebugCapture*>(a_pUser)->oText += a_szText; }
};

}  // namespace

TEST(TMemory, MapSizeToFreeListFollowsTheClassTable)
{
  // Each class reaches up to four times the bound of the one before: 8, 32, 128 and so on to
  // 131072. The pairs sit on both sides of these bounds. Size 0 lands in the last class together
  // with the huge sizes.
  const std::array<std::pair<TUINT32, TUINT32>, 20> aCases = {{{1, 0},       {4, 0},       {8, 0},      {12, 1},     {32, 1},
                                                                {33, 2},      {128, 2},     {129, 3},    {512, 3},    {516, 4},
                                                                {2048, 4},    {2052, 5},    {8192, 5},   {8196, 6},   {32768, 6},
                                                                {32772, 7},   {131072, 7},  {131073, 8}, {0, 8},      {0xFFFFFFF0u, 8}}};
  for (auto [uiSize, uiClass] : aCases) EXPECT_EQ(TMemory::MapSizeToFreeList(uiSize), uiClass) << "size " << uiSize;
}

TEST(TMemory, HeapAddressesFit32BitsAndAreAligned)
{
  void* pSmall = TMalloc(1);
  // The two overloads take their arguments in opposite order: this one asks for 100 bytes on a
  // 64-byte boundary, the next for a 256-byte boundary and 100 bytes. Swapping them would still
  // compile.
  void* pAligned = TMemalign(100, 64);
  void* pAligned2 = TMemalign(256, 100, nullptr);
  int* pNew = new int(5);
  for (void* pMem : {pSmall, pAligned, pAligned2, static_cast<void*>(pNew)})
  {
    ASSERT_NE(pMem, nullptr);
    // Stricter than 32 bits: the top bit must be clear as well.
    EXPECT_LT(reinterpret_cast<uintptr_t>(pMem), uintptr_t(1) << 31);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pMem) % 16, 0u);
  }
  EXPECT_EQ(reinterpret_cast<uintptr_t>(pAligned) % 64, 0u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(pAligned2) % 256, 0u);
  TFree(pSmall);
  TFree(pAligned);
  TFree(pAligned2);
  delete pNew;
}

TEST(TPtr32, RoundTripsHeapAndStaticAddressesAndRefusesHighOnes)
{
  static int s_iStatic = 7;
  int* pHeap = new int(3);
  TPtr32<int> oHeap = pHeap;
  // A static's address has to fit into 32 bits too, so this also depends on the program's image
  // being loaded low.
  TPtr32<int> oStatic = &s_iStatic;
  EXPECT_EQ(oHeap.Get(), pHeap);
  EXPECT_EQ(*oStatic, 7);
  EXPECT_EQ(oHeap.GetRaw(), TUINT32(reinterpret_cast<uintptr_t>(pHeap)));

  testsupport::TAssertCounter oCounter;
  // This address needs 33 bits. Cutting it to 0x23456789 would point at unrelated memory, so the
  // pointer asserts once and holds null instead.
  TPtr32<int> oHigh = reinterpret_cast<int*>(uintptr_t(0x123456789ull));
  EXPECT_EQ(oCounter.Count(), 1);
  EXPECT_EQ(oHigh.Get(), nullptr);
  delete pHeap;
}

TEST_F(MemBlockFixture, FreshBlockReportsOneHole)
{
  const TUINT32 uiSize = 65536;
  TMemory::MemBlock* pBlock = MakeBlock(uiSize);
  ASSERT_NE(pBlock, nullptr);
  EXPECT_STREQ(pBlock->m_szSignature, "#MB_uID");
  EXPECT_STREQ(pBlock->m_szName, "Test");

  TMemory::MemInfo oInfo = Info(pBlock);
  EXPECT_EQ(oInfo.m_uiTotalSize, uiSize);
  EXPECT_EQ(oInfo.m_uiLogicTotalSize, uiSize);
  // What a fresh block can give out is its size less the block's own overhead, and all of it is a
  // single hole, so the largest and smallest hole agree.
  EXPECT_EQ(oInfo.m_uiTotalFree, uiSize - TMemory::kBlockOverhead);
  EXPECT_EQ(oInfo.m_uiNumHoles, 1u);
  EXPECT_EQ(oInfo.m_uiLargestHole, uiSize - TMemory::kBlockOverhead);
  EXPECT_EQ(oInfo.m_uiSmallestHole, uiSize - TMemory::kBlockOverhead);
  EXPECT_EQ(oInfo.m_uiNumProcesses, 0u);
  EXPECT_EQ(oInfo.m_uiTotalUsed, 0u);
  // The minimum starts at the highest value and stays there while nothing is allocated; a reader
  // has to look at m_uiNumProcesses first.
  EXPECT_EQ(oInfo.m_uiSmallestProcess, 0xFFFFFFFFu);
  EXPECT_EQ(oInfo.m_uiBaseOverhead, TMemory::kFreshBaseOverhead);
  // The node overhead counts the header of the one free node on top of the base overhead, while
  // the logical use below leaves that header out.
  EXPECT_EQ(oInfo.m_uiNodeOverhead, TMemory::kFreshBaseOverhead + kHeader);
  EXPECT_EQ(oInfo.m_uiLogicTotalUsed, TMemory::kFreshBaseOverhead);
  EXPECT_TRUE(TMemory::TestMemIntegrity(pBlock));
}

TEST_F(MemBlockFixture, SmallRemaindersGoToTheAllocationLargerOnesSplit)
{
  TMemory::MemBlock* pBlock = MakeBlock(4096);
  // A split needs room for a new header and the smallest node. With 16 bytes over there is no room
  // even for the header, so the allocation keeps them; with 32 over, 24 go to the header and 8
  // remain as the hole. The red zone is subtracted from the requests because the heap adds it
  // again.
  const TUINT32 uiHole = 4096 - TMemory::kBlockOverhead;

  // Leaving 16 bytes takes the whole hole.
  void* pWhole = Alloc(pBlock, uiHole - 16 - TMemory::kRedZone);
  ASSERT_NE(pWhole, nullptr);
  TMemory::MemInfo oInfo = Info(pBlock);
  EXPECT_EQ(oInfo.m_uiNumHoles, 0u);
  EXPECT_EQ(oInfo.m_uiTotalUsed, uiHole);
  // Gives back the whole hole, so the second half starts from the same state as the first.
  g_pMemory->Free(pWhole);

  // Leaving 32 bytes splits off a hole of 8.
  void* pSplit = Alloc(pBlock, uiHole - 32 - TMemory::kRedZone);
  ASSERT_NE(pSplit, nullptr);
  oInfo = Info(pBlock);
  EXPECT_EQ(oInfo.m_uiNumHoles, 1u);
  EXPECT_EQ(oInfo.m_uiLargestHole, 8u);
  EXPECT_EQ(oInfo.m_uiTotalUsed, uiHole - 32);
  EXPECT_TRUE(TMemory::TestMemIntegrity(pBlock));
}

TEST_F(MemBlockFixture, TinyRequestsAndSmallAlignmentsStillGiveAlignedNodes)
{
  TMemory::MemBlock* pBlock = MakeBlock(4096);
  for (TUINT32 uiAlignment : {1u, 4u, 8u, 16u})
  {
    // A request of zero bytes still gets a node of its own, and an alignment below 16 is raised to
    // 16.
    void* pMem = Alloc(pBlock, 0, uiAlignment);
    ASSERT_NE(pMem, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pMem) % 16, 0u);
  }
  void* p64 = Alloc(pBlock, 10, 64);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(p64) % 64, 0u);
  TMemory::MemInfo oInfo = Info(pBlock);
  EXPECT_GE(oInfo.m_uiSmallestProcess, TMemory::kMinNodeSize);
  EXPECT_TRUE(TMemory::TestMemIntegrity(pBlock));
}

TEST_F(MemBlockFixture, AdjacentFreesMergeInAnyOrder)
{
  // All six orders of freeing three neighbours, so a node meets a hole on its left, on its right,
  // on both sides and on neither.
  const std::array<std::array<int, 3>, 6> aOrders = {{{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}}};
  for (const auto& aOrder : aOrders)
  {
    TMemory::MemBlock* pBlock = MakeBlock(8192);
    void* pLeft = Alloc(pBlock, 40);
    void* apMiddle[3] = {Alloc(pBlock, 40), Alloc(pBlock, 72), Alloc(pBlock, 104)};
    // Keeps the middle three apart from the free tail. Without it they would merge with the tail
    // and the hole count would not rise.
    void* pRight = Alloc(pBlock, 40);
    ASSERT_NE(pRight, nullptr);
    const TUINT32 uiHolesBefore = Info(pBlock).m_uiNumHoles;  // the tail hole

    for (int iIndex : aOrder) EXPECT_TRUE(g_pMemory->Free(apMiddle[iIndex]));
    TMemory::MemInfo oInfo = Info(pBlock);
    EXPECT_EQ(oInfo.m_uiNumHoles, uiHolesBefore + 1);
    // Merging three nodes leaves one header in use and turns the other two into free space.
    // Without a red zone that is 40 + 72 + 104 + 2 * 24 = 264 bytes.
    EXPECT_EQ(oInfo.m_uiSmallestHole,
              TMemory::GetAllocationSize(40) + TMemory::GetAllocationSize(72) + TMemory::GetAllocationSize(104) + 2 * kHeader);
    EXPECT_TRUE(TMemory::TestMemIntegrity(pBlock));

    // With both guards gone the block must be one hole again, the same size as when it was fresh.
    g_pMemory->Free(pLeft);
    g_pMemory->Free(pRight);
    oInfo = Info(pBlock);
    EXPECT_EQ(oInfo.m_uiNumHoles, 1u);
    EXPECT_EQ(oInfo.m_uiLargestHole, 8192 - TMemory::kBlockOverhead);
  }
}

TEST(TMemory, AllocationSizesKeepNodesOn16ByteSteps)
{
  // A size too close to the 32-bit limit gives 0. That cannot be confused with a real node size,
  // since the smallest is 8.
  EXPECT_EQ(TMemory::GetAllocationSize(0xFFFFFFF0u), 0u);
  if (TMemory::kRedZone != 0) GTEST_SKIP() << "sizes include the sanitizer's red zone";
  // Node sizes are 8 more than a multiple of 16, so that with the 24-byte header the next node
  // starts on a 16-byte boundary again. A request of 9 becomes 24, and 24 + 24 = 48.
  const std::pair<TUINT32, TUINT32> aCases[] = {{0, 8}, {1, 8}, {8, 8}, {9, 24}, {24, 24}, {25, 40}, {1000, 1000}, {1001, 1016}};
  for (auto [uiSize, uiNode] : aCases) EXPECT_EQ(TMemory::GetAllocationSize(uiSize), uiNode) << uiSize;
}

#if defined(VORLEN_ASAN)
TEST_F(MemBlockFixture, OverrunsAndUseAfterFreeInsideTheHeapAreCaught)
{
  // A private block, so nothing else reuses the freed memory.
  TMemory::MemBlock* pBlock = MakeBlock(4096);
  char* pKeep = static_cast<char*>(Alloc(pBlock, 40));
  char* pMem = static_cast<char*>(Alloc(pBlock, 40));
  char* pAfter = static_cast<char*>(Alloc(pBlock, 40));
  // Index 40 is the first byte past the request. The death test runs the write in a child process,
  // so the block here stays intact for the checks that follow.
  EXPECT_DEATH(pMem[40] = 1, "use-after-poison");
  g_pMemory->Free(pMem);
  // The fixture has turned the quarantine off, so this node is a hole by now. Only memory from
  // byte 8 on is checked here; the quarantine test below covers the first word.
  EXPECT_DEATH(pMem[8] = 1, "use-after-poison");
  EXPECT_DEATH(pAfter[100] = 1, "use-after-poison");  // free space at the block's end
  (void)pKeep;
}
#endif

#if defined(VORLEN_ASAN)
// The quarantine: a freed node stays allocated and wholly poisoned (its
// first word too) while the heap serves other requests elsewhere, until
// later frees push it out, oldest first.
TEST(TMemoryQuarantine, AFreedBlockStaysPoisonedWhileItsSizeIsServedElsewhere)
{
  // The test needs the quarantine at its normal setting, so it uses plain TEST instead of the
  // fixture, which would set it to zero.
  ASSERT_GT(g_pMemory->GetQuarantineSize(), 0u);
  char* pFreed = new char[48];
  delete[] pFreed;
  char* pNext = new char[48];
  EXPECT_NE(pNext, pFreed);
  EXPECT_TRUE(__asan_address_is_poisoned(pFreed)) << "its first word too (an object's table pointer)";
  EXPECT_TRUE(__asan_address_is_poisoned(pFreed + 40));
  // The volatile read keeps the compiler from dropping a load whose result is unused.
  EXPECT_DEATH((void)*reinterpret_cast<volatile char*>(pFreed), "use-after-poison");
  delete[] pNext;
}

TEST_F(MemBlockFixture, TheQuarantineHoldsItsBoundAndLetsTheOldestGoFirst)
{
  TMemory::MemBlock* pBlock = MakeBlock(65536);
  // The quarantine counts whole nodes, header included, so the bound has to be worked out the same
  // way to hold exactly four.
  const TUINT32 uiNode = kHeader + TMemory::GetAllocationSize(100);
  g_pMemory->SetQuarantineSize(4 * uiNode);
  std::vector<char*> oFreed;
  for (int i = 0; i < 8; i++) oFreed.push_back(static_cast<char*>(Alloc(pBlock, 100)));
  char* pKeep = static_cast<char*>(Alloc(pBlock, 100));  // no merge with the tail hole
  for (char* pMem : oFreed) g_pMemory->Free(pMem);

  // Eight frees against a bound of four: nodes 0 to 3 were pushed out and 4 to 7 are still held.
  EXPECT_EQ(g_pMemory->GetQuarantinedBytes(), 4 * uiNode);
  for (int i = 4; i < 8; i++) EXPECT_TRUE(__asan_address_is_poisoned(oFreed[i])) << i;
  // The four oldest are one hole again, reused first.
  EXPECT_EQ(Alloc(pBlock, 100), oFreed[0]);
  EXPECT_TRUE(TMemory::TestMemIntegrity(pBlock));

  // A node larger than the whole bound is freed at once.
  char* pLarge = static_cast<char*>(Alloc(pBlock, 8 * uiNode));
  // The node is over eight times uiNode against a bound of four. Holding it would push out
  // everything else, so the held bytes stay as they were and the same request gets the same
  // address back.
  g_pMemory->Free(pLarge);
  EXPECT_EQ(g_pMemory->GetQuarantinedBytes(), 4 * uiNode);
  EXPECT_EQ(Alloc(pBlock, 8 * uiNode), pLarge);

  // A lower bound frees what is beyond it; a release frees the rest.
  g_pMemory->SetQuarantineSize(uiNode);
  // Only the newest of the four, index 7, fits the lower bound.
  EXPECT_EQ(g_pMemory->GetQuarantinedBytes(), uiNode);
  EXPECT_TRUE(__asan_address_is_poisoned(oFreed[7]));
  g_pMemory->ReleaseQuarantine();
  EXPECT_EQ(g_pMemory->GetQuarantinedBytes(), 0u);
  // Releasing empties the quarantine but leaves the bound, so later frees are held again.
  EXPECT_EQ(g_pMemory->GetQuarantineSize(), uiNode);
  (void)pKeep;
}

TEST_F(MemBlockFixture, ABlockThatCannotServeFreesWhatTheQuarantineHoldsOfIt)
{
  TMemory::MemBlock* pBlock = MakeBlock(4096);
  TMemory::MemBlock* pOther = MakeBlock(4096);
  // A bound of 1 MiB is far above what both blocks can hold, so no node leaves because of the
  // bound and only the failing request can let one go.
  g_pMemory->SetQuarantineSize(1u << 20);
  std::vector<void*> oMemory;
  while (Info(pBlock).m_uiLargestHole >= TMemory::GetAllocationSize(200)) oMemory.push_back(Alloc(pBlock, 200));
  void* pHeldElsewhere = Alloc(pOther, 200);
  for (void* pMem : oMemory) g_pMemory->Free(pMem);
  g_pMemory->Free(pHeldElsewhere);
  // Although everything in the block was freed, its holes are still too small, which proves that
  // the nodes are held and the next request cannot be met directly.
  ASSERT_LT(Info(pBlock).m_uiLargestHole, TMemory::GetAllocationSize(2000)) << "all of it held";

  testsupport::TAssertCounter oCounter;
  EXPECT_NE(Alloc(pBlock, 2000), nullptr);
  // The heap frees the held nodes and tries again before it reports anything, so a request that
  // succeeds this way raises no assertion.
  EXPECT_EQ(oCounter.Count(), 0);
  EXPECT_TRUE(__asan_address_is_poisoned(pHeldElsewhere)) << "another block's nodes stay held";
  EXPECT_TRUE(TMemory::TestMemIntegrity(pBlock));
}

TEST_F(MemBlockFixture, ABlockLaidOutAfreshForgetsTheNodesHeldInIt)
{
  TMemory::MemBlock* pBlock = MakeBlock(4096);
  g_pMemory->SetQuarantineSize(1u << 20);
  const TUINT32 uiHeld = g_pMemory->GetQuarantinedBytes();
  g_pMemory->Free(Alloc(pBlock, 64));
  g_pMemory->Free(Alloc(pBlock, 64));
  EXPECT_GT(g_pMemory->GetQuarantinedBytes(), uiHeld);
  // Held nodes lie inside the block's memory, so they have to leave the quarantine along with the
  // block. Otherwise a later free could push one out and write into memory that has other uses by
  // then.
  g_pMemory->FreeMemBlock(pBlock);
  EXPECT_EQ(g_pMemory->GetQuarantinedBytes(), uiHeld);
}

TEST(TMemoryQuarantineDeathTest, ASecondFreeOfAHeldNodeIsReported)
{
  ASSERT_GT(g_pMemory->GetQuarantineSize(), 0u);
  // The first delete leaves the node in the quarantine, still recognisable, so the second one is
  // caught. Had the node been reused in between, it would look like a valid free.
  EXPECT_DEATH(
      {
        int* pValue = new int(3);
        delete pValue;
        delete pValue;
      },
      "double free");
}
#endif

TEST_F(MemBlockFixture, FreeRefusesNullAndMisalignedPointers)
{
  TMemory::MemBlock* pBlock = MakeBlock(4096);
  char* pMem = static_cast<char*>(Alloc(pBlock, 64));
  TMemory::MemInfo oBefore = Info(pBlock);
  EXPECT_FALSE(g_pMemory->Free(nullptr));
  EXPECT_FALSE(g_pMemory->Free(pMem + 2));
  TMemory::MemInfo oAfter = Info(pBlock);
  // Compares the complete info, so a refused free must not change a single count.
  EXPECT_EQ(memcmp(&oBefore, &oAfter, sizeof(oBefore)), 0);
}

TEST_F(MemBlockFixture, OutOfMemoryReportsAndLeavesTheBlockUnchanged)
{
  TMemory::MemBlock* pBlock = MakeBlock(1024, "Small");
  void* pKeep = Alloc(pBlock, 100);
  TMemory::MemInfo oBefore = Info(pBlock);

  testsupport::TAssertCounter oCounter;
  MemoryDebugCapture oCapture;
  EXPECT_EQ(TMalloc(4000, pBlock, nullptr, -1), nullptr);
  EXPECT_TRUE(oCounter.Saw("TFALSE"));
  EXPECT_NE(oCapture.oText.find("Out of Vorlen Memory on block [Small]\n"), std::string::npos);
  // The report names the rounded node size and not the request: without a red zone 4000 becomes
  // 4008.
  EXPECT_NE(oCapture.oText.find("Requested memory block size: " + std::to_string(TMemory::GetAllocationSize(4000)) + "\n"), std::string::npos);
  EXPECT_NE(oCapture.oText.find("Pool: 'Vorlen'"), std::string::npos);

  TMemory::MemInfo oAfter = Info(pBlock);
  EXPECT_EQ(memcmp(&oBefore, &oAfter, sizeof(oBefore)), 0);
  EXPECT_TRUE(TMemory::TestMemIntegrity(pBlock));
  g_pMemory->Free(pKeep);
}

TEST_F(MemBlockFixture, OperatorNewAsksTheNewHandlerWhenTheHeapCannotServe)
{
  // The handler makes room by serving from a spare block from then on.
  static TMemory::MemBlock* s_pSpare;
  // Static because a new handler takes no arguments, so the lambda cannot capture and reaches both
  // values this way. The count is reset below for repeated runs in one process.
  static int s_iCalls;
  TMemory::MemBlock* pSmall = MakeBlock(262144, "Small");
  s_pSpare = MakeBlock(4 << 20, "Spare");
  s_iCalls = 0;
  testsupport::TAssertCounter oCounter;
  MemoryDebugCapture oCapture;
  // Both blocks must exist before this, since MakeBlock takes its buffers from the global block
  // and the small one could not supply 4 MiB.
  TMemory::MemBlock* pPrevious = g_pMemory->SetGlobalBlock(pSmall);
  // Without a handler: null.
  void* pNone = operator new(1500000, std::nothrow);
  std::set_new_handler([] {
    s_iCalls++;
    g_pMemory->SetGlobalBlock(s_pSpare);
  });
  void* pServed = operator new(1500000, std::nothrow);
  std::set_new_handler(nullptr);
  // The handler leaves the spare block as the global one, so this is needed whether or not the
  // handler ran.
  g_pMemory->SetGlobalBlock(pPrevious);

  EXPECT_EQ(pNone, nullptr);
  ASSERT_NE(pServed, nullptr);
  // One call is enough: operator new tries again after the handler returns, and the spare block
  // then serves it. The delete at the end finds that block by itself.
  EXPECT_EQ(s_iCalls, 1);
  EXPECT_EQ(Info(s_pSpare).m_uiNumProcesses, 1u);
  operator delete(pServed);
}

TEST_F(MemBlockFixture, AnAllocationLargerThanTheHeapThrowsAndIsNoAssertion)
{
  // One byte more than the whole global block, so the request fails however empty the heap is.
  const size_t uiTooLarge = size_t(Info(g_pMemory->GetGlobalBlock()).m_uiTotalSize) + 1;
  testsupport::TAssertCounter oCounter;
  MemoryDebugCapture oCapture;
  void* pNever = nullptr;
  EXPECT_THROW(pNever = ::operator new(uiTooLarge), std::bad_alloc);
  EXPECT_THROW(pNever = ::operator new[](uiTooLarge, std::align_val_t(64)), std::bad_alloc);
  EXPECT_THROW(std::vector<char> oHuge(uiTooLarge), std::bad_alloc);
  // Past what a node can record at all.
  EXPECT_THROW(pNever = ::operator new(size_t(1) << 33), std::bad_alloc);
  EXPECT_EQ(pNever, nullptr);
  // The nothrow forms answer null.
  EXPECT_EQ(::operator new(uiTooLarge, std::nothrow), nullptr);
  EXPECT_EQ(::operator new(uiTooLarge, std::align_val_t(64), std::nothrow), nullptr);
  // A direct TMalloc that fails does assert, as the out-of-memory test shows. Through operator new
  // a refusal is an ordinary result, told by an exception or null and a single line of debug
  // output.
  EXPECT_EQ(oCounter.Count(), 0) << oCounter.Describe();
  EXPECT_NE(oCapture.oText.find("Out of Vorlen Memory on block [Vorlen]: " + std::to_string(uiTooLarge) + " bytes refused\n"), std::string::npos) << oCapture.oText;
  // The heap serves on.
  std::vector<char> oSmall(4096, 'x');
  EXPECT_EQ(oSmall.back(), 'x');
}

TEST_F(MemBlockFixture, ReallocIsRefusedAndKeepsTheOldMemory)
{
  char* pMem = static_cast<char*>(TMalloc(32));
  strcpy(pMem, "kept");
  MemoryDebugCapture oCapture;
  // Growing in place or moving is not offered: the call answers null with an out-of-memory report
  // even though the heap has room. The caller still owns the old memory and has to free it.
  EXPECT_EQ(TRealloc(pMem, 64, nullptr), nullptr);
  EXPECT_NE(oCapture.oText.find("Out of Vorlen Memory on block [Vorlen]"), std::string::npos);
  EXPECT_STREQ(pMem, "kept");
  TFree(pMem);
}

TEST_F(MemBlockFixture, AtMost128BlocksLiveAtOnce)
{
  // The global block holds one slot already.
  std::vector<TMemory::MemBlock*> oBlocks;
  for (TUINT32 i = 0; i < TMemory::kMaxMemBlocks - 1; i++)
  {
    TMemory::MemBlock* pBlock = MakeBlock(512);
    ASSERT_NE(pBlock, nullptr) << i;
    oBlocks.push_back(pBlock);
  }
  // The refused block is stored as null in the fixture's list, which is why TearDown checks for
  // it.
  EXPECT_EQ(MakeBlock(512), nullptr);
  EXPECT_EQ(g_pMemory->CreateMemBlock(512, "NoSlot", nullptr, 0), nullptr);

  EXPECT_TRUE(g_pMemory->FreeMemBlock(oBlocks.back()));
  // Reading the released block is valid because its buffer belongs to the fixture until TearDown.
  // FreeMemBlock overwrites signature and name but leaves the memory allocated.
  EXPECT_STREQ(oBlocks.back()->m_szSignature, "xxxxxxx");
  EXPECT_STREQ(oBlocks.back()->m_szName, "_unused");
  EXPECT_NE(MakeBlock(512), nullptr);
}

TEST_F(MemBlockFixture, GlobalBlockServesPlainAllocationsAndFreesFindTheirOwner)
{
  TMemory::MemBlock* pBlock = g_pMemory->CreateMemBlock(16384, "Pool", nullptr, 0);
  ASSERT_NE(pBlock, nullptr);
  const uintptr_t uiStart = reinterpret_cast<uintptr_t>(pBlock);

  // The swap covers just the one allocation, so nothing else, such as a test message, ends up in
  // the pool and disturbs its counts.
  TMemory::MemBlock* pPrevious = g_pMemory->SetGlobalBlock(pBlock);
  int* pValue = new int(9);
  g_pMemory->SetGlobalBlock(pPrevious);

  const uintptr_t uiValue = reinterpret_cast<uintptr_t>(pValue);
  EXPECT_TRUE(uiValue > uiStart && uiValue < uiStart + 16384);
  EXPECT_EQ(Info(pBlock).m_uiNumProcesses, 1u);
  delete pValue;  // goes back to the block, not to the current global one
  EXPECT_EQ(Info(pBlock).m_uiNumProcesses, 0u);

  const TUINT32 uiGlobalUsed = Info(nullptr).m_uiTotalUsed;
  // DestroyMemBlock also returns the block's memory to the heap it came from, so the use of the
  // global block drops.
  g_pMemory->DestroyMemBlock(pBlock);
  EXPECT_LT(Info(nullptr).m_uiTotalUsed, uiGlobalUsed);
}

TEST_F(MemBlockFixture, DumpListsTheGlobalBlockFirstThenInCreationOrder)
{
  MakeBlock(1024, "First");
  MakeBlock(1024, "Second");
  MemoryDebugCapture oCapture;
  g_pMemory->DumpMemInfo();
  size_t uiGlobal = oCapture.oText.find("Pool: 'Vorlen'\n");
  size_t uiFirst = oCapture.oText.find("Pool: 'First'\n");
  size_t uiSecond = oCapture.oText.find("Pool: 'Second'\n");
  // npos is the largest size_t, so once the last name is found the two comparisons below also
  // prove that the others were.
  ASSERT_NE(uiSecond, std::string::npos);
  EXPECT_LT(uiGlobal, uiFirst);
  EXPECT_LT(uiFirst, uiSecond);
  EXPECT_NE(oCapture.oText.find("\tTotal Size      : 1024\n"), std::string::npos);
}

TEST_F(MemBlockFixture, IntegrityCheckCatchesABrokenChain)
{
  TMemory::MemBlock* pBlock = MakeBlock(4096);
  char* pFirst = static_cast<char*>(Alloc(pBlock, 64));
  char* pSecond = static_cast<char*>(Alloc(pBlock, 64));
  ASSERT_TRUE(TMemory::TestMemIntegrity(pBlock));
  // Steps back over the header to reach the node. The second allocation is used because it has a
  // predecessor, which makes a null link wrong.
  TMemory::MemNode* pNode = reinterpret_cast<TMemory::MemNode*>(pSecond - kHeader);
  TMemory::MemNode* pSaved = pNode->m_pPrev;
  pNode->m_pPrev = nullptr;
  EXPECT_FALSE(TMemory::TestMemIntegrity(pBlock));
  // The link has to be mended before TearDown, which releases the block.
  pNode->m_pPrev = pSaved;
  EXPECT_TRUE(TMemory::TestMemIntegrity(pBlock));
  (void)pFirst;
}

TEST_F(MemBlockFixture, RandomAllocateAndFreeKeepsTheBlockConsistent)
{
  // At most 601 allocations of up to 64 KiB live at once, about 38 MiB, so 48 MiB leaves room for
  // headers, alignment and scattered holes, and a null result counts as a failure.
  const TUINT32 uiSize = 48u << 20;
  TMemory::MemBlock* pBlock = g_pMemory->CreateMemBlock(uiSize, "Random", nullptr, 0);
  ASSERT_NE(pBlock, nullptr);

  struct Allocation
  {
    unsigned char* pMem;
    TUINT32 uiSize;
    unsigned char uiTag;
  };
  std::vector<Allocation> oLive;
  // A fixed seed makes a failing step number repeatable.
  std::mt19937 oRandom(1234);
  std::uniform_int_distribution<TUINT32> oSize(1, 65536);
  const auto CheckAndFree = [&](size_t a_uiIndex) {
    Allocation& rAllocation = oLive[a_uiIndex];
    // Looks at every 97th byte for the tag, enough to notice a neighbour's write across a stretch
    // without reading all the memory on each free.
    for (TUINT32 i = 0; i < rAllocation.uiSize; i += 97) ASSERT_EQ(rAllocation.pMem[i], rAllocation.uiTag);
    ASSERT_TRUE(g_pMemory->Free(rAllocation.pMem));
    // Fills the gap with the last entry, which keeps removal cheap; the order of the list does not
    // matter here.
    rAllocation = oLive.back();
    oLive.pop_back();
  };

  for (int iStep = 0; iStep < 100000; iStep++)
  {
    // Freeing in 45 of 100 steps lets the live set grow until the cap of 600 takes over.
    if (!oLive.empty() && (oRandom() % 100 < 45 || oLive.size() > 600))
    {
      CheckAndFree(oRandom() % oLive.size());
    }
    else
    {
      TUINT32 uiAllocSize = oSize(oRandom);
      TUINT32 uiAlignment = (oRandom() % 8 == 0) ? 64 : 16;
      unsigned char* pMem = static_cast<unsigned char*>(Alloc(pBlock, uiAllocSize, uiAlignment));
      ASSERT_NE(pMem, nullptr) << "step " << iStep;
      ASSERT_EQ(reinterpret_cast<uintptr_t>(pMem) % uiAlignment, 0u);
      // The low byte of the step, so step 300 gives 44. Allocations made close together get
      // different tags.
      unsigned char uiTag = static_cast<unsigned char>(iStep);
      memset(pMem, uiTag, uiAllocSize);
      oLive.push_back({pMem, uiAllocSize, uiTag});
    }
    if (iStep % 10000 == 0)
    {
      ASSERT_TRUE(TMemory::TestMemIntegrity(pBlock)) << "step " << iStep;
    }
  }
  ASSERT_TRUE(TMemory::TestMemIntegrity(pBlock));
  while (!oLive.empty()) CheckAndFree(oLive.size() - 1);
  EXPECT_TRUE(TMemory::TestMemIntegrity(pBlock));
  TMemory::MemInfo oInfo = Info(pBlock);
  EXPECT_EQ(oInfo.m_uiNumProcesses, 0u);
  g_pMemory->DestroyMemBlock(pBlock);
}

// The documented choice: the first hole that fits in list order, from the
// request's own class upwards; the allocation sits at the low end of it.
uintptr_t ExpectedStart(const TMemory::MemBlock* a_pBlock, TUINT32 a_uiSize, TUINT32 a_uiAlignment)
{
  // Works from the rounded node size, because that is what decides both the class to start in and
  // whether a hole fits.
  const TUINT32 uiSize = TMemory::GetAllocationSize(a_uiSize);
  for (TUINT32 uiList = TMemory::MapSizeToFreeList(uiSize); uiList < TMemory::kNumFreeLists; uiList++)
    for (const TMemory::MemNode* pHole = a_pBlock->m_apHoles[uiList]; pHole; pHole = pHole->m_pNextHole)
    {
      const uintptr_t uiMem = reinterpret_cast<uintptr_t>(pHole) + kHeader;
      // Rounds up to the alignment, which must be a power of two: 0x1010 with 256 gives 0x1100.
      const uintptr_t uiStart = (uiMem + a_uiAlignment - 1) & ~uintptr_t(a_uiAlignment - 1);
      // The low two bits of m_uiSize are not part of the size and are masked off.
      const uintptr_t uiEnd = uiMem + (pHole->m_uiSize & ~3u);
      // The order matters: when aligning moves the start past the end, the unsigned difference
      // would wrap to a huge value and seem to fit.
      if (uiStart < uiEnd && uiEnd - uiStart >= uiSize) return uiStart;
    }
  return 0;
}

TEST_F(MemBlockFixture, EveryAllocationTakesTheFirstFittingHoleInListOrder)
{
  // Sizes bunched inside a few classes leave lists full of holes too small
  // for the next request, so searches pass over whole lists again and again.
  TMemory::MemBlock* pBlock = MakeBlock(4u << 20);
  std::mt19937 oRandom(77);
  // Each base is multiplied by 1 to 3 and gets up to 63 bytes more, so 200 gives 200 to 663 and
  // spreads over two classes.
  const TUINT32 auiBase[] = {24, 200, 1500, 6000};
  std::vector<void*> oLive;
  for (int iStep = 0; iStep < 40000; iStep++)
  {
    if (!oLive.empty() && (oRandom() % 100 < 48 || oLive.size() > 500))
    {
      const size_t uiIndex = oRandom() % oLive.size();
      ASSERT_TRUE(g_pMemory->Free(oLive[uiIndex]));
      oLive[uiIndex] = oLive.back();
      oLive.pop_back();
      continue;
    }
    const TUINT32 uiSize = auiBase[oRandom() % 4] * (1 + oRandom() % 3) + oRandom() % 64;
    const TUINT32 uiAlignment = oRandom() % 10 == 0 ? 256 : 16;
    // Predicted before the allocation, which changes the hole lists.
    const uintptr_t uiExpected = ExpectedStart(pBlock, uiSize, uiAlignment);
    if (uiExpected == 0) continue;  // would exhaust the block
    void* pMem = Alloc(pBlock, uiSize, uiAlignment);
    ASSERT_EQ(reinterpret_cast<uintptr_t>(pMem), uiExpected) << "step " << iStep;
    oLive.push_back(pMem);
  }
  EXPECT_TRUE(TMemory::TestMemIntegrity(pBlock));
  for (void* pMem : oLive) g_pMemory->Free(pMem);
  // With the quarantine off, freeing the rest must merge everything back into one hole.
  EXPECT_EQ(Info(pBlock).m_uiNumHoles, 1u);
}

TEST(TMemory, TwoThreadsAllocateAtOnce)
{
  TMemory::MemBlock* pBlock = g_pMemory->CreateMemBlock(8u << 20, "Threads", nullptr, 0);
  ASSERT_NE(pBlock, nullptr);
  // Each thread has its own generator and list, so the heap is all they share. A refused
  // allocation is simply passed over.
  auto Worker = [pBlock](unsigned a_uiSeed) {
    std::mt19937 oRandom(a_uiSeed);
    std::vector<void*> oLive;
    for (int i = 0; i < 20000; i++)
    {
      if (!oLive.empty() && oRandom() % 2)
      {
        g_pMemory->Free(oLive.back());
        oLive.pop_back();
      }
      else if (void* pMem = g_pMemory->Alloc(16 + oRandom() % 2000, 16, pBlock, nullptr, -1))
      {
        oLive.push_back(pMem);
      }
    }
    for (void* pMem : oLive) g_pMemory->Free(pMem);
  };
  std::thread oFirst(Worker, 1), oSecond(Worker, 2);
  oFirst.join();
  oSecond.join();
  // What a sanitizer build's quarantine still holds is freed too.
  g_pMemory->ReleaseQuarantine();
  // Runs after both joins, since walking the chain while a thread changes it would give random
  // results.
  EXPECT_TRUE(TMemory::TestMemIntegrity(pBlock));
  TMemory::MemInfo oInfo;
  TMemory::GetMemInfo(oInfo, pBlock);
  EXPECT_EQ(oInfo.m_uiNumProcesses, 0u);
  g_pMemory->DestroyMemBlock(pBlock);
}

TEST(TMemoryDeathTest, FreesAfterTeardownAreHarmless)
{
  // The teardown happens in a child process, so the heap of the other tests survives. Exit code 3
  // shows that every statement was reached, and _exit skips the static destructors.
  EXPECT_EXIT(
      {
        void* pMem = TMalloc(64);
        TMemory::Deinitialise();
        TFree(pMem);
        delete new int(1);  // a late allocation gets a fresh heap
        _exit(3);
      },
      ::testing::ExitedWithCode(3), "");
}
