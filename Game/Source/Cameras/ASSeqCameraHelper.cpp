#include "Cameras/ASSeqCameraHelper.h"

using namespace Vorlen;

TDEFINE_CLASS(ASSeqCameraHelper, ACameraHelper, 0, 1)
