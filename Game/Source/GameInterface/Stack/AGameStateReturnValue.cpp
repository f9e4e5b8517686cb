/*
 * Registers an empty TObject subclass with the engine's class system.
 */
#include "GameInterface/Stack/AGameStateReturnValue.h"

using namespace Vorlen;

TDEFINE_CLASS(AGameStateReturnValue, TObject, 0, 1)
