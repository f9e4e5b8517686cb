#include "TGUI/TGUIScreen.h"

namespace Vorlen {

TDEFINE_CLASS_NORUNTIME(TGUIScreen, TGUIWidget, 0, 1)

}  // namespace Vorlen
