/*
 * Lends a fixed piece of memory to one section's level at a time. Assign makes the previous owner
 * unload before the new one moves in, and the resource-file callbacks lead each request of a file
 * to Allocate. The access time is taken from the scheduler's total time, or 0 without a scheduler.
 */
#include "Terrain/ATerrainLODBlock.h"

#include "File/TKVZ.h"
#include "Terrain/ATerrainSection.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"

using namespace Vorlen;

namespace {

TFLOAT TerrainLODBlockGetTotalTime()
{
  TScheduler* pScheduler = g_oSystemManager.GetScheduler();
  return pScheduler ? pScheduler->GetTotalTime() : 0.0f;
}

}  // namespace

ATerrainLODBlock::ATerrainLODBlock(TUINT32 a_uiSize, const char* a_szName)
    : m_puiByteCounter(TNULL), m_pSection(TNULL), m_eLODType(NO_LOD), m_fLastAccess(0.0f), m_uiSize(a_uiSize), m_pMemBlock(TNULL), m_bFree(TTRUE)
{
  TMemory* pMemory = TMemory::GetMemory();
  m_pMemBlock = pMemory->CreateMemBlock(a_uiSize, a_szName, pMemory->GetGlobalBlock(), 0);
}

ATerrainLODBlock::~ATerrainLODBlock()
{
  if (m_pMemBlock) TMemory::GetMemory()->DestroyMemBlock(m_pMemBlock);
  m_pMemBlock = TNULL;
}

void ATerrainLODBlock::UpdateLastAccess()
{
  m_fLastAccess = TerrainLODBlockGetTotalTime();
}

void ATerrainLODBlock::Assign(ATerrainSection* a_pSection, TUINT8 a_uiLODType)
{
  if (ATerrainSection* pOwner = m_pSection)
  {
    // Copied first, because Detach resets the level that UnloadLOD needs.
    const TUINT8 uiOwnedType = m_eLODType;
    // The owner gives the block back while it unloads; it must not find
    // itself asked again.
    Detach();
    pOwner->UnloadLOD(ATerrainLODType(uiOwnedType));
  }
  m_fLastAccess = 0.0f;
  m_pSection = a_pSection;
  m_eLODType = a_pSection ? a_uiLODType : NO_LOD;
  if (a_pSection)
    UpdateLastAccess();
  else
    m_bFree = TTRUE;
}

void ATerrainLODBlock::Detach()
{
  m_pSection = TNULL;
  m_eLODType = NO_LOD;
  m_fLastAccess = 0.0f;
  m_bFree = TTRUE;
}

void* ATerrainLODBlock::Allocate(TUINT32 a_uiSize, TUINT32 a_uiAlignment)
{
  if (!m_pMemBlock) return TNULL;
  // A full block answers null quietly: the level that wanted it is not
  // loaded.
  TMemory::MemInfo oInfo;
  TMemory::GetMemInfo(oInfo, m_pMemBlock);
  const TUINT32 uiNeeded = TMemory::GetAllocationSize(a_uiSize);
  // The hole must also cover the worst alignment gap and the red zone. The sum is 64-bit, as a
  // huge request could wrap round in 32 bits and seem to fit.
  if (uiNeeded == 0 || TUINT64(oInfo.m_uiLargestHole) < TUINT64(uiNeeded) + a_uiAlignment + TMemory::kRedZone) return TNULL;
  void* pMem = TMemory::GetMemory()->Alloc(a_uiSize, a_uiAlignment, m_pMemBlock, TNULL, -1);
  if (pMem && m_puiByteCounter) *m_puiByteCounter += a_uiSize;
  return pMem;
}

void* ATerrainLODBlock::AllocateForKVZ(TUINT8, TUINT32 a_uiSize, TINT16, TUINT32, void* a_pUserData)
{
  // The alignment the file asks for is ignored in favour of the fixed 128.
  return static_cast<ATerrainLODBlock*>(a_pUserData)->Allocate(a_uiSize, KVZ_ALIGNMENT);
}

void ATerrainLODBlock::FreeForKVZ(TUINT8, void* a_pBlock, TINT16, TUINT32, void*)
{
  TFree(a_pBlock);
}

void ATerrainLODBlock::SetupKVZAllocator(TKVZ* a_pKVZ)
{
  // The block itself is the user data, so it must outlive the file's allocations.
  if (a_pKVZ) a_pKVZ->SetMemoryFunctions(AllocateForKVZ, FreeForKVZ, this);
}
