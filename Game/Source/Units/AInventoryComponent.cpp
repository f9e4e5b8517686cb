#include "Units/AInventoryComponent.h"

using namespace Vorlen;

TDEFINE_CLASS(AInventoryComponent, AUnitComponent, 0, 1)
