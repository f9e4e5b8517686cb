/*
 * Checks threads, critical sections and library loading through their Win32 calls. The thread
 * tests share a probe with the thread they start: the thread counts its run and may wait for a
 * release flag, so the test decides when it ends. Handles, exit codes and suspend counts are then
 * compared at known points of the thread's life.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Win32/Win32.h"

namespace {

// Shared by a test and its thread, hence the atomics. It must live until the thread has last
// touched it.
struct Probe
{
  std::atomic<int> iRuns{0};
  std::atomic<DWORD> uiSeenId{0};
  std::atomic<bool> bRelease{false};
};

// Stays alive until bRelease is set, so a test can look at a running thread; the return value 42
// becomes the exit code.
DWORD WINAPI CountAndReturn(LPVOID a_pParameter)
{
  Probe* pProbe = static_cast<Probe*>(a_pParameter);
  pProbe->uiSeenId = GetCurrentThreadId();
  pProbe->iRuns++;
  while (!pProbe->bRelease) Sleep(1);
  return 42;
}

DWORD WINAPI ExitEarly(LPVOID a_pParameter)
{
  static_cast<Probe*>(a_pParameter)->iRuns++;
  // ExitThread does not return, so no return statement follows; 7 becomes the exit code.
  ExitThread(7);
}

}  // namespace

TEST(Win32Thread, SuspendedThreadWaitsAtItsGateUntilResumed)
{
  Probe oProbe;
  DWORD uiId = 0;
  HANDLE hThread = CreateThread(nullptr, 0, CountAndReturn, &oProbe, CREATE_SUSPENDED, &uiId);
  ASSERT_NE(hThread, nullptr);
  EXPECT_NE(uiId, 0u);
  EXPECT_EQ(GetThreadId(hThread), uiId);
  // Gives a thread that wrongly ignored CREATE_SUSPENDED time to show up in iRuns.
  Sleep(20);
  EXPECT_EQ(oProbe.iRuns, 0);
  EXPECT_EQ(WaitForSingleObject(hThread, 10), WAIT_TIMEOUT);

  DWORD uiCode = 0;
  EXPECT_TRUE(GetExitCodeThread(hThread, &uiCode));
  EXPECT_EQ(uiCode, STILL_ACTIVE);

  // ResumeThread returns the suspend count from before the call: 1 here, and 0 further down once
  // the thread has ended.
  EXPECT_EQ(ResumeThread(hThread), 1u);
  // Without the release the thread would go on sleeping and the wait below would time out.
  oProbe.bRelease = true;
  EXPECT_EQ(WaitForSingleObject(hThread, 5000), WAIT_OBJECT_0);
  EXPECT_EQ(oProbe.iRuns, 1);
  // The id handed out is the one the thread sees itself.
  EXPECT_EQ(oProbe.uiSeenId, uiId);
  EXPECT_TRUE(GetExitCodeThread(hThread, &uiCode));
  EXPECT_EQ(uiCode, 42u);
  EXPECT_EQ(ResumeThread(hThread), 0u);
  EXPECT_TRUE(CloseHandle(hThread));
}

TEST(Win32Thread, ExitThreadEndsTheThreadWithItsCode)
{
  Probe oProbe;
  HANDLE hThread = CreateThread(nullptr, 1 << 20, ExitEarly, &oProbe, 0, nullptr);
  ASSERT_NE(hThread, nullptr);
  EXPECT_EQ(WaitForSingleObject(hThread, INFINITE), WAIT_OBJECT_0);
  DWORD uiCode = 0;
  EXPECT_TRUE(GetExitCodeThread(hThread, &uiCode));
  EXPECT_EQ(uiCode, 7u);
  EXPECT_EQ(oProbe.iRuns, 1);
  CloseHandle(hThread);
}

TEST(Win32Thread, PriorityIsKeptAndCheckedAndHandlesAreValidated)
{
  Probe oProbe;
  // Released in advance, so the thread ends by itself once it is resumed.
  oProbe.bRelease = true;
  HANDLE hThread = CreateThread(nullptr, 0, CountAndReturn, &oProbe, CREATE_SUSPENDED, nullptr);
  EXPECT_EQ(GetThreadPriority(hThread), THREAD_PRIORITY_NORMAL);
  EXPECT_TRUE(SetThreadPriority(hThread, THREAD_PRIORITY_LOWEST));
  EXPECT_EQ(GetThreadPriority(hThread), THREAD_PRIORITY_LOWEST);
  // 5 is not an accepted priority; the call fails and sets the error read next.
  EXPECT_FALSE(SetThreadPriority(hThread, 5));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));

  // A duplicate keeps the thread object after the first handle is closed.
  HANDLE hCopy = nullptr;
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), hThread, GetCurrentProcess(), &hCopy, SYNCHRONIZE, FALSE, 0));
  EXPECT_TRUE(CloseHandle(hThread));
  // The closed handle fails although the thread object still exists. The call must not touch the
  // suspend count, since the copy still finds it at 1.
  EXPECT_EQ(ResumeThread(hThread), DWORD(-1));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  EXPECT_EQ(ResumeThread(hCopy), 1u);
  EXPECT_EQ(WaitForSingleObject(hCopy, 5000), WAIT_OBJECT_0);
  EXPECT_TRUE(CloseHandle(hCopy));

  // Closed handles stay invalid; values are never handed out again.
  EXPECT_FALSE(CloseHandle(hCopy));
  EXPECT_EQ(WaitForSingleObject(hCopy, 0), WAIT_FAILED);
  EXPECT_EQ(GetThreadPriority(hCopy), THREAD_PRIORITY_ERROR_RETURN);
  EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
}

TEST(Win32Thread, ClosingTheHandleOfARunningThreadLetsItFinish)
{
  // The thread outlives the test's frame: its probe is static.
  static Probe s_oProbe;
  HANDLE hThread = CreateThread(nullptr, 0, CountAndReturn, &s_oProbe, 0, nullptr);
  ASSERT_NE(hThread, nullptr);
  // bRelease is still false, so the thread cannot have finished when its handle is closed.
  EXPECT_TRUE(CloseHandle(hThread));
  s_oProbe.bRelease = true;
  while (s_oProbe.iRuns == 0) Sleep(1);
}

TEST(Win32CriticalSection, IsRecursiveAndExcludesOtherThreads)
{
  CRITICAL_SECTION oSection;
  InitializeCriticalSection(&oSection);
  EnterCriticalSection(&oSection);
  // The owner may enter again. Two entries and one leave keep the section held, so the other
  // thread must fail below.
  EXPECT_TRUE(TryEnterCriticalSection(&oSection));
  LeaveCriticalSection(&oSection);

  bool bOtherGotIt = true;
  // This needs a second thread, because the owner's own attempt would succeed.
  std::thread([&] { bOtherGotIt = TryEnterCriticalSection(&oSection); }).join();
  EXPECT_FALSE(bOtherGotIt);
  LeaveCriticalSection(&oSection);

  // A plain int: only the section keeps increments from getting lost, so 4 threads times 10000
  // rounds must give exactly 40000.
  int iCounter = 0;
  std::vector<std::thread> oThreads;
  for (int i = 0; i < 4; i++)
    oThreads.emplace_back([&] {
      for (int j = 0; j < 10000; j++)
      {
        EnterCriticalSection(&oSection);
        iCounter++;
        LeaveCriticalSection(&oSection);
      }
    });
  for (std::thread& rThread : oThreads) rThread.join();
  EXPECT_EQ(iCounter, 40000);
  DeleteCriticalSection(&oSection);
}

TEST(Win32Module, LibrariesLoadOnlyByPathAndSymbolsResolve)
{
  // A bare name is looked for in the current folder, not the system's path.
  EXPECT_EQ(LoadLibraryA("libm.so.6"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
  EXPECT_EQ(LoadLibraryA("Data/Units/Nothing.dll"), nullptr);

  const char* szLibm = "/lib/x86_64-linux-gnu/libm.so.6";
  // The path fits only some systems; where the library does not load, these checks are skipped.
  if (HMODULE hLibm = LoadLibraryA(szLibm))
  {
    EXPECT_NE(GetProcAddress(hLibm, "cos"), nullptr);
    EXPECT_TRUE(FreeLibrary(hLibm));
  }

  HMODULE hExe = GetModuleHandleA(nullptr);
  // A C library function is found through the program's own module, so the lookup is not limited
  // to the program's own functions.
  EXPECT_NE(GetProcAddress(hExe, "strlen"), nullptr);
  EXPECT_EQ(GetProcAddress(hExe, "NoSuchSymbolAnywhere"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PROC_NOT_FOUND));
}
