#include "GameInterface/AStartMenuState.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AStartMenuState, APstlMenuState, 0, 1)
