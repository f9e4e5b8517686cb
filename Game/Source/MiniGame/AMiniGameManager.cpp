#include "MiniGame/AMiniGameManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AMiniGameManager, TTask, 1, 0)
