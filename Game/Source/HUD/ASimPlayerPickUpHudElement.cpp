#include "HUD/ASimPlayerPickUpHudElement.h"

using namespace Vorlen;

TDEFINE_CLASS(ASimPlayerPickUpHudElement, AHudElement, 0, 1)
