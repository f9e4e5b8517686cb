#include "Units/AVisibleUnit.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AVisibleUnit, AUnit, 1, 1)
