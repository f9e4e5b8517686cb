/*
 * Registers the collision data class as a kind of AUnitStaticData.
 */
#include "Units/AUnitCollisionComponentData.h"

using namespace Vorlen;

TDEFINE_CLASS(AUnitCollisionComponentData, AUnitStaticData, 0, 1)
