#include "Helpers/AGateManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AGateManager, TObject, 1, 0)
