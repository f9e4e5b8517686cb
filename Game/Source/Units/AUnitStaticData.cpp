/*
 * Registers AUnitStaticData, the base class of unit data records.
 */
#include "Units/AUnitStaticData.h"

using namespace Vorlen;

TDEFINE_CLASS(AUnitStaticData, TObject, 0, 1)
