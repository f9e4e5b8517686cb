// Shared inside the window side of the Win32 stand-in; not for other code.
#pragma once

#include "Win32/Win32Window.h"

#include <string>

namespace Win32Window {

// Starts SDL's video the first time it is asked for; false when there is no
// video (reported once on stderr).
bool EnsureVideo();
// True once video has started; never starts it.
bool IsVideoReady();

// Screen rectangle of an SDL display; false when there is no such display.
bool GetDisplayRect(int a_iDisplay, RECT* a_pRect);
bool GetDisplayWorkRect(int a_iDisplay, RECT* a_pRect);

// Window text is Latin-1 on our side and UTF-8 on SDL's; characters beyond
// Latin-1 become '?'.
std::string AnsiToUtf8(const char* a_szText);
std::string Utf8ToAnsi(const char* a_szText);

// Key translation for the message pump: the virtual-key code, the PC scan
// code and the extended-key flag of an SDL key; false for keys Windows does
// not report.
bool TranslateKey(int a_iScancode, int a_iKeycode, bool a_bNumLock, UINT* a_pVirtualKey, UINT* a_pScanCode,
                  bool* a_pExtended);

}  // namespace Win32Window
