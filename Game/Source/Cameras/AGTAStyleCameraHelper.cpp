#include "Cameras/AGTAStyleCameraHelper.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AGTAStyleCameraHelper, ACameraHelper, 0, 1)
