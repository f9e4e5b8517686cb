// The component that draws a row of five pieces.
// Least version: only what its callers need so far.
#pragma once

#include "TGUI/TGUIComponent.h"

namespace Vorlen {

class TGUIStretch1x5Component : public TGUIComponent
{
  TDECLARE_CLASS(TGUIStretch1x5Component, TGUIComponent)

public:
  TGUIStretch1x5Component() = default;
};

}  // namespace Vorlen
