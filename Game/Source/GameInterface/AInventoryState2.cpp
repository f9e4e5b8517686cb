#include "GameInterface/AInventoryState2.h"

using namespace Vorlen;

TDEFINE_CLASS(AInventoryState2, AGameState, 0, 1)
