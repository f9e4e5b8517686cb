#include "Cameras/ACameraHelper.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(ACameraHelper, TObject, 0, 1)
