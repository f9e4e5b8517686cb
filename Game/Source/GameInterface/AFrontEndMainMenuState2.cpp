#include "GameInterface/AFrontEndMainMenuState2.h"

using namespace Vorlen;

TDEFINE_CLASS(AFrontEndMainMenuState2, APstlMenuState, 0, 1)
