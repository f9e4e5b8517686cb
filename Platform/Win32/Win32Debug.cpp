/*
 * Answers the debugging, command-line, temp-path, process and dialog calls of the Win32 API on
 * Linux, from /proc, environment variables and system calls. File-level variables hold the
 * overrides that the Win32Layer setters at the end store and the API functions consult at each
 * call, so a setter takes effect from the next call on. Dialogs have no window: DialogBoxParamA
 * asks the installed responder which control to press and passes that to the dialog procedure
 * until EndDialog is called. None of this shared state is locked.
 */
#include "Win32/Win32.h"
#include "Win32/Win32Layer.h"
#include "Win32/Win32RegularFile.h"

#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

Win32Layer::DebugOutputSink s_pfnDebugSink = nullptr;
void* s_pDebugSinkUser = nullptr;
// Below 0 the answer comes from TracerAttached; 0 or more is returned as it stands.
int s_iDebuggerPresent = -1;

constexpr size_t kMaxCommandLine = 32768;
char s_szCommandLine[kMaxCommandLine];
bool s_bCommandLineRead = false;
// Only the pointer is kept, so the string must outlive its use. Null brings back the process's own
// command line.
const char* s_szCommandLineOverride = nullptr;

Win32Layer::DialogResponder s_pfnWin32DebugResponder = nullptr;
void* s_pWin32DebugResponderUser = nullptr;

// State behind a dialog's HWND, which is simply this struct's address. Entries are appended the
// first time SetDlgItemTextA names an ID, so only the first iNumItems are in use.
struct Dialog
{
  static constexpr int kMaxItems = 16;
  static constexpr int kMaxText = 512;
  int aiIDs[kMaxItems];
  char aszTexts[kMaxItems][kMaxText];
  int iNumItems;
  bool bEnded;
  INT_PTR iResult;
};

Dialog* AsDialog(HWND a_hWnd)
{
  return reinterpret_cast<Dialog*>(a_hWnd);
}

// Builds the command line from the process arguments, quoting those that
// hold spaces, as Windows hands it to a program.
void ReadCommandLine()
{
  s_bCommandLineRead = true;
  s_szCommandLine[0] = '\0';

  int iFile = Win32Layer::OpenRegularFile("/proc/self/cmdline", O_RDONLY);
  if (iFile < 0) return;
  static char s_acRaw[kMaxCommandLine];
  // One byte stays free for the terminator. Each argument in this file ends with a NUL; the added
  // one closes an argument that the buffer size cut off.
  ssize_t iRead = read(iFile, s_acRaw, sizeof(s_acRaw) - 1);
  close(iFile);
  if (iRead <= 0) return;
  s_acRaw[iRead] = '\0';

  size_t uiOut = 0;
  for (ssize_t i = 0; i < iRead;)
  {
    const char* szArg = s_acRaw + i;
    size_t uiLen = strlen(szArg);
    // An empty argument is quoted too, or it would vanish from the line.
    bool bQuote = uiLen == 0 || strchr(szArg, ' ') != nullptr || strchr(szArg, '\t') != nullptr;
    // Text, quotes and separating blank. After game (4 characters), the argument my map needs 6 +
    // 2 + 1 = 9, making 13 in all. The first argument that does not fit whole ends the line.
    size_t uiNeed = uiLen + (bQuote ? 2 : 0) + (uiOut ? 1 : 0);
    if (uiOut + uiNeed + 1 > kMaxCommandLine) break;
    if (uiOut) s_szCommandLine[uiOut++] = ' ';
    if (bQuote) s_szCommandLine[uiOut++] = '"';
    memcpy(s_szCommandLine + uiOut, szArg, uiLen);
    uiOut += uiLen;
    if (bQuote) s_szCommandLine[uiOut++] = '"';
    i += ssize_t(uiLen) + 1;
  }
  s_szCommandLine[uiOut] = '\0';
}

bool TracerAttached()
{
  int iFile = Win32Layer::OpenRegularFile("/proc/self/status", O_RDONLY);
  if (iFile < 0) return false;
  char acStatus[4096];
  ssize_t iRead = read(iFile, acStatus, sizeof(acStatus) - 1);
  close(iFile);
  if (iRead <= 0) return false;
  acStatus[iRead] = '\0';
  // The kernel reports 0 here when nothing traces the process. The 10 skips the label itself, and
  // atoi skips the tab after it.
  const char* szTracer = strstr(acStatus, "TracerPid:");
  return szTracer && atoi(szTracer + 10) != 0;
}

}  // namespace

void OutputDebugStringA(LPCSTR a_szText)
{
  if (!a_szText) return;
  // A sink receives the text whether or not a debugger is present; stderr is used only without
  // one.
  if (s_pfnDebugSink)
    s_pfnDebugSink(a_szText, s_pDebugSinkUser);
  else if (IsDebuggerPresent())
    fputs(a_szText, stderr);
}

BOOL IsDebuggerPresent()
{
  if (s_iDebuggerPresent >= 0) return s_iDebuggerPresent;
  // Read afresh at each call, so a debugger attached later is noticed.
  return TracerAttached();
}

void DebugBreak()
{
  // Without a debugger a break would only end the process; go on instead.
  if (IsDebuggerPresent()) raise(SIGTRAP);
}

LPSTR GetCommandLineA()
{
  if (s_szCommandLineOverride) return const_cast<LPSTR>(s_szCommandLineOverride);
  if (!s_bCommandLineRead) ReadCommandLine();
  return s_szCommandLine;
}

DWORD GetTempPathA(DWORD a_uiSize, LPSTR a_szBuffer)
{
  const char* szDir = getenv("TMPDIR");
  if (!szDir || szDir[0] != '/') szDir = "/tmp";
  size_t uiLength = strlen(szDir);
  while (uiLength > 1 && szDir[uiLength - 1] == '/') uiLength--;
  // Room for the added slash and the terminator. For /var/tmp that is 8 + 2 = 10; success returns
  // 9, the length without the terminator, while a short buffer gets 10 and stays untouched.
  const size_t uiNeeded = uiLength + 2;
  if (!a_szBuffer || a_uiSize < uiNeeded) return DWORD(uiNeeded);
  memcpy(a_szBuffer, szDir, uiLength);
  a_szBuffer[uiLength] = '/';
  a_szBuffer[uiLength + 1] = 0;
  return DWORD(uiLength + 1);
}

DWORD GetCurrentThreadId()
{
  static thread_local DWORD t_uiThreadID = 0;
  if (t_uiThreadID == 0) t_uiThreadID = DWORD(syscall(SYS_gettid));
  return t_uiThreadID;
}

DWORD GetCurrentProcessId()
{
  return DWORD(getpid());
}

void ExitProcess(UINT a_uiExitCode)
{
  // Ends the process at once: no atexit handlers, no static destructors, no flush of stdio
  // buffers.
  _exit(int(a_uiExitCode));
}

HMODULE GetModuleHandleA(LPCSTR a_szModuleName)
{
  // The executable itself; its address stands for the module.
  static char s_cModule;
  return a_szModuleName ? nullptr : reinterpret_cast<HMODULE>(&s_cModule);
}

HWND GetLastActivePopup(HWND a_hWnd)
{
  return a_hWnd;
}

INT_PTR DialogBoxParamA(HINSTANCE, LPCSTR, HWND, DLGPROC a_pfnProc, LPARAM a_lParam)
{
  // Without a responder nobody could press a button and the loop below would never end.
  if (!s_pfnWin32DebugResponder || !a_pfnProc) return -1;

  static Dialog s_oDialog;
  Dialog* pDialog = &s_oDialog;
  memset(pDialog, 0, sizeof(*pDialog));
  HWND hDlg = reinterpret_cast<HWND>(pDialog);

  HWND hPreviousActive = GetActiveWindow();
  a_pfnProc(hDlg, WM_INITDIALOG, 0, a_lParam);
  // The procedure may already have ended the dialog during WM_INITDIALOG; then the responder is
  // never asked.
  while (!pDialog->bEnded)
  {
    int iID = s_pfnWin32DebugResponder(hDlg, s_pWin32DebugResponderUser);
    // Zero means the responder has no control to press, which closes the dialog with -1.
    if (iID == 0)
    {
      EndDialog(hDlg, -1);
      break;
    }
    a_pfnProc(hDlg, WM_COMMAND, MAKEWPARAM(iID, BN_CLICKED), 0);
  }
  if (GetActiveWindow() == hDlg) Win32Layer::SetActiveWindow(hPreviousActive);
  return pDialog->iResult;
}

BOOL EndDialog(HWND a_hDlg, INT_PTR a_iResult)
{
  Dialog* pDialog = AsDialog(a_hDlg);
  if (!pDialog) return FALSE;
  pDialog->bEnded = true;
  pDialog->iResult = a_iResult;
  return TRUE;
}

BOOL SetDlgItemTextA(HWND a_hDlg, int a_iID, LPCSTR a_szText)
{
  Dialog* pDialog = AsDialog(a_hDlg);
  if (!pDialog) return FALSE;
  int iIndex = 0;
  while (iIndex < pDialog->iNumItems && pDialog->aiIDs[iIndex] != a_iID) iIndex++;
  // The search ran off the end, so iIndex is also the next free entry. A 17th ID is refused.
  if (iIndex == pDialog->iNumItems)
  {
    if (iIndex == Dialog::kMaxItems) return FALSE;
    pDialog->aiIDs[iIndex] = a_iID;
    pDialog->iNumItems++;
  }
  snprintf(pDialog->aszTexts[iIndex], Dialog::kMaxText, "%s", a_szText ? a_szText : "");
  return TRUE;
}

UINT GetDlgItemTextA(HWND a_hDlg, int a_iID, LPSTR a_szText, int a_iMax)
{
  Dialog* pDialog = AsDialog(a_hDlg);
  if (!pDialog || a_iMax <= 0) return 0;
  // Cleared first, so an unknown ID leaves an empty string.
  a_szText[0] = '\0';
  for (int i = 0; i < pDialog->iNumItems; i++)
  {
    if (pDialog->aiIDs[i] == a_iID)
    {
      // The returned length is that of the cut text: hello with a_iMax 4 gives hel and 3.
      snprintf(a_szText, size_t(a_iMax), "%s", pDialog->aszTexts[i]);
      return UINT(strlen(a_szText));
    }
  }
  return 0;
}

namespace Win32Layer {

void SetCommandLine(const char* a_szCommandLine)
{
  s_szCommandLineOverride = a_szCommandLine;
}

void SetDebuggerPresent(int a_iPresent)
{
  s_iDebuggerPresent = a_iPresent;
}

void SetDebugOutputSink(DebugOutputSink a_pfnSink, void* a_pUser)
{
  s_pfnDebugSink = a_pfnSink;
  s_pDebugSinkUser = a_pUser;
}

void SetDialogResponder(DialogResponder a_pfnResponder, void* a_pUser)
{
  s_pfnWin32DebugResponder = a_pfnResponder;
  s_pWin32DebugResponderUser = a_pUser;
}

}  // namespace Win32Layer
