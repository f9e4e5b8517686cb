/*
 * Turns an opening progress from 0 to 1 into a size, moves that progress toward its target and
 * adds an optional pulse; the caller keeps the state.
 */
#include "GUI/AGUI2PopupOpening.h"

#include <cmath>

using namespace Vorlen;

namespace AGUI2PopupOpening {

namespace {
constexpr TFLOAT kPopupOpeningAngle = 2.3561945f;  // 3/4 pi
}

TFLOAT CurveFactor() { return 1.0f / CurveBase(); }

TFLOAT CurveBase()
{
  static const TFLOAT s_fBase = sinf(kPopupOpeningAngle);
  return s_fBase;
}

// Divided rather than multiplied by the factor, so that the open end is
// exactly 1.
TFLOAT Curve(TFLOAT a_fOpen) { return sinf(kPopupOpeningAngle * a_fOpen) / CurveBase(); }

void SetOption(TUINT32& a_ruiOptions, TFLOAT& a_rfPulsePhase, TINT32 a_iOption, TBOOL a_bOn)
{
  // Options are bit numbers, not masks: option 1 sets the value 2. Shifting by a number outside 0
  // to 31 would be undefined.
  if (a_iOption < 0 || a_iOption > 31) return;
  if (a_bOn)
    a_ruiOptions |= 1u << a_iOption;
  else
    a_ruiOptions &= ~(1u << a_iOption);
  if (a_iOption == TINT32(OPTION_PULSE)) a_rfPulsePhase = 1.0f;
}

TFLOAT Pulse(TUINT32 a_uiOptions, TFLOAT a_fOpen, TFLOAT a_fTarget, TFLOAT& a_rfPhase, TFLOAT a_fSpeed, TFLOAT a_fDeltaTime)
{
  // The exact comparison works because Advance lands on the target instead of stepping past it:
  // from 0.95 toward 1, a step of 0.1 gives 1.
  if (!(a_uiOptions & (1u << OPTION_PULSE)) || a_fOpen != a_fTarget) return 1.0f;
  a_rfPhase += a_fDeltaTime * a_fSpeed;
  return 1.0f + 0.1f * sinf(a_rfPhase);
}

TFLOAT Advance(TFLOAT a_fOpen, TFLOAT a_fTarget, TFLOAT a_fDeltaTime)
{
  const TFLOAT fStep = OPEN_RATE * a_fDeltaTime;
  TFLOAT fOpen = a_fOpen < a_fTarget ? (a_fOpen + fStep > a_fTarget ? a_fTarget : a_fOpen + fStep)
                                     : (a_fOpen - fStep < a_fTarget ? a_fTarget : a_fOpen - fStep);
  return fOpen < 0.0f ? 0.0f : (fOpen > 1.0f ? 1.0f : fOpen);
}

}  // namespace AGUI2PopupOpening
