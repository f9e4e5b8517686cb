// The component that draws wrapped multi-line text.
// Least version: only what its callers need so far.
#pragma once

#include "TGUI/TGUIComponent.h"

namespace Vorlen {

class TGUITextComponent : public TGUIComponent
{
  TDECLARE_CLASS(TGUITextComponent, TGUIComponent)

public:
  TGUITextComponent() = default;
};

}  // namespace Vorlen
