/*
 * Defines the runtime class of the model helper task under TTask.
 */
#include "Units/ASimAnimModelHelperManager.h"

using namespace Vorlen;

TDEFINE_CLASS(ASimAnimModelHelperManager, TTask, 0, 1)
