#include "Thread/T2AtomicMutex.h"

#include <x86intrin.h>

#include "Win32/Win32.h"

namespace Vorlen {

namespace AtomicMutexDetail {

thread_local constinit TUINT32 t_uiThreadID = 0;

TUINT32 ReadThreadID()
{
  t_uiThreadID = GetCurrentThreadId();
  return t_uiThreadID;
}

}  // namespace AtomicMutexDetail

namespace {

// Rounds of spinning before a contender sleeps, and the time-stamp ticks one
// round waits at most for the holder to let go (under a microsecond).
constexpr int kSpinRounds = 4;
constexpr unsigned long long kSpinTicks = 2048;

}  // namespace

void T2AtomicMutex::LockContended(TUINT32 a_uiThread)
{
  m_oState.FetchAdd(2);  // register as a contender
  int iRound = 0;
  for (;;)
  {
    if ((m_oState.FetchOr(1) & 1) == 0)
    {
      Take(a_uiThread);
      return;
    }
    if (iRound < kSpinRounds)
    {
      // Watch the word without writing it until it is let go or the round ends.
      const unsigned long long uiStart = __rdtsc();
      while ((m_oState.Load() & 1) != 0 && __rdtsc() - uiStart < kSpinTicks) _mm_pause();
      iRound++;
    }
    else
    {
      Sleep();
      iRound = kSpinRounds - 1;  // one short round after a wake-up
    }
  }
}

// Sleeps until a wake-up that follows the moment the mutex was seen held.
// The order matters: the epoch is read, then a pending wake-up is cleared,
// then the mutex is checked. A holder that lets go after the check sees this
// sleeper and, unless a wake-up is pending, raises the epoch; a pending
// wake-up was raised after the clear, so after the read. Either way the wait
// below returns.
void T2AtomicMutex::Sleep()
{
  m_oSleepers.FetchAdd(2);
  const TINT32 iEpoch = m_oWakeEpoch.Load();
  m_oSleepers.FetchAnd(~1);
  if ((m_oState.Load() & 1) != 0) m_oWakeEpoch.WaitOnce(iEpoch);
  // Whoever was woken, the wake-up is over: the next release may send another.
  m_oSleepers.FetchAdd(-2);
  m_oSleepers.FetchAnd(~1);
}

void T2AtomicMutex::WakeSleeper()
{
  TINT32 iSleepers = m_oSleepers.Load();
  while (iSleepers >= 2 && (iSleepers & 1) == 0)
  {
    const TINT32 iSeen = m_oSleepers.CompareExchange(iSleepers | 1, iSleepers);
    if (iSeen == iSleepers)
    {
      m_oWakeEpoch.FetchAdd(1);
      m_oWakeEpoch.WakeOne();
      return;
    }
    iSleepers = iSeen;
  }
}

TBOOL T2AtomicMutex::TryLock()
{
  const TUINT32 uiThread = AtomicMutexDetail::CurrentThreadID();
  if (__atomic_load_n(&m_uiOwner, __ATOMIC_RELAXED) == uiThread)
  {
    m_iCount++;
    return TTRUE;
  }

  if (m_oState.CompareExchange(3, 0) == 0)
  {
    Take(uiThread);
    return TTRUE;
  }

  m_oState.FetchAdd(2);
  TINT32 iOld = m_oState.FetchOr(1);
  if ((iOld & 1) == 0)
  {
    Take(uiThread);
    return TTRUE;
  }
  m_oState.FetchAdd(-2);
  return TFALSE;
}

}  // namespace Vorlen
