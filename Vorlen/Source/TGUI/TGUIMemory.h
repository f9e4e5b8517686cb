// The data-driven GUI's memory: while the arena switch is on, GUI objects and
// their arrays come from a growing arena of fixed-size blocks that is
// released whole; while it is off, from the engine heap. Freeing an address
// inside the arena does nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Core/Types.h"

namespace Vorlen {

// A chain of blocks, each an 8-byte link to the next block followed by the
// block size in usable bytes. Allocation moves a cursor; a request that does
// not fit in the rest of the current block starts the next one.
class TGUIMemoryArena
{
public:
  // Blocks from TMemalign with 32-byte alignment instead of TMalloc.
  static constexpr TUINT32 FLAG_ALIGNED_BLOCKS = 1;
  static constexpr TUINT32 LINK_SIZE = 8;

  // At most a_uiTotalSize / a_uiBlockSize blocks; 0 means no limit.
  TGUIMemoryArena(TUINT32 a_uiBlockSize, TUINT32 a_uiTotalSize, TUINT32 a_uiFlags);
  // The blocks of an arena that was not released stay allocated.
  ~TGUIMemoryArena() {}

  TGUIMemoryArena(const TGUIMemoryArena&) = delete;
  TGUIMemoryArena& operator=(const TGUIMemoryArena&) = delete;

  // a_uiAlignment is a power of two. Null when the arena is full, and for a
  // request larger than a block (no block could hold it).
  void* Allocate(TUINT32 a_uiSize, TUINT32 a_uiAlignment);
  // Whether a fresh block holds the request.
  TBOOL Holds(TUINT32 a_uiSize, TUINT32 a_uiAlignment) const;
  // Whether the address lies in the usable space of an owned block.
  TBOOL Contains(const void* a_pAddress) const;
  // Frees every block and rewinds.
  void Release();
  // Allocation starts again at the first block; the blocks stay owned.
  void Rewind();

  TUINT32 GetBlockSize() const { return m_uiBlockSize; }
  TUINT32 GetMaxBlocks() const { return m_uiMaxBlocks; }
  TUINT32 GetNumBlocks() const { return m_uiNumBlocks; }
  TUINT32 GetNumBlocksUsed() const { return m_uiNumBlocksUsed; }
  TUINT32 GetNumAllocations() const { return m_uiNumAllocations; }
  // Bytes from the first used block's start to the cursor, counting every
  // used block whole except the current one.
  TUINT32 GetUsedSize() const;

private:
  static char*& Link(char* a_pBlock) { return *reinterpret_cast<char**>(a_pBlock); }
  static char* Link(const char* a_pBlock) { return *reinterpret_cast<char* const*>(a_pBlock); }
  static uintptr_t AlignUp(uintptr_t a_uiAddress, TUINT32 a_uiAlignment)
  {
    return (a_uiAddress + a_uiAlignment - 1) & ~uintptr_t(a_uiAlignment - 1);
  }
  char* NewBlock() const;

  TUINT32 m_uiBlockSize;
  TUINT32 m_uiMaxBlocks;
  TUINT32 m_uiFlags;
  TUINT32 m_uiNumBlocks;
  TUINT32 m_uiNumBlocksUsed;
  char* m_pCursor;
  char* m_pEnd;
  char* m_pFirstBlock;
  char* m_pCurrentBlock;
  TUINT32 m_uiNumAllocations;
};

// The base whose derived classes take their memory through the GUI memory.
// The operators are noexcept: a full arena gives a null object.
class TGUIMemory
{
public:
  static constexpr TUINT32 BLOCK_SIZE = 0x8000;
  static constexpr TUINT32 TOTAL_SIZE = 0x100000;
  static constexpr TUINT32 ALIGNMENT = 16;

  // From the arena while the switch is on (a request larger than a block
  // from TMalloc), else from TMalloc.
  static void* Allocate(TUINT32 a_uiSize);
  // TFree unless the arena contains the address.
  static void Free(void* a_pMem);
  static void SetUseArena(TBOOL a_bUse) { ms_bUseArena = a_bUse; }
  static TBOOL IsUsingArena() { return ms_bUseArena; }
  static TGUIMemoryArena& GetArena() { return ms_oArena; }

  static void* operator new(size_t a_uiSize) noexcept { return Allocate(TUINT32(a_uiSize)); }
  static void* operator new[](size_t a_uiSize) noexcept { return Allocate(TUINT32(a_uiSize)); }
  static void operator delete(void* a_pMem) noexcept { Free(a_pMem); }
  static void operator delete[](void* a_pMem) noexcept { Free(a_pMem); }
  static void* operator new(size_t, void* a_pMem) noexcept { return a_pMem; }
  static void operator delete(void*, void*) noexcept {}

private:
  static TBOOL ms_bUseArena;
  static TGUIMemoryArena ms_oArena;
};

}  // namespace Vorlen
