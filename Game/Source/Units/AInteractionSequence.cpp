#include "Units/AInteractionSequence.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AInteractionSequence, TObject, 0, 1)
