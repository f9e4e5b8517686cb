/*
 * Registers AUnitProxy with the class system, directly under TObject.
 */
#include "Units/AUnitProxy.h"

using namespace Vorlen;

TDEFINE_CLASS(AUnitProxy, TObject, 0, 1)
