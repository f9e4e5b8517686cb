#include "Cameras/AConversationCameraHelper.h"

using namespace Vorlen;

TDEFINE_CLASS(AConversationCameraHelper, ACameraHelper, 0, 1)
