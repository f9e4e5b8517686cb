// A fixed memory block, made once per terrain, that holds one level of
// detail of one section at a time: the level's model nodes, resource-file
// objects and everything those files allocate come from it, so streaming
// never takes memory from the general heap. Sections borrow blocks and give
// them back; a block not wanted this frame is free to be taken.
#pragma once

#include "Core/TMemory.h"

namespace Vorlen {
class TKVZ;
}

class ATerrainSection;

class ATerrainLODBlock
{
public:
  // Resource files allocate with this alignment from a block.
  static constexpr Vorlen::TUINT32 KVZ_ALIGNMENT = 128;
  static constexpr Vorlen::TUINT8 NO_LOD = 255;

  // A memory block of a_uiSize bytes named a_szName under the global block;
  // IsValid tells whether it could be made.
  ATerrainLODBlock(Vorlen::TUINT32 a_uiSize, const char* a_szName);
  // Destroys the memory block.
  ~ATerrainLODBlock();
  ATerrainLODBlock(const ATerrainLODBlock&) = delete;
  ATerrainLODBlock& operator=(const ATerrainLODBlock&) = delete;

  Vorlen::TBOOL IsValid() const { return m_pMemBlock != TNULL; }
  Vorlen::TBOOL IsInUse() const { return !m_bFree; }
  void MarkFree() { m_bFree = TTRUE; }
  void MarkInUse()
  {
    UpdateLastAccess();
    m_bFree = TFALSE;
  }
  void UpdateLastAccess();
  // Hands the block to a section's level (null: to nobody). A block that
  // had an owner has that owner unload its level first.
  void Assign(ATerrainSection* a_pSection, Vorlen::TUINT8 a_uiLODType);
  // Forgets the owner without asking it to unload (it is unloading).
  void Detach();
  // Every allocation of the file comes from this block, 128-byte aligned.
  void SetupKVZAllocator(Vorlen::TKVZ* a_pKVZ);
  // Memory of the block; null when it is full.
  void* Allocate(Vorlen::TUINT32 a_uiSize, Vorlen::TUINT32 a_uiAlignment);

  Vorlen::TMemory::MemBlock* GetMemBlock() const { return m_pMemBlock; }
  ATerrainSection* GetSection() const { return m_pSection; }
  Vorlen::TUINT8 GetLODType() const { return m_eLODType; }
  Vorlen::TFLOAT GetLastAccess() const { return m_fLastAccess; }
  Vorlen::TUINT32 GetSize() const { return m_uiSize; }

private:
  static void* AllocateForKVZ(Vorlen::TUINT8 a_uiKind, Vorlen::TUINT32 a_uiSize, Vorlen::TINT16 a_iAlignment, Vorlen::TUINT32 a_uiUserValue,
                              void* a_pUserData);
  static void FreeForKVZ(Vorlen::TUINT8 a_uiKind, void* a_pBlock, Vorlen::TINT16 a_iAlignment, Vorlen::TUINT32 a_uiUserValue, void* a_pUserData);

  // Allocations add their sizes here when set (never set).
  Vorlen::TUINT32* m_puiByteCounter;
  ATerrainSection* m_pSection;
  Vorlen::TUINT8 m_eLODType;
  Vorlen::TFLOAT m_fLastAccess;
  Vorlen::TUINT32 m_uiSize;
  Vorlen::TMemory::MemBlock* m_pMemBlock;
  Vorlen::TBOOL m_bFree;
};
