// Controls of the Win32 stand-in that have no Win32 equivalent: used by the
// other platform layers (the window layer reports its active window) and by
// tests (a scripted debugger, command line and dialog answers).
#pragma once

#include "Win32/Win32.h"

namespace Win32Layer {

// Replaces the process command line; null restores the real one.
void SetCommandLine(const char* a_szCommandLine);

// -1 asks the system (a tracer attached), 0 or 1 force the answer.
void SetDebuggerPresent(int a_iPresent);

// Receives every OutputDebugStringA text. Without a sink the text goes to
// stderr while a debugger is attached and is dropped otherwise.
typedef void (*DebugOutputSink)(const char* a_szText, void* a_pUser);
void SetDebugOutputSink(DebugOutputSink a_pfnSink, void* a_pUser);

// The window that GetActiveWindow reports (null: none).
void SetActiveWindow(HWND a_hWnd);

// Dialogs are never shown here. With a responder installed, DialogBoxParamA
// runs the dialog procedure and asks the responder which control to press
// (0 ends the dialog with -1); without one it fails with -1.
typedef int (*DialogResponder)(HWND a_hDlg, void* a_pUser);
void SetDialogResponder(DialogResponder a_pfnResponder, void* a_pUser);

// The cursor display count kept by ShowCursor.
int GetCursorDisplayCount();

// The user's run-time folder: $XDG_RUNTIME_DIR when it is an absolute folder
// of the user's, else the private folder /tmp/pastrel-<uid> (mode 0700,
// created when missing). False when neither is usable or a_uiSize is short.
bool GetRuntimeFolder(char* a_szPath, size_t a_uiSize);

// The socket path of the named pipe "\\.\pipe\<name>" (prefix in any case):
// <run-time folder>/<name>. False for other names, empty names, names with
// '/' and paths too long for a socket address.
bool GetNamedPipePath(const char* a_szPipeName, char* a_szPath, size_t a_uiSize);

// The source GlobalMemoryStatus reads; null restores the system's. The
// source fills every field but dwLength.
typedef void (*MemoryStatusSource)(MEMORYSTATUS* a_pStatus, void* a_pUser);
void SetMemoryStatusSource(MemoryStatusSource a_pfnSource, void* a_pUser);

}  // namespace Win32Layer

namespace Win32Layer {

// The performance counter's source and frequency; null restores the
// monotonic clock in nanoseconds (frequency 1,000,000,000).
typedef LONGLONG (*PerformanceCounterSource)(void* a_pUser);
void SetPerformanceCounterSource(PerformanceCounterSource a_pfnSource, LONGLONG a_iFrequency, void* a_pUser);

}  // namespace Win32Layer

namespace Win32Layer {

// The source GetTickCount reads; null restores the monotonic clock.
typedef DWORD (*TickCountSource)(void* a_pUser);
void SetTickCountSource(TickCountSource a_pfnSource, void* a_pUser);

// A library that lives inside the program (another platform layer):
// LoadLibraryA of its file name, in any folder and letter case, gives its
// handle while a_pfnIsPresent answers true, and GetProcAddress on that handle
// asks a_pfnGetProc. FreeLibrary of the handle succeeds and changes nothing.
struct BuiltinLibrary
{
  const char* szFileName;
  bool (*pfnIsPresent)(void* a_pUser);
  FARPROC (*pfnGetProc)(const char* a_szProcName, void* a_pUser);
  void* pUser;
};
// False when the name is taken already (or the table of 16 is full).
bool RegisterBuiltinLibrary(const BuiltinLibrary& a_rLibrary);
void UnregisterBuiltinLibrary(const char* a_szFileName);

}  // namespace Win32Layer

namespace Win32Layer {

// Lines about files the platform layers refuse or cannot read whole: a
// folder, a pipe or a device where a file was wanted, a file past a reader's
// bounds, one the memory cannot hold. The sink receives each line (without
// a line end); the engine's log installs one. Without a sink a line goes to
// stderr. Any thread may write a line; the sink is called with no lock of
// this layer held.
typedef void (*NoticeSink)(const char* a_szLine, void* a_pUser);
void SetNoticeSink(NoticeSink a_pfnSink, void* a_pUser);
void Notice(const char* a_szFormat, ...) __attribute__((format(printf, 1, 2)));

}  // namespace Win32Layer
