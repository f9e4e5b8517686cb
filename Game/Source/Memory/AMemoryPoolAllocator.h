// The allocator of one game memory pool: it allocates from the pool's memory
// block while the pool exists, and from the engine's current global block
// otherwise.
#pragma once

#include "Core/TMemory.h"
#include "Vorlen/T2Allocator.h"

class AMemoryPoolAllocator : public Vorlen::T2Allocator
{
public:
  constexpr AMemoryPoolAllocator() = default;

  void* Malloc(Vorlen::TUINT32 a_uiSize, Vorlen::TUINT32 a_uiAlignment) override;
  void* Malloc(Vorlen::TUINT32 a_uiSize) override;
  void Free(void* a_pMem) override;
  Vorlen::TBOOL CanAllocate(Vorlen::TUINT32) const override { return TTRUE; }
  void* TryMalloc(Vorlen::TUINT32 a_uiSize, Vorlen::TUINT32 a_uiAlignment) override { return Malloc(a_uiSize, a_uiAlignment); }
  void* TryMalloc(Vorlen::TUINT32 a_uiSize) override { return Malloc(a_uiSize); }
  Vorlen::TUINT32 GetUsedSize() const override { return 0; }
  Vorlen::TUINT32 GetCapacity() const override { return 0; }
  // Reports that the block is out of memory; always null.
  virtual void* OnOutOfMemory(Vorlen::TUINT32 a_uiSize, Vorlen::TUINT32 a_uiAlignment);

  // Null: the engine's current global block.
  void SetMemBlock(Vorlen::TMemory::MemBlock* a_pMemBlock) { m_pMemBlock = a_pMemBlock; }
  Vorlen::TMemory::MemBlock* GetMemBlock() const { return m_pMemBlock; }

private:
  Vorlen::TMemory::MemBlock* m_pMemBlock = TNULL;
};
