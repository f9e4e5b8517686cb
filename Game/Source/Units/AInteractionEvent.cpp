/*
 * Supplies the class definition of the event base, below TObject.
 */
#include "Units/AInteractionEvent.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AInteractionEvent, TObject, 0, 1)
