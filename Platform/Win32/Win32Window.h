// Win32 stand-in, window side: window classes and windows, the message queue
// and pump, activation and focus, message boxes, private-profile (INI) files,
// desktop and monitor queries, the cursor, accelerator tables and the
// clipboard. Windows are SDL2 windows; a window handle is our own object.
//
// Everything here belongs to the main thread, which owns the windows and the
// one message queue. GetActiveWindow, SetActiveWindow, SetForegroundWindow,
// SetWindowPos and ShowCursor are declared in Win32.h.
#pragma once

#include "Win32/Win32.h"

typedef WORD ATOM;
typedef void* HGDIOBJ;

struct HMENU__;
typedef HMENU__* HMENU;
struct HICON__;
typedef HICON__* HICON;
struct HCURSOR__;
typedef HCURSOR__* HCURSOR;
struct HBRUSH__;
typedef HBRUSH__* HBRUSH;
struct HMONITOR__;
typedef HMONITOR__* HMONITOR;
struct HACCEL__;
typedef HACCEL__* HACCEL;
typedef HANDLE HGLOBAL;

typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);

#define MAKELONG(l, h) ((LONG)(((WORD)(l)) | (((DWORD)(WORD)(h)) << 16)))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKEINTATOM(i) ((LPCSTR)((UINT_PTR)((WORD)(i))))
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))
#define GET_WHEEL_DELTA_WPARAM(wp) ((short)HIWORD(wp))
#define WHEEL_DELTA 120

// Window messages
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETTEXT 0x000C
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_SHOWWINDOW 0x0018
#define WM_ACTIVATEAPP 0x001C
#define WM_SETCURSOR 0x0020
#define WM_SETICON 0x0080
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_SYSCOMMAND 0x0112
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MOUSEWHEEL 0x020A
#define WM_XBUTTONDOWN 0x020B
#define WM_XBUTTONUP 0x020C
#define WM_MOUSEHWHEEL 0x020E
#define WM_USER 0x0400
#define WM_APP 0x8000

// WM_ACTIVATE states (low word of wParam; the high word is non-zero while
// the window is minimised)
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

// WM_SIZE kinds
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2

// WM_SYSCOMMAND commands (the low four bits of wParam are the system's own)
#define SC_SIZE 0xF000
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_CLOSE 0xF060
#define SC_KEYMENU 0xF100
#define SC_RESTORE 0xF120
#define SC_SCREENSAVE 0xF140
#define SC_MONITORPOWER 0xF170

// WM_SETCURSOR hit-test code of the client area
#define HTCLIENT 1

// WM_SETICON kinds
#define ICON_SMALL 0
#define ICON_BIG 1

// Mouse-message key states (wParam)
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010
#define MK_XBUTTON1 0x0020
#define MK_XBUTTON2 0x0040
#define XBUTTON1 0x0001
#define XBUTTON2 0x0002

// Virtual-key codes; letters and digits are their upper-case ASCII codes.
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_CLEAR 0x0C
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_LWIN 0x5B
#define VK_RWIN 0x5C
#define VK_APPS 0x5D
#define VK_NUMPAD0 0x60
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
#define VK_F4 0x73
#define VK_F10 0x79
#define VK_F12 0x7B
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91
#define VK_OEM_1 0xBA
#define VK_OEM_PLUS 0xBB
#define VK_OEM_COMMA 0xBC
#define VK_OEM_MINUS 0xBD
#define VK_OEM_PERIOD 0xBE
#define VK_OEM_2 0xBF
#define VK_OEM_3 0xC0
#define VK_OEM_4 0xDB
#define VK_OEM_5 0xDC
#define VK_OEM_6 0xDD
#define VK_OEM_7 0xDE
#define VK_OEM_102 0xE2

// Key-message lParam bits above the repeat count (bits 0-15) and the scan
// code (bits 16-23)
#define KF_EXTENDED 0x0100
#define KF_ALTDOWN 0x2000
#define KF_REPEAT 0x4000
#define KF_UP 0x8000

// Window styles
#define WS_OVERLAPPED 0x00000000u
#define WS_POPUP 0x80000000u
#define WS_CHILD 0x40000000u
#define WS_MINIMIZE 0x20000000u
#define WS_VISIBLE 0x10000000u
#define WS_DISABLED 0x08000000u
#define WS_CLIPSIBLINGS 0x04000000u
#define WS_CLIPCHILDREN 0x02000000u
#define WS_MAXIMIZE 0x01000000u
#define WS_CAPTION 0x00C00000u
#define WS_BORDER 0x00800000u
#define WS_DLGFRAME 0x00400000u
#define WS_SYSMENU 0x00080000u
#define WS_THICKFRAME 0x00040000u
#define WS_MINIMIZEBOX 0x00020000u
#define WS_MAXIMIZEBOX 0x00010000u
#define WS_OVERLAPPEDWINDOW (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)

// Extended window styles
#define WS_EX_DLGMODALFRAME 0x00000001u
#define WS_EX_TOPMOST 0x00000008u
#define WS_EX_TOOLWINDOW 0x00000080u
#define WS_EX_WINDOWEDGE 0x00000100u
#define WS_EX_CLIENTEDGE 0x00000200u
#define WS_EX_APPWINDOW 0x00040000u
#define WS_EX_NOACTIVATE 0x08000000u

// Class styles
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020

// Get/SetWindowLong(Ptr) indices; non-negative indices address the window's
// extra bytes.
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWL_ID (-12)
#define GWL_USERDATA (-21)
#define GWLP_WNDPROC (-4)
#define GWLP_HINSTANCE (-6)
#define GWLP_HWNDPARENT (-8)
#define GWLP_ID (-12)
#define GWLP_USERDATA (-21)

// ShowWindow commands
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10

// SetWindowPos (SWP_NOSIZE, SWP_NOMOVE and HWND_TOPMOST are in Win32.h)
#define SWP_NOZORDER 0x0004
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
#define HWND_NOTOPMOST ((HWND)(INT_PTR)-2)

// PeekMessageA options
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

struct WNDCLASSA
{
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
};

struct WNDCLASSEXA
{
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
  HICON hIconSm;
};

// What WM_NCCREATE and WM_CREATE receive in lParam
struct CREATESTRUCTA
{
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
};

struct MSG
{
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};

// Window classes and windows
ATOM RegisterClassA(const WNDCLASSA* a_pClass);
ATOM RegisterClassExA(const WNDCLASSEXA* a_pClass);
BOOL UnregisterClassA(LPCSTR a_szClassName, HINSTANCE a_hInstance);
HWND CreateWindowExA(DWORD a_uiExStyle, LPCSTR a_szClassName, LPCSTR a_szWindowName, DWORD a_uiStyle, int a_iX, int a_iY,
                     int a_iWidth, int a_iHeight, HWND a_hParent, HMENU a_hMenu, HINSTANCE a_hInstance, LPVOID a_pParam);
BOOL DestroyWindow(HWND a_hWnd);
BOOL IsWindow(HWND a_hWnd);
HWND FindWindowA(LPCSTR a_szClassName, LPCSTR a_szWindowName);
BOOL ShowWindow(HWND a_hWnd, int a_iCmdShow);
BOOL UpdateWindow(HWND a_hWnd);
BOOL EnableWindow(HWND a_hWnd, BOOL a_bEnable);
BOOL MoveWindow(HWND a_hWnd, int a_iX, int a_iY, int a_iWidth, int a_iHeight, BOOL a_bRepaint);
BOOL GetClientRect(HWND a_hWnd, RECT* a_pRect);
BOOL GetWindowRect(HWND a_hWnd, RECT* a_pRect);
BOOL ClientToScreen(HWND a_hWnd, POINT* a_pPoint);
BOOL ScreenToClient(HWND a_hWnd, POINT* a_pPoint);
BOOL AdjustWindowRect(RECT* a_pRect, DWORD a_uiStyle, BOOL a_bMenu);
BOOL AdjustWindowRectEx(RECT* a_pRect, DWORD a_uiStyle, BOOL a_bMenu, DWORD a_uiExStyle);
BOOL SetWindowTextA(HWND a_hWnd, LPCSTR a_szText);
LONG GetWindowLongA(HWND a_hWnd, int a_iIndex);
LONG SetWindowLongA(HWND a_hWnd, int a_iIndex, LONG a_iValue);
LONG_PTR GetWindowLongPtrA(HWND a_hWnd, int a_iIndex);
LONG_PTR SetWindowLongPtrA(HWND a_hWnd, int a_iIndex, LONG_PTR a_iValue);
BOOL IsIconic(HWND a_hWnd);
HWND GetDesktopWindow();

// Activation and focus
HWND GetForegroundWindow();
HWND GetFocus();
HWND SetFocus(HWND a_hWnd);

// Messages
LRESULT DefWindowProcA(HWND a_hWnd, UINT a_uiMessage, WPARAM a_wParam, LPARAM a_lParam);
LRESULT SendMessageA(HWND a_hWnd, UINT a_uiMessage, WPARAM a_wParam, LPARAM a_lParam);
BOOL PostMessageA(HWND a_hWnd, UINT a_uiMessage, WPARAM a_wParam, LPARAM a_lParam);
void PostQuitMessage(int a_iExitCode);
// A window filter of (HWND)-1 selects the messages posted without a window.
// Filters 0, 0 take every message; WM_QUIT passes any range.
BOOL PeekMessageA(MSG* a_pMsg, HWND a_hWnd, UINT a_uiFilterMin, UINT a_uiFilterMax, UINT a_uiRemove);
BOOL GetMessageA(MSG* a_pMsg, HWND a_hWnd, UINT a_uiFilterMin, UINT a_uiFilterMax);
BOOL TranslateMessage(const MSG* a_pMsg);
LRESULT DispatchMessageA(const MSG* a_pMsg);

// Message boxes: never a dialog here (see Win32WindowLayer.h)
#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_ABORTRETRYIGNORE 0x00000002u
#define MB_YESNOCANCEL 0x00000003u
#define MB_YESNO 0x00000004u
#define MB_RETRYCANCEL 0x00000005u
#define MB_ICONERROR 0x00000010u
#define MB_ICONHAND MB_ICONERROR
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONWARNING 0x00000030u
#define MB_ICONEXCLAMATION MB_ICONWARNING
#define MB_ICONINFORMATION 0x00000040u
#define MB_ICONASTERISK MB_ICONINFORMATION
#define MB_DEFBUTTON1 0x00000000u
#define MB_DEFBUTTON2 0x00000100u
#define MB_DEFBUTTON3 0x00000200u
#define MB_SYSTEMMODAL 0x00001000u
#define MB_TASKMODAL 0x00002000u
#define MB_SETFOREGROUND 0x00010000u
#define MB_TOPMOST 0x00040000u
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

int MessageBoxA(HWND a_hOwner, LPCSTR a_szText, LPCSTR a_szCaption, UINT a_uiType);

// Private-profile (INI) files. The path may use '\\' and any letter case;
// a relative path is taken from the current directory. Section and key
// names match regardless of case.
DWORD GetPrivateProfileStringA(LPCSTR a_szSection, LPCSTR a_szKey, LPCSTR a_szDefault, LPSTR a_szBuffer, DWORD a_uiSize,
                               LPCSTR a_szFileName);
UINT GetPrivateProfileIntA(LPCSTR a_szSection, LPCSTR a_szKey, INT a_iDefault, LPCSTR a_szFileName);

// Desktop, monitors and display modes
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXFIXEDFRAME 7
#define SM_CYFIXEDFRAME 8
#define SM_CYMENU 15
#define SM_MOUSEPRESENT 19
#define SM_CXSIZEFRAME 32
#define SM_CYSIZEFRAME 33
#define SM_CMOUSEBUTTONS 43
#define SM_CXEDGE 45
#define SM_CYEDGE 46
#define SM_MOUSEWHEELPRESENT 75
#define SM_XVIRTUALSCREEN 76
#define SM_YVIRTUALSCREEN 77
#define SM_CXVIRTUALSCREEN 78
#define SM_CYVIRTUALSCREEN 79
#define SM_CMONITORS 80

int GetSystemMetrics(int a_iIndex);

#define MONITOR_DEFAULTTONULL 0x00000000u
#define MONITOR_DEFAULTTOPRIMARY 0x00000001u
#define MONITOR_DEFAULTTONEAREST 0x00000002u
#define MONITORINFOF_PRIMARY 0x00000001u
#define CCHDEVICENAME 32

struct MONITORINFO
{
  DWORD cbSize;
  RECT rcMonitor;
  RECT rcWork;
  DWORD dwFlags;
};

struct MONITORINFOEXA : MONITORINFO
{
  char szDevice[CCHDEVICENAME];
};

HMONITOR MonitorFromWindow(HWND a_hWnd, DWORD a_uiFlags);
// a_pInfo->cbSize selects MONITORINFO or MONITORINFOEXA.
BOOL GetMonitorInfoA(HMONITOR a_hMonitor, MONITORINFO* a_pInfo);

struct POINTL
{
  LONG x;
  LONG y;
};

#define CCHFORMNAME 32
#define DM_POSITION 0x00000020u
#define DM_BITSPERPEL 0x00040000u
#define DM_PELSWIDTH 0x00080000u
#define DM_PELSHEIGHT 0x00100000u
#define DM_DISPLAYFLAGS 0x00200000u
#define DM_DISPLAYFREQUENCY 0x00400000u
#define ENUM_CURRENT_SETTINGS ((DWORD)-1)
#define ENUM_REGISTRY_SETTINGS ((DWORD)-2)

struct DEVMODEA
{
  BYTE dmDeviceName[CCHDEVICENAME];
  WORD dmSpecVersion;
  WORD dmDriverVersion;
  WORD dmSize;
  WORD dmDriverExtra;
  DWORD dmFields;
  POINTL dmPosition;
  DWORD dmDisplayOrientation;
  DWORD dmDisplayFixedOutput;
  short dmColor;
  short dmDuplex;
  short dmYResolution;
  short dmTTOption;
  short dmCollate;
  BYTE dmFormName[CCHFORMNAME];
  WORD dmLogPixels;
  DWORD dmBitsPerPel;
  DWORD dmPelsWidth;
  DWORD dmPelsHeight;
  DWORD dmDisplayFlags;
  DWORD dmDisplayFrequency;
  DWORD dmICMMethod;
  DWORD dmICMIntent;
  DWORD dmMediaType;
  DWORD dmDitherType;
  DWORD dmReserved1;
  DWORD dmReserved2;
  DWORD dmPanningWidth;
  DWORD dmPanningHeight;
};

// a_szDeviceName: null for the primary display, or "\\.\DISPLAYn" as
// MONITORINFOEXA names it. a_uiModeNum: a mode index or ENUM_*_SETTINGS.
BOOL EnumDisplaySettingsA(LPCSTR a_szDeviceName, DWORD a_uiModeNum, DEVMODEA* a_pMode);

// System parameters: only the sticky-keys settings, kept in memory.
#define SPI_GETSTICKYKEYS 0x003A
#define SPI_SETSTICKYKEYS 0x003B
#define SPIF_UPDATEINIFILE 0x0001
#define SPIF_SENDCHANGE 0x0002
#define SKF_STICKYKEYSON 0x00000001u
#define SKF_AVAILABLE 0x00000002u
#define SKF_HOTKEYACTIVE 0x00000004u
#define SKF_CONFIRMHOTKEY 0x00000008u
#define SKF_HOTKEYSOUND 0x00000010u
#define SKF_INDICATOR 0x00000020u
#define SKF_AUDIBLEFEEDBACK 0x00000040u
#define SKF_TRISTATE 0x00000080u
#define SKF_TWOKEYSOFF 0x00000100u

struct STICKYKEYS
{
  UINT cbSize;
  DWORD dwFlags;
};

BOOL SystemParametersInfoA(UINT a_uiAction, UINT a_uiParam, PVOID a_pParam, UINT a_uiWinIni);

// Icons, cursors and stock objects
#define IDI_APPLICATION MAKEINTRESOURCEA(32512)
#define IDC_ARROW MAKEINTRESOURCEA(32512)
#define IDC_IBEAM MAKEINTRESOURCEA(32513)
#define IDC_WAIT MAKEINTRESOURCEA(32514)
#define IDC_CROSS MAKEINTRESOURCEA(32515)
#define IDC_SIZENWSE MAKEINTRESOURCEA(32642)
#define IDC_SIZENESW MAKEINTRESOURCEA(32643)
#define IDC_SIZEWE MAKEINTRESOURCEA(32644)
#define IDC_SIZENS MAKEINTRESOURCEA(32645)
#define IDC_SIZEALL MAKEINTRESOURCEA(32646)
#define IDC_NO MAKEINTRESOURCEA(32648)
#define IDC_HAND MAKEINTRESOURCEA(32649)

#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5

// Icons carry no image here: a loaded icon is a handle naming its resource.
HICON LoadIconA(HINSTANCE a_hInstance, LPCSTR a_szName);
// Only the system cursors (a null instance and an IDC_ name).
HCURSOR LoadCursorA(HINSTANCE a_hInstance, LPCSTR a_szName);
HCURSOR SetCursor(HCURSOR a_hCursor);
BOOL ClipCursor(const RECT* a_pRect);
BOOL GetCursorPos(POINT* a_pPoint);
BOOL SetCursorPos(int a_iX, int a_iY);
HGDIOBJ GetStockObject(int a_iObject);

// Accelerator tables
#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

struct ACCEL
{
  BYTE fVirt;
  WORD key;
  WORD cmd;
};

HACCEL CreateAcceleratorTableA(ACCEL* a_pEntries, int a_iCount);
BOOL DestroyAcceleratorTable(HACCEL a_hAccel);
int CopyAcceleratorTableA(HACCEL a_hAccel, ACCEL* a_pEntries, int a_iCount);

// Global memory blocks, as the clipboard takes and gives them
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)

HGLOBAL GlobalAlloc(UINT a_uiFlags, SIZE_T a_uiBytes);
LPVOID GlobalLock(HGLOBAL a_hMem);
BOOL GlobalUnlock(HGLOBAL a_hMem);
SIZE_T GlobalSize(HGLOBAL a_hMem);
HGLOBAL GlobalFree(HGLOBAL a_hMem);

// Clipboard: CF_TEXT only, on SDL's clipboard (text in Latin-1 here, UTF-8
// there).
#define CF_TEXT 1

BOOL OpenClipboard(HWND a_hOwner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT a_uiFormat, HANDLE a_hData);
HANDLE GetClipboardData(UINT a_uiFormat);
