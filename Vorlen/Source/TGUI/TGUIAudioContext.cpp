/*
 * Defines the class record that places the audio context under TObject.
 */
#include "TGUI/TGUIAudioContext.h"

namespace Vorlen {

TDEFINE_CLASS_NORUNTIME(TGUIAudioContext, TObject, 0, 1)

}  // namespace Vorlen
