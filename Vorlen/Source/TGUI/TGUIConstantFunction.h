// An animation function whose shape is always 0, so the function's value is its offset.
#pragma once

#include "TGUI/TGUIFunction.h"

namespace Vorlen {

class TGUIConstantFunction : public TGUIFunction
{
  TDECLARE_CLASS(TGUIConstantFunction, TGUIFunction)

public:
  TGUIConstantFunction() = default;
  TGUIConstantFunction(TFLOAT a_fFrequency, TFLOAT a_fPhase, TFLOAT a_fScale, TFLOAT a_fOffset)
      : TGUIFunction(a_fFrequency, a_fPhase, a_fScale, a_fOffset)
  {
  }

  TGUIFunction* Clone() const override { return new TGUIConstantFunction(*this); }
  TFLOAT EvaluateShape(TFLOAT a_fX) const override;
};

}  // namespace Vorlen
