#include "Units/MiniGameUnits/AChasingChicksGame.h"

AChasingChicksGame* g_pChasingChicksGameData = TNULL;
