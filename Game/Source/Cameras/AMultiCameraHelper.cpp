#include "Cameras/AMultiCameraHelper.h"

using namespace Vorlen;

TDEFINE_CLASS(AMultiCameraHelper, ACameraHelper, 0, 1)
