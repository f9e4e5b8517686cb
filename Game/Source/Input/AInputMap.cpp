#include "Input/AInputMap.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AInputMap, TObject, 0, 1)
