// An animation function whose shape is fmod(x, 1) * 2 - 1: rising from -1 towards 1 over each unit of x.
#pragma once

#include "TGUI/TGUIFunction.h"

namespace Vorlen {

class TGUISawtoothFunction : public TGUIFunction
{
  TDECLARE_CLASS(TGUISawtoothFunction, TGUIFunction)

public:
  TGUISawtoothFunction() = default;
  TGUISawtoothFunction(TFLOAT a_fFrequency, TFLOAT a_fPhase, TFLOAT a_fScale, TFLOAT a_fOffset)
      : TGUIFunction(a_fFrequency, a_fPhase, a_fScale, a_fOffset)
  {
  }

  TGUIFunction* Clone() const override { return new TGUISawtoothFunction(*this); }
  TFLOAT EvaluateShape(TFLOAT a_fX) const override;
};

}  // namespace Vorlen
