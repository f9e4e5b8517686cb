// A 32-bit word with atomic operations; every read-modify-write is a full barrier.
// The operations are inline: they are the lock paths of every mutex.
#pragma once

#include "Core/Types.h"

namespace Vorlen {

class T2Atomic32
{
public:
  enum MemoryOrder { MemoryOrder_Relaxed, MemoryOrder_Acquire, MemoryOrder_Release, MemoryOrder_SeqCst };

  constexpr T2Atomic32(TINT32 a_iValue = 0) : m_iValue(a_iValue) {}

  TINT32 Exchange(TINT32 a_iValue) { return __atomic_exchange_n(&m_iValue, a_iValue, __ATOMIC_SEQ_CST); }
  TINT32 CompareExchange(TINT32 a_iValue, TINT32 a_iComparand)
  {
    __atomic_compare_exchange_n(&m_iValue, &a_iComparand, a_iValue, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return a_iComparand;
  }
  TINT32 FetchAdd(TINT32 a_iDelta) { return __atomic_fetch_add(&m_iValue, a_iDelta, __ATOMIC_SEQ_CST); }
  TINT32 FetchOr(TINT32 a_iBits) { return __atomic_fetch_or(&m_iValue, a_iBits, __ATOMIC_SEQ_CST); }
  TINT32 FetchAnd(TINT32 a_iBits) { return __atomic_fetch_and(&m_iValue, a_iBits, __ATOMIC_SEQ_CST); }
  // Acquire in every case: free on x86, and callers that ask for it get it.
  TINT32 Load(MemoryOrder = MemoryOrder_SeqCst) const { return __atomic_load_n(&m_iValue, __ATOMIC_ACQUIRE); }

  // Sleeps while the word holds a_iValue (no time-out).
  void WaitWhileEquals(TINT32 a_iValue);
  // Sleeps until the word differs from what it held on entry; returns the new value.
  TINT32 WaitForChange();
  // Sleeps once while the word holds a_iValue: returns at once when it does
  // not, and may return without a change (callers re-check).
  void WaitOnce(TINT32 a_iValue);
  TINT32 WakeOne();

  volatile TINT32* GetAddress() { return &m_iValue; }

private:
  volatile TINT32 m_iValue;
};

}  // namespace Vorlen
