// The game's named memory pools: each a memory block carved out of the
// engine heap, with an allocator object that lives for the whole process.
#pragma once

#include "Core/TMemory.h"
#include "Memory/AMemoryPoolAllocator.h"
#include "Vorlen/T2Allocator.h"

class AMemory
{
public:
  enum POOL : Vorlen::TINT32
  {
    POOL_None,
    POOL_StringPool,
    POOL_Misc,
    POOL_Collision,
    POOL_Sound,
    POOL_Debug,
    POOL_MemTrace,
    POOL_Viewport,
    POOL_NUMOF
  };

  struct PoolDefinition
  {
    const char* m_szName;
    Vorlen::TINT32 m_iParentPool;  // the pool's own id: the engine's global block
    Vorlen::TUINT32 m_uiSize;
  };

  static const PoolDefinition ms_aPoolDefinitions[POOL_NUMOF];

  // Carves the pool's block and binds its allocator to it. A pool that
  // already exists is kept as it is.
  static void CreatePool(POOL a_ePool);
  // Gives the block back and unbinds the allocator; a pool that does not
  // exist is left alone.
  static void DestroyPool(POOL a_ePool);
  // The pool's allocator, whether or not the pool exists (null for an id out of range).
  static Vorlen::T2Allocator* GetAllocator(POOL a_ePool);
  // Null while the pool does not exist.
  static Vorlen::TMemory::MemBlock* GetMemBlock(POOL a_ePool);

private:
  static Vorlen::TMemory::MemBlock* ms_apMemBlocks[POOL_NUMOF];
  static AMemoryPoolAllocator ms_aAllocators[POOL_NUMOF];
};
