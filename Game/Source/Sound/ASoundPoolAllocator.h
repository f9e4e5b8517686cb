// A standard-library allocator over the sound memory pool, for the arrays
// the sound definitions grow while a bank loads. A pool that cannot serve a
// request ends the growth as the C++ heap would (std::bad_alloc).
#pragma once

#include <cstddef>
#include <new>

#include "AMemory.h"

template <class T>
class ASoundPoolAllocator
{
public:
  typedef T value_type;

  ASoundPoolAllocator() = default;
  template <class U>
  ASoundPoolAllocator(const ASoundPoolAllocator<U>&)
  {
  }

  T* allocate(std::size_t a_uiCount)
  {
    const unsigned long long uiBytes = static_cast<unsigned long long>(a_uiCount) * sizeof(T);
    void* pMemory = uiBytes <= 0xFFFFFFFFull ? AMemory::GetAllocator(AMemory::POOL_Sound)->Malloc(Vorlen::TUINT32(uiBytes), alignof(T)) : TNULL;
    if (!pMemory) throw std::bad_alloc();
    return static_cast<T*>(pMemory);
  }
  void deallocate(T* a_pMemory, std::size_t) { AMemory::GetAllocator(AMemory::POOL_Sound)->Free(a_pMemory); }

  template <class U>
  bool operator==(const ASoundPoolAllocator<U>&) const
  {
    return true;
  }
  template <class U>
  bool operator!=(const ASoundPoolAllocator<U>&) const
  {
    return false;
  }
};
