/*
 * Gives the abstract message base its class record under TObject.
 */
#include "Units/Interaction/AInteractionActivityMessage.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AInteractionActivityMessage, TObject, 0, 1)
