// Memory from the C library for what the platform layers keep between calls
// (caches): the program may switch where its own allocations go, and later
// free that memory whole, while any thread calls in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace Win32Layer {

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
    void* pMemory = std::malloc(a_uiCount * sizeof(T));
    if (!pMemory) throw std::bad_alloc();
    return static_cast<T*>(pMemory);
  }
  void deallocate(T* a_pMemory, size_t) noexcept { std::free(a_pMemory); }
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

typedef std::basic_string<char, std::char_traits<char>, SysAllocator<char>> SysString;
template <class T>
using SysVector = std::vector<T, SysAllocator<T>>;

}  // namespace Win32Layer
