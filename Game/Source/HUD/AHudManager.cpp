#include "HUD/AHudManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AHudManager, TTask, 0, 1)
