/*
 * Maps the Interlocked functions onto the compiler's atomic built-ins, and waiting on an address
 * onto the Linux futex call. The atomic operations are sequentially consistent, so callers can
 * publish other data with them. A waiter passes the value it last saw; a waker must change the
 * word before it wakes, or the waiter finds the old value and sleeps again.
 */
#include "Win32/Win32.h"

#include <cerrno>
#include <climits>
#include <ctime>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

LONG InterlockedExchange(LONG volatile* a_pTarget, LONG a_iValue)
{
  return __atomic_exchange_n(a_pTarget, a_iValue, __ATOMIC_SEQ_CST);
}

LONG InterlockedCompareExchange(LONG volatile* a_pTarget, LONG a_iExchange, LONG a_iComparand)
{
  // On failure the built-in stores the value it found in a_iComparand; on success the two were
  // equal. Either way a_iComparand ends up as the previous value.
  __atomic_compare_exchange_n(a_pTarget, &a_iComparand, a_iExchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return a_iComparand;
}

LONG InterlockedExchangeAdd(LONG volatile* a_pTarget, LONG a_iValue)
{
  return __atomic_fetch_add(a_pTarget, a_iValue, __ATOMIC_SEQ_CST);
}

// Answers the new value, where InterlockedExchangeAdd answers the old one.
LONG InterlockedIncrement(LONG volatile* a_pTarget)
{
  return __atomic_add_fetch(a_pTarget, 1, __ATOMIC_SEQ_CST);
}

LONG InterlockedDecrement(LONG volatile* a_pTarget)
{
  return __atomic_sub_fetch(a_pTarget, 1, __ATOMIC_SEQ_CST);
}

LONG InterlockedOr(LONG volatile* a_pTarget, LONG a_iValue)
{
  return __atomic_fetch_or(a_pTarget, a_iValue, __ATOMIC_SEQ_CST);
}

LONG InterlockedAnd(LONG volatile* a_pTarget, LONG a_iValue)
{
  return __atomic_fetch_and(a_pTarget, a_iValue, __ATOMIC_SEQ_CST);
}

static long Futex(volatile void* a_pAddress, int a_iOp, int a_iValue, const timespec* a_pTimeout)
{
  // The private flag limits waiting and waking to threads of this process, and both sides must use
  // it to meet.
  return syscall(SYS_futex, a_pAddress, a_iOp | FUTEX_PRIVATE_FLAG, a_iValue, a_pTimeout, nullptr, 0);
}

BOOL WaitOnAddress(volatile void* a_pAddress, PVOID a_pCompareAddress, SIZE_T a_uiAddressSize, DWORD a_uiMilliseconds)
{
  // A futex compares a 32-bit word, so other sizes are refused.
  if (a_uiAddressSize != 4) return FALSE;

  int iCompare = *static_cast<const int*>(a_pCompareAddress);
  timespec oTimeout;
  const timespec* pTimeout = nullptr;
  if (a_uiMilliseconds != INFINITE)
  {
    oTimeout.tv_sec = a_uiMilliseconds / 1000;
    // The time is relative: 1500 ms become 1 s and 500000000 ns.
    oTimeout.tv_nsec = (a_uiMilliseconds % 1000) * 1000000L;
    pTimeout = &oTimeout;
  }

  // The kernel returns at once when the word no longer holds the compare value;
  // like the original, a wake-up may be spurious and callers re-check.
  if (Futex(a_pAddress, FUTEX_WAIT, iCompare, pTimeout) == -1 && errno == ETIMEDOUT) return FALSE;
  return TRUE;
}

void WakeByAddressSingle(PVOID a_pAddress)
{
  Futex(a_pAddress, FUTEX_WAKE, 1, nullptr);
}

void WakeByAddressAll(PVOID a_pAddress)
{
  Futex(a_pAddress, FUTEX_WAKE, INT_MAX, nullptr);
}
