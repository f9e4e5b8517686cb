/*
 * Defines the runtime class of the player's control component under AControlComponent.
 */
#include "Units/APlayerControlComponent.h"

using namespace Vorlen;

TDEFINE_CLASS(APlayerControlComponent, AControlComponent, 0, 1)
