/*
 * Routes a pool's allocations to its memory block through the engine's allocation functions,
 * passing the block on even when it is null.
 */
#include "Memory/AMemoryPoolAllocator.h"

using namespace Vorlen;

void* AMemoryPoolAllocator::Malloc(TUINT32 a_uiSize, TUINT32 a_uiAlignment)
{
  return TMemalign(a_uiAlignment, a_uiSize, m_pMemBlock);
}

void* AMemoryPoolAllocator::Malloc(TUINT32 a_uiSize)
{
  return TMalloc(a_uiSize, m_pMemBlock, TNULL, -1);
}

void AMemoryPoolAllocator::Free(void* a_pMem)
{
  TFree(a_pMem);
}

void* AMemoryPoolAllocator::OnOutOfMemory(TUINT32, TUINT32)
{
  // The report needs a block name, so null is resolved to the global block here.
  TMemory::MemBlock* pBlock = m_pMemBlock ? m_pMemBlock : TMemory::GetMemory()->GetGlobalBlock();
  TMemory::DebugPrintHALMemInfo("Out of Vorlen Memory on block [%s]\n", pBlock->m_szName);
  return TNULL;
}
