/*
 * Holds the class definition; the variant accessors are inline in the header.
 */
#include "MiniGame/AUnitCarChaseCar.h"

TDEFINE_CLASS(AUnitCarChaseCar, AAnimatedUnit, 0, 1)
