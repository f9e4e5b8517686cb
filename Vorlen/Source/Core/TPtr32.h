// An address kept in 32 bits, for records read in place from files.
//
// The executable is non-PIE and the engine heap lies below 2 GiB, so every
// address the engine stores here fits; one that does not is reported and
// stored as null.
#pragma once

#include <cstdint>

#include "Core/Types.h"
#include "Vorlen/TDebug.h"

namespace Vorlen {

template <typename T>
class TPtr32
{
public:
  constexpr TPtr32() : m_uiAddress(0) {}
  TPtr32(T* a_pPointer) { Set(a_pPointer); }

  TPtr32& operator=(T* a_pPointer)
  {
    Set(a_pPointer);
    return *this;
  }

  void Set(T* a_pPointer)
  {
    uintptr_t uiAddress = reinterpret_cast<uintptr_t>(a_pPointer);
    if (!TVERIFY_MSG(uiAddress <= 0xFFFFFFFFu, "Address does not fit 32 bits")) uiAddress = 0;
    m_uiAddress = TUINT32(uiAddress);
  }

  T* Get() const { return reinterpret_cast<T*>(uintptr_t(m_uiAddress)); }
  operator T*() const { return Get(); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }

  // The stored word itself (an offset before relocation).
  TUINT32 GetRaw() const { return m_uiAddress; }
  void SetRaw(TUINT32 a_uiValue) { m_uiAddress = a_uiValue; }

  explicit operator bool() const { return m_uiAddress != 0; }

private:
  TUINT32 m_uiAddress;
};

static_assert(sizeof(TPtr32<int>) == 4 && alignof(TPtr32<int>) == 4);

}  // namespace Vorlen
