#include "Player/APlayerManager.h"

using namespace Vorlen;

TDEFINE_CLASS(APlayerManager, TObject, 0, 1)
