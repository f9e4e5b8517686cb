// Win32 stand-in: the types and calls the engine uses, implemented on Linux.
#pragma once

#include <cstddef>
#include <cstdint>

typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int64_t LONGLONG;
typedef unsigned int UINT;
typedef int INT;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef size_t SIZE_T;
typedef void* PVOID;
typedef void* LPVOID;
typedef void* HANDLE;
typedef const char* LPCSTR;
typedef char* LPSTR;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;

struct HWND__;
typedef HWND__* HWND;
struct HINSTANCE__;
typedef HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;

struct RECT
{
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};

struct POINT
{
  LONG x;
  LONG y;
};

struct SIZE
{
  LONG cx;
  LONG cy;
};

typedef LONG HRESULT;
#define S_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
#define E_FAIL ((HRESULT)0x80004005)
#define E_OUTOFMEMORY ((HRESULT)0x8007000E)
#define E_INVALIDARG ((HRESULT)0x80070057)
#define E_NOTIMPL ((HRESULT)0x80004001)
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)

union LARGE_INTEGER {
  struct {
    DWORD LowPart;
    LONG HighPart;
  };
  LONGLONG QuadPart;
};

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

#define INFINITE 0xFFFFFFFFu
#define WINAPI
#define CALLBACK

#define LOWORD(l) ((WORD)(((UINT_PTR)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((UINT_PTR)(l)) >> 16) & 0xffff))
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)(((WORD)(l)) | (((DWORD)(WORD)(h)) << 16)))
#define MAKEINTRESOURCEA(i) ((LPCSTR)((UINT_PTR)((WORD)(i))))

// Debugging and process
void OutputDebugStringA(LPCSTR a_szText);
BOOL IsDebuggerPresent();
void DebugBreak();
LPSTR GetCommandLineA();
// The folder of temporary files with a trailing '/': $TMPDIR when it is an
// absolute path, else "/tmp/". The length written (without the zero), or
// the size needed (with it) when a_uiSize is too small.
DWORD GetTempPathA(DWORD a_uiSize, LPSTR a_szBuffer);
DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();
[[noreturn]] void ExitProcess(UINT a_uiExitCode);
HMODULE GetModuleHandleA(LPCSTR a_szModuleName);

// Time
BOOL QueryPerformanceCounter(LARGE_INTEGER* a_pCount);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* a_pFrequency);
DWORD GetTickCount();
void Sleep(DWORD a_uiMilliseconds);

// Interlocked operations: full barriers, on 32-bit words
LONG InterlockedExchange(LONG volatile* a_pTarget, LONG a_iValue);
LONG InterlockedCompareExchange(LONG volatile* a_pTarget, LONG a_iExchange, LONG a_iComparand);
LONG InterlockedExchangeAdd(LONG volatile* a_pTarget, LONG a_iValue);
LONG InterlockedIncrement(LONG volatile* a_pTarget);
LONG InterlockedDecrement(LONG volatile* a_pTarget);
LONG InterlockedOr(LONG volatile* a_pTarget, LONG a_iValue);
LONG InterlockedAnd(LONG volatile* a_pTarget, LONG a_iValue);

// Address waits (futex): only 4-byte words are supported
BOOL WaitOnAddress(volatile void* a_pAddress, PVOID a_pCompareAddress, SIZE_T a_uiAddressSize, DWORD a_uiMilliseconds);
void WakeByAddressSingle(PVOID a_pAddress);
void WakeByAddressAll(PVOID a_pAddress);

// Windows and dialogs (the window layer registers real windows later)
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define BN_CLICKED 0
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define HWND_TOPMOST ((HWND)(INT_PTR)-1)

typedef INT_PTR (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);

HWND GetActiveWindow();
HWND GetLastActivePopup(HWND a_hWnd);
HWND SetActiveWindow(HWND a_hWnd);
BOOL SetForegroundWindow(HWND a_hWnd);
BOOL SetWindowPos(HWND a_hWnd, HWND a_hInsertAfter, int a_iX, int a_iY, int a_iCX, int a_iCY, UINT a_uiFlags);
int ShowCursor(BOOL a_bShow);
INT_PTR DialogBoxParamA(HINSTANCE a_hInstance, LPCSTR a_szTemplate, HWND a_hOwner, DLGPROC a_pfnProc, LPARAM a_lParam);
BOOL EndDialog(HWND a_hDlg, INT_PTR a_iResult);
BOOL SetDlgItemTextA(HWND a_hDlg, int a_iID, LPCSTR a_szText);
UINT GetDlgItemTextA(HWND a_hDlg, int a_iID, LPSTR a_szText, int a_iMax);

// Errors, per thread
#define ERROR_SUCCESS 0
#define ERROR_INVALID_FUNCTION 1
#define ERROR_FILE_NOT_FOUND 2
#define ERROR_ACCESS_DENIED 5
#define ERROR_INVALID_HANDLE 6
#define ERROR_NOT_ENOUGH_MEMORY 8
#define ERROR_NOT_SUPPORTED 50
#define ERROR_INVALID_PARAMETER 87
#define ERROR_BROKEN_PIPE 109
#define ERROR_INVALID_NAME 123
#define ERROR_MOD_NOT_FOUND 126
#define ERROR_PROC_NOT_FOUND 127
#define ERROR_FILENAME_EXCED_RANGE 206
#define ERROR_PIPE_BUSY 231
#define ERROR_NO_DATA 232
#define ERROR_PIPE_NOT_CONNECTED 233
#define ERROR_MORE_DATA 234
#define ERROR_PIPE_CONNECTED 535
#define ERROR_PIPE_LISTENING 536

DWORD GetLastError();
void SetLastError(DWORD a_uiError);

// Kernel objects. Every handle below is closed with CloseHandle; handle values
// are never reused, so a stale handle fails with ERROR_INVALID_HANDLE.
typedef const void* LPCVOID;
typedef DWORD* LPDWORD;

struct SECURITY_ATTRIBUTES
{
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
};
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

// Only synchronous calls are supported: an OVERLAPPED pointer must be null.
struct OVERLAPPED
{
  UINT_PTR Internal;
  UINT_PTR InternalHigh;
  DWORD Offset;
  DWORD OffsetHigh;
  HANDLE hEvent;
};
typedef OVERLAPPED* LPOVERLAPPED;

#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)

#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED 0x00000080u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu

#define SYNCHRONIZE 0x00100000u
#define DUPLICATE_CLOSE_SOURCE 0x00000001u
#define DUPLICATE_SAME_ACCESS 0x00000002u

BOOL CloseHandle(HANDLE a_hObject);
DWORD WaitForSingleObject(HANDLE a_hHandle, DWORD a_uiMilliseconds);
// The pseudo handle of the current process (only as DuplicateHandle's process arguments).
HANDLE GetCurrentProcess();
BOOL DuplicateHandle(HANDLE a_hSourceProcess, HANDLE a_hSource, HANDLE a_hTargetProcess, HANDLE* a_pTarget,
                     DWORD a_uiDesiredAccess, BOOL a_bInherit, DWORD a_uiOptions);

// Threads on POSIX threads. A thread created suspended waits at a gate that
// ResumeThread opens. Priorities are kept and reported but do not change the
// scheduling of the thread. There is no TerminateThread: stop threads by
// telling their loop.
typedef DWORD(WINAPI* LPTHREAD_START_ROUTINE)(LPVOID a_pParameter);

#define CREATE_SUSPENDED 0x00000004u
#define STILL_ACTIVE 259u

#define THREAD_PRIORITY_IDLE (-15)
#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_TIME_CRITICAL 15
#define THREAD_PRIORITY_ERROR_RETURN 0x7fffffff

HANDLE CreateThread(LPSECURITY_ATTRIBUTES a_pAttributes, SIZE_T a_uiStackSize, LPTHREAD_START_ROUTINE a_pfnStart,
                    LPVOID a_pParameter, DWORD a_uiCreationFlags, LPDWORD a_pThreadId);
// Result: the suspend count before the call, (DWORD)-1 on failure.
DWORD ResumeThread(HANDLE a_hThread);
BOOL SetThreadPriority(HANDLE a_hThread, int a_iPriority);
int GetThreadPriority(HANDLE a_hThread);
BOOL GetExitCodeThread(HANDLE a_hThread, LPDWORD a_pExitCode);
DWORD GetThreadId(HANDLE a_hThread);
[[noreturn]] void ExitThread(DWORD a_uiExitCode);

// Critical sections: recursive locks owned by a thread.
struct CRITICAL_SECTION
{
  alignas(8) unsigned char Opaque[48];
};
typedef CRITICAL_SECTION* LPCRITICAL_SECTION;

void InitializeCriticalSection(LPCRITICAL_SECTION a_pSection);
void DeleteCriticalSection(LPCRITICAL_SECTION a_pSection);
void EnterCriticalSection(LPCRITICAL_SECTION a_pSection);
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION a_pSection);
void LeaveCriticalSection(LPCRITICAL_SECTION a_pSection);

// Named pipes "\\.\pipe\<name>": Unix-domain sequenced-packet sockets named
// <name> in the user's run-time folder, readable by the same user only (see
// Win32Layer::GetNamedPipePath). Server side, outbound, message type,
// blocking, one instance. Further clients wait in the socket's backlog until
// the server has disconnected the current one.
#define PIPE_ACCESS_INBOUND 0x00000001u
#define PIPE_ACCESS_OUTBOUND 0x00000002u
#define PIPE_ACCESS_DUPLEX 0x00000003u
#define PIPE_TYPE_BYTE 0x00000000u
#define PIPE_TYPE_MESSAGE 0x00000004u
#define PIPE_READMODE_BYTE 0x00000000u
#define PIPE_READMODE_MESSAGE 0x00000002u
#define PIPE_WAIT 0x00000000u
#define PIPE_NOWAIT 0x00000001u
#define PIPE_UNLIMITED_INSTANCES 255u

HANDLE CreateNamedPipeA(LPCSTR a_szName, DWORD a_uiOpenMode, DWORD a_uiPipeMode, DWORD a_uiMaxInstances,
                        DWORD a_uiOutBufferSize, DWORD a_uiInBufferSize, DWORD a_uiDefaultTimeOut,
                        LPSECURITY_ATTRIBUTES a_pAttributes);
// Waits for a client. Fails with ERROR_PIPE_CONNECTED while a client is
// connected, with ERROR_NO_DATA once it has closed its end (until
// DisconnectNamedPipe), with ERROR_INVALID_HANDLE when the pipe is closed
// meanwhile by another thread.
BOOL ConnectNamedPipe(HANDLE a_hPipe, LPOVERLAPPED a_pOverlapped);
BOOL DisconnectNamedPipe(HANDLE a_hPipe);
// On a pipe: one message, the whole buffer; blocks while the client's queue is full.
BOOL WriteFile(HANDLE a_hFile, LPCVOID a_pBuffer, DWORD a_uiBytes, LPDWORD a_pWritten, LPOVERLAPPED a_pOverlapped);

// Dynamic libraries on dlopen. '\\' reads as '/'; a name without a folder is
// looked for in the current folder only, never in the system's library path.
typedef INT_PTR(WINAPI* FARPROC)();
HMODULE LoadLibraryA(LPCSTR a_szFileName);
BOOL FreeLibrary(HMODULE a_hModule);
// The module of GetModuleHandleA(NULL) is the executable with its libraries.
FARPROC GetProcAddress(HMODULE a_hModule, LPCSTR a_szProcName);

// Memory status. The page file is the machine's commit capacity: physical
// memory plus swap (total: MemTotal + SwapTotal, available: MemAvailable +
// SwapFree of /proc/meminfo), so a machine without swap still has one. Reads
// the system without allocating; tests may replace the source
// (Win32Layer::SetMemoryStatusSource).
struct MEMORYSTATUS
{
  DWORD dwLength;
  DWORD dwMemoryLoad;
  SIZE_T dwTotalPhys;
  SIZE_T dwAvailPhys;
  SIZE_T dwTotalPageFile;
  SIZE_T dwAvailPageFile;
  SIZE_T dwTotalVirtual;
  SIZE_T dwAvailVirtual;
};
typedef MEMORYSTATUS* LPMEMORYSTATUS;
void GlobalMemoryStatus(LPMEMORYSTATUS a_pBuffer);

// Text conversion between UTF-16 and code pages. Only CP_UTF8 is supported;
// invalid input (lone surrogates, bad UTF-8) converts to U+FFFD. A length of
// -1 converts through the terminator, which is then counted. An output size
// of 0 asks for the size needed.
#define CP_UTF8 65001u
#define ERROR_INSUFFICIENT_BUFFER 122
#define ERROR_NO_UNICODE_TRANSLATION 1113
typedef char16_t WCHAR;
typedef const WCHAR* LPCWCH;
typedef WCHAR* LPWSTR;
typedef const char* LPCCH;
typedef BOOL* LPBOOL;

int WideCharToMultiByte(UINT a_uiCodePage, DWORD a_uiFlags, LPCWCH a_wszText, int a_iLength, LPSTR a_pBuffer, int a_iBufferSize,
                        LPCCH a_szDefaultChar, LPBOOL a_pUsedDefaultChar);
int MultiByteToWideChar(UINT a_uiCodePage, DWORD a_uiFlags, LPCCH a_szText, int a_iLength, LPWSTR a_pBuffer, int a_iBufferSize);

// Named mutexes. A mutex with a name is a lock (flock) on the file
// "<name>.lock" in the user's run-time folder (Win32Layer::GetRuntimeFolder),
// held from its creation until its last handle is closed or the process
// ends. Creating a name that another process, or another handle of this one,
// holds gives a handle that holds nothing, with ERROR_ALREADY_EXISTS. An
// unnamed mutex lives in this process only. Mutexes cannot be waited for.
#define ERROR_BAD_EXE_FORMAT 193
#define ERROR_ALREADY_EXISTS 183
#define ERROR_NOT_OWNER 288

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES a_pAttributes, BOOL a_bInitialOwner, LPCSTR a_szName);
// Gives up ownership; ERROR_NOT_OWNER when the caller does not own the mutex.
BOOL ReleaseMutex(HANDLE a_hMutex);

// Waitable timers on the monotonic clock. Only unnamed timers and relative
// due times (negative, in 100-nanosecond units) are supported. A timer that
// is not manual-reset is reset by the wait it satisfies; a wait on a timer
// that was never set waits for its time-out.
typedef const WCHAR* LPCWSTR;
typedef void(CALLBACK* PTIMERAPCROUTINE)(LPVOID a_pArgument, DWORD a_uiTimerLow, DWORD a_uiTimerHigh);
#define CREATE_WAITABLE_TIMER_MANUAL_RESET 0x00000001u
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002u
#define TIMER_ALL_ACCESS 0x001F0003u

HANDLE CreateWaitableTimerExW(LPSECURITY_ATTRIBUTES a_pAttributes, LPCWSTR a_szName, DWORD a_uiFlags, DWORD a_uiDesiredAccess);
// Periods and completion routines are not supported (ERROR_NOT_SUPPORTED).
BOOL SetWaitableTimer(HANDLE a_hTimer, const LARGE_INTEGER* a_pDueTime, LONG a_iPeriod, PTIMERAPCROUTINE a_pfnCompletion,
                      LPVOID a_pArgument, BOOL a_bResume);
BOOL CancelWaitableTimer(HANDLE a_hTimer);

// The system timer resolution (winmm): accepted and ignored.
#define TIMERR_NOERROR 0u
UINT timeBeginPeriod(UINT a_uiPeriod);
UINT timeEndPeriod(UINT a_uiPeriod);

// The module that holds an address: the executable (GetModuleHandleA(NULL))
// or a library loaded with LoadLibraryA. Only the form by address is
// supported; a module found so is never kept loaded by the call.
#define GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT 0x00000002u
#define GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS 0x00000004u
BOOL GetModuleHandleExA(DWORD a_uiFlags, LPCSTR a_szModuleName, HMODULE* a_phModule);
// Like GetModuleHandleA: only null (the executable) is known. No system
// library ("ntdll.dll" and others) exists here.
HMODULE GetModuleHandleW(LPCWSTR a_szModuleName);

// The record of the version query that the system library exports (RtlGetVersion).
#define VER_NT_WORKSTATION 0x0000001
struct OSVERSIONINFOEXW
{
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  WCHAR szCSDVersion[128];
  WORD wServicePackMajor;
  WORD wServicePackMinor;
  WORD wSuiteMask;
  BYTE wProductType;
  BYTE wReserved;
};
