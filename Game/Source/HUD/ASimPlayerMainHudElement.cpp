#include "HUD/ASimPlayerMainHudElement.h"

using namespace Vorlen;

TDEFINE_CLASS(ASimPlayerMainHudElement, AHudElement, 0, 1)
