// Memory of the platform stand-ins: taken from the C library, like a driver's,
// never from the engine heap that serves the program's own allocations.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <deque>
#include <new>
#include <vector>

namespace D3D8Memory {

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
    size_t uiBytes = a_uiCount * sizeof(T);
    void* pMem = malloc(uiBytes != 0 ? uiBytes : 1);
    if (!pMem) abort();  // the C library's heap is exhausted: nothing sensible is left to do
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

// Base of objects allocated by the stand-ins.
struct SysObject
{
  // Null when the C library's heap is exhausted (no constructor runs then).
  static void* operator new(size_t a_uiSize) noexcept { return malloc(a_uiSize); }
  static void operator delete(void* a_pMem) noexcept { free(a_pMem); }
};

}  // namespace D3D8Memory
