// Waitable timers on the monotonic clock.
#include "Win32/Win32Handle.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

// No thread or callback fires the timer: Set stores the due time, and a waiting thread finds out
// by itself that it has passed and turns it into the signal. The mutex guards the state.
class TimerObject : public Win32Layer::KernelObject
{
public:
  explicit TimerObject(bool a_bManualReset) : m_bManualReset(a_bManualReset) {}

  void Set(std::chrono::steady_clock::time_point a_oDue)
  {
    std::lock_guard<std::mutex> oLock(m_oMutex);
    m_oDue = a_oDue;
    m_bArmed = true;
    // Arming again withdraws an earlier signal. The wake-up makes sleeping waiters work out their
    // sleep anew from the new due time.
    m_bSignalled = false;
    m_oChanged.notify_all();
  }

  void Cancel()
  {
    std::lock_guard<std::mutex> oLock(m_oMutex);
    // Waiters are not released: they go on until their own time runs out or the timer is set
    // again. A signal already noted stays.
    m_bArmed = false;
    m_oChanged.notify_all();
  }

  DWORD Wait(DWORD a_uiMilliseconds) override
  {
    const auto oStart = std::chrono::steady_clock::now();
    const auto oTimeOut = oStart + std::chrono::milliseconds(a_uiMilliseconds);
    std::unique_lock<std::mutex> oLock(m_oMutex);
    for (;;)
    {
      const auto oNow = std::chrono::steady_clock::now();
      // Tested before the time-out, so a wait of 0 ms still succeeds on a timer that is due.
      if (m_bArmed && oNow >= m_oDue)
      {
        m_bArmed = false;
        m_bSignalled = true;
      }
      if (m_bSignalled)
      {
        // Without manual reset the signal is used up by one waiter; with it, every wait succeeds
        // until the timer is set again.
        if (!m_bManualReset) m_bSignalled = false;
        return WAIT_OBJECT_0;
      }
      if (a_uiMilliseconds != INFINITE && oNow >= oTimeOut) return WAIT_TIMEOUT;

      // Sleeps until the due time or the time-out, whichever is earlier. The loop then looks at
      // everything again, so a spurious wake-up does no harm.
      if (m_bArmed && (a_uiMilliseconds == INFINITE || m_oDue < oTimeOut))
        m_oChanged.wait_until(oLock, m_oDue);
      else if (a_uiMilliseconds != INFINITE)
        m_oChanged.wait_until(oLock, oTimeOut);
      else
        m_oChanged.wait(oLock);
    }
  }

private:
  std::mutex m_oMutex;
  std::condition_variable m_oChanged;
  std::chrono::steady_clock::time_point m_oDue;
  bool m_bArmed = false;
  bool m_bSignalled = false;
  const bool m_bManualReset;
};

}  // namespace

HANDLE CreateWaitableTimerExW(LPSECURITY_ATTRIBUTES, LPCWSTR a_szName, DWORD a_uiFlags, DWORD)
{
  // Names and flags other than these two are refused. High resolution is accepted but changes
  // nothing in the timer.
  if (a_szName || (a_uiFlags & ~(CREATE_WAITABLE_TIMER_MANUAL_RESET | CREATE_WAITABLE_TIMER_HIGH_RESOLUTION)))
  {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  SetLastError(ERROR_SUCCESS);
  return Win32Layer::RegisterHandle(new TimerObject((a_uiFlags & CREATE_WAITABLE_TIMER_MANUAL_RESET) != 0));
}

BOOL SetWaitableTimer(HANDLE a_hTimer, const LARGE_INTEGER* a_pDueTime, LONG a_iPeriod, PTIMERAPCROUTINE a_pfnCompletion,
                      LPVOID, BOOL)
{
  // Only a one-shot timer with a relative due time is supported: a positive value would be an
  // absolute time. 0 makes the timer due at once.
  if (!a_pDueTime || a_pDueTime->QuadPart > 0 || a_iPeriod != 0 || a_pfnCompletion)
  {
    SetLastError(a_pDueTime ? ERROR_NOT_SUPPORTED : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Win32Layer::HandleRef<TimerObject> oTimer(a_hTimer);
  if (!oTimer) return FALSE;
  // Relative, in units of 100 nanoseconds; kept within a day.
  constexpr LONGLONG kMaxUnits = 24LL * 3600 * 10000000;
  // -10000 gives 10000 units, or 1000000 ns (1 ms). Longer delays are cut before the sign is
  // turned, so neither the negation nor the multiplication below can overflow.
  const LONGLONG iUnits = a_pDueTime->QuadPart < -kMaxUnits ? kMaxUnits : -a_pDueTime->QuadPart;
  const std::chrono::nanoseconds oDelay(iUnits * 100);
  oTimer->Set(std::chrono::steady_clock::now() + oDelay);
  return TRUE;
}

BOOL CancelWaitableTimer(HANDLE a_hTimer)
{
  Win32Layer::HandleRef<TimerObject> oTimer(a_hTimer);
  if (!oTimer) return FALSE;
  oTimer->Cancel();
  return TRUE;
}
