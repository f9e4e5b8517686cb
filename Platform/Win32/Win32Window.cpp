// Window classes, windows (SDL windows behind our own handles), activation
// and focus, the message queue and pump, and the cursor.
#include "Win32/Win32.h"
#include "Win32/Win32Layer.h"
#include "Win32/Win32Window.h"
#include "Win32/Win32WindowLayer.h"
#include "Win32/Win32WindowPrivate.h"

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <string>
#include <strings.h>
#include <vector>

namespace {

// Allocated one by one and listed by pointer, because windows point at their class while the list
// may grow. UnregisterClassA refuses to delete a class that a live window uses.
struct WindowClass
{
  std::string oName;
  ATOM uiAtom;
  UINT uiStyle;
  WNDPROC pfnProc;
  int iWindowExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HICON hIconSmall;
  HCURSOR hCursor;
  HBRUSH hBackground;
};

}  // namespace

// A handle is the address of this structure. It counts as a window only while it is listed in
// s_aWindows, so functions given a handle look it up before they use its fields. The rectangles
// are in screen coordinates, and the SDL window is placed over the client rectangle alone.
struct HWND__
{
  WindowClass* pClass = nullptr;
  WNDPROC pfnProc = nullptr;
  std::string oTitle;
  DWORD uiStyle = 0;
  DWORD uiExStyle = 0;
  RECT oWindowRect = {0, 0, 0, 0};
  RECT oClientRect = {0, 0, 0, 0};  // in screen coordinates
  RECT oNormalRect = {0, 0, 0, 0};  // the window rectangle before maximising
  HWND hOwner = nullptr;
  LONG_PTR iID = 0;
  HINSTANCE hInstance = nullptr;
  LONG_PTR iUserData = 0;
  // Sized from the class at creation and filled with zeros; ExtraBytes checks offsets against this
  // size.
  std::vector<BYTE> oExtra;
  SDL_Window* pSDLWindow = nullptr;
  int iSDLWidth = 0;  // the size last given to SDL (at least 1 x 1)
  int iSDLHeight = 0;
  HICON hIconBig = nullptr;
  HICON hIconSmall = nullptr;
  // Set when DestroyWindow begins and never cleared. It stops a second destruction from inside a
  // handler, and keeps the window from being shown, found by FindWindowA or chosen as the next
  // active one.
  bool bDestroying = false;
};

struct HCURSOR__
{
  WORD uiID;
  SDL_SystemCursor eSystemCursor;
  // Made by ApplyCursor at its first use and then kept.
  SDL_Cursor* pCursor;
};

namespace {

std::vector<WindowClass*> s_apClasses;
ATOM s_uiNextAtom = 0xC000;

std::vector<HWND> s_aWindows;    // live windows, in creation order
std::vector<HWND> s_aGraveyard;  // destroyed, freed when no procedure runs
// How many window procedures are running, one inside another. Destroyed windows are freed only at
// 0, because a caller further up the stack may still hold a pointer to one.
int s_iCallDepth = 0;
// Stands for the screen. It is not in s_aWindows, so FindLive rejects it and functions that accept
// the desktop compare with its address.
HWND__ s_oDesktop;

// Activation: s_hActiveWindow may also hold a handle that is not one of our
// windows (a dialog, or one set through Win32Layer::SetActiveWindow).
HWND s_hActiveWindow = nullptr;
// Kept apart from s_hActiveWindow, which can name a window while the application is inactive, so
// both are tested before a window is treated as active.
bool s_bAppActive = false;
HWND s_hFocus = nullptr;

// The queue holds posted messages and, in order with them, what the system
// does while the pump runs: sent messages, activation changes, moves and
// resizes, and typed text that TranslateMessage turns into characters.
enum class EntryKind
{
  Post,
  Send,
  Text,
  Activate,
  Deactivate,
  Move,
  Resize,
  Minimize,
  Maximize,
  Restore,
};

// For Move, wParam and lParam carry the x and y of the client area, and for Resize its width and
// height. Activation and state changes use only the handle, which may be null for Deactivate.
struct Win32WindowEntry
{
  EntryKind eKind;
  MSG oMsg;
};

std::deque<Win32WindowEntry> s_oQueue;
// A flag and not a queue entry, so that PeekMessageA can hold WM_QUIT back until no matching
// message is left.
bool s_bQuit = false;
int s_iQuitCode = 0;
// The last key pressed, repeats left out. It tells a lone tap of Alt from Alt held for another
// key.
UINT s_uiLastKeyDown = 0;
UINT s_uiMouseButtons = 0;  // MK_ button bits

// Cursor
int s_iCursorCount = 0;
HCURSOR__ s_aCursors[] = {
    {32512, SDL_SYSTEM_CURSOR_ARROW, nullptr},    {32513, SDL_SYSTEM_CURSOR_IBEAM, nullptr},
    {32514, SDL_SYSTEM_CURSOR_WAIT, nullptr},     {32515, SDL_SYSTEM_CURSOR_CROSSHAIR, nullptr},
    {32642, SDL_SYSTEM_CURSOR_SIZENWSE, nullptr}, {32643, SDL_SYSTEM_CURSOR_SIZENESW, nullptr},
    {32644, SDL_SYSTEM_CURSOR_SIZEWE, nullptr},   {32645, SDL_SYSTEM_CURSOR_SIZENS, nullptr},
    {32646, SDL_SYSTEM_CURSOR_SIZEALL, nullptr},  {32648, SDL_SYSTEM_CURSOR_NO, nullptr},
    {32649, SDL_SYSTEM_CURSOR_HAND, nullptr},
};
HCURSOR s_hCursor = &s_aCursors[0];
POINT s_oCursorPos = {0, 0};
bool s_bClipCursor = false;
// Counts only while s_bClipCursor is set. ClipCursor keeps it at least one pixel wide and high,
// which ClampToClip relies on.
RECT s_oClipRect = {0, 0, 0, 0};

// Compares addresses without looking into the handle, so a destroyed or foreign handle gives null
// and is not read.
HWND__* FindLive(HWND a_hWnd)
{
  if (!a_hWnd) return nullptr;
  for (HWND hWindow : s_aWindows)
    if (hWindow == a_hWnd) return hWindow;
  return nullptr;
}

bool IsOurs(HWND a_hWnd)
{
  return a_hWnd == &s_oDesktop || FindLive(a_hWnd) != nullptr;
}

HWND__* FindBySDLID(Uint32 a_uiID)
{
  for (HWND hWindow : s_aWindows)
    if (hWindow->pSDLWindow && SDL_GetWindowID(hWindow->pSDLWindow) == a_uiID) return hWindow;
  return nullptr;
}

// Runs when a window is created or destroyed and when messages are fetched. Outside all
// procedures, a pointer to a destroyed window is not valid beyond such a call.
void CollectGarbage()
{
  if (s_iCallDepth != 0) return;
  for (HWND hWindow : s_aGraveyard) delete hWindow;
  s_aGraveyard.clear();
}

// Messages sent by this code reach a window procedure only through here. A window that is no
// longer live gets nothing, and the answer is 0. The depth count keeps a window that is destroyed
// during the call in memory until the call returns, but callers must ask FindLive again before
// they treat it as a window.
LRESULT CallProc(HWND__* a_pWindow, UINT a_uiMessage, WPARAM a_wParam, LPARAM a_lParam)
{
  if (!FindLive(a_pWindow)) return 0;
  if (!a_pWindow->pfnProc) return DefWindowProcA(a_pWindow, a_uiMessage, a_wParam, a_lParam);
  s_iCallDepth++;
  LRESULT iResult = a_pWindow->pfnProc(a_pWindow, a_uiMessage, a_wParam, a_lParam);
  s_iCallDepth--;
  return iResult;
}

void Enqueue(EntryKind a_eKind, HWND a_hWnd, UINT a_uiMessage, WPARAM a_wParam, LPARAM a_lParam)
{
  Win32WindowEntry oEntry;
  oEntry.eKind = a_eKind;
  oEntry.oMsg.hwnd = a_hWnd;
  oEntry.oMsg.message = a_uiMessage;
  oEntry.oMsg.wParam = a_wParam;
  oEntry.oMsg.lParam = a_lParam;
  // Time and cursor position are those of the queueing, not of the moment the program fetches the
  // message.
  oEntry.oMsg.time = GetTickCount();
  oEntry.oMsg.pt = s_oCursorPos;
  s_oQueue.push_back(oEntry);
}

LONG Width(const RECT& a_rRect)
{
  return a_rRect.right - a_rRect.left;
}

LONG Height(const RECT& a_rRect)
{
  return a_rRect.bottom - a_rRect.top;
}

bool Iconic(const HWND__* a_pWindow)
{
  return (a_pWindow->uiStyle & WS_MINIMIZE) != 0;
}

// The client rectangle for a window rectangle under the window's styles.
RECT ClientFromWindow(const HWND__* a_pWindow, const RECT& a_rWindow)
{
  // Adjusting an empty rectangle yields the frame itself, with left and top negative. For a frame
  // of {-8, -31, 8, 8}, the window {100, 100, 500, 400} has the client area {108, 131, 492, 392}.
  RECT oFrame = {0, 0, 0, 0};
  AdjustWindowRectEx(&oFrame, a_pWindow->uiStyle, FALSE, a_pWindow->uiExStyle);
  RECT oClient = {a_rWindow.left - oFrame.left, a_rWindow.top - oFrame.top, a_rWindow.right - oFrame.right,
                  a_rWindow.bottom - oFrame.bottom};
  // A window smaller than its frame gets an empty client area, not an inverted one.
  if (oClient.right < oClient.left) oClient.right = oClient.left;
  if (oClient.bottom < oClient.top) oClient.bottom = oClient.top;
  return oClient;
}

void ApplyToSDL(HWND__* a_pWindow)
{
  if (!a_pWindow->pSDLWindow) return;
  // The client area may be empty but the SDL window may not. The size given is remembered, so that
  // the size event it causes is recognised as our own.
  a_pWindow->iSDLWidth = Width(a_pWindow->oClientRect) > 0 ? int(Width(a_pWindow->oClientRect)) : 1;
  a_pWindow->iSDLHeight = Height(a_pWindow->oClientRect) > 0 ? int(Height(a_pWindow->oClientRect)) : 1;
  SDL_SetWindowPosition(a_pWindow->pSDLWindow, int(a_pWindow->oClientRect.left), int(a_pWindow->oClientRect.top));
  SDL_SetWindowSize(a_pWindow->pSDLWindow, a_pWindow->iSDLWidth, a_pWindow->iSDLHeight);
}

WPARAM SizeKind(const HWND__* a_pWindow)
{
  if (a_pWindow->uiStyle & WS_MINIMIZE) return SIZE_MINIMIZED;
  if (a_pWindow->uiStyle & WS_MAXIMIZE) return SIZE_MAXIMIZED;
  return SIZE_RESTORED;
}

LPARAM ClientSizeParam(const HWND__* a_pWindow)
{
  // The rectangle keeps its size while the window is minimised, but programs are told 0 x 0.
  if (Iconic(a_pWindow)) return 0;
  return MAKELPARAM(Width(a_pWindow->oClientRect), Height(a_pWindow->oClientRect));
}

// Places the window and tells its procedure what changed.
void PlaceWindow(HWND__* a_pWindow, const RECT& a_rWindow)
{
  // Copied, because the field is about to change. A handler of WM_MOVE may destroy or place the
  // window again; hence the FindLive test before WM_SIZE, whose values are read from the window as
  // it then is.
  RECT oOldClient = a_pWindow->oClientRect;
  a_pWindow->oWindowRect = a_rWindow;
  a_pWindow->oClientRect = ClientFromWindow(a_pWindow, a_rWindow);
  ApplyToSDL(a_pWindow);
  const RECT& rNew = a_pWindow->oClientRect;
  if (rNew.left != oOldClient.left || rNew.top != oOldClient.top)
    CallProc(a_pWindow, WM_MOVE, 0, MAKELPARAM(rNew.left, rNew.top));
  if (FindLive(a_pWindow) && (Width(rNew) != Width(oOldClient) || Height(rNew) != Height(oOldClient)))
    CallProc(a_pWindow, WM_SIZE, SizeKind(a_pWindow), ClientSizeParam(a_pWindow));
}

void SendActivateApp(BOOL a_bActive)
{
  // A copy, since the handlers may create or destroy windows. CallProc passes over those that are
  // gone by their turn.
  std::vector<HWND> aWindows = s_aWindows;
  for (HWND hWindow : aWindows) CallProc(hWindow, WM_ACTIVATEAPP, WPARAM(a_bActive), 0);
}

// The state changes before any message goes out, so a handler that asks sees the new active window
// and a nested call for it returns at once. WM_ACTIVATEAPP comes first if the application was
// inactive, then WM_ACTIVATE for the old window and for the new one, the last only if it is still
// live and active.
void ActivateWindow(HWND__* a_pWindow)
{
  if (s_bAppActive && s_hActiveWindow == a_pWindow) return;
  // A remembered handle that is not one of our windows gets no message.
  HWND hOld = (s_bAppActive && FindLive(s_hActiveWindow)) ? s_hActiveWindow : nullptr;
  bool bAppChange = !s_bAppActive;
  s_bAppActive = true;
  s_hActiveWindow = a_pWindow;
  if (bAppChange) SendActivateApp(TRUE);
  if (hOld) CallProc(hOld, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, Iconic(hOld)), LPARAM(a_pWindow));
  if (FindLive(a_pWindow) && s_hActiveWindow == a_pWindow)
    CallProc(a_pWindow, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, Iconic(a_pWindow)), LPARAM(hOld));
}

// Clears the activation before the messages, as ActivateWindow sets it. The focus is read only
// after them, because a handler may have moved it, and its loss is told last.
void DeactivateApp()
{
  if (!s_bAppActive) return;
  HWND hOld = s_hActiveWindow;
  s_bAppActive = false;
  s_hActiveWindow = nullptr;
  if (FindLive(hOld)) CallProc(hOld, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, Iconic(hOld)), 0);
  SendActivateApp(FALSE);
  HWND hFocus = s_hFocus;
  s_hFocus = nullptr;
  if (FindLive(hFocus)) CallProc(hFocus, WM_KILLFOCUS, 0, 0);
}

bool CanActivate(const HWND__* a_pWindow)
{
  return !(a_pWindow->uiExStyle & WS_EX_NOACTIVATE) && !(a_pWindow->uiStyle & WS_DISABLED);
}

// The active window goes away: another visible window of ours takes over,
// or the application loses the activation.
void ActivateNextOrDeactivate(HWND__* a_pLeaving)
{
  // The first suitable window in creation order is taken. The loop must end right after the
  // activation, whose handlers may change s_aWindows under it.
  for (HWND hWindow : s_aWindows)
  {
    if (hWindow == a_pLeaving || hWindow->bDestroying || !(hWindow->uiStyle & WS_VISIBLE) || !CanActivate(hWindow))
      continue;
    ActivateWindow(hWindow);
    return;
  }
  DeactivateApp();
}

void SetTitle(HWND__* a_pWindow, const char* a_szTitle)
{
  a_pWindow->oTitle = a_szTitle ? a_szTitle : "";
  if (a_pWindow->pSDLWindow)
    SDL_SetWindowTitle(a_pWindow->pSDLWindow, Win32Window::AnsiToUtf8(a_pWindow->oTitle.c_str()).c_str());
}

void ApplyCursor()
{
  if (!Win32Window::IsVideoReady()) return;
  if (s_hCursor)
  {
    if (!s_hCursor->pCursor) s_hCursor->pCursor = SDL_CreateSystemCursor(s_hCursor->eSystemCursor);
    if (s_hCursor->pCursor) SDL_SetCursor(s_hCursor->pCursor);
  }
  // Shown only with a count of 0 or more and a cursor set; a null cursor hides it whatever the
  // count.
  SDL_ShowCursor(s_iCursorCount >= 0 && s_hCursor ? SDL_ENABLE : SDL_DISABLE);
}

void ApplyClip()
{
  if (!Win32Window::IsVideoReady()) return;
  for (HWND hWindow : s_aWindows)
  {
    if (!hWindow->pSDLWindow) continue;
    if (!s_bClipCursor)
    {
      SDL_SetWindowMouseRect(hWindow->pSDLWindow, nullptr);
      continue;
    }
    const RECT& rClient = hWindow->oClientRect;
    // The clip is cut to the client area and made relative to it. A clip from x 100 to 300 over a
    // client area from 80 to 400 gives an SDL rectangle at x 20 with width 200.
    LONG iLeft = s_oClipRect.left > rClient.left ? s_oClipRect.left : rClient.left;
    LONG iTop = s_oClipRect.top > rClient.top ? s_oClipRect.top : rClient.top;
    LONG iRight = s_oClipRect.right < rClient.right ? s_oClipRect.right : rClient.right;
    LONG iBottom = s_oClipRect.bottom < rClient.bottom ? s_oClipRect.bottom : rClient.bottom;
    // A clip that misses the client area does not confine the mouse in this window.
    if (iRight <= iLeft || iBottom <= iTop)
    {
      SDL_SetWindowMouseRect(hWindow->pSDLWindow, nullptr);
      continue;
    }
    SDL_Rect oRect = {int(iLeft - rClient.left), int(iTop - rClient.top), int(iRight - iLeft), int(iBottom - iTop)};
    SDL_SetWindowMouseRect(hWindow->pSDLWindow, &oRect);
  }
}

POINT ClampToClip(POINT a_oPoint)
{
  if (!s_bClipCursor) return a_oPoint;
  if (a_oPoint.x < s_oClipRect.left) a_oPoint.x = s_oClipRect.left;
  // The right and bottom edges lie outside the clip: with one from 10 to 20, an x of 25 becomes
  // 19.
  if (a_oPoint.x >= s_oClipRect.right) a_oPoint.x = s_oClipRect.right - 1;
  if (a_oPoint.y < s_oClipRect.top) a_oPoint.y = s_oClipRect.top;
  if (a_oPoint.y >= s_oClipRect.bottom) a_oPoint.y = s_oClipRect.bottom - 1;
  return a_oPoint;
}

// Keyboard input goes to the focus window, or to the active window (as
// system keys) while nothing has the focus.
HWND KeyboardTarget(Uint32 a_uiSDLWindow, bool* a_pNoFocus)
{
  *a_pNoFocus = false;
  if (FindLive(s_hFocus)) return s_hFocus;
  *a_pNoFocus = true;
  if (s_bAppActive && FindLive(s_hActiveWindow)) return s_hActiveWindow;
  // The last resort is the window SDL names, when we have neither focus nor an active window.
  return FindBySDLID(a_uiSDLWindow);
}

WPARAM MouseKeys()
{
  WPARAM uiKeys = s_uiMouseButtons;
  SDL_Keymod eMod = SDL_GetModState();
  if (eMod & KMOD_SHIFT) uiKeys |= MK_SHIFT;
  if (eMod & KMOD_CTRL) uiKeys |= MK_CONTROL;
  return uiKeys;
}

void ConvertKey(const SDL_KeyboardEvent& a_rKey)
{
  bool bNoFocus;
  HWND hTarget = KeyboardTarget(a_rKey.windowID, &bNoFocus);
  if (!hTarget) return;
  UINT uiVirtualKey, uiScanCode;
  bool bExtended;
  if (!Win32Window::TranslateKey(a_rKey.keysym.scancode, a_rKey.keysym.sym, (a_rKey.keysym.mod & KMOD_NUM) != 0,
                                 &uiVirtualKey, &uiScanCode, &bExtended))
    return;

  bool bDown = a_rKey.type == SDL_KEYDOWN;
  bool bAlt = (a_rKey.keysym.mod & KMOD_ALT) != 0;
  bool bSystem;
  if (bDown)
  {
    bSystem = bAlt || uiVirtualKey == VK_F10 || bNoFocus;
    // A held key does not replace a key pressed after it.
    if (!a_rKey.repeat) s_uiLastKeyDown = uiVirtualKey;
  }
  else if (uiVirtualKey == VK_MENU)
  {
    // Alt released: a system key only when nothing was pressed under it.
    bSystem = s_uiLastKeyDown == VK_MENU || bNoFocus;
  }
  else
  {
    bSystem = bAlt || uiVirtualKey == VK_F10 || bNoFocus;
  }

  // These flags form the high word of lParam, above a repeat count of 1. Releasing an ordinary key
  // with scan code 0x1E gives 0xC01E, so lParam is 0xC01E0001.
  UINT uiFlags = uiScanCode & 0xFF;
  if (bExtended) uiFlags |= KF_EXTENDED;
  if (bAlt) uiFlags |= KF_ALTDOWN;
  // Says that the key was down before this message, which is true of a release as well as of a
  // repeat.
  if (!bDown || a_rKey.repeat) uiFlags |= KF_REPEAT;
  if (!bDown) uiFlags |= KF_UP;
  UINT uiMessage = bDown ? (bSystem ? WM_SYSKEYDOWN : WM_KEYDOWN) : (bSystem ? WM_SYSKEYUP : WM_KEYUP);
  Enqueue(EntryKind::Post, hTarget, uiMessage, uiVirtualKey, MAKELPARAM(1, uiFlags));
}

void ConvertText(const SDL_TextInputEvent& a_rText)
{
  bool bNoFocus;
  HWND hTarget = KeyboardTarget(a_rText.windowID, &bNoFocus);
  if (!hTarget) return;
  std::string oText = Win32Window::Utf8ToAnsi(a_rText.text);
  // One entry for each byte of the converted text. The cast keeps a byte such as 0xE9 from being
  // extended as a negative number. TranslateMessage later replaces the lParam with that of the
  // key.
  for (char c : oText) Enqueue(EntryKind::Text, hTarget, WM_CHAR, WPARAM(static_cast<unsigned char>(c)), 1);
}

void ConvertMouse(const SDL_Event& a_rEvent)
{
  switch (a_rEvent.type)
  {
    case SDL_MOUSEMOTION:
    {
      HWND__* pWindow = FindBySDLID(a_rEvent.motion.windowID);
      if (!pWindow) return;
      // SDL reports positions inside the client area; the cursor position is kept in screen
      // coordinates.
      s_oCursorPos.x = pWindow->oClientRect.left + a_rEvent.motion.x;
      s_oCursorPos.y = pWindow->oClientRect.top + a_rEvent.motion.y;
      Enqueue(EntryKind::Post, pWindow, WM_MOUSEMOVE, MouseKeys(), MAKELPARAM(a_rEvent.motion.x, a_rEvent.motion.y));
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
      HWND__* pWindow = FindBySDLID(a_rEvent.button.windowID);
      bool bDown = a_rEvent.type == SDL_MOUSEBUTTONDOWN;
      UINT uiMessage;
      UINT uiBit;
      WORD uiXButton = 0;
      switch (a_rEvent.button.button)
      {
        case SDL_BUTTON_LEFT:
          uiMessage = bDown ? WM_LBUTTONDOWN : WM_LBUTTONUP;
          uiBit = MK_LBUTTON;
          break;
        case SDL_BUTTON_RIGHT:
          uiMessage = bDown ? WM_RBUTTONDOWN : WM_RBUTTONUP;
          uiBit = MK_RBUTTON;
          break;
        case SDL_BUTTON_MIDDLE:
          uiMessage = bDown ? WM_MBUTTONDOWN : WM_MBUTTONUP;
          uiBit = MK_MBUTTON;
          break;
        case SDL_BUTTON_X1:
          uiMessage = bDown ? WM_XBUTTONDOWN : WM_XBUTTONUP;
          uiBit = MK_XBUTTON1;
          uiXButton = XBUTTON1;
          break;
        case SDL_BUTTON_X2:
          uiMessage = bDown ? WM_XBUTTONDOWN : WM_XBUTTONUP;
          uiBit = MK_XBUTTON2;
          uiXButton = XBUTTON2;
          break;
        default: return;
      }
      // Updated before the window is checked, so a release that belongs to none of our windows
      // does not leave the button marked as held. It also puts a pressed button into its own
      // message and leaves a released one out.
      if (bDown)
        s_uiMouseButtons |= uiBit;
      else
        s_uiMouseButtons &= ~uiBit;
      if (!pWindow) return;
      s_oCursorPos.x = pWindow->oClientRect.left + a_rEvent.button.x;
      s_oCursorPos.y = pWindow->oClientRect.top + a_rEvent.button.y;
      Enqueue(EntryKind::Post, pWindow, uiMessage, MAKEWPARAM(MouseKeys(), uiXButton),
              MAKELPARAM(a_rEvent.button.x, a_rEvent.button.y));
      return;
    }
    case SDL_MOUSEWHEEL:
    {
      // The wheel goes to the focus window, and to the window under the event only when nothing
      // has the focus.
      HWND hTarget = FindLive(s_hFocus) ? s_hFocus : HWND(FindBySDLID(a_rEvent.wheel.windowID));
      if (!hTarget) return;
      float fSign = a_rEvent.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      // Fractions are kept for fine wheels: half a step gives 60 of the 120 in WHEEL_DELTA. A
      // flipped direction is turned back by the sign, and a movement that rounds to 0 sends
      // nothing.
      int iVertical = int(lroundf(a_rEvent.wheel.preciseY * fSign * WHEEL_DELTA));
      int iHorizontal = int(lroundf(a_rEvent.wheel.preciseX * fSign * WHEEL_DELTA));
      LPARAM iWhere = MAKELPARAM(s_oCursorPos.x, s_oCursorPos.y);
      if (iVertical) Enqueue(EntryKind::Post, hTarget, WM_MOUSEWHEEL, MAKEWPARAM(MouseKeys(), iVertical), iWhere);
      if (iHorizontal) Enqueue(EntryKind::Post, hTarget, WM_MOUSEHWHEEL, MAKEWPARAM(MouseKeys(), iHorizontal), iWhere);
      return;
    }
    default: return;
  }
}

void ConvertWindowEvent(const SDL_WindowEvent& a_rEvent)
{
  HWND__* pWindow = FindBySDLID(a_rEvent.windowID);
  if (!pWindow) return;
  switch (a_rEvent.event)
  {
    case SDL_WINDOWEVENT_CLOSE: Enqueue(EntryKind::Send, pWindow, WM_SYSCOMMAND, SC_CLOSE, 0); return;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      // A loss followed by a gain is a switch between our own windows.
      if (!s_oQueue.empty() && s_oQueue.back().eKind == EntryKind::Deactivate) s_oQueue.pop_back();
      // Only queued: whether the window may be activated is decided when the entry runs, by its
      // state at that time.
      Enqueue(EntryKind::Activate, pWindow, 0, 0, 0);
      return;
    case SDL_WINDOWEVENT_FOCUS_LOST: Enqueue(EntryKind::Deactivate, pWindow, 0, 0, 0); return;
    case SDL_WINDOWEVENT_MOVED: Enqueue(EntryKind::Move, pWindow, 0, WPARAM(a_rEvent.data1), a_rEvent.data2); return;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      Enqueue(EntryKind::Resize, pWindow, 0, WPARAM(a_rEvent.data1), a_rEvent.data2);
      return;
    case SDL_WINDOWEVENT_MINIMIZED: Enqueue(EntryKind::Minimize, pWindow, 0, 0, 0); return;
    case SDL_WINDOWEVENT_MAXIMIZED: Enqueue(EntryKind::Maximize, pWindow, 0, 0, 0); return;
    case SDL_WINDOWEVENT_RESTORED: Enqueue(EntryKind::Restore, pWindow, 0, 0, 0); return;
    default: return;
  }
}

void PumpSDL()
{
  if (!Win32Window::IsVideoReady()) return;
  SDL_Event oEvent;
  // Events are only turned into queue entries here. No window procedure runs until PeekMessageA
  // works through the queue.
  while (SDL_PollEvent(&oEvent))
  {
    switch (oEvent.type)
    {
      case SDL_WINDOWEVENT: ConvertWindowEvent(oEvent.window); break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: ConvertKey(oEvent.key); break;
      case SDL_TEXTINPUT: ConvertText(oEvent.text); break;
      case SDL_MOUSEMOTION:
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEWHEEL: ConvertMouse(oEvent); break;
      default: break;  // SDL_QUIT too: closing goes through the windows
    }
  }
}

// Runs a queued system action (anything but a posted message or text).
void RunSystemEntry(const Win32WindowEntry& a_rEntry)
{
  HWND__* pWindow = FindLive(a_rEntry.oMsg.hwnd);
  switch (a_rEntry.eKind)
  {
    case EntryKind::Send:
      if (pWindow) CallProc(pWindow, a_rEntry.oMsg.message, a_rEntry.oMsg.wParam, a_rEntry.oMsg.lParam);
      return;
    case EntryKind::Activate:
      // The window may have been hidden or disabled since the event, and then it is not activated.
      if (pWindow && (pWindow->uiStyle & WS_VISIBLE) && CanActivate(pWindow)) ActivateWindow(pWindow);
      return;
    case EntryKind::Deactivate:
      // A null handle means the application as a whole, as SimulateFocusLoss sends it. A loss by a
      // window that is no longer the active one is ignored.
      if (!a_rEntry.oMsg.hwnd || (pWindow && s_hActiveWindow == pWindow)) DeactivateApp();
      return;
    case EntryKind::Move:
    {
      if (!pWindow) return;
      // Coordinates can be negative on a screen left of the main one; the way through int brings
      // back the sign that WPARAM hides.
      LONG iX = LONG(int(a_rEntry.oMsg.wParam));
      LONG iY = LONG(a_rEntry.oMsg.lParam);
      // Both rectangles shift by the same distance, so size and frame stay as they were. The echo
      // of our own placement gives 0 and 0 and ends here without a message.
      LONG iDX = iX - pWindow->oClientRect.left;
      LONG iDY = iY - pWindow->oClientRect.top;
      if (iDX == 0 && iDY == 0) return;
      pWindow->oWindowRect.left += iDX;
      pWindow->oWindowRect.right += iDX;
      pWindow->oWindowRect.top += iDY;
      pWindow->oWindowRect.bottom += iDY;
      pWindow->oClientRect.left += iDX;
      pWindow->oClientRect.right += iDX;
      pWindow->oClientRect.top += iDY;
      pWindow->oClientRect.bottom += iDY;
      CallProc(pWindow, WM_MOVE, 0, MAKELPARAM(pWindow->oClientRect.left, pWindow->oClientRect.top));
      return;
    }
    case EntryKind::Resize:
    {
      if (!pWindow) return;
      int iWidth = int(a_rEntry.oMsg.wParam);
      int iHeight = int(a_rEntry.oMsg.lParam);
      // Our own resizes come back from SDL: nothing changed then.
      if (iWidth == pWindow->iSDLWidth && iHeight == pWindow->iSDLHeight) return;
      pWindow->iSDLWidth = iWidth;
      pWindow->iSDLHeight = iHeight;
      // Both rectangles grow by the difference, so the frame keeps its width: from 640 x 480 to
      // 800 x 600 each gains 160 and 120.
      LONG iGrowX = iWidth - Width(pWindow->oClientRect);
      LONG iGrowY = iHeight - Height(pWindow->oClientRect);
      pWindow->oClientRect.right += iGrowX;
      pWindow->oClientRect.bottom += iGrowY;
      pWindow->oWindowRect.right += iGrowX;
      pWindow->oWindowRect.bottom += iGrowY;
      CallProc(pWindow, WM_SIZE, SizeKind(pWindow), ClientSizeParam(pWindow));
      return;
    }
    case EntryKind::Minimize:
      // ShowWindow sets the style bits itself before SDL reports the change. The event then finds
      // them set and sends no second WM_SIZE; the same holds for Maximize and Restore.
      if (!pWindow || Iconic(pWindow)) return;
      pWindow->uiStyle = (pWindow->uiStyle | WS_MINIMIZE) & ~WS_MAXIMIZE;
      CallProc(pWindow, WM_SIZE, SIZE_MINIMIZED, 0);
      return;
    case EntryKind::Maximize:
      if (!pWindow || (pWindow->uiStyle & WS_MAXIMIZE)) return;
      pWindow->uiStyle = (pWindow->uiStyle | WS_MAXIMIZE) & ~WS_MINIMIZE;
      CallProc(pWindow, WM_SIZE, SIZE_MAXIMIZED, ClientSizeParam(pWindow));
      return;
    case EntryKind::Restore:
      if (!pWindow || !(pWindow->uiStyle & (WS_MINIMIZE | WS_MAXIMIZE))) return;
      pWindow->uiStyle &= ~(WS_MINIMIZE | WS_MAXIMIZE);
      CallProc(pWindow, WM_SIZE, SIZE_RESTORED, ClientSizeParam(pWindow));
      return;
    case EntryKind::Post:
    case EntryKind::Text: return;
  }
}

bool Matches(const MSG& a_rMsg, HWND a_hWnd, UINT a_uiMin, UINT a_uiMax)
{
  // This special handle selects only messages posted without a window, while a null handle accepts
  // those of any window and of none.
  if (a_hWnd == HWND(INT_PTR(-1)))
  {
    if (a_rMsg.hwnd) return false;
  }
  else if (a_hWnd && a_rMsg.hwnd != a_hWnd)
  {
    return false;
  }
  // Both limits at 0 mean no filter; otherwise they are inclusive.
  if (a_uiMin == 0 && a_uiMax == 0) return true;
  return a_rMsg.message >= a_uiMin && a_rMsg.message <= a_uiMax;
}

bool IsMouseMessage(UINT a_uiMessage)
{
  // WM_MOUSEWHEEL lies inside the range but goes to the focus window wherever the cursor is, so it
  // must not lead to WM_SETCURSOR.
  return a_uiMessage >= WM_MOUSEMOVE && a_uiMessage <= WM_XBUTTONUP && a_uiMessage != WM_MOUSEWHEEL;
}

void WaitForInput()
{
  // With a null event SDL leaves what arrived in its own queue for PumpSDL. The time limit brings
  // GetMessageA back to look at the queue and its window again.
  if (Win32Window::IsVideoReady())
    SDL_WaitEventTimeout(nullptr, 50);
  else
    Sleep(10);
}

bool ClassNameMatches(const WindowClass* a_pClass, LPCSTR a_szName)
{
  if (!a_szName) return false;
  // A value that fits in 16 bits is an atom and not a pointer, and must not be read as text.
  if ((UINT_PTR(a_szName) >> 16) == 0) return a_pClass->uiAtom == ATOM(UINT_PTR(a_szName));
  return strcasecmp(a_pClass->oName.c_str(), a_szName) == 0;
}

WindowClass* FindClass(LPCSTR a_szName)
{
  for (WindowClass* pClass : s_apClasses)
    if (ClassNameMatches(pClass, a_szName)) return pClass;
  return nullptr;
}

ATOM AddClass(UINT a_uiStyle, WNDPROC a_pfnProc, int a_iWindowExtra, HINSTANCE a_hInstance, HICON a_hIcon,
              HICON a_hIconSmall, HCURSOR a_hCursor, HBRUSH a_hBackground, LPCSTR a_szName)
{
  if (!a_pfnProc || !a_szName || (UINT_PTR(a_szName) >> 16) == 0 || a_iWindowExtra < 0) return 0;
  // A name may be registered once for each instance. FindClass does not compare instances and
  // takes the first class with the name.
  for (WindowClass* pClass : s_apClasses)
    if (pClass->hInstance == a_hInstance && ClassNameMatches(pClass, a_szName)) return 0;
  WindowClass* pClass = new WindowClass;
  pClass->oName = a_szName;
  pClass->uiAtom = s_uiNextAtom++;
  pClass->uiStyle = a_uiStyle;
  pClass->pfnProc = a_pfnProc;
  pClass->iWindowExtra = a_iWindowExtra;
  pClass->hInstance = a_hInstance;
  pClass->hIcon = a_hIcon;
  pClass->hIconSmall = a_hIconSmall;
  pClass->hCursor = a_hCursor;
  pClass->hBackground = a_hBackground;
  s_apClasses.push_back(pClass);
  return pClass->uiAtom;
}

// Reads or writes one of the window's extra bytes areas.
bool ExtraBytes(HWND__* a_pWindow, int a_iIndex, size_t a_uiSize, BYTE** a_ppBytes)
{
  // The sign is tested before the cast, or a negative index would become a huge offset. The whole
  // value must fit inside the area.
  if (a_iIndex < 0 || size_t(a_iIndex) + a_uiSize > a_pWindow->oExtra.size()) return false;
  *a_ppBytes = a_pWindow->oExtra.data() + a_iIndex;
  return true;
}

}  // namespace

ATOM RegisterClassA(const WNDCLASSA* a_pClass)
{
  if (!a_pClass) return 0;
  return AddClass(a_pClass->style, a_pClass->lpfnWndProc, a_pClass->cbWndExtra, a_pClass->hInstance, a_pClass->hIcon,
                  nullptr, a_pClass->hCursor, a_pClass->hbrBackground, a_pClass->lpszClassName);
}

ATOM RegisterClassExA(const WNDCLASSEXA* a_pClass)
{
  // The size field tells the structure's layout, so any other size is refused.
  if (!a_pClass || a_pClass->cbSize != sizeof(WNDCLASSEXA)) return 0;
  return AddClass(a_pClass->style, a_pClass->lpfnWndProc, a_pClass->cbWndExtra, a_pClass->hInstance, a_pClass->hIcon,
                  a_pClass->hIconSm, a_pClass->hCursor, a_pClass->hbrBackground, a_pClass->lpszClassName);
}

BOOL UnregisterClassA(LPCSTR a_szClassName, HINSTANCE a_hInstance)
{
  for (size_t i = 0; i < s_apClasses.size(); i++)
  {
    WindowClass* pClass = s_apClasses[i];
    if (pClass->hInstance != a_hInstance || !ClassNameMatches(pClass, a_szClassName)) continue;
    for (HWND hWindow : s_aWindows)
      if (hWindow->pClass == pClass) return FALSE;
    // Destroyed windows may still wait to be freed; they must not keep a pointer to the deleted
    // class.
    for (HWND hWindow : s_aGraveyard)
      if (hWindow->pClass == pClass) hWindow->pClass = nullptr;
    s_apClasses.erase(s_apClasses.begin() + ptrdiff_t(i));
    delete pClass;
    return TRUE;
  }
  return FALSE;
}

// The window is made hidden, listed, and then introduced to its procedure with WM_NCCREATE,
// WM_CREATE, WM_SIZE and WM_MOVE before it is shown. The handlers may destroy it at any of these
// steps, so it is looked up again between them, and the answer is null if it did not survive.
HWND CreateWindowExA(DWORD a_uiExStyle, LPCSTR a_szClassName, LPCSTR a_szWindowName, DWORD a_uiStyle, int a_iX, int a_iY,
                     int a_iWidth, int a_iHeight, HWND a_hParent, HMENU a_hMenu, HINSTANCE a_hInstance, LPVOID a_pParam)
{
  CollectGarbage();
  WindowClass* pClass = FindClass(a_szClassName);
  if (!pClass || !Win32Window::EnsureVideo()) return nullptr;

  HWND__* pWindow = new HWND__;
  pWindow->pClass = pClass;
  pWindow->pfnProc = pClass->pfnProc;
  // Visibility is held back for the ShowWindow call at the end, which would otherwise take the
  // window as shown already and neither send WM_SHOWWINDOW nor show the SDL window.
  pWindow->uiStyle = a_uiStyle & ~WS_VISIBLE;
  pWindow->uiExStyle = a_uiExStyle;
  pWindow->hOwner = FindLive(a_hParent);
  pWindow->iID = LONG_PTR(a_hMenu);
  pWindow->hInstance = a_hInstance;
  pWindow->oExtra.assign(size_t(pClass->iWindowExtra), 0);
  pWindow->oTitle = a_szWindowName ? a_szWindowName : "";
  pWindow->oWindowRect = {a_iX, a_iY, a_iX + (a_iWidth > 0 ? a_iWidth : 0), a_iY + (a_iHeight > 0 ? a_iHeight : 0)};
  pWindow->oClientRect = ClientFromWindow(pWindow, pWindow->oWindowRect);
  pWindow->oNormalRect = pWindow->oWindowRect;

  Uint32 uiFlags = SDL_WINDOW_HIDDEN;
  // WS_CAPTION consists of two bits, so all of it must be compared; a window with only a thin
  // border has one of them.
  if ((a_uiStyle & WS_CAPTION) != WS_CAPTION && !(a_uiStyle & WS_THICKFRAME)) uiFlags |= SDL_WINDOW_BORDERLESS;
  if (a_uiStyle & WS_THICKFRAME) uiFlags |= SDL_WINDOW_RESIZABLE;
  if (a_uiExStyle & WS_EX_TOOLWINDOW) uiFlags |= SDL_WINDOW_SKIP_TASKBAR;
  if (a_uiExStyle & WS_EX_TOPMOST) uiFlags |= SDL_WINDOW_ALWAYS_ON_TOP;
  pWindow->iSDLWidth = Width(pWindow->oClientRect) > 0 ? int(Width(pWindow->oClientRect)) : 1;
  pWindow->iSDLHeight = Height(pWindow->oClientRect) > 0 ? int(Height(pWindow->oClientRect)) : 1;
  // Windows can show OpenGL (the Direct3D layer draws with it) where the
  // video driver has it; without, the window is made plain.
  const char* szDriver = SDL_GetCurrentVideoDriver();
  bool bOpenGL = !szDriver || strcmp(szDriver, "dummy") != 0;
  pWindow->pSDLWindow = nullptr;
  if (bOpenGL)
    pWindow->pSDLWindow = SDL_CreateWindow(Win32Window::AnsiToUtf8(pWindow->oTitle.c_str()).c_str(), int(pWindow->oClientRect.left),
                                           int(pWindow->oClientRect.top), pWindow->iSDLWidth, pWindow->iSDLHeight, uiFlags | SDL_WINDOW_OPENGL);
  if (!pWindow->pSDLWindow)
    pWindow->pSDLWindow = SDL_CreateWindow(Win32Window::AnsiToUtf8(pWindow->oTitle.c_str()).c_str(), int(pWindow->oClientRect.left),
                                           int(pWindow->oClientRect.top), pWindow->iSDLWidth, pWindow->iSDLHeight, uiFlags);
  if (!pWindow->pSDLWindow)
  {
    delete pWindow;
    return nullptr;
  }
  // Must come before the first message, because CallProc ignores a window that is not listed.
  s_aWindows.push_back(pWindow);

  CREATESTRUCTA oCreate;
  oCreate.lpCreateParams = a_pParam;
  oCreate.hInstance = a_hInstance;
  oCreate.hMenu = a_hMenu;
  oCreate.hwndParent = a_hParent;
  oCreate.cy = a_iHeight;
  oCreate.cx = a_iWidth;
  oCreate.y = a_iY;
  oCreate.x = a_iX;
  oCreate.style = LONG(a_uiStyle);
  oCreate.lpszName = a_szWindowName;
  oCreate.lpszClass = a_szClassName;
  oCreate.dwExStyle = a_uiExStyle;

  // A 0 from WM_NCCREATE or a -1 from WM_CREATE refuses the creation. DefWindowProcA answers TRUE
  // and 0, so a procedure that passes both on succeeds.
  if (!CallProc(pWindow, WM_NCCREATE, 0, LPARAM(&oCreate)) || CallProc(pWindow, WM_CREATE, 0, LPARAM(&oCreate)) == -1)
  {
    DestroyWindow(pWindow);
    return nullptr;
  }
  // A handler may also destroy its window and still report success.
  if (!FindLive(pWindow)) return nullptr;
  CallProc(pWindow, WM_SIZE, SIZE_RESTORED, ClientSizeParam(pWindow));
  CallProc(pWindow, WM_MOVE, 0, MAKELPARAM(pWindow->oClientRect.left, pWindow->oClientRect.top));
  if (!FindLive(pWindow)) return nullptr;
  if (a_uiStyle & WS_VISIBLE) ShowWindow(pWindow, SW_SHOW);
  return FindLive(pWindow);
}

// Owned windows go first, then the window is hidden and gives up activation and focus, and then it
// gets WM_DESTROY and WM_NCDESTROY. Only after that does it leave the list and lose its SDL
// window. The structure itself waits in the graveyard until no procedure runs.
BOOL DestroyWindow(HWND a_hWnd)
{
  HWND__* pWindow = FindLive(a_hWnd);
  if (!pWindow || pWindow->bDestroying) return FALSE;
  pWindow->bDestroying = true;

  // Collected first, since each destruction changes s_aWindows. One that has gone meanwhile is
  // refused by the nested call.
  std::vector<HWND> aOwned;
  for (HWND hWindow : s_aWindows)
    if (hWindow->hOwner == pWindow) aOwned.push_back(hWindow);
  for (HWND hWindow : aOwned) DestroyWindow(hWindow);

  if (pWindow->uiStyle & WS_VISIBLE)
  {
    pWindow->uiStyle &= ~WS_VISIBLE;
    SDL_HideWindow(pWindow->pSDLWindow);
  }
  if (s_bAppActive && s_hActiveWindow == pWindow) ActivateNextOrDeactivate(pWindow);
  if (s_hFocus == pWindow)
  {
    s_hFocus = nullptr;
    CallProc(pWindow, WM_KILLFOCUS, 0, 0);
  }
  CallProc(pWindow, WM_DESTROY, 0, 0);
  CallProc(pWindow, WM_NCDESTROY, 0, 0);

  // Not earlier, because CallProc delivers WM_NCDESTROY only to a listed window.
  for (size_t i = 0; i < s_aWindows.size(); i++)
  {
    if (s_aWindows[i] != pWindow) continue;
    s_aWindows.erase(s_aWindows.begin() + ptrdiff_t(i));
    break;
  }
  // Entries left behind would name a dead window, and a later window might be given the same
  // address.
  for (size_t i = 0; i < s_oQueue.size();)
  {
    if (s_oQueue[i].oMsg.hwnd == pWindow)
      s_oQueue.erase(s_oQueue.begin() + ptrdiff_t(i));
    else
      i++;
  }
  // The handlers above may have given activation or focus back to the dying window.
  if (s_hActiveWindow == pWindow) s_hActiveWindow = nullptr;
  if (s_hFocus == pWindow) s_hFocus = nullptr;
  SDL_DestroyWindow(pWindow->pSDLWindow);
  pWindow->pSDLWindow = nullptr;
  s_aGraveyard.push_back(pWindow);
  CollectGarbage();
  return TRUE;
}

BOOL IsWindow(HWND a_hWnd)
{
  return IsOurs(a_hWnd);
}

HWND FindWindowA(LPCSTR a_szClassName, LPCSTR a_szWindowName)
{
  // A null class or title matches anything. Both are compared without regard to case, and the
  // oldest match wins.
  for (HWND hWindow : s_aWindows)
  {
    if (hWindow->bDestroying) continue;
    if (a_szClassName && !(hWindow->pClass && ClassNameMatches(hWindow->pClass, a_szClassName))) continue;
    if (a_szWindowName && strcasecmp(hWindow->oTitle.c_str(), a_szWindowName) != 0) continue;
    return hWindow;
  }
  return nullptr;
}

// Answers whether the window was visible before, not whether the call worked. Style bits are set
// before the messages go out, so a handler that asks sees the new state. Since any message may
// destroy the window, it is looked up again before it is activated.
BOOL ShowWindow(HWND a_hWnd, int a_iCmdShow)
{
  HWND__* pWindow = FindLive(a_hWnd);
  if (!pWindow || pWindow->bDestroying) return FALSE;
  BOOL bWasVisible = (pWindow->uiStyle & WS_VISIBLE) ? TRUE : FALSE;

  if (a_iCmdShow == SW_HIDE)
  {
    if (!bWasVisible) return FALSE;
    CallProc(pWindow, WM_SHOWWINDOW, FALSE, 0);
    if (!FindLive(pWindow)) return bWasVisible;
    pWindow->uiStyle &= ~WS_VISIBLE;
    SDL_HideWindow(pWindow->pSDLWindow);
    if (s_bAppActive && s_hActiveWindow == pWindow) ActivateNextOrDeactivate(pWindow);
    return bWasVisible;
  }
  if (a_iCmdShow < SW_SHOWNORMAL || a_iCmdShow > SW_SHOWDEFAULT) return FALSE;

  if (!bWasVisible)
  {
    CallProc(pWindow, WM_SHOWWINDOW, TRUE, 0);
    if (!FindLive(pWindow)) return bWasVisible;
    pWindow->uiStyle |= WS_VISIBLE;
    SDL_ShowWindow(pWindow->pSDLWindow);
  }

  bool bActivate = true;
  switch (a_iCmdShow)
  {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      if (!Iconic(pWindow))
      {
        pWindow->uiStyle = (pWindow->uiStyle | WS_MINIMIZE) & ~WS_MAXIMIZE;
        SDL_MinimizeWindow(pWindow->pSDLWindow);
        CallProc(pWindow, WM_SIZE, SIZE_MINIMIZED, 0);
      }
      // Only SW_MINIMIZE hands the activation to another window; SW_SHOWMINIMIZED activates the
      // minimised window itself, and SW_SHOWMINNOACTIVE leaves activation alone.
      if (a_iCmdShow == SW_MINIMIZE && s_bAppActive && s_hActiveWindow == pWindow) ActivateNextOrDeactivate(pWindow);
      bActivate = a_iCmdShow == SW_SHOWMINIMIZED;
      break;
    case SW_SHOWMAXIMIZED:
      if (!(pWindow->uiStyle & WS_MAXIMIZE))
      {
        RECT oWork;
        int iDisplay = SDL_GetWindowDisplayIndex(pWindow->pSDLWindow);
        if (!Iconic(pWindow)) pWindow->oNormalRect = pWindow->oWindowRect;
        pWindow->uiStyle = (pWindow->uiStyle | WS_MAXIMIZE) & ~WS_MINIMIZE;
        SDL_MaximizeWindow(pWindow->pSDLWindow);
        if (Win32Window::GetDisplayWorkRect(iDisplay < 0 ? 0 : iDisplay, &oWork))
        {
          // The work area is grown by the frame, which PlaceWindow takes off again, so the client
          // area fills the work area exactly. With a frame of {-8, -31, 8, 8}, a work area at 0, 0
          // puts the window at -8, -31 and its client area at 0, 0.
          AdjustWindowRectEx(&oWork, pWindow->uiStyle, FALSE, pWindow->uiExStyle);
          PlaceWindow(pWindow, oWork);
        }
        else
        {
          // Without a known work area the rectangles stay as they are, and only the new state is
          // told.
          CallProc(pWindow, WM_SIZE, SIZE_MAXIMIZED, ClientSizeParam(pWindow));
        }
      }
      break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
    case SW_SHOWNOACTIVATE:
      if (pWindow->uiStyle & (WS_MINIMIZE | WS_MAXIMIZE))
      {
        bool bWasMaximized = (pWindow->uiStyle & WS_MAXIMIZE) != 0;
        // Cleared before PlaceWindow, whose WM_SIZE takes its kind from these bits.
        pWindow->uiStyle &= ~(WS_MINIMIZE | WS_MAXIMIZE);
        SDL_RestoreWindow(pWindow->pSDLWindow);
        if (bWasMaximized)
          PlaceWindow(pWindow, pWindow->oNormalRect);
        else
          CallProc(pWindow, WM_SIZE, SIZE_RESTORED, ClientSizeParam(pWindow));
      }
      bActivate = a_iCmdShow != SW_SHOWNOACTIVATE;
      break;
    case SW_SHOWNA: bActivate = false; break;
    default: break;
  }
  if (bActivate && FindLive(pWindow) && CanActivate(pWindow)) ActivateWindow(pWindow);
  return bWasVisible;
}

BOOL UpdateWindow(HWND a_hWnd)
{
  // Nothing is painted through messages here: there is never anything to update.
  return IsOurs(a_hWnd);
}

BOOL EnableWindow(HWND a_hWnd, BOOL a_bEnable)
{
  HWND__* pWindow = FindLive(a_hWnd);
  if (!pWindow) return FALSE;
  BOOL bWasDisabled = (pWindow->uiStyle & WS_DISABLED) ? TRUE : FALSE;
  // Nothing is sent when the state already fits: enabling a window that was not disabled returns
  // FALSE here.
  if (bool(a_bEnable) == !bWasDisabled) return bWasDisabled;
  if (a_bEnable)
  {
    pWindow->uiStyle &= ~WS_DISABLED;
  }
  else
  {
    pWindow->uiStyle |= WS_DISABLED;
    // A disabled window cannot hold the focus; it loses it before it hears of WM_ENABLE.
    if (s_hFocus == pWindow) SetFocus(nullptr);
  }
  CallProc(pWindow, WM_ENABLE, WPARAM(a_bEnable ? TRUE : FALSE), 0);
  return bWasDisabled;
}

BOOL SetWindowPos(HWND a_hWnd, HWND a_hInsertAfter, int a_iX, int a_iY, int a_iCX, int a_iCY, UINT a_uiFlags)
{
  HWND__* pWindow = FindLive(a_hWnd);
  if (!pWindow)
  {
    // Not one of our windows (a dialog): nothing to place.
    return a_hWnd != nullptr && a_hWnd != &s_oDesktop;
  }

  if (!(a_uiFlags & SWP_NOZORDER))
  {
    // Of the Z order only the topmost state is kept. HWND_TOP or another window as a_hInsertAfter
    // leaves it unchanged.
    bool bTopmost = (pWindow->uiExStyle & WS_EX_TOPMOST) != 0;
    if (a_hInsertAfter == HWND_TOPMOST)
      bTopmost = true;
    else if (a_hInsertAfter == HWND_NOTOPMOST || a_hInsertAfter == HWND_BOTTOM)
      bTopmost = false;
    if (bTopmost != ((pWindow->uiExStyle & WS_EX_TOPMOST) != 0))
    {
      pWindow->uiExStyle = bTopmost ? (pWindow->uiExStyle | WS_EX_TOPMOST) : (pWindow->uiExStyle & ~WS_EX_TOPMOST);
      SDL_SetWindowAlwaysOnTop(pWindow->pSDLWindow, bTopmost ? SDL_TRUE : SDL_FALSE);
    }
  }

  RECT oRect = pWindow->oWindowRect;
  if (!(a_uiFlags & SWP_NOMOVE))
  {
    // The size is carried over, so that a move with SWP_NOSIZE shifts all four edges.
    LONG iWidth = Width(oRect), iHeight = Height(oRect);
    oRect.left = a_iX;
    oRect.top = a_iY;
    oRect.right = a_iX + iWidth;
    oRect.bottom = a_iY + iHeight;
  }
  if (!(a_uiFlags & SWP_NOSIZE))
  {
    oRect.right = oRect.left + (a_iCX > 0 ? a_iCX : 0);
    oRect.bottom = oRect.top + (a_iCY > 0 ? a_iCY : 0);
  }
  // SetWindowLongPtrA only stores new styles. This flag makes them take effect: the SDL border
  // follows them, and the client area is worked out again even when the window rectangle is the
  // same.
  bool bFrameChanged = (a_uiFlags & SWP_FRAMECHANGED) != 0;
  if (bFrameChanged)
  {
    bool bBordered = (pWindow->uiStyle & WS_CAPTION) == WS_CAPTION || (pWindow->uiStyle & WS_THICKFRAME);
    SDL_SetWindowBordered(pWindow->pSDLWindow, bBordered ? SDL_TRUE : SDL_FALSE);
  }
  if (bFrameChanged || memcmp(&oRect, &pWindow->oWindowRect, sizeof(RECT)) != 0) PlaceWindow(pWindow, oRect);
  if (!FindLive(pWindow)) return TRUE;

  if (a_uiFlags & SWP_HIDEWINDOW)
    ShowWindow(pWindow, SW_HIDE);
  else if (a_uiFlags & SWP_SHOWWINDOW)
    ShowWindow(pWindow, SW_SHOWNA);
  // SWP_SHOWWINDOW shows the window with SW_SHOWNA, which does not activate, so the flag tested
  // here alone decides. A hidden window is never activated by this call.
  if (!(a_uiFlags & SWP_NOACTIVATE) && FindLive(pWindow) && (pWindow->uiStyle & WS_VISIBLE) && CanActivate(pWindow))
    ActivateWindow(pWindow);
  return TRUE;
}

BOOL MoveWindow(HWND a_hWnd, int a_iX, int a_iY, int a_iWidth, int a_iHeight, BOOL)
{
  if (!FindLive(a_hWnd)) return FALSE;
  return SetWindowPos(a_hWnd, nullptr, a_iX, a_iY, a_iWidth, a_iHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL GetClientRect(HWND a_hWnd, RECT* a_pRect)
{
  if (!a_pRect) return FALSE;
  if (a_hWnd == &s_oDesktop)
  {
    RECT oScreen;
    if (!Win32Window::GetDisplayRect(0, &oScreen)) return FALSE;
    *a_pRect = {0, 0, Width(oScreen), Height(oScreen)};
    return TRUE;
  }
  HWND__* pWindow = FindLive(a_hWnd);
  if (!pWindow) return FALSE;
  *a_pRect = {0, 0, Width(pWindow->oClientRect), Height(pWindow->oClientRect)};
  return TRUE;
}

BOOL GetWindowRect(HWND a_hWnd, RECT* a_pRect)
{
  if (!a_pRect) return FALSE;
  if (a_hWnd == &s_oDesktop) return Win32Window::GetDisplayRect(0, a_pRect) ? TRUE : FALSE;
  HWND__* pWindow = FindLive(a_hWnd);
  if (!pWindow) return FALSE;
  *a_pRect = pWindow->oWindowRect;
  return TRUE;
}

BOOL ClientToScreen(HWND a_hWnd, POINT* a_pPoint)
{
  if (!a_pPoint || !IsOurs(a_hWnd)) return FALSE;
  // The desktop's client area starts at 0, 0, so its points need no change.
  if (a_hWnd == &s_oDesktop) return TRUE;
  a_pPoint->x += a_hWnd->oClientRect.left;
  a_pPoint->y += a_hWnd->oClientRect.top;
  return TRUE;
}

BOOL ScreenToClient(HWND a_hWnd, POINT* a_pPoint)
{
  if (!a_pPoint || !IsOurs(a_hWnd)) return FALSE;
  if (a_hWnd == &s_oDesktop) return TRUE;
  a_pPoint->x -= a_hWnd->oClientRect.left;
  a_pPoint->y -= a_hWnd->oClientRect.top;
  return TRUE;
}

BOOL SetWindowTextA(HWND a_hWnd, LPCSTR a_szText)
{
  if (!FindLive(a_hWnd)) return FALSE;
  // Sent as a message, so that the window's procedure can see or replace the text; DefWindowProcA
  // is what stores it.
  return SendMessageA(a_hWnd, WM_SETTEXT, 0, LPARAM(a_szText)) ? TRUE : FALSE;
}

LONG_PTR GetWindowLongPtrA(HWND a_hWnd, int a_iIndex)
{
  HWND__* pWindow = FindLive(a_hWnd);
  if (!pWindow) return 0;
  switch (a_iIndex)
  {
    // The cast to LONG extends the sign, so a style with the top bit set comes back negative, as
    // it does from GetWindowLongA.
    case GWL_STYLE: return LONG_PTR(LONG(pWindow->uiStyle));
    case GWL_EXSTYLE: return LONG_PTR(LONG(pWindow->uiExStyle));
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(pWindow->pfnProc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(pWindow->hInstance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(pWindow->hOwner);
    case GWLP_ID: return pWindow->iID;
    case GWLP_USERDATA: return pWindow->iUserData;
    default:
    {
      BYTE* pBytes;
      if (!ExtraBytes(pWindow, a_iIndex, sizeof(LONG_PTR), &pBytes)) return 0;
      LONG_PTR iValue;
      // Copied byte by byte, since the index need not be aligned for the value.
      memcpy(&iValue, pBytes, sizeof(iValue));
      return iValue;
    }
  }
}

LONG_PTR SetWindowLongPtrA(HWND a_hWnd, int a_iIndex, LONG_PTR a_iValue)
{
  HWND__* pWindow = FindLive(a_hWnd);
  if (!pWindow) return 0;
  // Read before the change, as this is what the call answers. A 0 can mean failure or an old value
  // of 0.
  LONG_PTR iOld = GetWindowLongPtrA(a_hWnd, a_iIndex);
  switch (a_iIndex)
  {
    // Only the bits change: SDL and the client area follow at a SetWindowPos with
    // SWP_FRAMECHANGED.
    case GWL_STYLE: pWindow->uiStyle = DWORD(a_iValue); break;
    case GWL_EXSTYLE: pWindow->uiExStyle = DWORD(a_iValue); break;
    case GWLP_WNDPROC:
      // CallProc would take a null procedure as none and use the default one, so it is refused and
      // the old one stays.
      if (!a_iValue) return 0;
      pWindow->pfnProc = reinterpret_cast<WNDPROC>(a_iValue);
      break;
    case GWLP_HINSTANCE: pWindow->hInstance = reinterpret_cast<HINSTANCE>(a_iValue); break;
    case GWLP_HWNDPARENT: pWindow->hOwner = FindLive(reinterpret_cast<HWND>(a_iValue)); break;
    case GWLP_ID: pWindow->iID = a_iValue; break;
    case GWLP_USERDATA: pWindow->iUserData = a_iValue; break;
    default:
    {
      BYTE* pBytes;
      if (!ExtraBytes(pWindow, a_iIndex, sizeof(LONG_PTR), &pBytes)) return 0;
      memcpy(pBytes, &a_iValue, sizeof(a_iValue));
      break;
    }
  }
  return iOld;
}

LONG GetWindowLongA(HWND a_hWnd, int a_iIndex)
{
  HWND__* pWindow = FindLive(a_hWnd);
  if (!pWindow) return 0;
  switch (a_iIndex)
  {
    case GWL_STYLE:
    case GWL_EXSTYLE:
    case GWL_ID:
    case GWL_USERDATA: return LONG(GetWindowLongPtrA(a_hWnd, a_iIndex));
    default:
    {
      // Pointer-sized slots need the Ptr functions.
      BYTE* pBytes;
      // Positive indexes address extra bytes and may be 4 bytes wide here; the remaining negative
      // ones hold pointers that would not fit in a LONG.
      if (a_iIndex < 0 || !ExtraBytes(pWindow, a_iIndex, sizeof(LONG), &pBytes)) return 0;
      LONG iValue;
      memcpy(&iValue, pBytes, sizeof(iValue));
      return iValue;
    }
  }
}

LONG SetWindowLongA(HWND a_hWnd, int a_iIndex, LONG a_iValue)
{
  HWND__* pWindow = FindLive(a_hWnd);
  if (!pWindow) return 0;
  switch (a_iIndex)
  {
    case GWL_STYLE:
    case GWL_EXSTYLE: return LONG(SetWindowLongPtrA(a_hWnd, a_iIndex, LONG_PTR(DWORD(a_iValue))));
    case GWL_ID:
    case GWL_USERDATA: return LONG(SetWindowLongPtrA(a_hWnd, a_iIndex, a_iValue));
    default:
    {
      BYTE* pBytes;
      if (a_iIndex < 0 || !ExtraBytes(pWindow, a_iIndex, sizeof(LONG), &pBytes)) return 0;
      LONG iOld;
      memcpy(&iOld, pBytes, sizeof(iOld));
      memcpy(pBytes, &a_iValue, sizeof(a_iValue));
      return iOld;
    }
  }
}

BOOL IsIconic(HWND a_hWnd)
{
  HWND__* pWindow = FindLive(a_hWnd);
  return pWindow && Iconic(pWindow);
}

HWND GetDesktopWindow()
{
  return &s_oDesktop;
}

HWND GetActiveWindow()
{
  return s_hActiveWindow;
}

HWND SetActiveWindow(HWND a_hWnd)
{
  HWND hPrevious = s_hActiveWindow;
  HWND__* pWindow = FindLive(a_hWnd);
  if (pWindow)
  {
    if (!(pWindow->uiStyle & WS_DISABLED)) ActivateWindow(pWindow);
    return hPrevious;
  }
  // Not one of our windows: only remembered.
  s_hActiveWindow = a_hWnd;
  return hPrevious;
}

HWND GetForegroundWindow()
{
  return s_hActiveWindow;
}

BOOL SetForegroundWindow(HWND a_hWnd)
{
  HWND__* pWindow = FindLive(a_hWnd);
  if (!pWindow) return a_hWnd != nullptr && a_hWnd != &s_oDesktop;
  if (pWindow->uiStyle & WS_DISABLED) return FALSE;
  // Raised in SDL first; the focus event this may cause finds the window active already and
  // changes nothing.
  SDL_RaiseWindow(pWindow->pSDLWindow);
  ActivateWindow(pWindow);
  return TRUE;
}

HWND GetFocus()
{
  return s_hFocus;
}

// Answers the window that had the focus before the call, or null when the target is disabled or
// not ours. Activating the window may set the focus by itself, because DefWindowProcA calls back
// here on WM_ACTIVATE; the window is active by then, so that inner call does not activate again.
HWND SetFocus(HWND a_hWnd)
{
  HWND hOld = s_hFocus;
  if (!a_hWnd)
  {
    s_hFocus = nullptr;
    if (FindLive(hOld)) CallProc(hOld, WM_KILLFOCUS, 0, 0);
    return hOld;
  }
  HWND__* pWindow = FindLive(a_hWnd);
  if (!pWindow || (pWindow->uiStyle & WS_DISABLED)) return nullptr;
  if (s_hFocus == pWindow) return hOld;
  if (!s_bAppActive || s_hActiveWindow != pWindow)
  {
    // Focusing a window activates it; its WM_ACTIVATE may set the focus.
    ActivateWindow(pWindow);
    if (s_hFocus == pWindow || !FindLive(pWindow)) return hOld;
  }
  // Read anew, because the activation may have moved the focus since hOld was taken.
  HWND hPrevious = s_hFocus;
  s_hFocus = pWindow;
  if (FindLive(hPrevious)) CallProc(hPrevious, WM_KILLFOCUS, WPARAM(pWindow), 0);
  // The handler of WM_KILLFOCUS may have moved the focus on or destroyed the window; then
  // WM_SETFOCUS would be false.
  if (FindLive(pWindow) && s_hFocus == pWindow) CallProc(pWindow, WM_SETFOCUS, WPARAM(hPrevious), 0);
  return hOld;
}

// Closing runs through steps that the program can intercept: Alt+F4 or the close button becomes
// WM_SYSCOMMAND with SC_CLOSE, this becomes WM_CLOSE, and only its default handling destroys the
// window. Every step is sent to the window's own procedure and comes back here if that passes it
// on.
LRESULT DefWindowProcA(HWND a_hWnd, UINT a_uiMessage, WPARAM a_wParam, LPARAM a_lParam)
{
  HWND__* pWindow = FindLive(a_hWnd);
  if (!pWindow) return 0;
  switch (a_uiMessage)
  {
    case WM_NCCREATE:
    {
      const CREATESTRUCTA* pCreate = reinterpret_cast<const CREATESTRUCTA*>(a_lParam);
      if (pCreate && pCreate->lpszName) SetTitle(pWindow, pCreate->lpszName);
      return TRUE;
    }
    case WM_CLOSE: DestroyWindow(a_hWnd); return 0;
    case WM_SYSCOMMAND:
      // The low four bits of the command are reserved for the system and must be masked before
      // comparing.
      switch (a_wParam & 0xFFF0)
      {
        case SC_CLOSE: SendMessageA(a_hWnd, WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: ShowWindow(a_hWnd, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(a_hWnd, SW_SHOWMAXIMIZED); break;
        case SC_RESTORE: ShowWindow(a_hWnd, SW_RESTORE); break;
        default: break;  // no menus, no screen saver here
      }
      return 0;
    case WM_SYSKEYDOWN:
      if (a_wParam == VK_F4 && (HIWORD(a_lParam) & KF_ALTDOWN)) SendMessageA(a_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_SYSKEYUP:
      // Tells the procedure that the menu key was used; the default handling of SC_KEYMENU does
      // nothing.
      if (a_wParam == VK_MENU || a_wParam == VK_F10) SendMessageA(a_hWnd, WM_SYSCOMMAND, SC_KEYMENU, 0);
      return 0;
    case WM_ACTIVATE:
      // The high word is set for a minimised window, which becomes active without taking the
      // focus.
      if (LOWORD(a_wParam) != WA_INACTIVE && !HIWORD(a_wParam)) SetFocus(a_hWnd);
      return 0;
    case WM_SETCURSOR:
      if (LOWORD(a_lParam) == HTCLIENT && pWindow->pClass && pWindow->pClass->hCursor)
      {
        SetCursor(pWindow->pClass->hCursor);
        return TRUE;
      }
      return FALSE;
    case WM_SETTEXT: SetTitle(pWindow, reinterpret_cast<const char*>(a_lParam)); return TRUE;
    case WM_SETICON:
    {
      HICON* pSlot = a_wParam == ICON_BIG ? &pWindow->hIconBig : &pWindow->hIconSmall;
      HICON hPrevious = *pSlot;
      *pSlot = reinterpret_cast<HICON>(a_lParam);
      return reinterpret_cast<LRESULT>(hPrevious);
    }
    default: return 0;
  }
}

LRESULT SendMessageA(HWND a_hWnd, UINT a_uiMessage, WPARAM a_wParam, LPARAM a_lParam)
{
  HWND__* pWindow = FindLive(a_hWnd);
  if (!pWindow) return 0;
  // Runs at once, ahead of everything in the queue.
  return CallProc(pWindow, a_uiMessage, a_wParam, a_lParam);
}

BOOL PostMessageA(HWND a_hWnd, UINT a_uiMessage, WPARAM a_wParam, LPARAM a_lParam)
{
  // A null window is allowed: the message can be fetched, but DispatchMessageA has no procedure to
  // give it to.
  if (a_hWnd && !FindLive(a_hWnd)) return FALSE;
  Enqueue(EntryKind::Post, a_hWnd, a_uiMessage, a_wParam, a_lParam);
  return TRUE;
}

void PostQuitMessage(int a_iExitCode)
{
  s_bQuit = true;
  s_iQuitCode = a_iExitCode;
}

// Works through the queue in order until a posted message fits the filter. System entries met on
// the way are run at once, whatever the filter says and even without PM_REMOVE, so window
// procedures can be called from here. Those behind the first match wait for a later call. Text is
// passed over until TranslateMessage turns it into messages.
BOOL PeekMessageA(MSG* a_pMsg, HWND a_hWnd, UINT a_uiFilterMin, UINT a_uiFilterMax, UINT a_uiRemove)
{
  if (!a_pMsg) return FALSE;
  CollectGarbage();
  PumpSDL();
  // Text left behind a key message that was not translated is dropped.
  while (!s_oQueue.empty() && s_oQueue.front().eKind == EntryKind::Text) s_oQueue.pop_front();

  for (size_t i = 0; i < s_oQueue.size();)
  {
    Win32WindowEntry& rEntry = s_oQueue[i];
    if (rEntry.eKind == EntryKind::Text)
    {
      i++;
      continue;
    }
    if (rEntry.eKind != EntryKind::Post)
    {
      // Copied and removed before it runs, because the handlers may add to the queue, remove from
      // it or call this function again.
      Win32WindowEntry oEntry = rEntry;
      s_oQueue.erase(s_oQueue.begin() + ptrdiff_t(i));
      RunSystemEntry(oEntry);
      // The queue may have changed in any place, so the search starts over.
      i = 0;
      continue;
    }
    if (!Matches(rEntry.oMsg, a_hWnd, a_uiFilterMin, a_uiFilterMax))
    {
      i++;
      continue;
    }
    MSG oMsg = rEntry.oMsg;
    if (a_uiRemove & PM_REMOVE)
    {
      s_oQueue.erase(s_oQueue.begin() + ptrdiff_t(i));
      HWND__* pWindow = FindLive(oMsg.hwnd);
      // The program is asked for its cursor only when a mouse message is really taken, so peeking
      // again and again does not repeat it.
      if (pWindow && IsMouseMessage(oMsg.message))
        CallProc(pWindow, WM_SETCURSOR, WPARAM(pWindow), MAKELPARAM(HTCLIENT, oMsg.message));
    }
    *a_pMsg = oMsg;
    return TRUE;
  }

  // WM_QUIT is made up only when nothing in the queue matches, and it ignores the filter. Without
  // PM_REMOVE the flag stays and the next call reports it again.
  if (s_bQuit)
  {
    a_pMsg->hwnd = nullptr;
    a_pMsg->message = WM_QUIT;
    a_pMsg->wParam = WPARAM(s_iQuitCode);
    a_pMsg->lParam = 0;
    a_pMsg->time = GetTickCount();
    a_pMsg->pt = s_oCursorPos;
    if (a_uiRemove & PM_REMOVE) s_bQuit = false;
    return TRUE;
  }
  return FALSE;
}

BOOL GetMessageA(MSG* a_pMsg, HWND a_hWnd, UINT a_uiFilterMin, UINT a_uiFilterMax)
{
  if (!a_pMsg) return -1;
  if (a_hWnd && a_hWnd != HWND(INT_PTR(-1)) && !FindLive(a_hWnd)) return -1;
  for (;;)
  {
    // The answer is FALSE for WM_QUIT, TRUE for any other message and -1 for an error, so a loop
    // that tests only for nonzero takes an error as a message.
    if (PeekMessageA(a_pMsg, a_hWnd, a_uiFilterMin, a_uiFilterMax, PM_REMOVE)) return a_pMsg->message != WM_QUIT;
    // A handler run by PeekMessageA may have destroyed the window; waiting for its messages would
    // then never end.
    if (a_hWnd && a_hWnd != HWND(INT_PTR(-1)) && !FindLive(a_hWnd)) return -1;
    WaitForInput();
  }
}

// Turns the text that SDL delivered behind a key press into character messages. It has to be
// called after the key message is fetched and before the next fetch, because PeekMessageA drops
// text standing at the front of the queue.
BOOL TranslateMessage(const MSG* a_pMsg)
{
  if (!a_pMsg) return FALSE;
  UINT uiMessage = a_pMsg->message;
  if (uiMessage != WM_KEYDOWN && uiMessage != WM_KEYUP && uiMessage != WM_SYSKEYDOWN && uiMessage != WM_SYSKEYUP)
    return FALSE;
  if (uiMessage == WM_KEYUP || uiMessage == WM_SYSKEYUP) return TRUE;

  // A system key without Alt, such as one pressed while nothing has the focus, still types an
  // ordinary WM_CHAR.
  UINT uiCharMessage = (uiMessage == WM_SYSKEYDOWN && (HIWORD(a_pMsg->lParam) & KF_ALTDOWN)) ? WM_SYSCHAR : WM_CHAR;
  bool bTyped = false;
  for (Win32WindowEntry& rEntry : s_oQueue)
  {
    // Only the unbroken run at the front belongs to this key; text further back follows a later
    // key message.
    if (rEntry.eKind != EntryKind::Text) break;
    rEntry.eKind = EntryKind::Post;
    rEntry.oMsg.message = uiCharMessage;
    rEntry.oMsg.lParam = a_pMsg->lParam;
    bTyped = true;
  }
  if (bTyped) return TRUE;

  // Keys that type a control character (SDL reports no text for them).
  WPARAM uiChar = 0;
  switch (a_pMsg->wParam)
  {
    case VK_BACK: uiChar = 0x08; break;
    case VK_TAB: uiChar = 0x09; break;
    case VK_RETURN: uiChar = 0x0D; break;
    case VK_ESCAPE: uiChar = 0x1B; break;
    default: return TRUE;
  }
  Win32WindowEntry oEntry;
  oEntry.eKind = EntryKind::Post;
  oEntry.oMsg = *a_pMsg;
  oEntry.oMsg.message = uiCharMessage;
  oEntry.oMsg.wParam = uiChar;
  // Put at the front, so that the character comes before any input that followed the key.
  s_oQueue.push_front(oEntry);
  return TRUE;
}

LRESULT DispatchMessageA(const MSG* a_pMsg)
{
  if (!a_pMsg) return 0;
  HWND__* pWindow = FindLive(a_pMsg->hwnd);
  if (!pWindow) return 0;
  return CallProc(pWindow, a_pMsg->message, a_pMsg->wParam, a_pMsg->lParam);
}

HCURSOR LoadCursorA(HINSTANCE a_hInstance, LPCSTR a_szName)
{
  // Only the system's cursors exist here: they are named by a 16-bit number and need a null
  // instance.
  if (a_hInstance || (UINT_PTR(a_szName) >> 16) != 0) return nullptr;
  for (HCURSOR__& rCursor : s_aCursors)
    if (rCursor.uiID == WORD(UINT_PTR(a_szName))) return &rCursor;
  return nullptr;
}

HCURSOR SetCursor(HCURSOR a_hCursor)
{
  HCURSOR hPrevious = s_hCursor;
  s_hCursor = a_hCursor;
  // Setting the same cursor again is common, as WM_SETCURSOR follows mouse messages, and costs no
  // SDL call.
  if (a_hCursor != hPrevious) ApplyCursor();
  return hPrevious;
}

int ShowCursor(BOOL a_bShow)
{
  // The count can run either way: after two hides from 0 it is -2, and it takes two shows to bring
  // the cursor back.
  s_iCursorCount += a_bShow ? 1 : -1;
  ApplyCursor();
  return s_iCursorCount;
}

BOOL ClipCursor(const RECT* a_pRect)
{
  s_bClipCursor = a_pRect != nullptr;
  if (a_pRect)
  {
    s_oClipRect = *a_pRect;
    // An empty rectangle is widened to one pixel; otherwise the clamp would put the cursor outside
    // the clip.
    if (s_oClipRect.right <= s_oClipRect.left) s_oClipRect.right = s_oClipRect.left + 1;
    if (s_oClipRect.bottom <= s_oClipRect.top) s_oClipRect.bottom = s_oClipRect.top + 1;
    s_oCursorPos = ClampToClip(s_oCursorPos);
  }
  ApplyClip();
  return TRUE;
}

BOOL GetCursorPos(POINT* a_pPoint)
{
  if (!a_pPoint) return FALSE;
  *a_pPoint = s_oCursorPos;
  return TRUE;
}

BOOL SetCursorPos(int a_iX, int a_iY)
{
  s_oCursorPos = ClampToClip(POINT{a_iX, a_iY});
  if (!Win32Window::IsVideoReady()) return TRUE;
  // SDL moves the mouse relative to a window, so the first visible window whose client area holds
  // the point is used. The position is stored already, and a later query does not depend on SDL's
  // motion event.
  for (HWND hWindow : s_aWindows)
  {
    const RECT& rClient = hWindow->oClientRect;
    if (!(hWindow->uiStyle & WS_VISIBLE) || s_oCursorPos.x < rClient.left || s_oCursorPos.x >= rClient.right ||
        s_oCursorPos.y < rClient.top || s_oCursorPos.y >= rClient.bottom)
      continue;
    SDL_WarpMouseInWindow(hWindow->pSDLWindow, int(s_oCursorPos.x - rClient.left), int(s_oCursorPos.y - rClient.top));
    return TRUE;
  }
  SDL_WarpMouseGlobal(int(s_oCursorPos.x), int(s_oCursorPos.y));
  return TRUE;
}

namespace Win32Layer {

// Only stores the handle: no window is told, and s_bAppActive stays as it is.
void SetActiveWindow(HWND a_hWnd)
{
  s_hActiveWindow = a_hWnd;
}

int GetCursorDisplayCount()
{
  return s_iCursorCount;
}

SDL_Window* GetSDLWindow(HWND a_hWnd)
{
  HWND__* pWindow = FindLive(a_hWnd);
  return pWindow ? pWindow->pSDLWindow : nullptr;
}

// Unlike PostMessageA it does not check the window, so a message for an unknown handle is queued
// too.
void PostSystemMessage(HWND a_hWnd, UINT a_uiMessage, WPARAM a_wParam, LPARAM a_lParam)
{
  Enqueue(EntryKind::Post, a_hWnd, a_uiMessage, a_wParam, a_lParam);
}

void SimulateClose(HWND a_hWnd)
{
  // Takes the path of SDL's close event: nothing happens until messages are fetched next, and the
  // program may still refuse.
  Enqueue(EntryKind::Send, a_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void SimulateFocusLoss()
{
  // The null handle makes the entry apply to whichever window is active when it runs.
  Enqueue(EntryKind::Deactivate, nullptr, 0, 0, 0);
}

void SimulateFocusGain(HWND a_hWnd)
{
  // Queued behind a simulated loss without removing it, so a loss and then a gain are both carried
  // out.
  Enqueue(EntryKind::Activate, a_hWnd, 0, 0, 0);
}

}  // namespace Win32Layer
