#include "TGUI/TGUIWindow.h"

namespace Vorlen {

TDEFINE_CLASS_NORUNTIME(TGUIWindow, TGUIWidget, 0, 1)

}  // namespace Vorlen
