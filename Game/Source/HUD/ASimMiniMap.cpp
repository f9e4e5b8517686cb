#include "HUD/ASimMiniMap.h"

using namespace Vorlen;

TDEFINE_CLASS_NOCREATE(ASimMiniMap)
TDEFINE_CLASS_NOINIT(ASimMiniMap)
TDEFINE_CLASS_RECORD(ASimMiniMap, AHudElement, 0, 1)
