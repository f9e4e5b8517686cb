// The component that draws a row of three pieces whose middle stretches.
// Least version: only what its callers need so far.
#pragma once

#include "TGUI/TGUIComponent.h"

namespace Vorlen {

class TGUIHorizontalTripletComponent : public TGUIComponent
{
  TDECLARE_CLASS(TGUIHorizontalTripletComponent, TGUIComponent)

public:
  TGUIHorizontalTripletComponent() = default;
};

}  // namespace Vorlen
