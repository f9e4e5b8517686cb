#include "Thread/T2Atomic32.h"

#include "Win32/Win32.h"

namespace Vorlen {

TINT32 T2Atomic32::Exchange(TINT32 a_iValue)
{
  return InterlockedExchange(&m_iValue, a_iValue);
}

TINT32 T2Atomic32::CompareExchange(TINT32 a_iValue, TINT32 a_iComparand)
{
  return InterlockedCompareExchange(&m_iValue, a_iValue, a_iComparand);
}

TINT32 T2Atomic32::FetchAdd(TINT32 a_iDelta)
{
  return InterlockedExchangeAdd(&m_iValue, a_iDelta);
}

TINT32 T2Atomic32::FetchOr(TINT32 a_iBits)
{
  return InterlockedOr(&m_iValue, a_iBits);
}

TINT32 T2Atomic32::FetchAnd(TINT32 a_iBits)
{
  return InterlockedAnd(&m_iValue, a_iBits);
}

// Acquire in every case: free on x86, and callers that ask for it get it.
TINT32 T2Atomic32::Load(MemoryOrder) const
{
  return __atomic_load_n(&m_iValue, __ATOMIC_ACQUIRE);
}

void T2Atomic32::WaitWhileEquals(TINT32 a_iValue)
{
  while (Load() == a_iValue)
  {
    TINT32 iCompare = a_iValue;
    WaitOnAddress(&m_iValue, &iCompare, sizeof(iCompare), INFINITE);
  }
}

TINT32 T2Atomic32::WaitForChange()
{
  TINT32 iSeen = Load();
  TINT32 iNow;
  while ((iNow = Load()) == iSeen) WaitOnAddress(&m_iValue, &iSeen, sizeof(iSeen), INFINITE);
  return iNow;
}

TINT32 T2Atomic32::WakeOne()
{
  WakeByAddressSingle(const_cast<TINT32*>(&m_iValue));
  return 0;
}

}  // namespace Vorlen
