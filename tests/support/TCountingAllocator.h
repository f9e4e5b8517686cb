// An allocator on the engine heap that counts the blocks it has out.
#pragma once

#include "Core/TMemory.h"
#include "Vorlen/T2Allocator.h"

namespace testsupport {

// Passes each request to the engine heap and counts the blocks that come back. Both TryMalloc
// forms go through Malloc, so they are counted once as well. The live count falls with each free,
// while the allocation count only grows.
class TCountingAllocator : public Vorlen::T2Allocator
{
public:
  ~TCountingAllocator() = default;

  void* Malloc(Vorlen::TUINT32 a_uiSize, Vorlen::TUINT32 a_uiAlignment) override
  {
    // Stores the alignment as asked for, before it is raised to at least 16: a request for 4 is
    // recorded as 4 but allocated at 16.
    m_uiLastAlignment = a_uiAlignment;
    return Count(TMemalign(a_uiSize, a_uiAlignment < 16 ? 16 : a_uiAlignment));
  }
  void* Malloc(Vorlen::TUINT32 a_uiSize) override { return Count(TMalloc(a_uiSize)); }
  void Free(void* a_pMem) override
  {
    // A null pointer was never counted, so freeing it must not lower the live count.
    if (!a_pMem) return;
    m_iLive--;
    TFree(a_pMem);
  }
  bool CanAllocate(Vorlen::TUINT32) const override { return true; }
  void* TryMalloc(Vorlen::TUINT32 a_uiSize, Vorlen::TUINT32 a_uiAlignment) override { return Malloc(a_uiSize, a_uiAlignment); }
  void* TryMalloc(Vorlen::TUINT32 a_uiSize) override { return Malloc(a_uiSize); }
  Vorlen::TUINT32 GetUsedSize() const override { return 0; }
  Vorlen::TUINT32 GetCapacity() const override { return 0; }

  // Blocks handed out and not yet freed.
  int Live() const { return m_iLive; }
  int Allocations() const { return m_iAllocations; }
  Vorlen::TUINT32 LastAlignment() const { return m_uiLastAlignment; }

private:
  void* Count(void* a_pMem)
  {
    // A failed allocation leaves both counts unchanged.
    if (a_pMem)
    {
      m_iLive++;
      m_iAllocations++;
    }
    return a_pMem;
  }

  int m_iLive = 0;
  int m_iAllocations = 0;
  Vorlen::TUINT32 m_uiLastAlignment = 0;
};

}  // namespace testsupport
