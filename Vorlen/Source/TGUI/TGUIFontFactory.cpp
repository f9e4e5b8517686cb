/*
 * Registers the abstract font ID interface as a class under TObject.
 */
#include "TGUI/TGUIFontFactory.h"

namespace Vorlen {

TDEFINE_CLASS_NORUNTIME(TGUIFontFactory, TObject, 0, 1)

}  // namespace Vorlen
