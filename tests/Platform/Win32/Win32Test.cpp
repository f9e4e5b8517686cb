/*
 * Exercises the basic Win32 calls of the platform layer: atomic words, address waits, clocks, the
 * command line, thread ids, debug output, dialogs and libraries built into the program. Several
 * tests install a hook through Win32Layer, call the Win32 function it feeds and compare the
 * result. These hooks outlive a test and some hold pointers to its locals, so a test takes its
 * hook out again before it returns.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "Win32/Win32.h"
#include "Win32/Win32Layer.h"

TEST(Win32Interlocked, OperationsReturnTheOldValue)
{
  volatile LONG iWord = 5;
  EXPECT_EQ(InterlockedExchange(&iWord, 7), 5);
  EXPECT_EQ(InterlockedCompareExchange(&iWord, 9, 6), 7);  // no match: unchanged
  EXPECT_EQ(iWord, 7);
  EXPECT_EQ(InterlockedCompareExchange(&iWord, 9, 7), 7);
  EXPECT_EQ(iWord, 9);
  // 9 - 4 leaves 5, 5 | 0x10 leaves 0x15, and 0x15 & 0x14 leaves 0x14; these three calls return
  // the word as it was before.
  EXPECT_EQ(InterlockedExchangeAdd(&iWord, -4), 9);
  EXPECT_EQ(InterlockedOr(&iWord, 0x10), 5);
  EXPECT_EQ(InterlockedAnd(&iWord, 0x14), 0x15);
  EXPECT_EQ(iWord, 0x14);
  // Increment and decrement return the new value, unlike the calls above.
  EXPECT_EQ(InterlockedIncrement(&iWord), 0x15);
  EXPECT_EQ(InterlockedDecrement(&iWord), 0x14);
}

TEST(Win32AddressWait, WakeReleasesAWaiter)
{
  volatile LONG iWord = 0;
  std::atomic<bool> bWoken{false};
  std::thread oWaiter([&] {
    // The loop tests the word again after each return, because a wait may end without a change. If
    // the store comes before the wait, 0 no longer matches and the call returns at once.
    LONG iCompare = 0;
    while (__atomic_load_n(&iWord, __ATOMIC_SEQ_CST) == 0) WaitOnAddress(&iWord, &iCompare, sizeof(iCompare), INFINITE);
    bWoken = true;
  });
  Sleep(20);
  EXPECT_FALSE(bWoken);
  // The store must come before the wake: a waiter woken while the word is still 0 would wait
  // again, and join() would hang.
  InterlockedExchange(&iWord, 1);
  WakeByAddressSingle(const_cast<LONG*>(&iWord));
  oWaiter.join();
  EXPECT_TRUE(bWoken);
}

TEST(Win32AddressWait, ReturnsAtOnceWhenTheWordDiffersAndTimesOut)
{
  LONG iWord = 3;
  LONG iCompare = 4;
  // 3 differs from 4, so even an endless wait returns at once. With equal values the next call can
  // only time out.
  EXPECT_TRUE(WaitOnAddress(&iWord, &iCompare, sizeof(iCompare), INFINITE));
  iCompare = 3;
  EXPECT_FALSE(WaitOnAddress(&iWord, &iCompare, sizeof(iCompare), 10));
}

TEST(Win32Time, PerformanceCounterAdvancesAtItsFrequency)
{
  LARGE_INTEGER oFrequency, oStart, oEnd;
  ASSERT_TRUE(QueryPerformanceFrequency(&oFrequency));
  QueryPerformanceCounter(&oStart);
  Sleep(15);
  QueryPerformanceCounter(&oEnd);
  // Ticks divided by ticks per second give seconds. The wide upper bound still catches a frequency
  // in the wrong unit.
  double dSeconds = double(oEnd.QuadPart - oStart.QuadPart) / double(oFrequency.QuadPart);
  EXPECT_GE(dSeconds, 0.015);
  EXPECT_LT(dSeconds, 1.0);
}

TEST(Win32Process, CommandLineHoldsTheProgramAndCanBeReplaced)
{
  std::string oLine = GetCommandLineA();
  EXPECT_NE(oLine.find("test_platform_win32"), std::string::npos);
  Win32Layer::SetCommandLine("game.exe -noassertdialog");
  EXPECT_STREQ(GetCommandLineA(), "game.exe -noassertdialog");
  Win32Layer::SetCommandLine(nullptr);
  EXPECT_EQ(oLine, GetCommandLineA());
}

TEST(Win32Process, ThreadIdsDifferPerThreadAndStayStable)
{
  DWORD uiMain = GetCurrentThreadId();
  EXPECT_EQ(uiMain, GetCurrentThreadId());
  DWORD uiOther = 0;
  // join() comes before uiOther is read, so the write is complete and visible.
  std::thread([&] { uiOther = GetCurrentThreadId(); }).join();
  EXPECT_NE(uiOther, 0u);
  EXPECT_NE(uiOther, uiMain);
}

TEST(Win32Debug, DebugOutputGoesToTheSink)
{
  std::string oSeen;
  // A lambda without captures converts to a plain function pointer, so the string travels through
  // the user pointer.
  Win32Layer::SetDebugOutputSink([](const char* a_szText, void* a_pUser) { *static_cast<std::string*>(a_pUser) += a_szText; }, &oSeen);
  OutputDebugStringA("one ");
  OutputDebugStringA("two");
  Win32Layer::SetDebugOutputSink(nullptr, nullptr);
  EXPECT_EQ(oSeen, "one two");

  Win32Layer::SetDebuggerPresent(1);
  EXPECT_TRUE(IsDebuggerPresent());
  Win32Layer::SetDebuggerPresent(0);
  EXPECT_FALSE(IsDebuggerPresent());
  Win32Layer::SetDebuggerPresent(-1);
}

namespace {

// Puts the creation parameter into control 10 as text and ends the dialog with 42 on button 11.
// Other buttons leave it running.
INT_PTR CALLBACK EchoProc(HWND a_hDlg, UINT a_uiMessage, WPARAM a_wParam, LPARAM a_lParam)
{
  if (a_uiMessage == WM_INITDIALOG)
  {
    SetDlgItemTextA(a_hDlg, 10, reinterpret_cast<const char*>(a_lParam));
    return TRUE;
  }
  if (a_uiMessage == WM_COMMAND && LOWORD(a_wParam) == 11) EndDialog(a_hDlg, 42);
  return TRUE;
}

}  // namespace

TEST(Win32Dialog, FailsWithoutAResponderAndRunsTheProcedureWithOne)
{
  EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(1), nullptr, EchoProc, 0), -1);

  struct Seen
  {
    std::string oText;
    int iCalls = 0;
  } oSeen;
  // The responder names the button to press. EchoProc ignores 12, so the responder is asked again
  // and 11 ends the dialog: two calls, result 42.
  Win32Layer::SetDialogResponder(
      [](HWND a_hDlg, void* a_pUser) {
        Seen* pSeen = static_cast<Seen*>(a_pUser);
        char szText[64];
        GetDlgItemTextA(a_hDlg, 10, szText, sizeof(szText));
        pSeen->oText = szText;
        return ++pSeen->iCalls == 1 ? 12 : 11;  // an unknown button first, then the one that ends it
      },
      &oSeen);
  EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(1), nullptr, EchoProc, reinterpret_cast<LPARAM>("hello")), 42);
  Win32Layer::SetDialogResponder(nullptr, nullptr);
  EXPECT_EQ(oSeen.oText, "hello");
  EXPECT_EQ(oSeen.iCalls, 2);
}

TEST(Win32Time, TickCountFollowsAnInstalledSource)
{
  DWORD uiNow = 5000;
  Win32Layer::SetTickCountSource([](void* a_pUser) { return *static_cast<DWORD*>(a_pUser); }, &uiNow);
  EXPECT_EQ(GetTickCount(), 5000u);
  // The source reads uiNow through its pointer, so assigning the variable moves the clock.
  uiNow = 0xFFFFFFF0u;
  EXPECT_EQ(GetTickCount(), 0xFFFFFFF0u);
  Win32Layer::SetTickCountSource(nullptr, nullptr);
  const DWORD uiReal = GetTickCount();
  Sleep(20);
  // The unsigned difference stays right even if the count wraps between the two readings.
  EXPECT_GE(GetTickCount() - uiReal, 15u);
}

TEST(Win32Module, BuiltinLibrariesLoadByFileName)
{
  // Static, so the lambda below can read it without a capture.
  static bool s_bPresent = true;
  Win32Layer::BuiltinLibrary oLibrary = {
      "inside.dll", [](void*) { return s_bPresent; },
      [](const char* a_szName, void* a_pUser) -> FARPROC {
        return strcmp(a_szName, "Answer") == 0 ? reinterpret_cast<FARPROC>(a_pUser) : nullptr;
      },
      reinterpret_cast<void*>(&GetTickCount)};
  ASSERT_TRUE(Win32Layer::RegisterBuiltinLibrary(oLibrary));
  EXPECT_FALSE(Win32Layer::RegisterBuiltinLibrary(oLibrary));
  // The folder is dropped and case ignored, so this finds "inside.dll".
  HMODULE hModule = LoadLibraryA("Some\\Folder\\INSIDE.DLL");
  ASSERT_NE(hModule, nullptr);
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(hModule, "Answer")), reinterpret_cast<void*>(&GetTickCount));
  EXPECT_EQ(GetProcAddress(hModule, "Other"), nullptr);
  EXPECT_TRUE(FreeLibrary(hModule));
  s_bPresent = false;
  EXPECT_EQ(LoadLibraryA("inside.dll"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
  Win32Layer::UnregisterBuiltinLibrary("inside.dll");
  // Present again, so the last load can fail only because the library was unregistered.
  s_bPresent = true;
  EXPECT_EQ(LoadLibraryA("inside.dll"), nullptr);
}
