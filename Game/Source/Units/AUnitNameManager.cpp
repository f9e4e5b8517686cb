/*
 * Registers AUnitNameManager with the class system, directly under TObject.
 */
#include "Units/AUnitNameManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AUnitNameManager, TObject, 1, 0)
