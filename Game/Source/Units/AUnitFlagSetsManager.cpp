/*
 * Registers AUnitFlagSetsManager with the class system, directly under TObject.
 */
#include "Units/AUnitFlagSetsManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AUnitFlagSetsManager, TObject, 0, 1)
