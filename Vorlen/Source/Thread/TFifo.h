// A TGenericFifo of N items of type T with its storage inline. Items are
// copied as bytes.
#pragma once

#include <type_traits>

#include "Thread/TGenericFifo.h"

namespace Vorlen {

template <class T, TINT32 N>
class TFifo : public TGenericFifo
{
  static_assert(std::is_trivially_copyable_v<T>, "TFifo items are copied as bytes");
  static_assert(N > 0, "TFifo needs a slot");

public:
  TFifo() { Create(m_aStorage, N, TINT32(sizeof(T))); }
  ~TFifo() { Destroy(); }

  TBOOL Push(const T* a_pItem, TUINT32 a_uiFlags) { return TGenericFifo::Push(a_pItem, a_uiFlags); }
  TBOOL Pop(T* a_pItem, TUINT32 a_uiFlags) { return TGenericFifo::Pop(a_pItem, a_uiFlags); }

private:
  alignas(T) unsigned char m_aStorage[sizeof(T) * N];
};

}  // namespace Vorlen
