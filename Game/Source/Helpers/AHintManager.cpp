#include "Helpers/AHintManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AHintManager, TTask, 0, 1)
