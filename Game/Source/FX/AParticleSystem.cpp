/*
 * Hands out fixed-size blocks from memory claimed once, one allocation per block kind cut into
 * equal slices. Create fills the free lists, Alloc and Free move pointers between them and the
 * callers, and Destroy releases the memory. The block count doubles as the sign that the system
 * exists.
 */
#include "FX/AParticleSystem.h"

#include "Core/TMemory.h"
#include "FX/AParticleEmitter.h"

using namespace Vorlen;

TArray<void*> AParticleSystem::ms_aFree32;
TArray<void*> AParticleSystem::ms_aFree128;
TINT32 AParticleSystem::ms_iNumBlocks = 0;
void* AParticleSystem::ms_apMemory[NUM_BLOCK_KINDS] = {};
TArray<void*> AParticleSystem::ms_aFree512;

// Two of the lists belong to AParticleEmitter, so filling or emptying the system changes that
// class's statics too.
TArray<void*>& AParticleSystem::FreeBlocks(BlockKind a_eKind)
{
  switch (a_eKind)
  {
  case BLOCK_PARTICLE: return ms_aFree32;
  case BLOCK_PARTICLE_LIST: return ms_aFree128;
  case BLOCK_EMITTER: return AParticleEmitter::ms_aFreeBlocks;
  case BLOCK_GENERIC_EMITTER: return AParticleEmitter::ms_aFreeGenericBlocks;
  default: return ms_aFree512;
  }
}

TBOOL AParticleSystem::Create(TINT32 a_iNumBlocks)
{
  if (IsCreated() || a_iNumBlocks <= 0) return TFALSE;
  for (TINT32 k = 0; k < NUM_BLOCK_KINDS; k++)
  {
    ms_apMemory[k] = TMalloc(TUINT32(a_iNumBlocks) * kBlockSizes[k]);
    if (ms_apMemory[k]) continue;
    // All or nothing: if kind 2 fails, kinds 0 and 1 are released.
    for (TINT32 i = 0; i < k; i++) TFree(ms_apMemory[i]);
    for (void*& rMemory : ms_apMemory) rMemory = TNULL;
    return TFALSE;
  }
  for (TINT32 k = 0; k < NUM_BLOCK_KINDS; k++)
  {
    TArray<void*>& rFree = FreeBlocks(BlockKind(k));
    rFree.Clear();
    rFree.Resize(a_iNumBlocks);
    // The first block ends up last: it is taken first.
    for (TINT32 i = a_iNumBlocks - 1; i >= 0; i--) rFree.Push(static_cast<TUINT8*>(ms_apMemory[k]) + TUINT32(i) * kBlockSizes[k]);
  }
  // Set last, since IsCreated tests it; a failed Create can thus be tried again.
  ms_iNumBlocks = a_iNumBlocks;
  return TTRUE;
}

void AParticleSystem::Destroy()
{
  if (!IsCreated()) return;
  for (TINT32 k = 0; k < NUM_BLOCK_KINDS; k++)
  {
    TArray<void*>& rFree = FreeBlocks(BlockKind(k));
    // A block still held elsewhere would point into memory about to be released.
    TASSERT_TEXT(rFree.Size() == ms_iNumBlocks, "rFree.Size() == ms_iNumBlocks", "TASSERT");
    rFree.FreeArray();
    TFree(ms_apMemory[k]);
    ms_apMemory[k] = TNULL;
  }
  ms_iNumBlocks = 0;
}

void* AParticleSystem::Alloc(BlockKind a_eKind)
{
  TArray<void*>& rFree = FreeBlocks(a_eKind);
  if (rFree.Size() == 0) return TNULL;
  return *rFree.Pop();
}

void AParticleSystem::Free(BlockKind a_eKind, void* a_pBlock)
{
  if (!a_pBlock) return;
  TArray<void*>& rFree = FreeBlocks(a_eKind);
  // A full list means that more blocks came back than went out.
  if (!TVERIFY(rFree.Size() < ms_iNumBlocks)) return;
  rFree.Push(a_pBlock);
}
