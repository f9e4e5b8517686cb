// What a block of the engine heap holds (the global block for null), for
// tests that check that memory was given back: what a sanitizer build's
// quarantine still holds of freed memory is freed first, so that it is
// counted as free.
#pragma once

#include "Core/TMemory.h"

namespace testsupport {

inline Vorlen::TMemory::MemInfo HeapInfo(Vorlen::TMemory::MemBlock* a_pBlock = nullptr)
{
  Vorlen::TMemory::GetMemory()->ReleaseQuarantine();
  Vorlen::TMemory::MemInfo oInfo;
  Vorlen::TMemory::GetMemInfo(oInfo, a_pBlock);
  return oInfo;
}

}  // namespace testsupport
