#include "Units/ANPCBehaviourManager.h"

using namespace Vorlen;

TDEFINE_CLASS(ANPCBehaviourManager, TTask, 0, 1)
