/*
 * Defines the engine class information for the chase state, an AMiniGameState.
 */
#include "MiniGame/ACarChaseMiniGameState.h"

using namespace Vorlen;

TDEFINE_CLASS(ACarChaseMiniGameState, AMiniGameState, 0, 1)
