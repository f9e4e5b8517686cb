#include "Cameras/ASSeqCameraHelper.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(ASSeqCameraHelper, ACameraHelper, 0, 1)
