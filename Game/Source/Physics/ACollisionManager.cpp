#include "Physics/ACollisionManager.h"

using namespace Vorlen;

TDEFINE_CLASS(ACollisionManager, TTask, 0, 1)
