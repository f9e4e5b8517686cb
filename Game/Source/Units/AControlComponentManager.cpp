#include "Units/AControlComponentManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AControlComponentManager, AUnitComponentManager, 0, 1)
