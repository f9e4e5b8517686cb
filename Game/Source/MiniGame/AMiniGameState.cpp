#include "MiniGame/AMiniGameState.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AMiniGameState, AGameState, 0, 1)
