/*
 * Hands out GUI memory by moving a cursor through a chain of equal blocks. A single piece is not
 * given back; Rewind makes all blocks usable again and Release frees them. TGUIMemory sends
 * requests that no block can hold to the heap, and its Free asks the arena whether an address is
 * its own.
 */
#include "TGUI/TGUIMemory.h"

#include "Core/TMemory.h"

namespace Vorlen {

TBOOL TGUIMemory::ms_bUseArena = TTRUE;
TGUIMemoryArena TGUIMemory::ms_oArena(TGUIMemory::BLOCK_SIZE, TGUIMemory::TOTAL_SIZE, 0);

// The limit is rounded down: a total of 1000 with blocks of 300 allows 3 blocks. Allocate takes a
// limit of 0 as none.
TGUIMemoryArena::TGUIMemoryArena(TUINT32 a_uiBlockSize, TUINT32 a_uiTotalSize, TUINT32 a_uiFlags)
    : m_uiBlockSize(a_uiBlockSize),
      m_uiMaxBlocks(a_uiBlockSize ? a_uiTotalSize / a_uiBlockSize : 0),
      m_uiFlags(a_uiFlags),
      m_uiNumBlocks(0),
      m_uiNumBlocksUsed(0),
      m_pCursor(TNULL),
      m_pEnd(TNULL),
      m_pFirstBlock(TNULL),
      m_pCurrentBlock(TNULL),
      m_uiNumAllocations(0)
{
}

char* TGUIMemoryArena::NewBlock() const
{
  void* pBlock;
  // Each block has room for the link to the next in front of its payload. The aligned size is
  // rounded up to a multiple of 32, so 108 becomes 128.
  if (m_uiFlags & FLAG_ALIGNED_BLOCKS)
    pBlock = TMemalign((m_uiBlockSize + LINK_SIZE + 31) & ~31u, 32);
  else
    pBlock = TMalloc(m_uiBlockSize + LINK_SIZE);
  return static_cast<char*>(pBlock);
}

TBOOL TGUIMemoryArena::Holds(TUINT32 a_uiSize, TUINT32 a_uiAlignment) const
{
  // Blocks start 8-byte aligned, so aligning a block's first address wastes
  // at most the alignment less the link.
  const TUINT32 uiSlack = a_uiAlignment > LINK_SIZE ? a_uiAlignment - LINK_SIZE : 0;
  // The size is tested alone first, so that a huge one cannot wrap the sum to a small value.
  return a_uiSize <= m_uiBlockSize && a_uiSize + uiSlack <= m_uiBlockSize;
}

void* TGUIMemoryArena::Allocate(TUINT32 a_uiSize, TUINT32 a_uiAlignment)
{
  m_uiNumAllocations++;
  if (!Holds(a_uiSize, a_uiAlignment)) return TNULL;

  uintptr_t uiResult = AlignUp(uintptr_t(m_pCursor), a_uiAlignment);
  if (m_pCursor && uiResult + a_uiSize <= uintptr_t(m_pEnd))
  {
    m_pCursor = reinterpret_cast<char*>(uiResult + a_uiSize);
    return reinterpret_cast<void*>(uiResult);
  }

  char* pBlock;
  // After Rewind the chain may have blocks waiting, and these are used before a new one is made.
  // The rest of the block being left stays unused.
  if (m_uiNumBlocksUsed < m_uiNumBlocks)
  {
    pBlock = m_uiNumBlocksUsed == 0 ? m_pFirstBlock : Link(m_pCurrentBlock);
  }
  else
  {
    // At the limit the caller gets null; there is no switch to the heap.
    if (m_uiMaxBlocks != 0 && m_uiNumBlocks >= m_uiMaxBlocks) return TNULL;
    pBlock = NewBlock();
    if (!pBlock) return TNULL;
    Link(pBlock) = TNULL;
    // Every owned block is in use: the current one is the last.
    if (m_pCurrentBlock)
      Link(m_pCurrentBlock) = pBlock;
    else
      m_pFirstBlock = pBlock;
    m_uiNumBlocks++;
  }
  m_pCurrentBlock = pBlock;
  m_uiNumBlocksUsed++;
  m_pEnd = pBlock + LINK_SIZE + m_uiBlockSize;
  uiResult = AlignUp(uintptr_t(pBlock + LINK_SIZE), a_uiAlignment);
  m_pCursor = reinterpret_cast<char*>(uiResult + a_uiSize);
  return reinterpret_cast<void*>(uiResult);
}

TBOOL TGUIMemoryArena::Contains(const void* a_pAddress) const
{
  const char* pAddress = static_cast<const char*>(a_pAddress);
  TUINT32 uiCount = 0;
  for (const char* pBlock = m_pFirstBlock; pBlock && uiCount < m_uiNumBlocks; pBlock = Link(pBlock), uiCount++)
    if (pAddress >= pBlock + LINK_SIZE && pAddress < pBlock + LINK_SIZE + m_uiBlockSize) return TTRUE;
  return TFALSE;
}

void TGUIMemoryArena::Release()
{
  char* pBlock = m_pFirstBlock;
  while (pBlock)
  {
    // The link lies inside the block, so it is read before the block is freed.
    char* pNext = Link(pBlock);
    TFree(pBlock);
    pBlock = pNext;
  }
  m_pFirstBlock = TNULL;
  m_pCurrentBlock = TNULL;
  m_uiNumBlocks = 0;
  Rewind();
}

// Keeps the blocks, so later allocations overwrite the pieces handed out before.
void TGUIMemoryArena::Rewind()
{
  m_uiNumAllocations = 0;
  if (!m_pFirstBlock)
  {
    m_pCursor = TNULL;
    m_pEnd = TNULL;
    m_pCurrentBlock = TNULL;
    m_uiNumBlocksUsed = 0;
    return;
  }
  m_pCurrentBlock = m_pFirstBlock;
  m_pCursor = m_pFirstBlock + LINK_SIZE;
  m_pEnd = m_pFirstBlock + LINK_SIZE + m_uiBlockSize;
  m_uiNumBlocksUsed = 1;
}

TUINT32 TGUIMemoryArena::GetUsedSize() const
{
  if (!m_pCurrentBlock) return 0;
  // Earlier blocks count as full: the third block of 1000 with 200 taken gives 2200.
  return (m_uiNumBlocksUsed - 1) * m_uiBlockSize + TUINT32(m_pCursor - (m_pCurrentBlock + LINK_SIZE));
}

void* TGUIMemory::Allocate(TUINT32 a_uiSize)
{
  if (!ms_bUseArena || !ms_oArena.Holds(a_uiSize, ALIGNMENT)) return TMalloc(a_uiSize);
  return ms_oArena.Allocate(a_uiSize, ALIGNMENT);
}

void TGUIMemory::Free(void* a_pMem)
{
  // Asked even when the arena is switched off, since pieces from before the switch must not reach
  // TFree.
  if (!a_pMem || ms_oArena.Contains(a_pMem)) return;
  TFree(a_pMem);
}

}  // namespace Vorlen
