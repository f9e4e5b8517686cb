/*
 * Provides the performance counter, the tick count and sleeping on POSIX clocks. Counter and ticks
 * both come from the monotonic clock, so setting the system's date does not move them, and a
 * source can be installed in place of either. The counter runs in nanoseconds, which is why its
 * usual frequency is 1000000000; an installed source brings its own frequency.
 */
#include "Win32/Win32.h"
#include "Win32/Win32Layer.h"

#include <atomic>
#include <cerrno>
#include <ctime>

static LONGLONG MonotonicNanoseconds()
{
  timespec oNow;
  clock_gettime(CLOCK_MONOTONIC, &oNow);
  return LONGLONG(oNow.tv_sec) * 1000000000LL + oNow.tv_nsec;
}

namespace {

// A test's counter, when one is installed.
struct CounterSource
{
  Win32Layer::PerformanceCounterSource pfnSource;
  LONGLONG iFrequency;
  void* pUser;
};
CounterSource s_oCounterSource = {nullptr, 0, nullptr};
std::atomic<bool> s_bCounterSourceSet{false};

}  // namespace

namespace Win32Layer {

void SetPerformanceCounterSource(PerformanceCounterSource a_pfnSource, LONGLONG a_iFrequency, void* a_pUser)
{
  s_bCounterSourceSet.store(false, std::memory_order_release);
  // A frequency below 1 becomes 1, since callers divide by it.
  s_oCounterSource = {a_pfnSource, a_iFrequency > 0 ? a_iFrequency : 1, a_pUser};
  if (a_pfnSource) s_bCounterSourceSet.store(true, std::memory_order_release);
}

}  // namespace Win32Layer

BOOL QueryPerformanceCounter(LARGE_INTEGER* a_pCount)
{
  if (s_bCounterSourceSet.load(std::memory_order_acquire))
    a_pCount->QuadPart = s_oCounterSource.pfnSource(s_oCounterSource.pUser);
  else
    a_pCount->QuadPart = MonotonicNanoseconds();
  return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* a_pFrequency)
{
  a_pFrequency->QuadPart = s_bCounterSourceSet.load(std::memory_order_acquire) ? s_oCounterSource.iFrequency : 1000000000LL;
  return TRUE;
}

UINT timeBeginPeriod(UINT)
{
  // There is no timer resolution to set, so both period calls just report success.
  return TIMERR_NOERROR;
}

UINT timeEndPeriod(UINT)
{
  return TIMERR_NOERROR;
}

namespace {

std::atomic<Win32Layer::TickCountSource> s_pfnTickSource{nullptr};
std::atomic<void*> s_pTickUser{nullptr};

}  // namespace

namespace Win32Layer {

void SetTickCountSource(TickCountSource a_pfnSource, void* a_pUser)
{
  s_pfnTickSource.store(nullptr, std::memory_order_release);
  // Stored before the source, so a reader that sees the new source also sees the pointer that
  // belongs to it.
  s_pTickUser.store(a_pUser, std::memory_order_release);
  s_pfnTickSource.store(a_pfnSource, std::memory_order_release);
}

}  // namespace Win32Layer

DWORD GetTickCount()
{
  if (Win32Layer::TickCountSource pfnSource = s_pfnTickSource.load(std::memory_order_acquire))
    return pfnSource(s_pTickUser.load(std::memory_order_acquire));
  // The cast keeps the low 32 bits, so the count wraps after about 49.7 days; unsigned subtraction
  // still gives the right interval across the wrap.
  return DWORD(MonotonicNanoseconds() / 1000000LL);
}

void Sleep(DWORD a_uiMilliseconds)
{
  timespec oWait;
  oWait.tv_sec = a_uiMilliseconds / 1000;
  oWait.tv_nsec = (a_uiMilliseconds % 1000) * 1000000L;
  // An interrupted nanosleep writes the time left into oWait, so the loop sleeps only for the
  // rest.
  while (nanosleep(&oWait, &oWait) == -1 && errno == EINTR) {}
}
