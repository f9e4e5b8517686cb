// The engine heap full for a stretch of a test: while the scope lives, the
// global block is a small block with no room left, so every allocation that
// names no block fails (plain new throws std::bad_alloc, nothrow new and
// TMalloc answer null). Keep the stretch short: the test framework's own
// allocations fail inside it too.
#pragma once

#include "Core/TMemory.h"

namespace testsupport {

class TFullHeapScope
{
public:
  TFullHeapScope()
  {
    Vorlen::TMemory* pMemory = Vorlen::TMemory::GetMemory();
    m_pBlock = pMemory->CreateMemBlock(kBlockSize, "FullHeap", nullptr, 0);
    // Every hole taken, the largest pieces first.
    for (Vorlen::TUINT32 uiSize = kBlockSize; m_pBlock && uiSize >= 4; uiSize /= 2)
      while (pMemory->TryAlloc(uiSize, Vorlen::TMemory::kMinAlignment, m_pBlock)) {}
    m_pPrevious = m_pBlock ? pMemory->SetGlobalBlock(m_pBlock) : nullptr;
  }
  ~TFullHeapScope()
  {
    if (!m_pBlock) return;
    Vorlen::TMemory* pMemory = Vorlen::TMemory::GetMemory();
    pMemory->SetGlobalBlock(m_pPrevious);
    pMemory->DestroyMemBlock(m_pBlock);
  }
  TFullHeapScope(const TFullHeapScope&) = delete;
  TFullHeapScope& operator=(const TFullHeapScope&) = delete;

  bool IsFull() const { return m_pBlock != nullptr; }

private:
  static constexpr Vorlen::TUINT32 kBlockSize = 4096;
  Vorlen::TMemory::MemBlock* m_pBlock = nullptr;
  Vorlen::TMemory::MemBlock* m_pPrevious = nullptr;
};

}  // namespace testsupport
