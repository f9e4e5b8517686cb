// The component that draws a single icon.
// Least version: only what its callers need so far.
#pragma once

#include "TGUI/TGUIComponent.h"

namespace Vorlen {

class TGUIIconComponent : public TGUIComponent
{
  TDECLARE_CLASS(TGUIIconComponent, TGUIComponent)

public:
  TGUIIconComponent() = default;
};

}  // namespace Vorlen
