#include "MiniGame/ACoinPickupMicroGame.h"

using namespace Vorlen;

TDEFINE_CLASS(ACoinPickupMicroGame, AGameState, 1, 0)
