/*
 * Supplies the class definition that matches the header's TDECLARE_CLASS.
 */
#include "GameInterface/ASleepCycleChooseState.h"

using namespace Vorlen;

TDEFINE_CLASS(ASleepCycleChooseState, AGameState, 0, 1)
