#include "GameInterface/AHackedQuickSave.h"

using namespace Vorlen;

TDEFINE_CLASS(AHackedQuickSave, TObject, 0, 1)
