/*
 * Holds just the class record, since the factory's operations are pure virtual.
 */
#include "TGUI/TGUITextureFactory.h"

namespace Vorlen {

TDEFINE_CLASS_NORUNTIME(TGUITextureFactory, TObject, 0, 1)

}  // namespace Vorlen
