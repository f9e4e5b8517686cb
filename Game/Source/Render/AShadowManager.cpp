#include "Render/AShadowManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AShadowManager, TObject, 0, 1)
