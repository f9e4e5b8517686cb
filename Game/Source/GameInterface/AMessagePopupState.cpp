/*
 * Holds only the class definition; the pop-up's behaviour comes from APstlMenuState.
 */
#include "GameInterface/AMessagePopupState.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AMessagePopupState, APstlMenuState, 0, 1)
