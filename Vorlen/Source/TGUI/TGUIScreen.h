// The widget that is the top of a widget tree, which routes input and focus.
// Least version: only what its callers need so far.
#pragma once

#include "TGUI/TGUIWidget.h"

namespace Vorlen {

class TGUIScreen : public TGUIWidget
{
  TDECLARE_CLASS(TGUIScreen, TGUIWidget)

public:
  TGUIScreen() = default;
};

}  // namespace Vorlen
