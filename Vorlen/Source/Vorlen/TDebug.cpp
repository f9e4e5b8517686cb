/*
 * Handles failed assertions and formats debug text. A failure goes from TDebug_AssertFailed to the
 * hook, then once per site to TDebug_AssertHandler, which logs it and may open a modal dialog
 * whose answer decides whether the debugger break happens. The dialog procedure gets its text
 * through file-level statics. The Final functions share one static buffer, filled while the debug
 * mutex is held.
 */
#include "Vorlen/TDebug.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "Thread/TMutex.h"
#include "Vorlen/TUtil.h"
#include "Win32/Win32.h"

using namespace Vorlen;

TDebug_AssertHook g_pfnTDebugAssertHook = nullptr;

namespace {

void* s_pAssertHookUser = nullptr;

// The last assertion, read by the dialog procedure.
const char* s_szAssertFile = nullptr;
const char* s_szAssertExpression = nullptr;
TINT32 s_iAssertLine = 0;

constexpr int kDebugBufferSize = 4096;
char s_szDebugBuffer[kDebugBufferSize];

// Raw storage and a null pointer need no constructor at start-up, so the mutex can be built on
// first use, even from another file's static initialiser.
alignas(TMutex) unsigned char s_aDebugMutexStorage[sizeof(TMutex)];
TMutex* s_pDebugMutex = nullptr;

enum AssertDialogControl
{
  IDC_QUIT = 8200,
  IDC_DEBUG = 8201,
  IDC_IGNORE = 8202,
  IDC_FILENAME = 8204,
  IDC_LINE = 8205,
  IDC_EXPRESSION = 8206,
};
constexpr int IDD_ASSERT = 102;

INT_PTR TDebug_AssertDialogProc(HWND a_hDlg, UINT a_uiMessage, WPARAM a_wParam, LPARAM)
{
  switch (a_uiMessage)
  {
    case WM_INITDIALOG:
    {
      // ShowCursor moves a counter; Ignore takes this step back before the program goes on, while
      // Debug leaves the cursor shown.
      ShowCursor(TRUE);
      SetActiveWindow(a_hDlg);
      SetForegroundWindow(a_hDlg);
      SetWindowPos(a_hDlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
      if (!s_szAssertFile) s_szAssertFile = "***INVALID***";
      if (!s_szAssertExpression) s_szAssertExpression = "***INVALID***";
      char szLine[16];
      snprintf(szLine, sizeof(szLine), "%d", s_iAssertLine);
      SetDlgItemTextA(a_hDlg, IDC_FILENAME, s_szAssertFile);
      SetDlgItemTextA(a_hDlg, IDC_LINE, szLine);
      SetDlgItemTextA(a_hDlg, IDC_EXPRESSION, s_szAssertExpression);
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(a_wParam))
      {
        case IDC_QUIT:
          ExitProcess(1);
        case IDC_DEBUG:
          EndDialog(a_hDlg, 1);
          break;
        case IDC_IGNORE:
          ShowCursor(FALSE);
          EndDialog(a_hDlg, 0);
          break;
      }
      return TRUE;
  }
  return FALSE;
}

}  // namespace

int TDebug_AssertHandler(const char* a_szExpression, const char* a_szFile, unsigned a_uiLine, const char* a_szMessage)
{
  // Set before the dialog opens, because its procedure reads them; the pointers are kept, not the
  // text.
  s_szAssertFile = a_szFile;
  s_szAssertExpression = a_szExpression;
  s_iAssertLine = TINT32(a_uiLine);

  TUtil::Log(TUtil::LogType_Error, "Assertion (%s) failed ('%s', at line %u)\n", a_szExpression, a_szFile, a_uiLine);

  if (IsDebuggerPresent())
  {
    char szText[1024];
    snprintf(szText, sizeof(szText), "Assertion (%s) failed ('%s', at line %u)\n", a_szExpression ? a_szExpression : "(null)",
             a_szFile ? a_szFile : "(null)", a_uiLine);
    OutputDebugStringA(szText);
  }

  // A match anywhere in the command line answers 0, so the program carries on after the log entry.
  if (strstr(GetCommandLineA(), "-noassertdialog")) return 0;

  // Without a window there is nobody to ask: log and go on.
  HWND hOwner = GetActiveWindow();
  if (!hOwner) return 0;
  hOwner = GetLastActivePopup(hOwner);

  INT_PTR iResult = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_ASSERT), hOwner, TDebug_AssertDialogProc, 0);
  // -1 means that the dialog could not be created; answering 1 makes the caller break into the
  // debugger instead of passing over the failure.
  if (iResult == -1) return 1;
  return int(iResult);
}

void TDebug_AssertFailed(bool& a_rbLatch, const char* a_szExpression, const char* a_szFile, unsigned a_uiLine, const char* a_szMessage)
{
  if (g_pfnTDebugAssertHook) g_pfnTDebugAssertHook(a_szExpression, a_szFile, a_uiLine, a_szMessage, s_pAssertHookUser);
  if (a_rbLatch) return;
  // Latched before the handler runs: the dialog pumps messages, and code run by them may fail this
  // same assertion again, which then returns above instead of opening a second dialog.
  a_rbLatch = true;
  if (TDebug_AssertHandler(a_szExpression, a_szFile, a_uiLine, a_szMessage) == 1) DebugBreak();
}

void TDebug_SetAssertHook(TDebug_AssertHook a_pfnHook, void* a_pUser)
{
  s_pAssertHookUser = a_pUser;
  g_pfnTDebugAssertHook = a_pfnHook;
}

bool TDebug_IsValidAddress(const void* a_pAddress)
{
  uintptr_t uiAddress = reinterpret_cast<uintptr_t>(a_pAddress);
  // Addresses 0 to 78 and the three patterns below are refused, so null fails and 79 passes. The
  // memory itself is not touched, so true does not prove that the address is readable.
  if (uiAddress < 79) return false;
  return uiAddress != 0xCDCDCDCD && uiAddress != 0xDEADDEAD && uiAddress != 0xBEEFBEEF;
}

void TDebug_AcquireMutex()
{
  if (!s_pDebugMutex)
  {
    s_pDebugMutex = new (s_aDebugMutexStorage) TMutex();
    s_pDebugMutex->Create();
  }
  s_pDebugMutex->Lock(0);
}

void TDebug_ReleaseMutex()
{
  s_pDebugMutex->Unlock();
}

void TDebug_FinalVSPrintf(const char* a_szFormat, va_list a_vArgs)
{
  TDebug_AcquireMutex();
  vsnprintf(s_szDebugBuffer, kDebugBufferSize, a_szFormat, a_vArgs);
  TDebug_ReleaseMutex();
}

void TDebug_FinalSPrintf(const char* a_szFormat, ...)
{
  va_list vArgs;
  va_start(vArgs, a_szFormat);
  TDebug_FinalVSPrintf(a_szFormat, vArgs);
  va_end(vArgs);
}

void TDebug_FinalVPrintf(const char* a_szFormat, va_list a_vArgs)
{
  TDebug_AcquireMutex();
  // At most 4095 characters and the terminator fit; longer text is cut. The mutex stays held
  // through the output, so a Final call on another thread cannot overwrite the buffer while it is
  // being sent.
  vsnprintf(s_szDebugBuffer, kDebugBufferSize, a_szFormat, a_vArgs);
  TDebug_OutputDebugString(s_szDebugBuffer);
  TDebug_ReleaseMutex();
}

void TDebug_FinalPrintf(const char* a_szFormat, ...)
{
  va_list vArgs;
  va_start(vArgs, a_szFormat);
  TDebug_FinalVPrintf(a_szFormat, vArgs);
  va_end(vArgs);
}

void TDebug_OutputDebugString(const char* a_szText)
{
  OutputDebugStringA(a_szText);
  fputs(a_szText, stdout);
  TDebug_BroadcastDebugString(a_szText);
}

void TDebug_BroadcastDebugString(const char*) {}

const char* TDebug_GetDebugBuffer()
{
  return s_szDebugBuffer;
}
