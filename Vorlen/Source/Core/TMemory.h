// The engine's memory manager: one heap cut into named memory blocks, each
// block a chain of nodes (allocations and holes) with nine size-class free
// lists. Every allocation and free takes one global recursive mutex, which
// sits alone on its cache line.
//
// Node and block headers are 64-bit layouts of our own:
//   node header   24 bytes: previous node, size word, owner (or next hole);
//                 a hole's previous-hole link is the first word behind it
//   block header  168 bytes, so the first node's memory is 16-byte aligned
//   end node      24 bytes (a header of an allocated node of size 0)
// Node sizes are kept at 16k + 8 bytes so that consecutive allocations stay
// 16-byte aligned without gaps. Under AddressSanitizer free space and the
// slack behind each allocation are poisoned, and a freed node stays
// allocated and poisoned in a quarantine (TMemoryQuarantine) until enough
// later frees have passed, so that a read of freed memory is reported.
#pragma once

#include "Core/Types.h"
#include "Vorlen/TNodeList.h"

// Set when AddressSanitizer instruments the build: GCC defines
// __SANITIZE_ADDRESS__, clang answers through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define VORLEN_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORLEN_ASAN 1
#endif
#endif

namespace Vorlen {

class TMutex;

class TMemory
{
public:
  struct MemBlock;

  struct MemNode
  {
    MemNode* m_pPrev;  // the physically preceding node; null for the first
    TUINT32 m_uiSize;  // bits 2-31 size, bit 0 allocated, bit 1 kept flag
    TUINT32 m_uiReserved;
    union
    {
      MemBlock* m_pOwner;    // allocated: the block it belongs to
      MemNode* m_pNextHole;  // hole: the next hole of its free list
    };
    MemNode* m_pPrevHole;  // hole only: lies in the node's own memory
  };

  static constexpr TUINT32 kNumFreeLists = 9;

  struct MemBlockSlot : public TNodeList<MemBlockSlot>::TNode
  {
    MemBlock* m_pMemBlock = TNULL;
    // Per free list of the block, a size no hole of the list exceeds: a
    // search skips a list whose bound is below the request, which finds the
    // same hole as walking it. Raised when a hole joins the list, made exact
    // by a search that walks the whole list in vain.
    TUINT32 m_auiHoleBound[kNumFreeLists] = {};
  };

  static constexpr TUINT32 kMaxMemBlocks = 128;
  static constexpr TUINT32 kNameLength = 52;

  struct MemBlock
  {
    MemBlockSlot* m_pSlot;
    MemBlock* m_pSelf;
    TUINT32 m_uiTotalSize;
    TUINT32 m_uiTotalSize2;
    MemNode* m_apHoles[kNumFreeLists];
    MemNode* m_pFirstNode;
    char m_szSignature[8];
    char m_szName[kNameLength];
  };

  struct MemInfo
  {
    TUINT32 m_uiTotalSize;
    TUINT32 m_uiLogicTotalSize;
    TUINT32 m_uiTotalFree;
    TUINT32 m_uiLogicTotalFree;
    TUINT32 m_uiTotalUsed;
    TUINT32 m_uiLogicTotalUsed;
    TUINT32 m_uiNumHoles;
    TUINT32 m_uiNumProcesses;
    TUINT32 m_uiLargestHole;
    TUINT32 m_uiLargestProcess;
    TUINT32 m_uiSmallestHole;
    TUINT32 m_uiSmallestProcess;
    TUINT32 m_uiNodeOverhead;
    TUINT32 m_uiBaseOverhead;
  };

  struct HALMemInfo
  {
    HALMemInfo() { Clear(); }
    void Clear();
    TUINT8 m_aData[104];
  };

  static constexpr TUINT32 kNodeHeaderSize = 24;
  static constexpr TUINT32 kMinNodeSize = 8;
  static constexpr TUINT32 kEndNodeSize = kNodeHeaderSize;
  static constexpr TUINT32 kBlockHeaderSize = 168;
  // What a fresh block loses to its header, its first node's header and its end node.
  static constexpr TUINT32 kBlockOverhead = kBlockHeaderSize + kNodeHeaderSize + kEndNodeSize;
  // The base overhead of a block whose first node has not moved.
  static constexpr TUINT32 kFreshBaseOverhead = kNodeHeaderSize + kEndNodeSize;
  static constexpr TUINT32 kDefaultHeapSize = 134217728;
  static constexpr TUINT32 kGameHeapSize = 268435456;
  static constexpr TUINT32 kMinAlignment = 16;
#if defined(VORLEN_ASAN)
  // Poisoned bytes kept behind every allocation in sanitizer builds.
  static constexpr TUINT32 kRedZone = 16;
  // The bytes of freed nodes (headers included) the quarantine holds back.
  static constexpr TUINT32 kDefaultQuarantineSize = 32u << 20;
#else
  static constexpr TUINT32 kRedZone = 0;
  static constexpr TUINT32 kDefaultQuarantineSize = 0;
#endif

  // The size of the node an allocation of a_uiSize bytes takes: at least 8,
  // kept at 16k + 8; 0 when it cannot be served.
  static TUINT32 GetAllocationSize(TUINT32 a_uiSize);

  TMemory();
  TMemory(const TMemory&) = delete;
  ~TMemory();

  static TBOOL Initialise(TUINT32 a_uiHeapSize, TUINT32 a_uiReservedSize, TUINT32);
  static void Deinitialise();
  // The manager, created with the game's heap on first use.
  static TMemory* GetMemory();

  // A block that cannot serve the request first frees what the quarantine
  // holds of it.
  void* Alloc(TUINT32 a_uiSize, TUINT32 a_uiAlignment, MemBlock* a_pBlock, const char* a_szFile, TINT32 a_iLine);
  // As Alloc, but a request the block cannot serve answers null unreported.
  void* TryAlloc(TUINT32 a_uiSize, TUINT32 a_uiAlignment, MemBlock* a_pBlock);
  // In sanitizer builds the node goes to the quarantine, which frees its
  // oldest nodes beyond its bound (a node larger than the bound is freed at
  // once); a second free of a held node is reported and ends the program.
  TBOOL Free(const void* a_pMem);

  // The quarantine's bound in bytes; the previous bound is returned and the
  // nodes beyond the new one are freed (0: every node, none held from then
  // on). Builds without the sanitizer hold nothing: the bound stays 0.
  TUINT32 SetQuarantineSize(TUINT32 a_uiBytes);
  TUINT32 GetQuarantineSize() const;
  // Every node the quarantine holds freed now; the bound stays.
  void ReleaseQuarantine();
  // Bytes held now, node headers included.
  TUINT32 GetQuarantinedBytes() const;

  MemBlock* CreateMemBlock(TUINT32 a_uiSize, const char* a_szName, MemBlock* a_pParent, TINT32);
  MemBlock* CreateMemBlockInPlace(void* a_pMem, TUINT32 a_uiSize, const char* a_szName);
  void DestroyMemBlock(MemBlock* a_pBlock);
  TBOOL FreeMemBlock(MemBlock* a_pBlock);

  MemBlock* GetGlobalBlock() const { return m_pGlobalBlock; }
  MemBlock* SetGlobalBlock(MemBlock* a_pBlock);
  TUINT32 GetGlobalFlags() const { return m_uiGlobalFlags; }

  void DumpMemInfo();

  static void GetMemInfo(MemInfo& a_rInfo, MemBlock* a_pBlock);
  static void GetHALMemInfo(HALMemInfo& a_rInfo);
  static void DebugPrintHALMemInfo(const char* a_szFormat, ...) __attribute__((format(printf, 1, 2)));
  static TBOOL TestMemIntegrity(MemBlock* a_pBlock);
  static TINT32 DebugTestMemoryBlock(MemBlock* a_pBlock);
  static TUINT32 MapSizeToFreeList(TUINT32 a_uiSize);

  static TMutex* ms_pGlobalMutex;

private:
  void SetMemBlockUnused(MemBlock* a_pBlock);
  // The node given back to its block's holes (merged with its neighbours).
  static void FreeNode(MemNode* a_pNode);
#if defined(VORLEN_ASAN)
  // False when the quarantine does not take the node (it is freed then).
  static TBOOL HoldInQuarantine(MemNode* a_pNode);
  static void ReleaseHeldNode(MemNode* a_pNode);
  // True when the quarantine held some of the block's nodes (freed now).
  static TBOOL ReleaseQuarantineOf(const MemBlock* a_pBlock);
  // The nodes held inside the block's memory dropped unfreed.
  static void ForgetQuarantineIn(const MemBlock* a_pBlock);
#endif

  static TUINT32 GetNodeSize(const MemNode* a_pNode) { return a_pNode->m_uiSize & ~3u; }
  static void SetHoleSize(MemNode* a_pNode, TUINT32 a_uiSize) { a_pNode->m_uiSize = a_uiSize; }
  static void ExtendNodeSize(MemNode* a_pNode, TUINT32 a_uiSize) { a_pNode->m_uiSize = a_uiSize | (a_pNode->m_uiSize & 3u); }
  static TBOOL IsProcess(const MemNode* a_pNode) { return (a_pNode->m_uiSize & 1u) != 0; }
  void SetProcess(MemBlock* a_pBlock, MemNode* a_pNode, TUINT32 a_uiSize);
  static MemBlock* GetProcessMemBlock(const MemNode* a_pNode) { return a_pNode->m_pOwner; }
  static void ConvertProcessToHole(MemNode* a_pNode) { a_pNode->m_uiSize &= ~3u; }
  static MemNode* GetMemNodeFromAddress(const void* a_pMem);
  // The first hole of the block's lists that fits the node, with the node's
  // memory range in it; null when none does (and the lists' bounds learn).
  static MemNode* FindHole(MemBlock* a_pBlock, TUINT32 a_uiSize, TUINT32 a_uiAlignment, uintptr_t& a_ruiStart, uintptr_t& a_ruiEnd);
  static MemNode* GetNextNode(const MemNode* a_pNode);

  static void LinkHole(MemBlock* a_pBlock, MemNode* a_pHole);
  // A released block has no slot, and so no bounds.
  static TUINT32* GetHoleBounds(const MemBlock* a_pBlock) { return a_pBlock->m_pSlot ? a_pBlock->m_pSlot->m_auiHoleBound : TNULL; }
  static void UnlinkHole(MemBlock* a_pBlock, MemNode* a_pHole);

  TUINT32 m_uiHeapSize;
  TUINT32 m_uiReservedSize;
  TUINT32 m_uiHeapSizeLessReserved;
  TNodeList<MemBlockSlot> m_oUsedSlots;
  TNodeList<MemBlockSlot> m_oFreeSlots;
  MemBlockSlot m_aSlots[kMaxMemBlocks];
  void* m_pHeapMemory;
  MemBlock* m_pGlobalBlock;
  TUINT32 m_uiGlobalFlags;
  HALMemInfo m_oHALMemInfo;
};

static_assert(sizeof(TMemory::MemBlock) == TMemory::kBlockHeaderSize);
static_assert(TMemory::kBlockHeaderSize % 16 == 8, "the first node's memory must be 16-byte aligned");
static_assert(offsetof(TMemory::MemNode, m_pPrevHole) == TMemory::kNodeHeaderSize);

extern TMemory* g_pMemory;

}  // namespace Vorlen

void* TMalloc(Vorlen::TUINT32 a_uiSize);
void* TMalloc(Vorlen::TUINT32 a_uiSize, const char* a_szFile, Vorlen::TINT32 a_iLine);
void* TMalloc(Vorlen::TUINT32 a_uiSize, Vorlen::TMemory::MemBlock* a_pBlock, const char* a_szFile, Vorlen::TINT32 a_iLine);
void* TMemalign(Vorlen::TUINT32 a_uiSize, Vorlen::TUINT32 a_uiAlignment);
void* TMemalign(Vorlen::TUINT32 a_uiAlignment, Vorlen::TUINT32 a_uiSize, Vorlen::TMemory::MemBlock* a_pBlock);
void* TRealloc(void* a_pMem, Vorlen::TUINT32 a_uiSize, Vorlen::TMemory::MemBlock* a_pBlock);
// As TMemalign from the global block, but a request the heap cannot serve
// answers null unreported: for a reader that refuses a file the heap cannot
// hold and says so itself.
void* TTryMemalign(Vorlen::TUINT32 a_uiSize, Vorlen::TUINT32 a_uiAlignment);
void TFree(void* a_pMem);
