#include "FX/AGameTimeFXManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AGameTimeFXManager, TTask, 0, 1)
