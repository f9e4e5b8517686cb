#include "Cameras/ABikePhysicsCameraHelper.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(ABikePhysicsCameraHelper, ACameraHelper, 0, 1)
