/*
 * Tells whether a fade is still running and blends its colour from the elapsed time.
 */
#include "GUI/AFade.h"

using namespace Vorlen;

// Each notifying call after the end throws the event again.
TBOOL AFade::IsRunning(TBOOL a_bNotify)
{
  if (m_fElapsed < m_fDuration) return TTRUE;
  if (a_bNotify)
  {
    TBOOL bPayload = TFALSE;
    m_oEndEmitter.Throw(&bPayload);
  }
  return TFALSE;
}

void AFade::GetCurrentColour(Colour& a_rOut) const
{
  const TFLOAT t = m_fDuration > 0.0f ? m_fElapsed / m_fDuration : 1.0f;
  auto fnByte = [t](TUINT8 a_uiFrom, TUINT8 a_uiTo) {
    const TFLOAT fFrom = TFLOAT(a_uiFrom) / 255.0f, fTo = TFLOAT(a_uiTo) / 255.0f;
    TFLOAT fValue = (fFrom + (fTo - fFrom) * t) * 255.0f;
    // Elapsed time can pass the duration: 0 to 255 at t = 1.2 gives 306, too large for a byte.
    if (fValue < 0.0f) fValue = 0.0f;
    if (fValue > 255.0f) fValue = 255.0f;
    return TUINT8(fValue);
  };
  a_rOut = Colour(fnByte(m_oFrom.m_uiAlpha, m_oTo.m_uiAlpha), fnByte(m_oFrom.m_uiRed, m_oTo.m_uiRed), fnByte(m_oFrom.m_uiGreen, m_oTo.m_uiGreen),
                  fnByte(m_oFrom.m_uiBlue, m_oTo.m_uiBlue));
}
