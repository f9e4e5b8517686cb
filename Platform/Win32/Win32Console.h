// Win32 stand-in: the console. The console is the process's terminal:
// standard output and standard error are written through stdio, and text
// attributes become ANSI colour sequences where the stream is a terminal
// (plain text otherwise). The console window is a token that exists only
// while standard output is a terminal; it cannot be shown or hidden.
#pragma once

#include "Win32/Win32.h"

typedef short SHORT;

#define STD_INPUT_HANDLE ((DWORD)-10)
#define STD_OUTPUT_HANDLE ((DWORD)-11)
#define STD_ERROR_HANDLE ((DWORD)-12)

#define FOREGROUND_BLUE 0x0001
#define FOREGROUND_GREEN 0x0002
#define FOREGROUND_RED 0x0004
#define FOREGROUND_INTENSITY 0x0008
#define BACKGROUND_BLUE 0x0010
#define BACKGROUND_GREEN 0x0020
#define BACKGROUND_RED 0x0040
#define BACKGROUND_INTENSITY 0x0080

struct COORD
{
  SHORT X;
  SHORT Y;
};

struct SMALL_RECT
{
  SHORT Left;
  SHORT Top;
  SHORT Right;
  SHORT Bottom;
};

struct CONSOLE_SCREEN_BUFFER_INFO
{
  COORD dwSize;
  COORD dwCursorPosition;
  WORD wAttributes;
  SMALL_RECT srWindow;
  COORD dwMaximumWindowSize;
};
typedef CONSOLE_SCREEN_BUFFER_INFO* PCONSOLE_SCREEN_BUFFER_INFO;

// Handles of standard output and standard error (WriteFile writes and
// flushes); standard input has none here.
HANDLE GetStdHandle(DWORD a_uiStdHandle);
// The attributes are those last set (0x07 at start).
BOOL GetConsoleScreenBufferInfo(HANDLE a_hConsoleOutput, PCONSOLE_SCREEN_BUFFER_INFO a_pInfo);
BOOL SetConsoleTextAttribute(HANDLE a_hConsoleOutput, WORD a_uiAttributes);
HWND GetConsoleWindow();

namespace Win32Layer {

// Colour sequences on standard output and standard error: -1 where the
// stream is a terminal (the default), 0 never, 1 always.
void SetConsoleColours(int a_iMode);

}  // namespace Win32Layer
