/*
 * Runs the game window: its creation and placing, the message pump, and the effect of window
 * messages on the rest of the engine. Create passes the object to WM_CREATE, which stores it in
 * the window's user data, where the static WndProc finds it for later messages. OnActivateApp
 * pauses the system manager when the focus goes, and Update answers a pause first by showing the
 * system menu and then, from its next call, by blocking. m_bClosed stops both the pump and the
 * focus handling. The sticky-keys and deferred-pause flags belong to the process, not to one
 * window.
 */
#include "Platform/Windows/TMSWindow.h"

#include <cstring>

#include "Platform/DX8/TRenderD3DInterface.h"
#include "Input/TInputInterface.h"
#include "Platform/Windows/TInputDXDeviceMouse.h"
#include "Vorlen/TSystemManager.h"

namespace Vorlen {

TDEFINE_CLASS(TMSWindow, TObject, 0, 1)

namespace {

// The window class carries the render interface's class name: other code
// finds the game window by it.
const char* const kWindowClassName = "TRenderD3DInterface";

// Process-wide: the sticky-keys shortcut is off while the game is active.
TBOOL s_bStickyKeysSuppressed = TTRUE;
// Filled by TurnStickyKeysOff and written back by RestoreStickyKeys.
STICKYKEYS s_oSavedStickyKeys = {sizeof(STICKYKEYS), 0};

// While s_bPauseDeferred is set, a windowed focus loss sets s_bPausePending instead of pausing;
// SetDevRequestPending pays the debt.
TBOOL s_bPauseDeferred = TFALSE;
TBOOL s_bPausePending = TFALSE;

TBOOL CommandLineHas(const char* a_szOption)
{
  const char* szCommandLine = GetCommandLineA();
  // A case-sensitive substring search, so the option is also found inside a longer argument or a
  // path.
  return szCommandLine && strstr(szCommandLine, a_szOption) != TNULL;
}

// Saves the user's settings and clears the flags.
void TurnStickyKeysOff()
{
  // Two calls without a restore between them would save the cleared flags over the user's own,
  // which is why SuppressStickyKeysShortcut ignores an unchanged state.
  s_oSavedStickyKeys.cbSize = sizeof(STICKYKEYS);
  SystemParametersInfoA(SPI_GETSTICKYKEYS, sizeof(STICKYKEYS), &s_oSavedStickyKeys, 0);
  STICKYKEYS oOff = {sizeof(STICKYKEYS), 0};
  SystemParametersInfoA(SPI_SETSTICKYKEYS, sizeof(STICKYKEYS), &oOff, 0);
}

void RestoreStickyKeys()
{
  STICKYKEYS oSaved = s_oSavedStickyKeys;
  oSaved.cbSize = sizeof(STICKYKEYS);
  SystemParametersInfoA(SPI_SETSTICKYKEYS, sizeof(STICKYKEYS), &oSaved, 0);
}

}  // namespace

TMSWindow::TMSWindow()
    : m_hWnd(TNULL), m_pOwner(TNULL), m_bWindowed(TTRUE), m_bClosed(TFALSE), m_bPausedLook(TFALSE), m_hInstance(TNULL)
{
  Destroy();
  if (IsBackgroundMode())
  {
    // The flag starts out true; in background mode nothing was saved, so it must be false or
    // Destroy would write back settings that were never read.
    s_bStickyKeysSuppressed = TFALSE;
  }
  else
  {
    TurnStickyKeysOff();
    s_bStickyKeysSuppressed = TTRUE;
  }
}

TMSWindow::~TMSWindow()
{
  Destroy();
  // The user's setting comes back even when no window was ever made.
  SuppressStickyKeysShortcut(TFALSE);
}

TBOOL TMSWindow::Create(TRenderD3DInterface* a_pOwner, const char* a_szTitle)
{
  m_hInstance = GetModuleHandleA(TNULL);
  // Comes after m_hInstance is set, because Destroy needs it to unregister the class of an earlier
  // window.
  Destroy();
  m_pOwner = a_pOwner;

  WNDCLASSA oClass;
  memset(&oClass, 0, sizeof(oClass));
  oClass.style = CS_HREDRAW | CS_VREDRAW;
  oClass.lpfnWndProc = &TMSWindow::WndProc;
  oClass.cbClsExtra = 0;
  oClass.cbWndExtra = 4;
  oClass.hInstance = m_hInstance;
  oClass.hIcon = TNULL;
  oClass.hCursor = LoadCursorA(TNULL, IDC_ARROW);
  oClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  oClass.lpszMenuName = TNULL;
  oClass.lpszClassName = kWindowClassName;
  RegisterClassA(&oClass);

  const TBOOL bBackground = IsBackgroundMode();
  const DWORD uiExStyle = bBackground ? (WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW) : 0;
  // There is no WS_SYSMENU here; SetSystemMenu adds it for the time of a pause.
  const DWORD uiStyle = WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

  // The window starts with no size and gets one from SetPosition. The last argument reaches
  // WndProc as lpCreateParams in WM_CREATE.
  m_hWnd = CreateWindowExA(uiExStyle, kWindowClassName, a_szTitle, uiStyle, 100, 100, 0, 0, TNULL, TNULL, m_hInstance, this);
  // m_pOwner stays set on failure, so the next Destroy still unregisters the class.
  if (!m_hWnd) return TFALSE;
  // A window made again after Destroy pumps its messages again.
  m_bClosed = TFALSE;

  EnableWindow(m_hWnd, TRUE);
  if (bBackground)
  {
    // Puts the window beyond the top left corner of all monitors: with a virtual screen starting
    // at x = -1920 it goes to -6016.
    SetWindowPos(m_hWnd, HWND_BOTTOM, GetSystemMetrics(SM_XVIRTUALSCREEN) - 4096, GetSystemMetrics(SM_YVIRTUALSCREEN) - 4096, 0, 0,
                 SWP_NOACTIVATE | SWP_NOSIZE);
    ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
  }
  else
  {
    ShowWindow(m_hWnd, SW_SHOWNORMAL);
  }
  return TTRUE;
}

// Can be called repeatedly, as each half checks and clears its own member.
void TMSWindow::Destroy()
{
  if (m_hWnd)
  {
    if (s_bStickyKeysSuppressed)
    {
      // Lowered before the window goes, so a deactivation message sent by DestroyWindow finds
      // nothing left to restore.
      s_bStickyKeysSuppressed = TFALSE;
      RestoreStickyKeys();
    }
    // Closed first: the focus changes that destroying the window brings are
    // not the user's.
    m_bClosed = TTRUE;
    m_bPausedLook = TFALSE;
    DestroyWindow(m_hWnd);
    m_hWnd = TNULL;
  }
  if (m_pOwner)
  {
    // A set owner marks the class as registered. This has to follow DestroyWindow, since Windows
    // does not unregister a class that still has a window.
    UnregisterClassA(kWindowClassName, m_hInstance);
    m_pOwner = TNULL;
  }
}

void TMSWindow::SetSystemMenu(TBOOL a_bOn)
{
  if (!m_hWnd) return;
  DWORD uiStyle = DWORD(GetWindowLongA(m_hWnd, GWL_STYLE));
  uiStyle = a_bOn ? (uiStyle | WS_SYSMENU) : (uiStyle & ~WS_SYSMENU);
  SetWindowLongA(m_hWnd, GWL_STYLE, LONG(uiStyle));
}

void TMSWindow::Update()
{
  if (m_bClosed) return;

  MSG oMsg;
  if (m_bPausedLook)
  {
    // The pause is tested again only after a message has been handled, so the wait ends with the
    // message that resumes the system or the next one after it.
    while (g_oSystemManager.IsPaused())
    {
      // GetMessageA returns 0 for WM_QUIT and -1 for an error; both end the pump.
      if (GetMessageA(&oMsg, TNULL, 0, 0) <= 0)
      {
        m_bClosed = TTRUE;
        m_bPausedLook = TFALSE;
        return;
      }
      TranslateMessage(&oMsg);
      DispatchMessageA(&oMsg);
      // The handler may have destroyed the window through Destroy, which sets m_bClosed.
      if (m_bClosed) return;
    }
    // The pause is over; the messages still queued are handled below in the same call.
    m_bPausedLook = TFALSE;
    SetSystemMenu(TFALSE);
  }
  else if (g_oSystemManager.IsPaused())
  {
    // The blocking wait starts with the next frame.
    m_bPausedLook = TTRUE;
    SetSystemMenu(TTRUE);
    return;
  }

  while (!m_bClosed && PeekMessageA(&oMsg, TNULL, 0, 0, PM_REMOVE))
  {
    // Unlike GetMessageA, PeekMessageA returns true for WM_QUIT, so it needs its own test.
    if (oMsg.message == WM_QUIT)
    {
      m_bClosed = TTRUE;
      break;
    }
    TranslateMessage(&oMsg);
    DispatchMessageA(&oMsg);
  }
}

void TMSWindow::SetPosition(TINT32 a_iX, TINT32 a_iY, TINT32 a_iWidth, TINT32 a_iHeight)
{
  if (!m_hWnd) return;

  TINT32 iWidth = a_iWidth;
  TINT32 iHeight = a_iHeight;
  if (m_bWindowed)
  {
    // Grows the client size by the frame of the current style. If 0, 0, 640, 480 becomes -3, -26,
    // 643, 483, the window is made 646 x 509.
    RECT oRect = {0, 0, a_iWidth, a_iHeight};
    AdjustWindowRectEx(&oRect, DWORD(GetWindowLongA(m_hWnd, GWL_STYLE)), FALSE, DWORD(GetWindowLongA(m_hWnd, GWL_EXSTYLE)));
    iWidth = oRect.right - oRect.left;
    iHeight = oRect.bottom - oRect.top;
  }

  if (IsBackgroundMode())
  {
    // The given position is ignored: the window's right and bottom edges end 256 pixels outside
    // the virtual screen, whatever its size.
    SetWindowPos(m_hWnd, HWND_BOTTOM, GetSystemMetrics(SM_XVIRTUALSCREEN) - iWidth - 256,
                 GetSystemMetrics(SM_YVIRTUALSCREEN) - iHeight - 256, iWidth, iHeight, SWP_NOACTIVATE);
  }
  else
  {
    MoveWindow(m_hWnd, a_iX, a_iY, iWidth, iHeight, TRUE);
  }
}

void TMSWindow::SetWindowed()
{
  TASSERT(GetHWND() != TNULL);
  // Only the flag changes; the frame is allowed for at the next SetPosition.
  m_bWindowed = TTRUE;
}

void TMSWindow::SetFullscreen()
{
  TASSERT(GetHWND() != TNULL);
  m_bWindowed = TFALSE;
}

void TMSWindow::SuppressStickyKeysShortcut(TBOOL a_bSuppress)
{
  if (IsBackgroundMode() || a_bSuppress == s_bStickyKeysSuppressed) return;
  s_bStickyKeysSuppressed = a_bSuppress;
  if (a_bSuppress)
    TurnStickyKeysOff();
  else
    RestoreStickyKeys();
}

void TMSWindow::SetDevRequestPending(TBOOL a_bPending)
{
  s_bPauseDeferred = a_bPending;
  // The focus was lost during the deferral and has not come back, so the pause is carried out now.
  if (!a_bPending && s_bPausePending)
  {
    s_bPausePending = TFALSE;
    g_oSystemManager.Pause(TTRUE);
  }
}

TBOOL TMSWindow::IsBackgroundMode()
{
  static const TBOOL s_bBackground = CommandLineHas("-background");
  return s_bBackground;
}

TBOOL TMSWindow::IsNoPauseMode()
{
  static const TBOOL s_bNoPause = CommandLineHas("-nopause");
  return s_bNoPause;
}

void TMSWindow::OnActivateApp(TBOOL a_bActive)
{
  if (m_bClosed || IsBackgroundMode() || IsNoPauseMode()) return;

  if (m_bWindowed)
  {
    if (!a_bActive && s_bPauseDeferred)
    {
      s_bPausePending = TTRUE;
      return;
    }
    // A regained focus cancels the recorded pause; otherwise ending the deferral would pause a
    // game that is active again.
    s_bPausePending = TFALSE;
  }

  g_oSystemManager.Pause(!a_bActive);

  // Only full screen ties the device to the focus, and only once a device exists.
  if (!m_bWindowed && m_pOwner && m_pOwner->GetDirect3DDevice())
  {
    if (a_bActive)
      m_pOwner->OnD3DDeviceFound();
    else
      m_pOwner->OnD3DDeviceLost();
  }
}

LRESULT TMSWindow::WndProc(HWND a_hWnd, UINT a_uiMessage, WPARAM a_wParam, LPARAM a_lParam)
{
  // Null for messages that arrive before WM_CREATE has stored the pointer, hence the tests below.
  TMSWindow* pWindow = reinterpret_cast<TMSWindow*>(GetWindowLongPtrA(a_hWnd, GWLP_USERDATA));
  TRenderD3DInterface* pOwner = pWindow ? pWindow->m_pOwner : TNULL;

  switch (a_uiMessage)
  {
    case WM_CREATE:
    {
      const CREATESTRUCTA* pCreate = reinterpret_cast<const CREATESTRUCTA*>(a_lParam);
      SetWindowLongPtrA(a_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(pCreate ? pCreate->lpCreateParams : TNULL));
      return 0;
    }
    case WM_ACTIVATE:
      SuppressStickyKeysShortcut(LOWORD(a_wParam) == WA_ACTIVE || LOWORD(a_wParam) == WA_CLICKACTIVE);
      break;
    case WM_CLOSE:
      // The owner exits before the system manager is destroyed. Returning 0 keeps DefWindowProcA
      // from destroying the window itself.
      if (pOwner) pOwner->Exit();
      TSystemManager::Destroy();
      return 0;
    case WM_QUIT:
      DestroyWindow(a_hWnd);
      break;
    case WM_ACTIVATEAPP:
      if (pWindow) pWindow->OnActivateApp(a_wParam != 0);
      return 0;
    case WM_SETCURSOR:
      if (pOwner && pOwner->GetDirect3DDevice()) pOwner->GetDirect3DDevice()->ShowCursor(TRUE);
      break;
    case WM_SYSCOMMAND:
      if (a_wParam == SC_CLOSE)
      {
        if (pOwner) pOwner->Exit();
        TSystemManager::Destroy();
        return 0;
      }
      // No screen saver and no monitor power-down while the game runs.
      if (a_wParam == SC_SCREENSAVE || a_wParam == SC_MONITORPOWER) return 0;
      break;
    case WM_MOUSEMOVE:
      // The mouse keeps its own cursor position; only its bounds are kept here.
      if (TInputInterface* pInput = TInputInterface::GetSingleton())
        if (TInputDXDeviceMouse* pMouse = pInput->GetDeviceByIndex<TInputDXDeviceMouse>(0)) pMouse->ClampCursorToDisplay();
      return 1;
    default: break;
  }
  return DefWindowProcA(a_hWnd, a_uiMessage, a_wParam, a_lParam);
}

}  // namespace Vorlen
