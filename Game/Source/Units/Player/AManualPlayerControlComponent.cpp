/*
 * Registers the class as a child of the simple player control.
 */
#include "Units/Player/AManualPlayerControlComponent.h"

using namespace Vorlen;

TDEFINE_CLASS(AManualPlayerControlComponent, ASimplePlayerControlComponent, 0, 1)
