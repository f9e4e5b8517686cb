// The component that draws a column of three pieces whose middle stretches.
// Least version: only what its callers need so far.
#pragma once

#include "TGUI/TGUIComponent.h"

namespace Vorlen {

class TGUIVerticalTripletComponent : public TGUIComponent
{
  TDECLARE_CLASS(TGUIVerticalTripletComponent, TGUIComponent)

public:
  TGUIVerticalTripletComponent() = default;
};

}  // namespace Vorlen
