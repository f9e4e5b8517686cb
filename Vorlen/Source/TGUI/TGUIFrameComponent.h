// The component that draws a 3x3 frame whose corners keep their size.
// Least version: only what its callers need so far.
#pragma once

#include "TGUI/TGUIComponent.h"

namespace Vorlen {

class TGUIFrameComponent : public TGUIComponent
{
  TDECLARE_CLASS(TGUIFrameComponent, TGUIComponent)

public:
  TGUIFrameComponent() = default;
};

}  // namespace Vorlen
