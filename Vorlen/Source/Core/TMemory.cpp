/*
 * Runs the heap behind the engine's allocation calls and the global C++ operators, in memory
 * mapped below 2 GiB. A block is a chain of nodes in address order, each a process (in use) or a
 * hole (free), closed by an end node of size 0; holes are also linked into lists by size class. An
 * allocation takes the first hole that fits and splits off the rest, and a free merges the node
 * with free neighbours and links the result again. One mutex guards the chains and lists and is
 * entered repeatedly by the same thread. The heap is made at program start or by the first
 * allocation, whichever comes first.
 */
#include "Core/TMemory.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>

#if defined(VORLEN_ASAN)
#include <sanitizer/asan_interface.h>
#endif

#include "Thread/TMutex.h"
#include "Vorlen/TDebug.h"
#include "Win32/Win32.h"

namespace Vorlen {

// Set by the constructor and cleared by the destructor; null means there is no heap at the moment.
TMemory* g_pMemory = TNULL;
TMutex* TMemory::ms_pGlobalMutex = TNULL;

namespace {

// The manager and its mutex live in static storage; the heap is mapped
// below 2 GiB so that addresses fit the 32-bit fields of in-place data. Every
// thread writes the mutex on every allocation: it has a cache line of its own,
// apart from the fields that allocations only read.
constexpr size_t kCacheLine = 64;
struct alignas(kCacheLine) MutexStorage
{
  unsigned char m_aBytes[sizeof(TMutex)];
};
// Fails to compile once TMutex outgrows 64 bytes, since the alignment would then round the storage
// up to 128.
static_assert(sizeof(MutexStorage) == kCacheLine);
// Raw bytes, so the compiler runs no constructor or destructor for the manager: Initialise and
// Deinitialise alone decide when it lives.
alignas(kCacheLine) unsigned char s_aMemoryStorage[sizeof(TMemory)];
MutexStorage s_oMutexStorage;

}  // namespace

// Set once the heap has been given back: later frees are ignored, and
// allocations (late static destructors) get a fresh heap that is never freed.
static bool s_bTornDown = false;

namespace {

// Seven characters and the terminating zero: copying either one writes 8 bytes.
constexpr char kLiveSignature[8] = "#MB_uID";
constexpr char kDeadSignature[8] = "xxxxxxx";

// MAP_32BIT keeps the mapping in the low 2 GiB, and MAP_NORESERVE sets no swap space aside, so a
// large heap costs little until its pages are touched. mmap reports failure with MAP_FAILED, which
// is not null, hence the conversion.
void* MapLowMemory(size_t a_uiSize)
{
  void* pMem = mmap(TNULL, a_uiSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT | MAP_NORESERVE, -1, 0);
  return pMem == MAP_FAILED ? TNULL : pMem;
}

// Under AddressSanitizer the free space of every block and the slack behind
// every allocation are poisoned, so overruns inside the heap are caught.
// Node headers and a hole's link word stay readable for the manager.
#if defined(VORLEN_ASAN)
void Poison(uintptr_t a_uiStart, uintptr_t a_uiEnd)
{
  // Callers may pass an empty or reversed range; without the test the unsigned difference would
  // wrap to a huge length.
  if (a_uiEnd > a_uiStart) ASAN_POISON_MEMORY_REGION(reinterpret_cast<void*>(a_uiStart), a_uiEnd - a_uiStart);
}
void Unpoison(uintptr_t a_uiStart, uintptr_t a_uiEnd)
{
  if (a_uiEnd > a_uiStart) ASAN_UNPOISON_MEMORY_REGION(reinterpret_cast<void*>(a_uiStart), a_uiEnd - a_uiStart);
}
#else
void Poison(uintptr_t, uintptr_t) {}
void Unpoison(uintptr_t, uintptr_t) {}
#endif

// A hole's memory behind its link word.
void PoisonHole(const TMemory::MemNode* a_pHole)
{
  uintptr_t uiMem = reinterpret_cast<uintptr_t>(a_pHole) + TMemory::kNodeHeaderSize;
  // The low two bits of m_uiSize are flags, so they are masked off to get the size.
  Poison(uiMem + sizeof(TMemory::MemNode*), uiMem + (a_pHole->m_uiSize & ~3u));
}

// The alignment must be a power of two. With 16, 0x1004 becomes 0x1010, and 0x1010 stays as it is.
uintptr_t AlignUp(uintptr_t a_uiValue, uintptr_t a_uiAlignment)
{
  return (a_uiValue + a_uiAlignment - 1) & ~(a_uiAlignment - 1);
}

}  // namespace

// Rounds so that header and size together are a multiple of 16, which keeps the next node in step:
// a sum of 100 becomes 112, and the size grows by 12. The sum is made in 64 bits so a request near
// 4 GiB cannot wrap; one that is too large gives 0, which FindHole refuses.
TUINT32 TMemory::GetAllocationSize(TUINT32 a_uiSize)
{
  TUINT64 uiSize = TUINT64(a_uiSize) + kRedZone;
  if (uiSize < kMinNodeSize) uiSize = kMinNodeSize;
  uiSize = ((uiSize + kNodeHeaderSize + 15) & ~TUINT64(15)) - kNodeHeaderSize;
  return uiSize > 0xFFFFFF00u ? 0 : TUINT32(uiSize);
}

void TMemory::HALMemInfo::Clear()
{
  memset(m_aData, 0, sizeof(m_aData));
}

TMemory::TMemory()
    : m_uiHeapSize(0),
      m_uiReservedSize(0),
      m_uiHeapSizeLessReserved(0),
      m_pHeapMemory(TNULL),
      m_pGlobalBlock(TNULL),
      m_uiGlobalFlags(0)
{
  TASSERT(g_pMemory == TNULL);
  g_pMemory = this;
  for (TUINT32 i = 0; i < kMaxMemBlocks; i++) m_oFreeSlots.InsertTail(&m_aSlots[i]);
}

TMemory::~TMemory()
{
  g_pMemory = TNULL;
}

// Builds the manager in static storage, then the mutex, then maps the heap and lays one block over
// all of it. When a manager exists the sizes passed are ignored. Failing to map the heap ends the
// program.
TBOOL TMemory::Initialise(TUINT32 a_uiHeapSize, TUINT32 a_uiReservedSize, TUINT32)
{
  // A heap that an early allocation already created serves on.
  if (g_pMemory) return TTRUE;

  if (a_uiHeapSize == 0) a_uiHeapSize = kDefaultHeapSize;

  TMemory* pMemory = new (s_aMemoryStorage) TMemory();
  pMemory->m_pHeapMemory = TNULL;
  pMemory->m_pGlobalBlock = TNULL;
  pMemory->m_uiGlobalFlags = 0;
  // The mutex object outlives a teardown, so a heap created afterwards uses the one already built.
  if (!ms_pGlobalMutex) ms_pGlobalMutex = new (s_oMutexStorage.m_aBytes) TMutex();
  // Has to come before CreateMemBlockInPlace, which takes this lock.
  ms_pGlobalMutex->Create();
  pMemory->m_uiHeapSize = a_uiHeapSize;
  pMemory->m_uiReservedSize = a_uiReservedSize;
  // The reserve is only recorded here; the block made below still spans the full heap size.
  pMemory->m_uiHeapSizeLessReserved = a_uiHeapSize - a_uiReservedSize;

  pMemory->m_pHeapMemory = MapLowMemory(a_uiHeapSize);
  if (!pMemory->m_pHeapMemory)
  {
    fprintf(stderr, "Cannot reserve the engine heap of %u bytes below 2 GiB\n", a_uiHeapSize);
    abort();
  }
  pMemory->m_pGlobalBlock = pMemory->CreateMemBlockInPlace(pMemory->m_pHeapMemory, a_uiHeapSize, "Vorlen");
  pMemory->SetQuarantineSize(kDefaultQuarantineSize);
  return TTRUE;
}

// The destructor clears g_pMemory, so a later allocation builds a new manager in the same storage
// over a newly mapped heap. TFree keeps ignoring frees even then, because s_bTornDown stays set.
void TMemory::Deinitialise()
{
  TASSERT(g_pMemory != TNULL);
  if (!g_pMemory) return;

  g_pMemory->m_oUsedSlots.RemoveAll();
  g_pMemory->m_oFreeSlots.RemoveAll();
  g_pMemory->~TMemory();
  // Frees that arrive from here on are ignored. The pages stay mapped until
  // the process ends: C++ libraries loaded beside the program destroy their
  // statics after this terminator and still read them.
  s_bTornDown = true;
}

TMemory* TMemory::GetMemory()
{
  if (!g_pMemory) Initialise(kGameHeapSize, 0, 0);
  return g_pMemory;
}

// First fit, starting in the list of the request's own class, as lower lists hold only smaller
// holes. On success the two references give the aligned start and the end of the hole's memory.
TMemory::MemNode* TMemory::FindHole(MemBlock* a_pBlock, TUINT32 a_uiSize, TUINT32 a_uiAlignment, uintptr_t& a_ruiStart, uintptr_t& a_ruiEnd)
{
  // GetAllocationSize answers 0 for a request that is too large.
  if (a_uiSize == 0) return TNULL;
  // A list whose holes are all smaller than the request cannot serve it:
  // skipping it finds the same hole as walking it.
  TUINT32* puiBounds = GetHoleBounds(a_pBlock);
  for (TUINT32 uiList = MapSizeToFreeList(a_uiSize); uiList < kNumFreeLists; uiList++)
  {
    // A bound may be too high but never too low: LinkHole raises it, UnlinkHole leaves it alone,
    // and only a complete walk without success lowers it to the largest hole seen.
    if (puiBounds && puiBounds[uiList] < a_uiSize) continue;
    TUINT32 uiLargest = 0;
    for (MemNode* pCandidate = a_pBlock->m_apHoles[uiList]; pCandidate; pCandidate = pCandidate->m_pNextHole)
    {
      const TUINT32 uiHoleSize = GetNodeSize(pCandidate);
      uintptr_t uiMem = reinterpret_cast<uintptr_t>(pCandidate) + kNodeHeaderSize;
      // Only the part behind the aligned start counts. Memory at 0x1010 of 256 bytes with
      // alignment 64 starts at 0x1040 and ends at 0x1110, which leaves 208 bytes.
      a_ruiStart = AlignUp(uiMem, a_uiAlignment);
      a_ruiEnd = uiMem + uiHoleSize;
      // The first test guards the second: with the aligned start beyond the end, the unsigned
      // difference would wrap and look large enough.
      if (a_ruiStart < a_ruiEnd && a_ruiEnd - a_ruiStart >= a_uiSize) return pCandidate;
      if (uiHoleSize > uiLargest) uiLargest = uiHoleSize;
    }
    if (puiBounds) puiBounds[uiList] = uiLargest;
  }
  return TNULL;
}

// TryAlloc with a report and an assertion on failure. The lock is held throughout, so the figures
// printed are those of the failed request; TryAlloc takes it again, so TMutex must let its owner
// enter twice.
void* TMemory::Alloc(TUINT32 a_uiSize, TUINT32 a_uiAlignment, MemBlock* a_pBlock, const char*, TINT32)
{
  TMutexLock oLock(ms_pGlobalMutex);
  void* pMem = TryAlloc(a_uiSize, a_uiAlignment, a_pBlock);
  if (!pMem)
  {
    if (!a_pBlock) a_pBlock = m_pGlobalBlock;
    const TUINT32 uiSize = GetAllocationSize(a_uiSize);
    DebugPrintHALMemInfo("Out of Vorlen Memory on block [%s]\n", a_pBlock->m_szName);
    // An oversized request has a rounded size of 0, so the size asked for is printed instead.
    DebugPrintHALMemInfo("Requested memory block size: %d\n", TINT32(uiSize ? uiSize : a_uiSize));
    DumpMemInfo();
    TASSERT(TFALSE);
  }
  return pMem;
}

// Answers null without a report when nothing fits, for callers that can do without the memory. A
// null block means the global block, and small alignments are raised to kMinAlignment.
void* TMemory::TryAlloc(TUINT32 a_uiSize, TUINT32 a_uiAlignment, MemBlock* a_pBlock)
{
  TMutexLock oLock(ms_pGlobalMutex);

  if (a_uiAlignment < kMinAlignment) a_uiAlignment = kMinAlignment;
  if (!a_pBlock) a_pBlock = m_pGlobalBlock;

  const TUINT32 uiRequested = a_uiSize;
  const TUINT32 uiSize = GetAllocationSize(a_uiSize);
  uintptr_t uiStart = 0;
  uintptr_t uiEnd = 0;
  MemNode* pHole = FindHole(a_pBlock, uiSize, a_uiAlignment, uiStart, uiEnd);
#if defined(VORLEN_ASAN)
  // Freed memory held back in quarantine is returned to the block and the search repeated. A size
  // of 0 is left out, as no amount of free memory would serve it.
  if (!pHole && uiSize != 0 && ReleaseQuarantineOf(a_pBlock)) pHole = FindHole(a_pBlock, uiSize, a_uiAlignment, uiStart, uiEnd);
#endif

  if (!pHole) return TNULL;

  // Read everything the hole holds before the new header may overwrite it.
  MemNode* pPrev = pHole->m_pPrev;
  MemNode* pBehind = GetNextNode(pHole);
  UnlinkHole(a_pBlock, pHole);
  // Only what is written here is opened: the old header, the gap, the new
  // node, and the header and link word of the hole split off behind it.
  const uintptr_t uiWritten = uiStart + uiSize + kNodeHeaderSize + sizeof(MemNode*);
  Unpoison(reinterpret_cast<uintptr_t>(pHole), uiWritten < uiEnd ? uiWritten : uiEnd);

  // The header sits directly in front of the returned address, where Free looks for it. With a
  // small alignment gap it may overlap the old hole's header.
  MemNode* pNode = reinterpret_cast<MemNode*>(uiStart - kNodeHeaderSize);
  const TUINT32 uiRegion = TUINT32(uiEnd - uiStart);
  // If the aligned node starts 48 bytes behind the hole, the node in front grows by those 48
  // bytes, so stepping through the chain by size still arrives at pNode.
  if (pNode != pHole)
  {
    // The alignment gap goes to the allocation in front, or out of the
    // block's reach when the hole was the first node.
    if (pPrev)
      ExtendNodeSize(pPrev, TUINT32(reinterpret_cast<uintptr_t>(pNode) - reinterpret_cast<uintptr_t>(pPrev) - kNodeHeaderSize));
    else
      a_pBlock->m_pFirstNode = pNode;
  }
  pNode->m_pPrev = pPrev;
  pNode->m_uiReserved = 0;

  // The rest becomes a hole only if it can hold a header and the smallest node; otherwise the
  // allocation keeps it all. Of a region of 256 bytes, a size of 112 leaves 144, which is the new
  // header and its hole.
  if (uiRegion >= uiSize + kNodeHeaderSize + kMinNodeSize)
  {
    SetProcess(a_pBlock, pNode, uiSize);
    MemNode* pNewHole = reinterpret_cast<MemNode*>(uiStart + uiSize);
    SetHoleSize(pNewHole, uiRegion - uiSize - kNodeHeaderSize);
    pNewHole->m_uiReserved = 0;
    pNewHole->m_pPrev = pNode;
    LinkHole(a_pBlock, pNewHole);
    // The node behind must point back to the new hole, or freeing it later would merge it with the
    // wrong node.
    pBehind->m_pPrev = pNewHole;
  }
  else
  {
    SetProcess(a_pBlock, pNode, uiRegion);
    pBehind->m_pPrev = pNode;
  }
  // The alignment gap and the slack behind the request.
  if (pNode != pHole && pPrev) Poison(reinterpret_cast<uintptr_t>(pHole), reinterpret_cast<uintptr_t>(pNode));
  Poison(uiStart + uiRequested, uiStart + GetNodeSize(pNode));
  return reinterpret_cast<void*>(uiStart);
}

// Null and addresses off a 4-byte boundary are refused. Anything else must be an address the
// allocator returned, because the header in front of it supplies the size and the block.
TBOOL TMemory::Free(const void* a_pMem)
{
  if (!a_pMem || (reinterpret_cast<uintptr_t>(a_pMem) & 3) != 0) return TFALSE;

  TMutexLock oLock(ms_pGlobalMutex);
  MemNode* pNode = GetMemNodeFromAddress(a_pMem);
#if defined(VORLEN_ASAN)
  if (HoldInQuarantine(pNode)) return TTRUE;
#endif
  FreeNode(pNode);
  return TTRUE;
}

// Turns a process into a hole, merges it with a free node in front and one behind, and links the
// result once, when its size is final. The caller holds the lock.
void TMemory::FreeNode(MemNode* a_pNode)
{
  MemNode* pHole = a_pNode;
  // Asked while the node is still marked as a process, before SetHoleSize changes it.
  MemBlock* pBlock = GetProcessMemBlock(pHole);
  SetHoleSize(pHole, GetNodeSize(pHole));
  const uintptr_t uiFreed = reinterpret_cast<uintptr_t>(pHole);
  const uintptr_t uiFreedEnd = uiFreed + kNodeHeaderSize + GetNodeSize(pHole);

  MemNode* pPrev = pHole->m_pPrev;
  if (pPrev && !IsProcess(pPrev))
  {
    // Unlinking comes before the size changes, because UnlinkHole finds the list from the size.
    // Holes of 240 and 112 bytes then make one of 352 bytes plus the header that lay between them.
    UnlinkHole(pBlock, pPrev);
    ExtendNodeSize(pPrev, GetNodeSize(pPrev) + GetNodeSize(pHole) + kNodeHeaderSize);
    GetNextNode(pPrev)->m_pPrev = pPrev;
    pHole = pPrev;
  }

  MemNode* pNext = GetNextNode(pHole);
  // The end node carries the process bit, so it is never merged and the last real node needs no
  // special case.
  const TBOOL bMergeNext = !IsProcess(pNext);
  if (bMergeNext)
  {
    UnlinkHole(pBlock, pNext);
    ExtendNodeSize(pHole, GetNodeSize(pHole) + GetNodeSize(pNext) + kNodeHeaderSize);
    GetNextNode(pHole)->m_pPrev = pHole;
  }

  const uintptr_t uiLink = reinterpret_cast<uintptr_t>(pHole) + kNodeHeaderSize;
  // LinkHole writes the hole's link word, which is still poisoned if the freed memory was marked
  // there.
  Unpoison(uiLink, uiLink + sizeof(MemNode*));
  LinkHole(pBlock, pHole);

  // Poison what has joined the free space; the rest of it already is.
  if (reinterpret_cast<uintptr_t>(pHole) == uiFreed)
    Poison(uiLink + sizeof(MemNode*), uiFreedEnd);
  else
    Poison(uiFreed, uiFreedEnd);
  // The merged node's header and link word were left open while it was a hole of its own; now they
  // are plain free space.
  if (bMergeNext) Poison(reinterpret_cast<uintptr_t>(pNext), reinterpret_cast<uintptr_t>(pNext) + kNodeHeaderSize + sizeof(MemNode*));
}

// The new block lives inside one allocation of its parent. Give it back with DestroyMemBlock,
// which returns both the slot and the memory.
TMemory::MemBlock* TMemory::CreateMemBlock(TUINT32 a_uiSize, const char* a_szName, MemBlock* a_pParent, TINT32)
{
  void* pMem = Alloc(a_uiSize, 16, a_pParent, TNULL, -1);
  if (!pMem) return TNULL;
  MemBlock* pBlock = CreateMemBlockInPlace(pMem, a_uiSize, a_szName);
  // No slot was free: give the memory back rather than lose it.
  if (!pBlock) Free(pMem);
  return pBlock;
}

// Lays out a header, one hole over all the space and an end node in memory that stays the
// caller's. Null for no memory, too little of it, or no free slot.
TMemory::MemBlock* TMemory::CreateMemBlockInPlace(void* a_pMem, TUINT32 a_uiSize, const char* a_szName)
{
  if (!a_pMem || a_uiSize == 0) return TNULL;

  TMutexLock oLock(ms_pGlobalMutex);
  if (m_oFreeSlots.IsEmpty()) return TNULL;

  // Blocks start 16-byte aligned and hold whole 16-byte steps.
  uintptr_t uiStart = AlignUp(reinterpret_cast<uintptr_t>(a_pMem), 16);
  // For 1,010 bytes at 0x1008 the block starts at 0x1010; 8 bytes are skipped, and the remaining
  // 1,002 are cut to 992.
  uintptr_t uiSkip = uiStart - reinterpret_cast<uintptr_t>(a_pMem);
  if (a_uiSize < uiSkip + kBlockOverhead + kMinNodeSize) return TNULL;
  const TUINT32 uiTotal = TUINT32((a_uiSize - uiSkip) & ~15u);

  MemBlockSlot* pSlot = m_oFreeSlots.Head();
  m_oFreeSlots.Remove(pSlot);
  m_oUsedSlots.InsertHead(pSlot);
  Unpoison(uiStart, uiStart + uiTotal);

  MemBlock* pBlock = reinterpret_cast<MemBlock*>(uiStart);
  pSlot->m_pMemBlock = pBlock;
  // Zero suits the empty lists; this has to precede LinkHole below, which raises the bound for the
  // first hole.
  for (TUINT32& rBound : pSlot->m_auiHoleBound) rBound = 0;
  pBlock->m_pSlot = pSlot;
  pBlock->m_uiTotalSize = uiTotal;
  pBlock->m_pSelf = pBlock;
  pBlock->m_uiTotalSize2 = uiTotal;
  for (TUINT32 i = 0; i < kNumFreeLists; i++) pBlock->m_apHoles[i] = TNULL;

  MemNode* pFirst = reinterpret_cast<MemNode*>(uiStart + kBlockHeaderSize);
  pBlock->m_pFirstNode = pFirst;
  pFirst->m_pPrev = TNULL;
  pFirst->m_uiReserved = 0;
  SetHoleSize(pFirst, uiTotal - kBlockOverhead);
  LinkHole(pBlock, pFirst);

  // Size 0 ends every walk through the chain, and the process bit keeps FreeNode from merging it
  // into a hole.
  MemNode* pEnd = reinterpret_cast<MemNode*>(uiStart + uiTotal - kEndNodeSize);
  pEnd->m_pPrev = TNULL;
  pEnd->m_uiSize = m_uiGlobalFlags | 1;
  pEnd->m_uiReserved = 0;
  pEnd->m_pOwner = pBlock;
  PoisonHole(pFirst);

  memcpy(pBlock->m_szSignature, kLiveSignature, sizeof(kLiveSignature));
  // Longer names are cut; strncpy then writes no terminator, so the next line adds it.
  strncpy(pBlock->m_szName, a_szName ? a_szName : "", kNameLength - 1);
  pBlock->m_szName[kNameLength - 1] = '\0';
  return pBlock;
}

void TMemory::DestroyMemBlock(MemBlock* a_pBlock)
{
  // The slot is released while the block's memory is still allocated. Blocks from CreateMemBlock
  // start exactly at their 16-byte aligned allocation, so the block's address is also the one to
  // free.
  FreeMemBlock(a_pBlock);
  Free(a_pBlock);
}

TBOOL TMemory::FreeMemBlock(MemBlock* a_pBlock)
{
  TMutexLock oLock(ms_pGlobalMutex);
  SetMemBlockUnused(a_pBlock);
  // Read after SetMemBlockUnused, which lays the block out again and sets its slot anew.
  MemBlockSlot* pSlot = a_pBlock->m_pSlot;
  m_oUsedSlots.Remove(pSlot);
  m_oFreeSlots.InsertHead(pSlot);
  pSlot->m_pMemBlock = TNULL;
  a_pBlock->m_pSlot = TNULL;
  return TTRUE;
}

// Drops all allocations in the block at once by laying it out again as a single hole, without
// visiting them. Pointers into it are no longer valid.
void TMemory::SetMemBlockUnused(MemBlock* a_pBlock)
{
  TMutexLock oLock(ms_pGlobalMutex);
#if defined(VORLEN_ASAN)
  ForgetQuarantineIn(a_pBlock);
#endif
  MemBlockSlot* pSlot = a_pBlock->m_pSlot;
  m_oUsedSlots.Remove(pSlot);
  // Put at the head, this slot is the one CreateMemBlockInPlace takes next, so the rebuild cannot
  // fail for want of a slot.
  m_oFreeSlots.InsertHead(pSlot);
  CreateMemBlockInPlace(a_pBlock, a_pBlock->m_uiTotalSize, "_unused");
  memcpy(a_pBlock->m_szSignature, kDeadSignature, sizeof(kDeadSignature));
}

// Returns the block used until now, so the caller can put it back.
TMemory::MemBlock* TMemory::SetGlobalBlock(MemBlock* a_pBlock)
{
  MemBlock* pPrevious = m_pGlobalBlock;
  m_pGlobalBlock = a_pBlock;
  return pPrevious;
}

// Bit 0 marks a process. Storing the block lets Free work from the address alone.
void TMemory::SetProcess(MemBlock* a_pBlock, MemNode* a_pNode, TUINT32 a_uiSize)
{
  a_pNode->m_uiSize = a_uiSize | m_uiGlobalFlags | 1;
  a_pNode->m_pOwner = a_pBlock;
}

TMemory::MemNode* TMemory::GetMemNodeFromAddress(const void* a_pMem)
{
  if (!a_pMem || (reinterpret_cast<uintptr_t>(a_pMem) & 3) != 0) return TNULL;
  MemNode* pMemNode = reinterpret_cast<MemNode*>(reinterpret_cast<uintptr_t>(a_pMem) - kNodeHeaderSize);
  TASSERT(TDebug_IsValidAddress( pMemNode ));
  return pMemNode;
}

// Not for the end node: behind it the block is over.
TMemory::MemNode* TMemory::GetNextNode(const MemNode* a_pNode)
{
  return reinterpret_cast<MemNode*>(reinterpret_cast<uintptr_t>(a_pNode) + kNodeHeaderSize + GetNodeSize(a_pNode));
}

// Goes to the front of its list, so the hole linked last is tried first. The node's size must be
// final, since it selects the list.
void TMemory::LinkHole(MemBlock* a_pBlock, MemNode* a_pHole)
{
  const TUINT32 uiSize = GetNodeSize(a_pHole);
  const TUINT32 uiList = MapSizeToFreeList(uiSize);
  if (TUINT32* puiBounds = GetHoleBounds(a_pBlock); puiBounds && puiBounds[uiList] < uiSize) puiBounds[uiList] = uiSize;
  MemNode*& rHead = a_pBlock->m_apHoles[uiList];
  a_pHole->m_pPrevHole = TNULL;
  a_pHole->m_pNextHole = rHead;
  if (rHead) rHead->m_pPrevHole = a_pHole;
  rHead = a_pHole;
}

// The node must still have the size it was linked with: a hole without a predecessor is the head
// of the list that its size selects.
void TMemory::UnlinkHole(MemBlock* a_pBlock, MemNode* a_pHole)
{
  if (a_pHole->m_pPrevHole)
    a_pHole->m_pPrevHole->m_pNextHole = a_pHole->m_pNextHole;
  else
    a_pBlock->m_apHoles[MapSizeToFreeList(GetNodeSize(a_pHole))] = a_pHole->m_pNextHole;
  if (a_pHole->m_pNextHole) a_pHole->m_pNextHole->m_pPrevHole = a_pHole->m_pPrevHole;
}

// Each list covers sizes four times those of the one before: 112 gives x = 111, exponent 6, list
// 2, which holds 33 to 128 bytes; 256 gives exponent 7, made 8, list 3. The last list, 8, takes
// everything above 131,072 bytes.
TUINT32 TMemory::MapSizeToFreeList(TUINT32 a_uiSize)
{
  // x = rounded size - 1 (a size of 0 wraps to the largest class); its
  // base-2 exponent, made even, halved and lowered by one gives the class.
  TUINT32 uiX = ((a_uiSize + 3) & ~3u) - 1;
  TUINT32 uiExponent = uiX ? 31 - __builtin_clz(uiX) : 0;
  if (uiExponent & 1) uiExponent++;
  TUINT32 uiClass = uiExponent / 2;
  if (uiClass != 0) uiClass--;
  return uiClass >= 9 ? 8 : uiClass;
}

void TMemory::GetMemInfo(MemInfo& a_rInfo, MemBlock* a_pBlock)
{
  TMutexLock oLock(ms_pGlobalMutex);
  if (!a_pBlock) a_pBlock = g_pMemory->m_pGlobalBlock;

  // A fresh block yields exactly kFreshBaseOverhead. The figure grows when TryAlloc moves the
  // first node forward past an alignment gap, since those bytes belong to no node.
  const TUINT32 uiBase = TUINT32(reinterpret_cast<uintptr_t>(a_pBlock->m_pFirstNode) - reinterpret_cast<uintptr_t>(a_pBlock)) -
                         (kBlockHeaderSize - kFreshBaseOverhead);
  memset(&a_rInfo, 0, sizeof(a_rInfo));
  a_rInfo.m_uiTotalSize = a_pBlock->m_uiTotalSize;
  a_rInfo.m_uiLogicTotalSize = a_pBlock->m_uiTotalSize;
  // The smallest sizes start at the highest value so that the first node found replaces them. At
  // the end only the hole figure goes back to 0 if there was none.
  a_rInfo.m_uiSmallestHole = 0xFFFFFFFFu;
  a_rInfo.m_uiSmallestProcess = 0xFFFFFFFFu;
  a_rInfo.m_uiNodeOverhead = uiBase;
  a_rInfo.m_uiBaseOverhead = uiBase;

  for (MemNode* pNode = a_pBlock->m_pFirstNode; GetNodeSize(pNode) != 0; pNode = GetNextNode(pNode))
  {
    const TUINT32 uiSize = GetNodeSize(pNode);
    a_rInfo.m_uiNodeOverhead += kNodeHeaderSize;
    if (IsProcess(pNode))
    {
      a_rInfo.m_uiNumProcesses++;
      a_rInfo.m_uiTotalUsed += uiSize;
      if (uiSize > a_rInfo.m_uiLargestProcess) a_rInfo.m_uiLargestProcess = uiSize;
      if (uiSize < a_rInfo.m_uiSmallestProcess) a_rInfo.m_uiSmallestProcess = uiSize;
    }
    else
    {
      a_rInfo.m_uiNumHoles++;
      a_rInfo.m_uiTotalFree += uiSize;
      if (uiSize > a_rInfo.m_uiLargestHole) a_rInfo.m_uiLargestHole = uiSize;
      if (uiSize < a_rInfo.m_uiSmallestHole) a_rInfo.m_uiSmallestHole = uiSize;
    }
  }

  a_rInfo.m_uiLogicTotalFree = a_rInfo.m_uiTotalFree;
  a_rInfo.m_uiLogicTotalUsed = a_rInfo.m_uiTotalUsed + a_rInfo.m_uiBaseOverhead;
  if (a_rInfo.m_uiSmallestHole == 0xFFFFFFFFu) a_rInfo.m_uiSmallestHole = 0;
}

void TMemory::GetHALMemInfo(HALMemInfo& a_rInfo)
{
  a_rInfo.Clear();
}

void TMemory::DebugPrintHALMemInfo(const char* a_szFormat, ...)
{
  va_list vArgs;
  va_start(vArgs, a_szFormat);
  // Printing uses up the argument list, so the second output needs its own copy, made before the
  // first one runs.
  va_list vCopy;
  va_copy(vCopy, vArgs);
  TDebug_FinalVPrintf(a_szFormat, vArgs);
  va_end(vArgs);

  static char s_szBuffer[1024];
  vsnprintf(s_szBuffer, sizeof(s_szBuffer), a_szFormat, vCopy);
  va_end(vCopy);
  OutputDebugStringA(s_szBuffer);
}

void TMemory::DumpMemInfo()
{
  // New slots go to the head of the list, so walking back from its end prints the blocks used
  // longest first.
  for (MemBlockSlot* pSlot = m_oUsedSlots.End()->Prev(); pSlot != m_oUsedSlots.End(); pSlot = pSlot->Prev())
  {
    MemBlock* pBlock = pSlot->m_pMemBlock;
    MemInfo oInfo;
    GetMemInfo(oInfo, pBlock);
    float fLogicalUsed = float(oInfo.m_uiLogicTotalUsed) / float(oInfo.m_uiLogicTotalSize);
    float fUsed = float(oInfo.m_uiTotalUsed) / float(oInfo.m_uiTotalSize);
    DebugPrintHALMemInfo("Pool: '%s'\n", pBlock->m_szName);
    DebugPrintHALMemInfo("\tLargest Hole    : %d\n", TINT32(oInfo.m_uiLargestHole));
    DebugPrintHALMemInfo("\tSmallest Hole   : %d\n", TINT32(oInfo.m_uiSmallestHole));
    DebugPrintHALMemInfo("\tLargest Process : %d\n", TINT32(oInfo.m_uiLargestProcess));
    DebugPrintHALMemInfo("\tSmallest Process: %d\n", TINT32(oInfo.m_uiSmallestProcess));
    DebugPrintHALMemInfo("\tTotal Free      : %d\n", TINT32(oInfo.m_uiTotalFree));
    DebugPrintHALMemInfo("\tTotal Used      : %d\n", TINT32(oInfo.m_uiTotalUsed));
    DebugPrintHALMemInfo("\tTotal Size      : %d\n", TINT32(oInfo.m_uiTotalSize));
    DebugPrintHALMemInfo("\tLogic Total Free: %d\n", TINT32(oInfo.m_uiLogicTotalFree));
    DebugPrintHALMemInfo("\tLogic Total Used: %d\n", TINT32(oInfo.m_uiLogicTotalUsed));
    DebugPrintHALMemInfo("\tLogic Total Size: %d\n", TINT32(oInfo.m_uiLogicTotalSize));
    DebugPrintHALMemInfo("\t%%Logical Used   : %f\n", double(fLogicalUsed) * 100.0);
    DebugPrintHALMemInfo("\t%%Used\t          : %f\n", double(fUsed) * 100.0);
    DebugPrintHALMemInfo("------\n\n");
  }
}

// Walks the chain by size, checking owners and back links, then the hole lists, checking their
// links. Both walks must count the same number of holes, or one is missing from the lists or
// listed in excess.
TBOOL TMemory::TestMemIntegrity(MemBlock* a_pBlock)
{
  TMutexLock oLock(ms_pGlobalMutex);
  if (!a_pBlock) a_pBlock = g_pMemory->m_pGlobalBlock;

  // Each node takes at least a header, which limits how many a block can hold. The budget ends a
  // walk that a damaged size or link has sent round in circles.
  TINT32 iBudget = TINT32(a_pBlock->m_uiTotalSize / kNodeHeaderSize);
  TINT32 iHolesWalked = 0;
  for (MemNode* pNode = a_pBlock->m_pFirstNode; GetNodeSize(pNode) != 0; pNode = GetNextNode(pNode))
  {
    if (IsProcess(pNode))
    {
      if (GetProcessMemBlock(pNode) != a_pBlock) return TFALSE;
    }
    else
    {
      iHolesWalked++;
    }
    if (--iBudget <= 0) return TFALSE;
    MemNode* pNext = GetNextNode(pNode);
    // The end node is left out because its back link is null in a fresh block.
    if (GetNodeSize(pNext) != 0 && pNext->m_pPrev != pNode) return TFALSE;
  }

  iBudget = TINT32(a_pBlock->m_uiTotalSize / kNodeHeaderSize);
  TINT32 iHolesListed = 0;
  for (TUINT32 uiList = 0; uiList < kNumFreeLists; uiList++)
  {
    MemNode* pPrevHole = TNULL;
    for (MemNode* pHole = a_pBlock->m_apHoles[uiList]; pHole; pHole = pHole->m_pNextHole)
    {
      if (IsProcess(pHole)) return TFALSE;
      if (pHole->m_pPrevHole != pPrevHole) return TFALSE;
      iHolesListed++;
      if (--iBudget <= 0) return TFALSE;
      pPrevHole = pHole;
    }
  }
  return iHolesListed == iHolesWalked;
}

TINT32 TMemory::DebugTestMemoryBlock(MemBlock* a_pBlock)
{
  DebugPrintHALMemInfo("TMemory: DebugTestMemoryBlock:");
  MemInfo oInfo;
  GetMemInfo(oInfo, a_pBlock);
  return 0;
}

}  // namespace Vorlen

using namespace Vorlen;

namespace {

TMemory* Memory()
{
  return g_pMemory ? g_pMemory : TMemory::GetMemory();
}

void* AllocOrReport(TUINT32 a_uiSize, TUINT32 a_uiAlignment, TMemory::MemBlock* a_pBlock)
{
  TMemory* pMemory = Memory();
  void* pMem = pMemory->Alloc(a_uiSize, a_uiAlignment, a_pBlock, TNULL, -1);
  if (!pMem)
  {
    TMemory::MemBlock* pBlock = a_pBlock ? a_pBlock : pMemory->GetGlobalBlock();
    TMemory::DebugPrintHALMemInfo("Out of Vorlen Memory on block [%s]\n", pBlock->m_szName);
  }
  return pMem;
}

}  // namespace

void* TMalloc(TUINT32 a_uiSize)
{
  return AllocOrReport(a_uiSize, 16, TNULL);
}

void* TMalloc(TUINT32 a_uiSize, const char*, TINT32)
{
  return AllocOrReport(a_uiSize, 16, TNULL);
}

void* TMalloc(TUINT32 a_uiSize, TMemory::MemBlock* a_pBlock, const char*, TINT32)
{
  return AllocOrReport(a_uiSize, 16, a_pBlock);
}

void* TMemalign(TUINT32 a_uiSize, TUINT32 a_uiAlignment)
{
  return AllocOrReport(a_uiSize, a_uiAlignment, TNULL);
}

// Takes the alignment first, while the form with two arguments takes the size first. Both are
// TUINT32, so the compiler does not notice a swap.
void* TMemalign(TUINT32 a_uiAlignment, TUINT32 a_uiSize, TMemory::MemBlock* a_pBlock)
{
  return AllocOrReport(a_uiSize, a_uiAlignment, a_pBlock);
}

// For callers that can handle null: no report and no assertion.
void* TTryMemalign(TUINT32 a_uiSize, TUINT32 a_uiAlignment)
{
  return Memory()->TryAlloc(a_uiSize, a_uiAlignment, TNULL);
}

void* TRealloc(void*, TUINT32, TMemory::MemBlock* a_pBlock)
{
  TMemory::MemBlock* pBlock = a_pBlock ? a_pBlock : Memory()->GetGlobalBlock();
  TMemory::DebugPrintHALMemInfo("Out of Vorlen Memory on block [%s]\n", pBlock->m_szName);
  return TNULL;
}

void TFree(void* a_pMem)
{
  if (!g_pMemory || s_bTornDown) return;  // before the heap exists or after its teardown
  g_pMemory->Free(a_pMem);
}

// The global allocation operators serve every C++ allocation from the heap.

namespace {

// As the standard allocation functions do, a request the heap cannot serve
// goes to the installed new handler, which may make room (the request is
// tried again) or end the program. Without one the request fails: it is
// reported in one line, the throwing forms throw std::bad_alloc and the
// nothrow forms answer null. A caller that catches it goes on without the
// memory, so the failure is no assertion.
void* OperatorNew(size_t a_uiSize, size_t a_uiAlignment)
{
  for (;;)
  {
    TMemory* pMemory = Memory();
    // Checked before the cast to 32 bits, which would turn a request of 0x100000010 bytes into one
    // of 16.
    void* pMem = a_uiSize > 0xFFFFFF00u ? TNULL : pMemory->TryAlloc(TUINT32(a_uiSize), TUINT32(a_uiAlignment), TNULL);
    if (pMem) return pMem;
    // Fetched anew in each round, so a handler that installs another one, or none, takes effect at
    // the next try.
    const std::new_handler fnHandler = std::get_new_handler();
    if (!fnHandler)
    {
      TMemory::DebugPrintHALMemInfo("Out of Vorlen Memory on block [%s]: %zu bytes refused\n", pMemory->GetGlobalBlock()->m_szName, a_uiSize);
      return TNULL;
    }
    fnHandler();
  }
}

void* OperatorNewOrThrow(size_t a_uiSize, size_t a_uiAlignment)
{
  void* pMem = OperatorNew(a_uiSize, a_uiAlignment);
  if (!pMem) throw std::bad_alloc();
  return pMem;
}

}  // namespace

// A request for 0 bytes still gets a node of at least the smallest size, so each such call has an
// address of its own.
void* operator new(size_t a_uiSize) { return OperatorNewOrThrow(a_uiSize, 16); }
void* operator new[](size_t a_uiSize) { return OperatorNewOrThrow(a_uiSize, 16); }
void* operator new(size_t a_uiSize, const std::nothrow_t&) noexcept { return OperatorNew(a_uiSize, 16); }
void* operator new[](size_t a_uiSize, const std::nothrow_t&) noexcept { return OperatorNew(a_uiSize, 16); }
void* operator new(size_t a_uiSize, std::align_val_t a_eAlign) { return OperatorNewOrThrow(a_uiSize, size_t(a_eAlign)); }
void* operator new[](size_t a_uiSize, std::align_val_t a_eAlign) { return OperatorNewOrThrow(a_uiSize, size_t(a_eAlign)); }
void* operator new(size_t a_uiSize, std::align_val_t a_eAlign, const std::nothrow_t&) noexcept { return OperatorNew(a_uiSize, size_t(a_eAlign)); }
void* operator new[](size_t a_uiSize, std::align_val_t a_eAlign, const std::nothrow_t&) noexcept { return OperatorNew(a_uiSize, size_t(a_eAlign)); }

// The size and alignment passed to the other forms are not needed, since the node's header holds
// what Free uses. Null may be passed: Free refuses it.
void operator delete(void* a_pMem) noexcept { TFree(a_pMem); }
void operator delete[](void* a_pMem) noexcept { TFree(a_pMem); }
void operator delete(void* a_pMem, size_t) noexcept { TFree(a_pMem); }
void operator delete[](void* a_pMem, size_t) noexcept { TFree(a_pMem); }
void operator delete(void* a_pMem, const std::nothrow_t&) noexcept { TFree(a_pMem); }
void operator delete[](void* a_pMem, const std::nothrow_t&) noexcept { TFree(a_pMem); }
void operator delete(void* a_pMem, std::align_val_t) noexcept { TFree(a_pMem); }
void operator delete[](void* a_pMem, std::align_val_t) noexcept { TFree(a_pMem); }
void operator delete(void* a_pMem, size_t, std::align_val_t) noexcept { TFree(a_pMem); }
void operator delete[](void* a_pMem, size_t, std::align_val_t) noexcept { TFree(a_pMem); }
void operator delete(void* a_pMem, std::align_val_t, const std::nothrow_t&) noexcept { TFree(a_pMem); }
void operator delete[](void* a_pMem, std::align_val_t, const std::nothrow_t&) noexcept { TFree(a_pMem); }

// The heap goes before anything else and is dropped after everything else.
__attribute__((constructor(101))) static void InitialiseMemoryAtStart()
{
  // 101 is the first priority open to programs, so this runs ahead of constructors with higher
  // numbers or none. An allocation made still earlier has already created the heap, and this call
  // then changes nothing.
  TMemory::GetMemory();
}

__attribute__((destructor(101))) static void DeinitialiseMemoryAtExit()
{
  // Deinitialise asserts that there is a heap, so it is called only when one exists.
  if (g_pMemory) TMemory::Deinitialise();
}
