/*
 * Forwards to the memory functions and keeps no state; the Try variants make the same calls as the
 * plain ones.
 */
#include "Vorlen/T2Allocator.h"

#include "Core/TMemory.h"

namespace Vorlen {

// With constinit, a constructor that needed run-time code would not compile.
constinit T2GlobalAllocator T2GlobalAllocator::ms_oGlobalAllocator;

void* T2GlobalAllocator::Malloc(TUINT32 a_uiSize, TUINT32 a_uiAlignment)
{
  return TMemalign(a_uiSize, a_uiAlignment);
}

void* T2GlobalAllocator::Malloc(TUINT32 a_uiSize)
{
  return TMalloc(a_uiSize);
}

void T2GlobalAllocator::Free(void* a_pMem)
{
  TFree(a_pMem);
}

void* T2GlobalAllocator::TryMalloc(TUINT32 a_uiSize, TUINT32 a_uiAlignment)
{
  return TMemalign(a_uiSize, a_uiAlignment);
}

void* T2GlobalAllocator::TryMalloc(TUINT32 a_uiSize)
{
  return TMalloc(a_uiSize);
}

}  // namespace Vorlen
