#include "Platform/Win32/Win32.h"

#include <cerrno>
#include <ctime>

static LONGLONG MonotonicNanoseconds()
{
  timespec oNow;
  clock_gettime(CLOCK_MONOTONIC, &oNow);
  return LONGLONG(oNow.tv_sec) * 1000000000LL + oNow.tv_nsec;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* a_pCount)
{
  a_pCount->QuadPart = MonotonicNanoseconds();
  return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* a_pFrequency)
{
  a_pFrequency->QuadPart = 1000000000LL;
  return TRUE;
}

DWORD GetTickCount()
{
  return DWORD(MonotonicNanoseconds() / 1000000LL);
}

void Sleep(DWORD a_uiMilliseconds)
{
  timespec oWait;
  oWait.tv_sec = a_uiMilliseconds / 1000;
  oWait.tv_nsec = (a_uiMilliseconds % 1000) * 1000000L;
  while (nanosleep(&oWait, &oWait) == -1 && errno == EINTR) {}
}
