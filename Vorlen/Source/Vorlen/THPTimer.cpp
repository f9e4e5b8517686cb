/*
 * Measures the seconds between successive Update calls in performance counter ticks, scaled by the
 * tick frequency that Reset stores.
 */
#include "Vorlen/THPTimer.h"

#include "Win32/Win32.h"

namespace Vorlen {

void THPTimer::Reset()
{
  LARGE_INTEGER oValue;
  QueryPerformanceCounter(&oValue);
  m_uiCurrent = TUINT64(oValue.QuadPart);
  QueryPerformanceFrequency(&oValue);
  m_uiFrequency = TUINT64(oValue.QuadPart);
  m_uiPrevious = m_uiCurrent;
  m_fDelta = 0.0f;
}

void THPTimer::Update()
{
  LARGE_INTEGER oValue;
  QueryPerformanceCounter(&oValue);
  m_uiPrevious = m_uiCurrent;
  m_uiCurrent = TUINT64(oValue.QuadPart);
  const double dScale = 1.0 / double(m_uiFrequency);
  // Subtracting whole ticks before converting keeps short intervals precise at large counter
  // values: 160000 ticks at 10000000 per second give 0.016.
  m_fDelta = TFLOAT(double(m_uiCurrent - m_uiPrevious) * dScale);
  m_fCurrentSeconds = TFLOAT(double(m_uiCurrent) * dScale);
}

TUINT32 THPTimer::GetRaw32() const
{
  return TUINT32(GetRaw64());
}

TUINT64 THPTimer::GetRaw64() const
{
  LARGE_INTEGER oValue;
  QueryPerformanceCounter(&oValue);
  return TUINT64(oValue.QuadPart);
}

}  // namespace Vorlen
