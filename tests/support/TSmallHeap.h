// A small block of the engine heap, made the global block for the length of
// a call, so that what a reader builds outgrows the heap: for tests that a
// reader refuses a file the memory cannot hold and goes on.
//
//   testsupport::TSmallHeap oHeap(64 << 10);
//   const LSTATUS iStatus = oHeap.Run([] { return RegOpenKeyExA(...); });
#pragma once

#include "Core/TMemory.h"

namespace testsupport {

class TSmallHeap
{
public:
  explicit TSmallHeap(Vorlen::TUINT32 a_uiSize)
      : m_pBlock(Vorlen::TMemory::GetMemory()->CreateMemBlock(a_uiSize, "small heap", nullptr, 0))
  {
  }
  ~TSmallHeap()
  {
    if (m_pBlock) Vorlen::TMemory::GetMemory()->DestroyMemBlock(m_pBlock);
  }
  TSmallHeap(const TSmallHeap&) = delete;
  TSmallHeap& operator=(const TSmallHeap&) = delete;

  bool IsMade() const { return m_pBlock != nullptr; }

  // a_fnCall's answer; everything it allocated and kept must be freed
  // before the heap goes.
  template <class Call>
  auto Run(Call a_fnCall)
  {
    Vorlen::TMemory* pMemory = Vorlen::TMemory::GetMemory();
    Vorlen::TMemory::MemBlock* pPrevious = pMemory->SetGlobalBlock(m_pBlock);
    auto oAnswer = a_fnCall();
    pMemory->SetGlobalBlock(pPrevious);
    return oAnswer;
  }

private:
  Vorlen::TMemory::MemBlock* m_pBlock;
};

}  // namespace testsupport
