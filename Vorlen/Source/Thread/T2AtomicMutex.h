// A recursive mutex on one atomic word. Taking a free mutex is one
// compare-exchange and letting it go one atomic add. A contender spins
// briefly, then sleeps; letting go wakes one sleeper, and only one at a time:
// while a woken thread has not yet tried again, no other wake-up is sent, so
// a thread that takes and drops the mutex in a loop makes no system call per
// round while others sleep. While the process has one thread, taking and
// letting go are plain reads and writes of the same words.
#pragma once

#include <sys/single_threaded.h>

#include "Thread/T2Atomic32.h"

namespace Vorlen {

namespace AtomicMutexDetail {
// The calling thread's id, cached per thread (0 until first asked).
extern thread_local constinit TUINT32 t_uiThreadID;
TUINT32 ReadThreadID();
inline TUINT32 CurrentThreadID()
{
  const TUINT32 uiThread = t_uiThreadID;
  return uiThread ? uiThread : ReadThreadID();
}
}  // namespace AtomicMutexDetail

class T2AtomicMutex
{
public:
  constexpr T2AtomicMutex() : m_oState(0), m_uiOwner(0), m_iCount(0), m_oSleepers(0), m_oWakeEpoch(0) {}
  // Copies the state, owner and count words as they are; nobody sleeps on the copy.
  T2AtomicMutex(const T2AtomicMutex& a_rOther)
      : m_oState(a_rOther.m_oState.Load()), m_uiOwner(a_rOther.m_uiOwner), m_iCount(a_rOther.m_iCount), m_oSleepers(0), m_oWakeEpoch(0)
  {
  }
  T2AtomicMutex& operator=(const T2AtomicMutex& a_rOther)
  {
    m_oState.Exchange(a_rOther.m_oState.Load());
    m_uiOwner = a_rOther.m_uiOwner;
    m_iCount = a_rOther.m_iCount;
    return *this;
  }

  void Lock()
  {
    const TUINT32 uiThread = AtomicMutexDetail::CurrentThreadID();
    if (__atomic_load_n(&m_uiOwner, __ATOMIC_RELAXED) == uiThread)
    {
      m_iCount++;
      return;
    }
    // No other thread can see the word change half-way.
    if (__libc_single_threaded && m_oState.Load() == 0)
    {
      StoreState(3);
      Take(uiThread);
      return;
    }
    // Free and nobody registered: register and take it in one step.
    if (m_oState.CompareExchange(3, 0) == 0)
      Take(uiThread);
    else
      LockContended(uiThread);
  }

  TBOOL TryLock();

  void Unlock()
  {
    if (--m_iCount > 0) return;
    // The owner is cleared before the word releases the mutex, so a new
    // holder's id is never overwritten.
    __atomic_store_n(&m_uiOwner, 0u, __ATOMIC_RELAXED);
    if (__libc_single_threaded && m_oState.Load() == 3)
      StoreState(0);
    else if (m_oState.FetchAdd(-3) != 3)
      WakeSleeper();
  }

  // Bit 0: held; the rest counts registered threads in steps of 2.
  TINT32 GetState() const { return m_oState.Load(); }
  TUINT32 GetOwner() const { return m_uiOwner; }
  TINT32 GetCount() const { return m_iCount; }
  // Threads asleep on the mutex, or about to sleep.
  TINT32 GetNumSleepers() const { return m_oSleepers.Load() >> 1; }

private:
  void Take(TUINT32 a_uiThread)
  {
    __atomic_store_n(&m_uiOwner, a_uiThread, __ATOMIC_RELAXED);
    m_iCount = 1;
  }

  void StoreState(TINT32 a_iState) { __atomic_store_n(m_oState.GetAddress(), a_iState, __ATOMIC_RELEASE); }
  void LockContended(TUINT32 a_uiThread);
  void Sleep();
  void WakeSleeper();

  T2Atomic32 m_oState;
  volatile TUINT32 m_uiOwner;
  TINT32 m_iCount;
  // Sleepers in steps of 2; bit 0 set while a wake-up is under way.
  T2Atomic32 m_oSleepers;
  // Raised by every wake-up; sleepers wait on it.
  T2Atomic32 m_oWakeEpoch;
};

class T2AtomicMutexLock
{
public:
  explicit T2AtomicMutexLock(T2AtomicMutex& a_rMutex) : m_rMutex(a_rMutex) { m_rMutex.Lock(); }
  ~T2AtomicMutexLock() { m_rMutex.Unlock(); }
  T2AtomicMutexLock(const T2AtomicMutexLock&) = delete;
  T2AtomicMutexLock& operator=(const T2AtomicMutexLock&) = delete;

private:
  T2AtomicMutex& m_rMutex;
};

}  // namespace Vorlen
