#include "Helpers/ABikeManager.h"

using namespace Vorlen;

TDEFINE_CLASS(ABikeManager, TTask, 1, 0)
