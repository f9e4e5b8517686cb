#include "HUD/AInteractionHudElement.h"

using namespace Vorlen;

TDEFINE_CLASS(AInteractionHudElement, AHudElement, 0, 1)
