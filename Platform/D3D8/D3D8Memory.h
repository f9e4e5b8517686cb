// Memory of the platform stand-ins: taken from the C library, like a driver's,
// never from the engine heap that serves the program's own allocations.
//
// Containers on the system allocator throw std::bad_alloc when the C
// library's heap cannot serve them; the layers' entry points catch it with
// CatchOutOfMemory and answer E_OUTOFMEMORY, so it never reaches the caller.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <new>
#include <vector>

#include "Win32/Win32.h"

namespace D3D8Memory {

// The largest single allocation the system allocator serves (tests lower
// it to make memory run out); no limit by default.
inline std::atomic<size_t> g_uiAllocationLimit{SIZE_MAX};
inline void SetAllocationLimit(size_t a_uiBytes) { g_uiAllocationLimit.store(a_uiBytes); }

template <class T>
struct SysAllocator
{
  typedef T value_type;

  SysAllocator() noexcept {}
  template <class U>
  SysAllocator(const SysAllocator<U>&) noexcept
  {
  }

  T* allocate(size_t a_uiCount)
  {
    if (a_uiCount > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
    size_t uiBytes = a_uiCount * sizeof(T);
    if (uiBytes > g_uiAllocationLimit.load(std::memory_order_relaxed)) throw std::bad_alloc();
    void* pMem = malloc(uiBytes != 0 ? uiBytes : 1);
    if (!pMem) throw std::bad_alloc();
    return static_cast<T*>(pMem);
  }
  void deallocate(T* a_pMem, size_t) noexcept { free(a_pMem); }

  template <class U>
  bool operator==(const SysAllocator<U>&) const noexcept
  {
    return true;
  }
  template <class U>
  bool operator!=(const SysAllocator<U>&) const noexcept
  {
    return false;
  }
};

template <class T>
using SysVector = std::vector<T, SysAllocator<T>>;

template <class T>
using SysDeque = std::deque<T, SysAllocator<T>>;

// Runs a_fnCall (returning an HRESULT); E_OUTOFMEMORY when the system
// allocator ran out on the way.
template <class F>
HRESULT CatchOutOfMemory(F&& a_fnCall)
{
  try
  {
    return a_fnCall();
  }
  catch (const std::bad_alloc&)
  {
    return E_OUTOFMEMORY;
  }
}

// Base of objects allocated by the stand-ins.
struct SysObject
{
  // Null when the C library's heap is exhausted (no constructor runs then).
  static void* operator new(size_t a_uiSize) noexcept { return malloc(a_uiSize); }
  static void operator delete(void* a_pMem) noexcept { free(a_pMem); }
};

}  // namespace D3D8Memory
