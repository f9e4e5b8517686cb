#include "Units/AUnitManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AUnitManager, TTask, 4, 0)
