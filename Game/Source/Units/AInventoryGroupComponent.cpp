#include "Units/AInventoryGroupComponent.h"

using namespace Vorlen;

TDEFINE_CLASS(AInventoryGroupComponent, AUnitComponent, 0, 1)
