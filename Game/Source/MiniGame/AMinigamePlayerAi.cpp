/*
 * Holds the class record alone; the behaviour is inline in the header.
 */
#include "MiniGame/AMinigamePlayerAi.h"

using namespace Vorlen;

TDEFINE_CLASS(AMinigamePlayerAi, TObject, 0, 1)
