// Video start-up, the desktop's displays and metrics, display modes and the
// system parameters kept in memory.
#include "Win32/Win32Window.h"
#include "Win32/Win32WindowLayer.h"
#include "Win32/Win32WindowPrivate.h"

#include <SDL.h>

#include <climits>
#include <cstdio>
#include <cstring>

namespace {

int s_iVideoState = 0;  // 0 not tried, 1 running, -1 unavailable

// Frame metrics: the sizes AdjustWindowRectEx applies.
constexpr int kCaptionHeight = 23;
constexpr int kBorder = 1;
constexpr int kFixedFrame = 3;
constexpr int kSizeFrame = 4;
constexpr int kEdge = 2;
constexpr int kMenuHeight = 20;

// Monitor handles: one record per SDL display index.
constexpr int kMaxMonitors = 16;

}  // namespace

// A monitor handle is the address of one of these records. The table is static, so handles stay
// comparable for the whole run.
struct HMONITOR__
{
  int iDisplay;
};

namespace {

HMONITOR__ s_aMonitors[kMaxMonitors] = {{0},  {1},  {2},  {3},  {4},  {5},  {6},  {7},
                                        {8},  {9},  {10}, {11}, {12}, {13}, {14}, {15}};

// Lives in memory only; SystemParametersInfoA reads and writes dwFlags here and the host's
// keyboard settings stay as they are.
STICKYKEYS s_oStickyKeys = {sizeof(STICKYKEYS), SKF_AVAILABLE | SKF_HOTKEYACTIVE | SKF_CONFIRMHOTKEY | SKF_HOTKEYSOUND |
                                                    SKF_INDICATOR | SKF_AUDIBLEFEEDBACK | SKF_TRISTATE | SKF_TWOKEYSOFF};

// Starts video if needed. The cap keeps every index below this count valid in s_aMonitors; without
// video the count is 0.
int NumDisplays()
{
  if (!Win32Window::EnsureVideo()) return 0;
  int iCount = SDL_GetNumVideoDisplays();
  if (iCount < 0) return 0;
  return iCount < kMaxMonitors ? iCount : kMaxMonitors;
}

// Right and bottom lie one past the last pixel: x 1920 with width 1280 gives right 3200.
void ToRect(const SDL_Rect& a_rFrom, RECT* a_pTo)
{
  a_pTo->left = a_rFrom.x;
  a_pTo->top = a_rFrom.y;
  a_pTo->right = a_rFrom.x + a_rFrom.w;
  a_pTo->bottom = a_rFrom.y + a_rFrom.h;
}

// Smallest rectangle around all displays. With one at 0 to 1920 and another to its left at -1280
// to 0, left is -1280 and the width 3200. All zero when no display can be read.
RECT VirtualScreen()
{
  RECT oUnion = {0, 0, 0, 0};
  bool bAny = false;
  int iCount = NumDisplays();
  for (int i = 0; i < iCount; i++)
  {
    RECT oRect;
    if (!Win32Window::GetDisplayRect(i, &oRect)) continue;
    // The first rectangle is taken over whole; merging it with the zero start value would drag the
    // origin into the union.
    if (!bAny)
    {
      oUnion = oRect;
      bAny = true;
      continue;
    }
    if (oRect.left < oUnion.left) oUnion.left = oRect.left;
    if (oRect.top < oUnion.top) oUnion.top = oRect.top;
    if (oRect.right > oUnion.right) oUnion.right = oRect.right;
    if (oRect.bottom > oUnion.bottom) oUnion.bottom = oRect.bottom;
  }
  return oUnion;
}

// Display index from a name as MONITORINFOEXA gives it ("\\.\DISPLAYn").
int DisplayFromName(const char* a_szName)
{
  // A null name means the first display; -1 marks a name that does not match.
  if (!a_szName) return 0;
  const char* szPrefix = "\\\\.\\DISPLAY";
  size_t uiPrefix = strlen(szPrefix);
  if (strncmp(a_szName, szPrefix, uiPrefix) != 0) return -1;
  const char* szNumber = a_szName + uiPrefix;
  // Numbers start at 1 without leading zeros, so DISPLAY0 and DISPLAY01 are refused.
  if (*szNumber < '1' || *szNumber > '9') return -1;
  int iNumber = 0;
  for (; *szNumber >= '0' && *szNumber <= '9'; szNumber++)
  {
    iNumber = iNumber * 10 + (*szNumber - '0');
    // Checked after each digit, so a long row of digits cannot overflow the int.
    if (iNumber > kMaxMonitors) return -1;
  }
  if (*szNumber != '\0') return -1;
  return iNumber - 1;
}

}  // namespace

namespace Win32Window {

// SDL is tried once, on the first call. A failure is remembered and reported on stderr that one
// time; later calls return false without another attempt.
bool EnsureVideo()
{
  if (s_iVideoState == 0)
  {
    // Ctrl+C and SIGTERM keep their default meaning.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
    {
      s_iVideoState = 1;
    }
    else
    {
      s_iVideoState = -1;
      fprintf(stderr, "Win32 window layer: no video (%s)\n", SDL_GetError());
    }
  }
  return s_iVideoState > 0;
}

// Unlike EnsureVideo, never starts video itself.
bool IsVideoReady()
{
  return s_iVideoState > 0;
}

// On failure a_pRect is left unwritten, so callers must check the result.
bool GetDisplayRect(int a_iDisplay, RECT* a_pRect)
{
  SDL_Rect oBounds;
  if (!EnsureVideo() || SDL_GetDisplayBounds(a_iDisplay, &oBounds) != 0) return false;
  ToRect(oBounds, a_pRect);
  return true;
}

bool GetDisplayWorkRect(int a_iDisplay, RECT* a_pRect)
{
  SDL_Rect oBounds;
  // When SDL cannot tell the usable area, the full display bounds stand in for it.
  if (!EnsureVideo() || SDL_GetDisplayUsableBounds(a_iDisplay, &oBounds) != 0) return GetDisplayRect(a_iDisplay, a_pRect);
  ToRect(oBounds, a_pRect);
  return true;
}

// Treats each byte as the Latin-1 character of the same number, so two UTF-8 bytes are the most
// one needs: 0xE9 becomes 0xC3 0xA9. Null gives an empty string.
std::string AnsiToUtf8(const char* a_szText)
{
  std::string oOut;
  if (!a_szText) return oOut;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(a_szText); *p; p++)
  {
    if (*p < 0x80)
    {
      oOut += char(*p);
    }
    else
    {
      oOut += char(0xC0 | (*p >> 6));
      oOut += char(0x80 | (*p & 0x3F));
    }
  }
  return oOut;
}

// Reverse of AnsiToUtf8. A character above 0xFF has no single-byte form and becomes one question
// mark: 0xE2 0x82 0xAC decodes to 0x20AC and yields '?'.
std::string Utf8ToAnsi(const char* a_szText)
{
  std::string oOut;
  if (!a_szText) return oOut;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(a_szText);
  while (*p)
  {
    unsigned uiLead = *p++;
    unsigned uiCode;
    int iFollow;
    if (uiLead < 0x80)
    {
      uiCode = uiLead;
      iFollow = 0;
    }
    else if ((uiLead & 0xE0) == 0xC0)
    {
      uiCode = uiLead & 0x1F;
      iFollow = 1;
    }
    else if ((uiLead & 0xF0) == 0xE0)
    {
      uiCode = uiLead & 0x0F;
      iFollow = 2;
    }
    else if ((uiLead & 0xF8) == 0xF0)
    {
      uiCode = uiLead & 0x07;
      iFollow = 3;
    }
    else
    {
      oOut += '?';
      continue;
    }
    bool bValid = true;
    for (int i = 0; i < iFollow; i++)
    {
      // The terminator fails this test as well, so a sequence cut short never reads past the end.
      // The offending byte is not consumed and starts the next round: 0xC3 0x41 gives '?' and then
      // 'A'.
      if ((*p & 0xC0) != 0x80)
      {
        bValid = false;
        break;
      }
      uiCode = (uiCode << 6) | (*p++ & 0x3F);
    }
    oOut += (bValid && uiCode <= 0xFF) ? char(uiCode) : '?';
  }
  return oOut;
}

}  // namespace Win32Window

// Grows a client rectangle to the window around it. For 0, 0, 800, 600 with caption and thick
// frame the result is -4, -27, 804, 604; a menu moves the top to -47.
BOOL AdjustWindowRectEx(RECT* a_pRect, DWORD a_uiStyle, BOOL a_bMenu, DWORD a_uiExStyle)
{
  if (!a_pRect) return FALSE;
  int iFrame = 0;
  // The frame styles do not add up; the widest one present wins.
  if (a_uiStyle & WS_THICKFRAME)
    iFrame = kSizeFrame;
  else if ((a_uiStyle & WS_DLGFRAME) || (a_uiExStyle & WS_EX_DLGMODALFRAME))
    iFrame = kFixedFrame;
  else if (a_uiStyle & WS_BORDER)
    iFrame = kBorder;
  if (a_uiExStyle & WS_EX_CLIENTEDGE) iFrame += kEdge;

  a_pRect->left -= iFrame;
  a_pRect->top -= iFrame;
  a_pRect->right += iFrame;
  a_pRect->bottom += iFrame;
  // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be set. A plain bit test
  // would give a merely bordered window a caption.
  if ((a_uiStyle & WS_CAPTION) == WS_CAPTION) a_pRect->top -= kCaptionHeight;
  if (a_bMenu) a_pRect->top -= kMenuHeight;
  return TRUE;
}

BOOL AdjustWindowRect(RECT* a_pRect, DWORD a_uiStyle, BOOL a_bMenu)
{
  return AdjustWindowRectEx(a_pRect, a_uiStyle, a_bMenu, 0);
}

int GetSystemMetrics(int a_iIndex)
{
  switch (a_iIndex)
  {
    case SM_CXSCREEN:
    case SM_CYSCREEN:
    {
      RECT oRect;
      // Size of display 0, or 0 when there is no video.
      if (!Win32Window::GetDisplayRect(0, &oRect)) return 0;
      return a_iIndex == SM_CXSCREEN ? oRect.right - oRect.left : oRect.bottom - oRect.top;
    }
    // Negative when a display lies left of the first one, so a caller cannot take it as an error.
    case SM_XVIRTUALSCREEN: return VirtualScreen().left;
    case SM_YVIRTUALSCREEN: return VirtualScreen().top;
    case SM_CXVIRTUALSCREEN:
    {
      RECT oRect = VirtualScreen();
      return oRect.right - oRect.left;
    }
    case SM_CYVIRTUALSCREEN:
    {
      RECT oRect = VirtualScreen();
      return oRect.bottom - oRect.top;
    }
    case SM_CMONITORS: return NumDisplays();
    case SM_CYCAPTION: return kCaptionHeight;
    case SM_CXBORDER:
    case SM_CYBORDER: return kBorder;
    case SM_CXFIXEDFRAME:
    case SM_CYFIXEDFRAME: return kFixedFrame;
    case SM_CXSIZEFRAME:
    case SM_CYSIZEFRAME: return kSizeFrame;
    case SM_CXEDGE:
    case SM_CYEDGE: return kEdge;
    case SM_CYMENU: return kMenuHeight;
    case SM_MOUSEPRESENT:
    case SM_MOUSEWHEELPRESENT: return 1;
    case SM_CMOUSEBUTTONS: return 5;
    // An index not listed here reads as 0, the same value as a failed query.
    default: return 0;
  }
}

// Finds the display SDL places the window on. The desktop window counts as being on display 0.
HMONITOR MonitorFromWindow(HWND a_hWnd, DWORD a_uiFlags)
{
  if (NumDisplays() == 0) return nullptr;
  SDL_Window* pWindow = Win32Layer::GetSDLWindow(a_hWnd);
  if (pWindow)
  {
    int iDisplay = SDL_GetWindowDisplayIndex(pWindow);
    // SDL may report an error or an index beyond the table; both fall through to the default
    // chosen by the flags.
    if (iDisplay >= 0 && iDisplay < NumDisplays()) return &s_aMonitors[iDisplay];
  }
  else if (a_hWnd == GetDesktopWindow())
  {
    return &s_aMonitors[0];
  }
  // Every other flag value falls back to display 0; no nearest display is worked out.
  if (a_uiFlags == MONITOR_DEFAULTTONULL) return nullptr;
  return &s_aMonitors[0];
}

BOOL GetMonitorInfoA(HMONITOR a_hMonitor, MONITORINFO* a_pInfo)
{
  int iDisplay = Win32Layer::GetDisplayOfMonitor(a_hMonitor);
  if (iDisplay < 0 || !a_pInfo) return FALSE;
  // The caller must set cbSize beforehand. It tells which of the two structures was passed, and
  // the device name is written only for the larger one.
  if (a_pInfo->cbSize != sizeof(MONITORINFO) && a_pInfo->cbSize != sizeof(MONITORINFOEXA)) return FALSE;
  if (!Win32Window::GetDisplayRect(iDisplay, &a_pInfo->rcMonitor)) return FALSE;
  Win32Window::GetDisplayWorkRect(iDisplay, &a_pInfo->rcWork);
  a_pInfo->dwFlags = iDisplay == 0 ? MONITORINFOF_PRIMARY : 0;
  if (a_pInfo->cbSize == sizeof(MONITORINFOEXA))
    snprintf(static_cast<MONITORINFOEXA*>(a_pInfo)->szDevice, CCHDEVICENAME, "\\\\.\\DISPLAY%d", iDisplay + 1);
  return TRUE;
}

BOOL EnumDisplaySettingsA(LPCSTR a_szDeviceName, DWORD a_uiModeNum, DEVMODEA* a_pMode)
{
  if (!a_pMode) return FALSE;
  int iDisplay = DisplayFromName(a_szDeviceName);
  if (iDisplay < 0 || iDisplay >= NumDisplays()) return FALSE;

  SDL_DisplayMode oMode;
  int iResult;
  if (a_uiModeNum == ENUM_CURRENT_SETTINGS)
    iResult = SDL_GetCurrentDisplayMode(iDisplay, &oMode);
  else if (a_uiModeNum == ENUM_REGISTRY_SETTINGS)
    iResult = SDL_GetDesktopDisplayMode(iDisplay, &oMode);
  else if (a_uiModeNum <= DWORD(INT_MAX))
    iResult = SDL_GetDisplayMode(iDisplay, int(a_uiModeNum), &oMode);
  else
    iResult = -1;
  if (iResult != 0) return FALSE;

  // The caller's size and driver-extra fields stay; the rest is ours.
  WORD uiSize = a_pMode->dmSize;
  WORD uiDriverExtra = a_pMode->dmDriverExtra;
  memset(a_pMode, 0, sizeof(*a_pMode));
  a_pMode->dmSize = uiSize;
  a_pMode->dmDriverExtra = uiDriverExtra;
  snprintf(reinterpret_cast<char*>(a_pMode->dmDeviceName), CCHDEVICENAME, "\\\\.\\DISPLAY%d", iDisplay + 1);
  a_pMode->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFLAGS | DM_DISPLAYFREQUENCY | DM_POSITION;
  // Counts storage, not colour bits: a format with 24 colour bits kept in 4 bytes reports 32.
  a_pMode->dmBitsPerPel = DWORD(SDL_BYTESPERPIXEL(oMode.format)) * 8;
  a_pMode->dmPelsWidth = DWORD(oMode.w);
  a_pMode->dmPelsHeight = DWORD(oMode.h);
  a_pMode->dmDisplayFrequency = DWORD(oMode.refresh_rate);
  RECT oBounds;
  // If the bounds cannot be read, the position keeps the zeros from the memset and the call still
  // succeeds.
  if (Win32Window::GetDisplayRect(iDisplay, &oBounds))
  {
    a_pMode->dmPosition.x = oBounds.left;
    a_pMode->dmPosition.y = oBounds.top;
  }
  return TRUE;
}

BOOL SystemParametersInfoA(UINT a_uiAction, UINT, PVOID a_pParam, UINT)
{
  switch (a_uiAction)
  {
    case SPI_GETSTICKYKEYS:
    case SPI_SETSTICKYKEYS:
    {
      STICKYKEYS* pKeys = static_cast<STICKYKEYS*>(a_pParam);
      // The caller fills in cbSize for reading as well as writing; a mismatch changes nothing.
      if (!pKeys || pKeys->cbSize != sizeof(STICKYKEYS)) return FALSE;
      if (a_uiAction == SPI_GETSTICKYKEYS)
        pKeys->dwFlags = s_oStickyKeys.dwFlags;
      else
        s_oStickyKeys.dwFlags = pKeys->dwFlags;
      return TRUE;
    }
    default: return FALSE;
  }
}

namespace Win32Layer {

// Checks the table's range only, so an index with no display connected still gets a handle;
// GetMonitorInfoA then fails on it if SDL has no bounds.
HMONITOR GetMonitorOfDisplay(int a_iDisplay)
{
  if (a_iDisplay < 0 || a_iDisplay >= kMaxMonitors) return nullptr;
  return &s_aMonitors[a_iDisplay];
}

int GetDisplayOfMonitor(HMONITOR a_hMonitor)
{
  // Compares addresses instead of reading through the handle, so null or a foreign value simply
  // gives -1.
  for (int i = 0; i < kMaxMonitors; i++)
    if (a_hMonitor == &s_aMonitors[i]) return i;
  return -1;
}

}  // namespace Win32Layer
