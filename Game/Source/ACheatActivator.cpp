#include "ACheatActivator.h"

using namespace Vorlen;

TDEFINE_CLASS(ACheatActivator, TObject, 0, 1)
