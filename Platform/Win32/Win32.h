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
