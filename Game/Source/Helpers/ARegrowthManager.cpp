#include "Helpers/ARegrowthManager.h"

using namespace Vorlen;

TDEFINE_CLASS(ARegrowthManager, TObject, 1, 0)
