/*
 * Defines the runtime class of the speech activity under AInteractionActivity.
 */
#include "Units/ASpeechActivity.h"

using namespace Vorlen;

TDEFINE_CLASS(ASpeechActivity, AInteractionActivity, 0, 1)
