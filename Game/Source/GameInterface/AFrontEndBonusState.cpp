/*
 * Defines the class data; the base supplies the menu's behaviour.
 */
#include "GameInterface/AFrontEndBonusState.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AFrontEndBonusState, APstlMenuState, 0, 1)
