// A 32-bit word with atomic operations; every read-modify-write is a full barrier.
#pragma once

#include "Core/Types.h"

namespace Vorlen {

class T2Atomic32
{
public:
  enum MemoryOrder { MemoryOrder_Relaxed, MemoryOrder_Acquire, MemoryOrder_Release, MemoryOrder_SeqCst };

  constexpr T2Atomic32(TINT32 a_iValue = 0) : m_iValue(a_iValue) {}

  TINT32 Exchange(TINT32 a_iValue);
  TINT32 CompareExchange(TINT32 a_iValue, TINT32 a_iComparand);
  TINT32 FetchAdd(TINT32 a_iDelta);
  TINT32 FetchOr(TINT32 a_iBits);
  TINT32 FetchAnd(TINT32 a_iBits);
  TINT32 Load(MemoryOrder a_eOrder = MemoryOrder_SeqCst) const;

  // Sleeps while the word holds a_iValue (no time-out).
  void WaitWhileEquals(TINT32 a_iValue);
  // Sleeps until the word differs from what it held on entry; returns the new value.
  TINT32 WaitForChange();
  TINT32 WakeOne();

  volatile TINT32* GetAddress() { return &m_iValue; }

private:
  volatile TINT32 m_iValue;
};

}  // namespace Vorlen
