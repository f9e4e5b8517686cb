#include "HUD/AHudElement.h"

using namespace Vorlen;

TDEFINE_CLASS(AHudElement, TObject, 0, 1)
