#include "Cameras/AMultiCameraHelper.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AMultiCameraHelper, ACameraHelper, 0, 1)
