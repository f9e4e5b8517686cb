#include "Player/APlayerProfileManager.h"

using namespace Vorlen;

TDEFINE_CLASS(APlayerProfileManager, TObject, 0, 1)
