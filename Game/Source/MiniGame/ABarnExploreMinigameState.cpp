/*
 * Defines the engine class information for a state derived from ASimState.
 */
#include "MiniGame/ABarnExploreMinigameState.h"

using namespace Vorlen;

TDEFINE_CLASS(ABarnExploreMinigameState, ASimState, 1, 0)
