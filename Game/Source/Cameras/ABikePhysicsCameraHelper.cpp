#include "Cameras/ABikePhysicsCameraHelper.h"

using namespace Vorlen;

TDEFINE_CLASS(ABikePhysicsCameraHelper, ACameraHelper, 0, 1)
