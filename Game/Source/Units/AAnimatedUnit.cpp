#include "Units/AAnimatedUnit.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AAnimatedUnit, AVisibleUnit, 1, 1)
