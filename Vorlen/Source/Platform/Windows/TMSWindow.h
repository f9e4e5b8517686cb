// The game's one window. The Direct3D 8 render interface owns it: it creates
// the window with the display, places it for the display mode, pumps its
// messages once per frame and destroys it at the end. The window procedure
// turns focus changes into pausing and resuming the system manager (and, in
// full screen, into losing and restoring the device), closing into the
// program's end, and switches the sticky-keys shortcut off while the window
// is active. "-background" keeps the window out of sight and never paused;
// "-nopause" keeps the engine running without the focus.
#pragma once

#include "Vorlen/TObject.h"
#include "Win32/Win32Window.h"

namespace Vorlen {

class TRenderD3DInterface;

class TMSWindow : public TObject
{
  TDECLARE_CLASS(TMSWindow, TObject)

public:
  TMSWindow();
  ~TMSWindow() override;

  // Registers the window class and creates the window (destroying an earlier
  // one first); false when the window cannot be created.
  TBOOL Create(TRenderD3DInterface* a_pOwner, const char* a_szTitle);
  // Destroys the window and unregisters the window class.
  void Destroy();
  // The message pump, once per frame. While the system is paused it blocks
  // until the pause ends or the quit message arrives.
  void Update();
  // Places the window for a client area of a_iWidth x a_iHeight.
  void SetPosition(TINT32 a_iX, TINT32 a_iY, TINT32 a_iWidth, TINT32 a_iHeight);
  void SetWindowed();
  void SetFullscreen();

  HWND GetHWND() const { return m_hWnd; }
  TRenderD3DInterface* GetOwner() const { return m_pOwner; }
  TBOOL IsWindowed() const { return m_bWindowed; }
  TBOOL IsClosed() const { return m_bClosed; }

  // Sticky-keys shortcut off (suppress) or back to the user's setting.
  static void SuppressStickyKeysShortcut(TBOOL a_bSuppress);
  // While set, a focus loss in windowed mode only records a pending pause,
  // which clearing the deferral carries out.
  static void SetDevRequestPending(TBOOL a_bPending);
  // Read once from the process command line.
  static TBOOL IsBackgroundMode();
  static TBOOL IsNoPauseMode();

  static LRESULT WndProc(HWND a_hWnd, UINT a_uiMessage, WPARAM a_wParam, LPARAM a_lParam);

private:
  void OnActivateApp(TBOOL a_bActive);
  void SetSystemMenu(TBOOL a_bOn);

  HWND m_hWnd;
  TRenderD3DInterface* m_pOwner;
  TBOOL m_bWindowed;
  TBOOL m_bClosed;
  // The system menu is shown because the engine is paused.
  TBOOL m_bPausedLook;
  HINSTANCE m_hInstance;
};

}  // namespace Vorlen
