/*
 * Defines the class data for a menu without items yet.
 */
#include "GameInterface/AFrontEndLanguageState.h"

using namespace Vorlen;

TDEFINE_CLASS(AFrontEndLanguageState, APstlMenuState, 0, 1)
