/*
 * Supplies the class definition of the activity base, below TObject.
 */
#include "Units/AInteractionActivity.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AInteractionActivity, TObject, 0, 1)
