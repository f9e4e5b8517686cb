/*
 * Defines the pen character's class, with AAnimatedUnit as its base.
 */
#include "Units/MiniGameUnits/AChasingChicksOrla.h"

TDEFINE_CLASS(AChasingChicksOrla, AAnimatedUnit, 0, 1)
