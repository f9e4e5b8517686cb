/*
 * Defines the engine class information for the race state, an AMiniGameState.
 */
#include "MiniGame/ABikeRaceMicroGame.h"

using namespace Vorlen;

TDEFINE_CLASS(ABikeRaceMicroGame, AMiniGameState, 0, 1)
