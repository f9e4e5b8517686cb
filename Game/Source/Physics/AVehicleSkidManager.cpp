#include "Physics/AVehicleSkidManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AVehicleSkidManager, TTask, 0, 1)
