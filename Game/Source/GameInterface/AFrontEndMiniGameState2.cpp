/*
 * Defines the class data for a menu without items yet.
 */
#include "GameInterface/AFrontEndMiniGameState2.h"

using namespace Vorlen;

TDEFINE_CLASS(AFrontEndMiniGameState2, APstlMenuState, 0, 1)
