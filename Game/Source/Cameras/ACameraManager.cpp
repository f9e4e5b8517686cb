#include "Cameras/ACameraManager.h"

using namespace Vorlen;

TDEFINE_CLASS(ACameraManager, TTask, 0, 1)
