/*
 * Holds only the class definition matching the declaration in its header.
 */
#include "MiniGame/ATreasueHuntMicroGame.h"

using namespace Vorlen;

TDEFINE_CLASS(ATreasueHuntMicroGame, AGameState, 1, 0)
