/*
 * Defines the class data; the reward accessors are inline in the header.
 */
#include "GameInterface/ABarnRewardState.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(ABarnRewardState, AGameState, 0, 1)
