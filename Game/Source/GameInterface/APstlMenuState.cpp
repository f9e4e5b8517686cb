#include "GameInterface/APstlMenuState.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(APstlMenuState, AGameState, 0, 1)
