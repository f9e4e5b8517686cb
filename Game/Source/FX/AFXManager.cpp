#include "FX/AFXManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AFXManager, TTask, 0, 1)
