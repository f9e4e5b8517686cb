#include "Units/AInteractionManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AInteractionManager, TTask, 0, 1)
