#include "HUD/ATerrainSectionHudElement.h"

using namespace Vorlen;

TDEFINE_CLASS(ATerrainSectionHudElement, AHudElement, 0, 1)
