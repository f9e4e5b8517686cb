#include "Thread/T2AtomicMutex.h"

#include <x86intrin.h>

#include "Win32/Win32.h"

namespace Vorlen {

static TUINT32 CurrentThreadID()
{
  return GetCurrentThreadId();
}

void T2AtomicMutex::Lock()
{
  const TUINT32 uiThread = CurrentThreadID();
  if (__atomic_load_n(&m_uiOwner, __ATOMIC_RELAXED) == uiThread)
  {
    m_iCount++;
    return;
  }

  // Free and nobody registered: register and take it in one step.
  if (m_oState.CompareExchange(3, 0) == 0)
  {
    __atomic_store_n(&m_uiOwner, uiThread, __ATOMIC_RELAXED);
    m_iCount = 1;
    return;
  }

  int iSpins = 0;
  TINT32 iSeen = m_oState.FetchAdd(2) + 2;
  for (;;)
  {
    TINT32 iOld = m_oState.FetchOr(1);
    if ((iOld & 1) == 0)
    {
      __atomic_store_n(&m_uiOwner, uiThread, __ATOMIC_RELAXED);
      m_iCount = 1;
      return;
    }

    iSeen = iOld | 1;
    while (iSeen & 1)
    {
      if (iSpins < kMaxSpins)
      {
        const unsigned long long uiTicks = 1ull << (iSpins < 8 ? iSpins : 8);
        const unsigned long long uiStart = __rdtsc();
        while (__rdtsc() - uiStart < uiTicks) _mm_pause();
      }
      else
      {
        m_oState.WaitWhileEquals(iSeen);
      }
      iSeen = m_oState.Load();
      iSpins++;
    }
  }
}

TBOOL T2AtomicMutex::TryLock()
{
  const TUINT32 uiThread = CurrentThreadID();
  if (__atomic_load_n(&m_uiOwner, __ATOMIC_RELAXED) == uiThread)
  {
    m_iCount++;
    return TTRUE;
  }

  if (m_oState.CompareExchange(3, 0) == 0)
  {
    __atomic_store_n(&m_uiOwner, uiThread, __ATOMIC_RELAXED);
    m_iCount = 1;
    return TTRUE;
  }

  m_oState.FetchAdd(2);
  TINT32 iOld = m_oState.FetchOr(1);
  if ((iOld & 1) == 0)
  {
    __atomic_store_n(&m_uiOwner, uiThread, __ATOMIC_RELAXED);
    m_iCount = 1;
    return TTRUE;
  }
  m_oState.FetchAdd(-2);
  return TFALSE;
}

void T2AtomicMutex::Unlock()
{
  if (--m_iCount > 0) return;

  // The owner is cleared before the word releases the mutex, so a new
  // holder's id is never overwritten.
  __atomic_store_n(&m_uiOwner, 0u, __ATOMIC_RELAXED);
  if (m_oState.FetchAdd(-3) != 3) m_oState.WakeOne();
}

}  // namespace Vorlen
