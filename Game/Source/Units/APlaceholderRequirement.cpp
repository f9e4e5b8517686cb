/*
 * Defines the placeholder's class under AInteractionRequirement; its behaviour is all inline.
 */
#include "Units/APlaceholderRequirement.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(APlaceholderRequirement, AInteractionRequirement, 0, 1)
