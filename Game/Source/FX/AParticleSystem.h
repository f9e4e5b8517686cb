// The particle system's memory: five arrays of free blocks of 32, 128, 128,
// 512 and 512 bytes, filled when the system is made with a block count (that
// many blocks of each size) and emptied when it goes. Particles take the
// 32-byte blocks, an emitter's lists of particles the first 128-byte kind,
// burst emitters the second, continuous emitters the first 512-byte kind and
// particle instances the second. A block is taken from the back of its
// array and handed back there; none is made later, so a frame can run out.
#pragma once

#include "Vorlen/TArray.h"

class AParticleSystem
{
public:
  enum BlockKind : Vorlen::TINT32
  {
    BLOCK_PARTICLE,
    BLOCK_PARTICLE_LIST,
    BLOCK_EMITTER,
    BLOCK_GENERIC_EMITTER,
    BLOCK_INSTANCE,
    NUM_BLOCK_KINDS,
  };

  // The blocks of every kind; false (nothing made) when the system exists
  // already, the count is not positive or memory runs out.
  static Vorlen::TBOOL Create(Vorlen::TINT32 a_iNumBlocks);
  // Frees the blocks; every one must be back.
  static void Destroy();
  static Vorlen::TBOOL IsCreated() { return ms_iNumBlocks > 0; }
  static Vorlen::TINT32 GetNumBlocks() { return ms_iNumBlocks; }

  // A free block of the kind, or null.
  static void* Alloc(BlockKind a_eKind);
  // Hands a block of the kind back.
  static void Free(BlockKind a_eKind, void* a_pBlock);
  static Vorlen::TINT32 GetNumFree(BlockKind a_eKind) { return FreeBlocks(a_eKind).Size(); }
  static constexpr Vorlen::TUINT32 GetBlockSize(BlockKind a_eKind) { return kBlockSizes[a_eKind]; }

private:
  static constexpr Vorlen::TUINT32 kBlockSizes[NUM_BLOCK_KINDS] = {32, 128, 128, 512, 512};

  static Vorlen::TArray<void*>& FreeBlocks(BlockKind a_eKind);

  static Vorlen::TArray<void*> ms_aFree32;
  static Vorlen::TArray<void*> ms_aFree128;
  static Vorlen::TArray<void*> ms_aFree512;
  static Vorlen::TINT32 ms_iNumBlocks;
  static void* ms_apMemory[NUM_BLOCK_KINDS];
};
