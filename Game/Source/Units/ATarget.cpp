/*
 * Defines the runtime class of the targets task under TTask.
 */
#include "Units/ATarget.h"

using namespace Vorlen;

TDEFINE_CLASS(ATarget, TTask, 0, 1)
