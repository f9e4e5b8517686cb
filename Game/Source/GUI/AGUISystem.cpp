#include "GUI/AGUISystem.h"

using namespace Vorlen;

TDEFINE_CLASS(AGUISystem, TTask, 0, 1)
