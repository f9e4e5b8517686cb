#include "Cameras/ASpeechCameraHelper.h"

using namespace Vorlen;

TDEFINE_CLASS(ASpeechCameraHelper, ACameraHelper, 0, 1)
