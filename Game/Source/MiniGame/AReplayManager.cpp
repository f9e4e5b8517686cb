#include "MiniGame/AReplayManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AReplayManager, TObject, 1, 0)
