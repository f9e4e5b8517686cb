// The quarantine of freed heap nodes, and the heap's use of it in the
// sanitizer builds.
#include "Core/TMemoryQuarantine.h"

#include <cstdio>
#include <cstdlib>

#include "Core/TMemory.h"

#if defined(VORLEN_ASAN)
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

#include "Thread/TMutex.h"

namespace Vorlen {

// Takes out at most one node per call, so callers loop until it answers null. The sum is formed in
// 64 bits and cannot wrap. An empty quarantine answers null even when a_uiIncoming exceeds the
// bound, which ends such a loop.
void* TMemoryQuarantine::PopForRoom(TUINT32 a_uiIncoming)
{
  if (m_uiCount < kMaxNodes && m_uiBytes + a_uiIncoming <= m_uiLimit) return TNULL;
  return PopOldest();
}

void* TMemoryQuarantine::PopOldest()
{
  if (m_uiCount == 0) return TNULL;
  const Entry oEntry = m_aEntries[m_uiFirst];
  m_uiFirst = (m_uiFirst + 1) % kMaxNodes;
  m_uiCount--;
  m_uiBytes -= oEntry.m_uiBytes;
  return oEntry.m_pNode;
}

void TMemoryQuarantine::Push(void* a_pNode, TUINT32 a_uiBytes)
{
  if (m_uiCount == kMaxNodes) return;
  // Slot gets the count before the increment, which is the entry just behind the newest one.
  m_aEntries[Slot(m_uiCount++)] = {a_pNode, a_uiBytes};
  m_uiBytes += a_uiBytes;
}

#if defined(VORLEN_ASAN)

namespace {

// Starts with a bound of 0, so Takes refuses nodes until SetLimit raises it.
TMemoryQuarantine s_oQuarantine;
static_assert(__is_trivially_constructible(TMemoryQuarantine), "zero-initialised only: no constructor may run after the heap's");

// A held node's size word keeps its allocated bit; this word marks it held.
constexpr TUINT32 kHeldMark = 0x48454C44u;

TUINT32 NodeBytes(const TMemory::MemNode* a_pNode)
{
  // The two low bits of the size word are flags. A word of 41 is an allocated node of size 40,
  // which counts as 24 + 40 = 64 bytes.
  return TMemory::kNodeHeaderSize + (a_pNode->m_uiSize & ~3u);
}

}  // namespace

TBOOL TMemory::HoldInQuarantine(MemNode* a_pNode)
{
  if (a_pNode->m_uiReserved == kHeldMark)
  {
    fprintf(stderr, "TMemory: double free of %p, held in the quarantine since its first free\n",
            static_cast<void*>(reinterpret_cast<char*>(a_pNode) + kNodeHeaderSize));
    __sanitizer_print_stack_trace();
    abort();
  }
  const TUINT32 uiBytes = NodeBytes(a_pNode);
  // Asked before making room: a node larger than the whole bound would otherwise push out every
  // held node and still not fit.
  if (!s_oQuarantine.Takes(uiBytes)) return TFALSE;
  while (MemNode* pOldest = static_cast<MemNode*>(s_oQuarantine.PopForRoom(uiBytes))) ReleaseHeldNode(pOldest);
  a_pNode->m_uiReserved = kHeldMark;
  // The whole of it, the caller's first word included.
  const uintptr_t uiMem = reinterpret_cast<uintptr_t>(a_pNode) + kNodeHeaderSize;
  // Only the memory behind the header is poisoned. The header stays readable for the mark test
  // above and for the size and owner used at release.
  ASAN_POISON_MEMORY_REGION(reinterpret_cast<void*>(uiMem), uiBytes - kNodeHeaderSize);
  s_oQuarantine.Push(a_pNode, uiBytes);
  return TTRUE;
}

void TMemory::ReleaseHeldNode(MemNode* a_pNode)
{
  // The mark goes before the node does, so that its header no longer reads as held once it is back
  // among the holes.
  a_pNode->m_uiReserved = 0;
  FreeNode(a_pNode);
}

TBOOL TMemory::ReleaseQuarantineOf(const MemBlock* a_pBlock)
{
  TBOOL bReleased = TFALSE;
  // A held node is still allocated, so the header's union holds its owner and not a hole link.
  s_oQuarantine.Remove([a_pBlock](void* a_pNode) { return static_cast<MemNode*>(a_pNode)->m_pOwner == a_pBlock; },
                       [&bReleased](void* a_pNode) {
                         ReleaseHeldNode(static_cast<MemNode*>(a_pNode));
                         bReleased = TTRUE;
                       });
  return bReleased;
}

void TMemory::ForgetQuarantineIn(const MemBlock* a_pBlock)
{
  // The block's memory is laid out afresh: what it held goes with it.
  const uintptr_t uiStart = reinterpret_cast<uintptr_t>(a_pBlock);
  // The range test goes by address and not by owner, so held nodes of another block lying inside
  // this memory are dropped as well.
  const uintptr_t uiEnd = uiStart + a_pBlock->m_uiTotalSize;
  s_oQuarantine.Remove(
      [uiStart, uiEnd](void* a_pNode) {
        const uintptr_t uiNode = reinterpret_cast<uintptr_t>(a_pNode);
        return uiNode >= uiStart && uiNode < uiEnd;
      },
      [](void*) {});
}

TUINT32 TMemory::SetQuarantineSize(TUINT32 a_uiBytes)
{
  TMutexLock oLock(ms_pGlobalMutex);
  const TUINT32 uiPrevious = TUINT32(s_oQuarantine.GetLimit());
  // The new bound must be set before the loop, which measures against it. With 0 the loop empties
  // the quarantine, since each node counts at least its 24 header bytes.
  s_oQuarantine.SetLimit(a_uiBytes);
  while (MemNode* pOldest = static_cast<MemNode*>(s_oQuarantine.PopForRoom(0))) ReleaseHeldNode(pOldest);
  return uiPrevious;
}

TUINT32 TMemory::GetQuarantineSize() const
{
  return TUINT32(s_oQuarantine.GetLimit());
}

void TMemory::ReleaseQuarantine()
{
  TMutexLock oLock(ms_pGlobalMutex);
  while (MemNode* pOldest = static_cast<MemNode*>(s_oQuarantine.PopOldest())) ReleaseHeldNode(pOldest);
}

TUINT32 TMemory::GetQuarantinedBytes() const
{
  return TUINT32(s_oQuarantine.GetBytes());
}

#else

TUINT32 TMemory::SetQuarantineSize(TUINT32)
{
  return 0;
}

TUINT32 TMemory::GetQuarantineSize() const
{
  return 0;
}

void TMemory::ReleaseQuarantine() {}

TUINT32 TMemory::GetQuarantinedBytes() const
{
  return 0;
}

#endif

}  // namespace Vorlen
