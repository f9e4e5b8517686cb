#include "Vorlen/TDebugConsole.h"

#include <unistd.h>

namespace Vorlen {

TDebugConsole::TDebugConsole() : m_bVisible(TFALSE), m_bCreated(TFALSE), m_hWnd(TNULL)
{
  m_bCreated = isatty(STDOUT_FILENO) != 0;
}

TBOOL TDebugConsole::Show(TBOOL a_bShow)
{
  TBOOL bPrevious = m_bVisible;
  m_bVisible = a_bShow;
  return bPrevious;
}

}  // namespace Vorlen
