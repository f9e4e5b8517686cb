/*
 * Holds only the class registration; the header defines the rest inline.
 */
#include "Player/APlayerProfile.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(APlayerProfile, TObject, 0, 1)
