// Named mutexes as file locks, waitable timers, module handles by address
// and the performance counter's test source.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "Win32/Win32.h"
#include "Win32/Win32Layer.h"

namespace {

// A name no other test or program holds.
std::string MutexName()
{
  return "vorlen-test-mutex-" + std::to_string(getpid());
}

std::string LockFile(const std::string& a_rName)
{
  char szFolder[256];
  if (!Win32Layer::GetRuntimeFolder(szFolder, sizeof(szFolder))) return std::string();
  return std::string(szFolder) + "/" + a_rName + ".lock";
}

TEST(Win32Mutex, ANameIsHeldUntilItsHandleIsClosed)
{
  const std::string oName = MutexName();
  HANDLE hFirst = CreateMutexA(nullptr, TRUE, oName.c_str());
  ASSERT_NE(hFirst, nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));

  // Another process sees the lock taken.
  const int iFile = open(LockFile(oName).c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(iFile, 0);
  EXPECT_NE(flock(iFile, LOCK_EX | LOCK_NB), 0);

  // A second creation gets a handle to the existing mutex.
  HANDLE hSecond = CreateMutexA(nullptr, TRUE, oName.c_str());
  ASSERT_NE(hSecond, nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
  EXPECT_FALSE(ReleaseMutex(hSecond));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_OWNER));
  CloseHandle(hSecond);

  // Releasing ownership keeps the name; closing the handle frees it.
  EXPECT_TRUE(ReleaseMutex(hFirst));
  EXPECT_FALSE(ReleaseMutex(hFirst));
  EXPECT_NE(flock(iFile, LOCK_EX | LOCK_NB), 0);
  CloseHandle(hFirst);
  EXPECT_EQ(flock(iFile, LOCK_EX | LOCK_NB), 0);
  flock(iFile, LOCK_UN);
  close(iFile);

  HANDLE hAgain = CreateMutexA(nullptr, FALSE, oName.c_str());
  EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
  CloseHandle(hAgain);
  unlink(LockFile(oName).c_str());

  EXPECT_EQ(CreateMutexA(nullptr, TRUE, "a/b"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_NAME));
}

TEST(Win32WaitableTimer, ARelativeDueTimeSignalsTheTimerOnce)
{
  HANDLE hTimer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
  ASSERT_NE(hTimer, nullptr);
  // Never set: a wait times out.
  EXPECT_EQ(WaitForSingleObject(hTimer, 5), DWORD(WAIT_TIMEOUT));

  LARGE_INTEGER oDue;
  oDue.QuadPart = -20 * 10000;  // 20 ms
  const auto oStart = std::chrono::steady_clock::now();
  ASSERT_TRUE(SetWaitableTimer(hTimer, &oDue, 0, nullptr, nullptr, FALSE));
  EXPECT_EQ(WaitForSingleObject(hTimer, INFINITE), DWORD(WAIT_OBJECT_0));
  EXPECT_GE(std::chrono::steady_clock::now() - oStart, std::chrono::milliseconds(20));
  // The wait reset it.
  EXPECT_EQ(WaitForSingleObject(hTimer, 5), DWORD(WAIT_TIMEOUT));

  // A cancelled timer does not fire.
  ASSERT_TRUE(SetWaitableTimer(hTimer, &oDue, 0, nullptr, nullptr, FALSE));
  EXPECT_TRUE(CancelWaitableTimer(hTimer));
  EXPECT_EQ(WaitForSingleObject(hTimer, 40), DWORD(WAIT_TIMEOUT));

  // Absolute times and periods are not supported.
  oDue.QuadPart = 1000;
  EXPECT_FALSE(SetWaitableTimer(hTimer, &oDue, 0, nullptr, nullptr, FALSE));
  oDue.QuadPart = -1000;
  EXPECT_FALSE(SetWaitableTimer(hTimer, &oDue, 10, nullptr, nullptr, FALSE));
  CloseHandle(hTimer);

  EXPECT_EQ(CreateWaitableTimerExW(nullptr, u"named", 0, TIMER_ALL_ACCESS), nullptr);
  EXPECT_EQ(timeBeginPeriod(1), TIMERR_NOERROR);
}

TEST(Win32Module, AnAddressOfTheProgramIsTheProgramsModule)
{
  HMODULE hModule = nullptr;
  ASSERT_TRUE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                 reinterpret_cast<LPCSTR>(&MutexName), &hModule));
  EXPECT_EQ(hModule, GetModuleHandleA(nullptr));
  EXPECT_FALSE(GetModuleHandleExA(0, "pastrel", &hModule));
  EXPECT_EQ(hModule, nullptr);
  EXPECT_EQ(GetModuleHandleW(nullptr), GetModuleHandleA(nullptr));
  EXPECT_EQ(GetModuleHandleW(u"ntdll.dll"), nullptr);

  // A file that is no library is reported as such; a missing one as missing.
  char szPath[] = "/tmp/vorlen-test-notalib-XXXXXX";
  const int iFile = mkstemp(szPath);
  ASSERT_GE(iFile, 0);
  ASSERT_EQ(write(iFile, "not a library", 13), 13);
  close(iFile);
  EXPECT_EQ(LoadLibraryA(szPath), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_BAD_EXE_FORMAT));
  unlink(szPath);
  EXPECT_EQ(LoadLibraryA(szPath), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
}

LONGLONG FixedCounter(void* a_pUser)
{
  return *static_cast<LONGLONG*>(a_pUser);
}

TEST(Win32PerformanceCounter, ATestSourceReplacesTheClock)
{
  LONGLONG iNow = 1234;
  Win32Layer::SetPerformanceCounterSource(&FixedCounter, 10000000, &iNow);
  LARGE_INTEGER oValue;
  QueryPerformanceCounter(&oValue);
  EXPECT_EQ(oValue.QuadPart, 1234);
  QueryPerformanceFrequency(&oValue);
  EXPECT_EQ(oValue.QuadPart, 10000000);
  Win32Layer::SetPerformanceCounterSource(nullptr, 0, nullptr);
  QueryPerformanceFrequency(&oValue);
  EXPECT_EQ(oValue.QuadPart, 1000000000);
}

}  // namespace
