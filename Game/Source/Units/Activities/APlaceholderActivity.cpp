/*
 * Registers the placeholder's class in the form that refuses creation.
 */
#include "Units/Activities/APlaceholderActivity.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(APlaceholderActivity, AInteractionActivity, 0, 1)
