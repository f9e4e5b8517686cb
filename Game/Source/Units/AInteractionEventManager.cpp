#include "Units/AInteractionEventManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AInteractionEventManager, TTask, 0, 1)
