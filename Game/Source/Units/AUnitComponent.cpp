/*
 * Registers AUnitComponent, the base class of unit components, under TObject.
 */
#include "Units/AUnitComponent.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AUnitComponent, TObject, 0, 1)
