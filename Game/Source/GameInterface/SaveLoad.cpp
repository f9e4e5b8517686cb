/*
 * Registers SaveLoad with the class system, under AGameState.
 */
#include "GameInterface/SaveLoad.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(SaveLoad, AGameState, 0, 1)
