#include "Helpers/AGameTimeManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AGameTimeManager, TTask, 1, 0)
