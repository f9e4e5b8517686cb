// The widget that is a top-level widget that groups focus (windows and dialogs).
// Least version: only what its callers need so far.
#pragma once

#include "TGUI/TGUIWidget.h"

namespace Vorlen {

class TGUIWindow : public TGUIWidget
{
  TDECLARE_CLASS(TGUIWindow, TGUIWidget)

public:
  TGUIWindow() = default;
};

}  // namespace Vorlen
