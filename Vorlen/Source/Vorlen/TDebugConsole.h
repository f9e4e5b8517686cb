// The application's companion for its console: every log line is also
// printed there, coloured by level. Here the console is the process's
// terminal: it is "created" when standard output is a terminal, has no
// window of its own and cannot be hidden; Show only keeps the state.
#pragma once

#include "Vorlen/TListener.h"
#include "Vorlen/TUtil.h"
#include "Win32/Win32.h"

namespace Vorlen {

class TDebugConsole
{
public:
  // Console text attributes of the four log levels.
  static const TUINT16 kLevelAttributes[TUtil::LogType_NUMOF];

  // Finds the console and listens to the log emitter.
  TDebugConsole();
  TDebugConsole(const TDebugConsole&) = delete;
  TDebugConsole& operator=(const TDebugConsole&) = delete;

  // Returns the previous visible state.
  TBOOL Show(TBOOL a_bShow);
  // Returns the new visible state.
  TBOOL Toggle()
  {
    Show(!m_bVisible);
    return m_bVisible;
  }

  TBOOL IsCreated() const { return m_bCreated; }
  TBOOL IsVisible() const { return m_bVisible; }

  // Prints "[time] [label1/label2] [level]: text" in the level's colour.
  static TBOOL OnLogEvent(TDebugConsole* a_pCaller, TUtil* a_pOwner, TUtil::LogEvent* a_pLogEvent);

private:
  static HWND FindConsoleWindow();

  TBOOL m_bVisible;
  TBOOL m_bCreated;
  HWND m_hWnd;
  TListener<TDebugConsole, TUtil, TUtil::LogEvent> m_oLogListener;
};

}  // namespace Vorlen
