#include "Cameras/AProjectileFireCameraHelper.h"

using namespace Vorlen;

TDEFINE_CLASS(AProjectileFireCameraHelper, ACameraHelper, 0, 1)
