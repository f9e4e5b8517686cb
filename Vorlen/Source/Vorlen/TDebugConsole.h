// The application's companion for its console. Here the console is the
// process's terminal: it is "created" when standard output is a terminal,
// has no window of its own, and cannot be hidden; Show only keeps the state.
#pragma once

#include "Platform/Win32/Win32.h"
#include "Core/Types.h"

namespace Vorlen {

class TDebugConsole
{
public:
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

private:
  TBOOL m_bVisible;
  TBOOL m_bCreated;
  HWND m_hWnd;
};

}  // namespace Vorlen
