/*
 * Registers AUnitActor with the engine's class system as a child of AAnimatedUnit.
 */
#include "Units/AUnitActor.h"

using namespace Vorlen;

TDEFINE_CLASS(AUnitActor, AAnimatedUnit, 1, 1)
