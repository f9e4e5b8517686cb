/*
 * Defines the class record of the abstract sound factory interface.
 */
#include "TGUI/TGUISoundFactory.h"

namespace Vorlen {

TDEFINE_CLASS_NORUNTIME(TGUISoundFactory, TObject, 0, 1)

}  // namespace Vorlen
