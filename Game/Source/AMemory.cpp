/*
 * Creates and destroys the pools' memory blocks on request. Three static tables share the pool id
 * as index: the definitions, the live blocks and the allocators. CreatePool and DestroyPool change
 * a block and its allocator's binding together.
 */
#include "AMemory.h"

#include "Vorlen/TDebug.h"

using namespace Vorlen;

// Rows must stay in enum order, since CreatePool picks one by pool id.
const AMemory::PoolDefinition AMemory::ms_aPoolDefinitions[POOL_NUMOF] = {
    {"POOL_None", POOL_None, 0},
    {"POOL_StringPool", POOL_StringPool, 1048576},
    {"POOL_Misc", POOL_Misc, 524288},
    {"POOL_Collision", POOL_Collision, 32768},
    {"POOL_Sound", POOL_Sound, 262144},
    {"POOL_Debug", POOL_Debug, 16384000},
    {"POOL_MemTrace", POOL_MemTrace, 1024},
    {"POOL_Viewport", POOL_Viewport, 16384},
};

TMemory::MemBlock* AMemory::ms_apMemBlocks[POOL_NUMOF] = {};
AMemoryPoolAllocator AMemory::ms_aAllocators[POOL_NUMOF];

void AMemory::CreatePool(POOL a_ePool)
{
  if (!TVERIFY(a_ePool >= POOL_None && a_ePool < POOL_NUMOF)) return;
  // A second block would leak the first and strand what was allocated from it.
  if (!TVERIFY(ms_apMemBlocks[a_ePool] == TNULL)) return;

  const PoolDefinition& rDefinition = ms_aPoolDefinitions[a_ePool];
  TMemory::MemBlock* pParent = TNULL;
  // A row naming another pool takes that pool's block as parent, so that pool must be created
  // first; otherwise the parent is null, as for a row naming itself.
  if (rDefinition.m_iParentPool != a_ePool) pParent = ms_apMemBlocks[rDefinition.m_iParentPool];
  TMemory::MemBlock* pBlock = TMemory::GetMemory()->CreateMemBlock(rDefinition.m_uiSize, rDefinition.m_szName, pParent, 0);
  ms_apMemBlocks[a_ePool] = pBlock;
  ms_aAllocators[a_ePool].SetMemBlock(pBlock);
}

void AMemory::DestroyPool(POOL a_ePool)
{
  if (!TVERIFY(a_ePool >= POOL_None && a_ePool < POOL_NUMOF)) return;
  if (!TVERIFY(ms_apMemBlocks[a_ePool] != TNULL)) return;

  TMemory::GetMemory()->DestroyMemBlock(ms_apMemBlocks[a_ePool]);
  // Cleared so that CreatePool accepts the pool again.
  ms_apMemBlocks[a_ePool] = TNULL;
  ms_aAllocators[a_ePool].SetMemBlock(TNULL);
}

T2Allocator* AMemory::GetAllocator(POOL a_ePool)
{
  if (!TVERIFY(a_ePool >= POOL_None && a_ePool < POOL_NUMOF)) return TNULL;
  return &ms_aAllocators[a_ePool];
}

TMemory::MemBlock* AMemory::GetMemBlock(POOL a_ePool)
{
  if (!TVERIFY(a_ePool >= POOL_None && a_ePool < POOL_NUMOF)) return TNULL;
  return ms_apMemBlocks[a_ePool];
}
