#include "Units/AInteractionComponent.h"

using namespace Vorlen;

TDEFINE_CLASS(AInteractionComponent, AUnitComponent, 2, 1)
