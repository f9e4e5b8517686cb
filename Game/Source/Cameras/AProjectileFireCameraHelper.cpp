#include "Cameras/AProjectileFireCameraHelper.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AProjectileFireCameraHelper, ACameraHelper, 0, 1)
