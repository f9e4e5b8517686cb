#include "Input/AInputHandler.h"

using namespace Vorlen;

TDEFINE_CLASS(AInputHandler, TTask, 0, 1)
