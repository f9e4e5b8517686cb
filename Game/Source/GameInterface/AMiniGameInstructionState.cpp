/*
 * Holds only the class definition; the header has the rest.
 */
#include "GameInterface/AMiniGameInstructionState.h"

using namespace Vorlen;

TDEFINE_CLASS(AMiniGameInstructionState, AGameState, 0, 1)
