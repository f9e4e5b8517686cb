/*
 * Registers the random source's class with the engine's type system, under the TObject base.
 */
#include "ARandom.h"

using namespace Vorlen;

TDEFINE_CLASS(ARandom, TObject, 0, 1)
