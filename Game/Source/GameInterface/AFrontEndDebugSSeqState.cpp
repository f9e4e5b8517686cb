/*
 * Defines the class data; the behaviour is AGameState's own, unchanged.
 */
#include "GameInterface/AFrontEndDebugSSeqState.h"

using namespace Vorlen;

TDEFINE_CLASS(AFrontEndDebugSSeqState, AGameState, 0, 1)
