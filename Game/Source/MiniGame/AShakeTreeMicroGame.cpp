/*
 * Holds only the class definition that pairs with the header's TDECLARE_CLASS.
 */
#include "MiniGame/AShakeTreeMicroGame.h"

using namespace Vorlen;

TDEFINE_CLASS(AShakeTreeMicroGame, AGameState, 1, 0)
