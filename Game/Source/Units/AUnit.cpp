#include "Units/AUnit.h"

using namespace Vorlen;

TDEFINE_CLASS(AUnit, TObject, 2, 0)
