#include "Cameras/ASpeechCameraHelper.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(ASpeechCameraHelper, ACameraHelper, 0, 1)
