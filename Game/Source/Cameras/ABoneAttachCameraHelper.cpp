#include "Cameras/ABoneAttachCameraHelper.h"

using namespace Vorlen;

TDEFINE_CLASS(ABoneAttachCameraHelper, ACameraHelper, 0, 1)
