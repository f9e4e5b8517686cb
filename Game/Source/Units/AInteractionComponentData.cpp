/*
 * Supplies the class definition of the interaction component data type.
 */
#include "Units/AInteractionComponentData.h"

using namespace Vorlen;

TDEFINE_CLASS(AInteractionComponentData, AUnitStaticData, 0, 1)
