// Frame time on the high-resolution performance counter.
#pragma once

#include "Core/Types.h"

namespace Vorlen {

class THPTimer
{
public:
  THPTimer() { Reset(); }
  ~THPTimer() { Reset(); }

  // Restarts the measure: the delta is 0 until the next Update.
  void Reset();
  // The delta becomes the time since the previous Update (or Reset).
  void Update();

  TFLOAT GetDelta() const { return m_fDelta; }
  TFLOAT GetCurrentSeconds() const { return m_fCurrentSeconds; }
  // The counter read now: its low 32 bits, or all of it.
  TUINT32 GetRaw32() const;
  TUINT64 GetRaw64() const;

private:
  TUINT64 m_uiFrequency;
  TFLOAT m_fCurrentSeconds = 0.0f;
  TUINT64 m_uiPrevious;
  TUINT64 m_uiCurrent;
  TFLOAT m_fDelta;
};

}  // namespace Vorlen
