// The allocator interface that containers and strings take, and the global
// allocator on the memory manager's current global block.
#pragma once

#include "Core/Types.h"

namespace Vorlen {

class T2Allocator
{
public:
  constexpr T2Allocator() = default;
  T2Allocator(const T2Allocator&) {}
  T2Allocator& operator=(const T2Allocator&) { return *this; }

  virtual void* Malloc(TUINT32 a_uiSize, TUINT32 a_uiAlignment) = 0;
  virtual void* Malloc(TUINT32 a_uiSize) = 0;
  virtual void Free(void* a_pMem) = 0;
  virtual TBOOL CanAllocate(TUINT32 a_uiSize) const = 0;
  virtual void* TryMalloc(TUINT32 a_uiSize, TUINT32 a_uiAlignment) = 0;
  virtual void* TryMalloc(TUINT32 a_uiSize) = 0;
  virtual TUINT32 GetUsedSize() const = 0;
  virtual TUINT32 GetCapacity() const = 0;

protected:
  ~T2Allocator() = default;
};

class T2GlobalAllocator : public T2Allocator
{
public:
  constexpr T2GlobalAllocator() = default;

  void* Malloc(TUINT32 a_uiSize, TUINT32 a_uiAlignment) override;
  void* Malloc(TUINT32 a_uiSize) override;
  void Free(void* a_pMem) override;
  TBOOL CanAllocate(TUINT32) const override { return TTRUE; }
  void* TryMalloc(TUINT32 a_uiSize, TUINT32 a_uiAlignment) override;
  void* TryMalloc(TUINT32 a_uiSize) override;
  TUINT32 GetUsedSize() const override { return 0; }
  TUINT32 GetCapacity() const override { return 0; }

  static T2GlobalAllocator ms_oGlobalAllocator;
};

// The default allocator; usable by static constructors before main.
inline T2Allocator* GetGlobalAllocator()
{
  return &T2GlobalAllocator::ms_oGlobalAllocator;
}

}  // namespace Vorlen
