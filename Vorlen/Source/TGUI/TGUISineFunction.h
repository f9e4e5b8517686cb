// An animation function whose shape is sin(x * pi): one period spans 2 units of x.
#pragma once

#include "TGUI/TGUIFunction.h"

namespace Vorlen {

class TGUISineFunction : public TGUIFunction
{
  TDECLARE_CLASS(TGUISineFunction, TGUIFunction)

public:
  TGUISineFunction() = default;
  TGUISineFunction(TFLOAT a_fFrequency, TFLOAT a_fPhase, TFLOAT a_fScale, TFLOAT a_fOffset)
      : TGUIFunction(a_fFrequency, a_fPhase, a_fScale, a_fOffset)
  {
  }

  TGUIFunction* Clone() const override { return new TGUISineFunction(*this); }
  TFLOAT EvaluateShape(TFLOAT a_fX) const override;
};

}  // namespace Vorlen
