// Memory from the C library for what test helpers record while the program
// runs: the program may make any memory block of its heap the global one for
// a while (from any thread's point of view) and free that block whole later,
// so records kept across such a time must not come from the engine heap.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace testsupport {

template <class T>
struct TSysAllocator
{
  typedef T value_type;

  TSysAllocator() noexcept {}
  template <class U>
  TSysAllocator(const TSysAllocator<U>&) noexcept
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
  bool operator==(const TSysAllocator<U>&) const noexcept
  {
    return true;
  }
  template <class U>
  bool operator!=(const TSysAllocator<U>&) const noexcept
  {
    return false;
  }
};

typedef std::basic_string<char, std::char_traits<char>, TSysAllocator<char>> TSysString;
template <class T>
using TSysVector = std::vector<T, TSysAllocator<T>>;

}  // namespace testsupport
