/*
 * Holds the shared area number, which starts as 0, the area above the loft floor.
 */
#include "Helpers/ABarnExploreArea.h"

Vorlen::TINT32 g_iBarnExploreArea = 0;
