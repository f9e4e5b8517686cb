/*
 * Registers AUnitPlayer with the class system as a child of AAnimatedUnit.
 */
#include "Units/AUnitPlayer.h"

using namespace Vorlen;

TDEFINE_CLASS(AUnitPlayer, AAnimatedUnit, 0, 1)
