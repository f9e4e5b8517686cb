/*
 * Puts two handle objects, one over stdout and one over stderr, behind the console calls, so
 * ordinary handle functions reach the terminal through them. The first GetStdHandle call creates
 * both; later calls resolve the handle back to its stream object. Each stream remembers its last
 * attributes, while the colour mode is shared by both and is read again at every attribute change.
 * Text and colour sequences go through the same stdio stream, which keeps them in the order of the
 * calls.
 */
#include "Win32/Win32Console.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>

#include "Win32/Win32Handle.h"

namespace {

const WORD kDefaultAttributes = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;

std::atomic<int> s_iColourMode(-1);

class ConsoleStream : public Win32Layer::KernelObject
{
public:
  explicit ConsoleStream(FILE* a_pStream) : m_pStream(a_pStream), m_uiAttributes(kDefaultAttributes) {}

  BOOL Write(LPCVOID a_pBuffer, DWORD a_uiBytes, LPDWORD a_pWritten) override
  {
    size_t uiWritten = fwrite(a_pBuffer, 1, a_uiBytes, m_pStream);
    // Flushed at each write, since stdio would otherwise hold the text back when the stream is a
    // file or a pipe.
    fflush(m_pStream);
    if (a_pWritten) *a_pWritten = DWORD(uiWritten);
    if (uiWritten != a_uiBytes)
    {
      SetLastError(ERROR_NO_DATA);
      return FALSE;
    }
    return TRUE;
  }

  bool UsesColours() const
  {
    int iMode = s_iColourMode.load(std::memory_order_relaxed);
    if (iMode >= 0) return iMode != 0;
    return isatty(fileno(m_pStream)) != 0;
  }

  void SetAttributes(WORD a_uiAttributes)
  {
    // Stored before the colour test, so GetConsoleScreenBufferInfo reports the value even when no
    // sequence is written.
    m_uiAttributes.store(a_uiAttributes, std::memory_order_relaxed);
    if (!UsesColours()) return;
    // Windows colour bits (blue 1, green 2, red 4) in ANSI order (red 1,
    // green 2, blue 4); the start attributes give the terminal's own colours.
    char szSequence[32];
    if (a_uiAttributes == kDefaultAttributes)
    {
      snprintf(szSequence, sizeof(szSequence), "\x1b[0m");
    }
    else
    {
      auto Ansi = [](unsigned a_uiBits) { return ((a_uiBits & 4) ? 1 : 0) | (a_uiBits & 2) | ((a_uiBits & 1) ? 4 : 0); };
      // Swaps the red and blue bits. Attribute 0x0C (intense red on black) gives 90 + 1 and 40 +
      // 0, so "0;91;40"; the leading 0 clears the previous colours first.
      int iForeground = ((a_uiAttributes & FOREGROUND_INTENSITY) ? 90 : 30) + Ansi(a_uiAttributes & 7);
      int iBackground = ((a_uiAttributes & BACKGROUND_INTENSITY) ? 100 : 40) + Ansi((a_uiAttributes >> 4) & 7);
      snprintf(szSequence, sizeof(szSequence), "\x1b[0;%d;%dm", iForeground, iBackground);
    }
    fputs(szSequence, m_pStream);
    fflush(m_pStream);
  }

  WORD GetAttributes() const { return m_uiAttributes.load(std::memory_order_relaxed); }
  FILE* Stream() const { return m_pStream; }

private:
  FILE* m_pStream;
  std::atomic<WORD> m_uiAttributes;
};

HANDLE s_hOutput = nullptr;
HANDLE s_hError = nullptr;
std::once_flag s_oStreamsOnce;

void CreateStreams()
{
  s_hOutput = Win32Layer::RegisterHandle(new ConsoleStream(stdout));
  s_hError = Win32Layer::RegisterHandle(new ConsoleStream(stderr));
}

}  // namespace

HANDLE GetStdHandle(DWORD a_uiStdHandle)
{
  std::call_once(s_oStreamsOnce, CreateStreams);
  if (a_uiStdHandle == STD_OUTPUT_HANDLE) return s_hOutput;
  if (a_uiStdHandle == STD_ERROR_HANDLE) return s_hError;
  // Null here sets no error, unlike the unknown identifiers below.
  if (a_uiStdHandle == STD_INPUT_HANDLE) return nullptr;
  SetLastError(ERROR_INVALID_PARAMETER);
  return INVALID_HANDLE_VALUE;
}

BOOL GetConsoleScreenBufferInfo(HANDLE a_hConsoleOutput, PCONSOLE_SCREEN_BUFFER_INFO a_pInfo)
{
  Win32Layer::HandleRef<ConsoleStream> oStream(a_hConsoleOutput);
  if (!oStream) return FALSE;
  if (!a_pInfo)
  {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  SHORT iColumns = 80;
  SHORT iRows = 25;
  winsize oSize;
  // The ioctl fails on a redirected stream and may report zero sizes; 80 x 25 then stands.
  if (ioctl(fileno(oStream->Stream()), TIOCGWINSZ, &oSize) == 0 && oSize.ws_col > 0 && oSize.ws_row > 0)
  {
    iColumns = SHORT(oSize.ws_col);
    iRows = SHORT(oSize.ws_row);
  }
  a_pInfo->dwSize = {iColumns, iRows};
  a_pInfo->dwCursorPosition = {0, 0};
  a_pInfo->wAttributes = oStream->GetAttributes();
  // Right and bottom are inclusive: 80 x 25 gives 79 and 24.
  a_pInfo->srWindow = {0, 0, SHORT(iColumns - 1), SHORT(iRows - 1)};
  a_pInfo->dwMaximumWindowSize = {iColumns, iRows};
  return TRUE;
}

BOOL SetConsoleTextAttribute(HANDLE a_hConsoleOutput, WORD a_uiAttributes)
{
  Win32Layer::HandleRef<ConsoleStream> oStream(a_hConsoleOutput);
  if (!oStream) return FALSE;
  oStream->SetAttributes(a_uiAttributes);
  return TRUE;
}

HWND GetConsoleWindow()
{
  // A token that no window function knows: the terminal is not a window.
  static char s_cConsoleWindow;
  return isatty(STDOUT_FILENO) ? reinterpret_cast<HWND>(&s_cConsoleWindow) : nullptr;
}

namespace Win32Layer {

void SetConsoleColours(int a_iMode)
{
  // Folded to -1, 0 or 1, as UsesColours takes a negative mode as "ask the terminal".
  s_iColourMode.store(a_iMode < 0 ? -1 : (a_iMode ? 1 : 0), std::memory_order_relaxed);
}

}  // namespace Win32Layer
