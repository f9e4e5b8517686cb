/*
 * Supplies the class definition of the activity message, below TObject.
 */
#include "Units/AInteractionActivityMessage.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AInteractionActivityMessage, TObject, 0, 1)
