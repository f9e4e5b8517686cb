/*
 * Prints log events to standard output in a colour chosen by level. The constructor looks up the
 * console window and connects a listener to the log emitter at priority 1; from then on a thrown
 * event reaches OnLogEvent synchronously. The visible state that Show keeps plays no part in the
 * printing.
 */
#include "Vorlen/TDebugConsole.h"

#include <cstdio>
#include <ctime>

#include "Vorlen/TDebug.h"
#include "Win32/Win32Console.h"

namespace Vorlen {

// Indexed by the numeric log type, so the rows must stay in the order of the LogType values.
const TUINT16 TDebugConsole::kLevelAttributes[TUtil::LogType_NUMOF] = {
    FOREGROUND_GREEN,                                                                      // Info
    FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_INTENSITY,                              // Warning
    FOREGROUND_RED | FOREGROUND_INTENSITY,                                                 // Error
    BACKGROUND_RED | FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_INTENSITY,             // Critical
};

TDebugConsole::TDebugConsole() : m_bVisible(TFALSE), m_bCreated(TFALSE), m_hWnd(TNULL)
{
  m_hWnd = FindConsoleWindow();
  m_bCreated = m_hWnd != TNULL;
  m_oLogListener.Connect(TUtil::GetLogEmitter(), this, OnLogEvent, 1);
}

HWND TDebugConsole::FindConsoleWindow()
{
  // The terminal stands in for the console window.
  return GetConsoleWindow();
}

TBOOL TDebugConsole::Show(TBOOL a_bShow)
{
  TBOOL bPrevious = m_bVisible;
  m_bVisible = a_bShow;
  return bPrevious;
}

TBOOL TDebugConsole::OnLogEvent(TDebugConsole*, TUtil*, TUtil::LogEvent* a_pLogEvent)
{
  TASSERT_TEXT(a_pLogEvent, "pLogEvent", "TASSERT");
  if (!a_pLogEvent) return TTRUE;

  HANDLE hOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO oInfo;
  const TBOOL bHaveInfo = GetConsoleScreenBufferInfo(hOutput, &oInfo) != FALSE;
  const TINT32 iType = a_pLogEvent->m_eType;
  // A type outside the table, such as LogType_NUMOF itself, prints in the current colour instead
  // of reading past the array.
  if (iType >= 0 && iType < TUtil::LogType_NUMOF) SetConsoleTextAttribute(hOutput, kLevelAttributes[iType]);

  char szTime[16];
  time_t iNow = time(TNULL);
  tm oLocal;
  localtime_r(&iNow, &oLocal);
  strftime(szTime, sizeof(szTime), "%H:%M:%S", &oLocal);

  const TUtil::VORLENParams& rParams = TUtil::GetVorlenParameters();
  TDebug_FinalPrintf("[%s] [%s/%s] [%s]: %s", szTime, rParams.szLogLabel1 ? rParams.szLogLabel1 : "",
                     rParams.szLogLabel2 ? rParams.szLogLabel2 : "", TUtil::LogTypeToString(a_pLogEvent->m_eType),
                     a_pLogEvent->m_szString ? a_pLogEvent->m_szString : "");
  // Buffered text has to go out before the attributes are restored, or it could appear in the
  // previous colour.
  fflush(stdout);

  if (bHaveInfo) SetConsoleTextAttribute(hOutput, oInfo.wAttributes);
  return TTRUE;
}

}  // namespace Vorlen
