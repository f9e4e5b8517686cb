#include "Helpers/ATreasureManager.h"

using namespace Vorlen;

TDEFINE_CLASS(ATreasureManager, TObject, 1, 0)
