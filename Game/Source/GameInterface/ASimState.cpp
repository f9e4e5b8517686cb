#include "GameInterface/ASimState.h"

using namespace Vorlen;

TDEFINE_CLASS(ASimState, AGameState, 0, 1)
