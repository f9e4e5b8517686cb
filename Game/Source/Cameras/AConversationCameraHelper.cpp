#include "Cameras/AConversationCameraHelper.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AConversationCameraHelper, ACameraHelper, 0, 1)
