#include "Helpers/ASimPersistData.h"

using namespace Vorlen;

TDEFINE_CLASS(ASimPersistData, TObject, 0, 1)
