#include "Assets/AModelLoader.h"

using namespace Vorlen;

TDEFINE_CLASS(AModelLoader, TObject, 0, 1)
