/*
 * Holds just the class record of the abstract component manager base.
 */
#include "Units/Components/AUnitComponentManager.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AUnitComponentManager, TObject, 0, 1)
