// The component that draws a column of five pieces.
// Least version: only what its callers need so far.
#pragma once

#include "TGUI/TGUIComponent.h"

namespace Vorlen {

class TGUIStretch5x1Component : public TGUIComponent
{
  TDECLARE_CLASS(TGUIStretch5x1Component, TGUIComponent)

public:
  TGUIStretch5x1Component() = default;
};

}  // namespace Vorlen
