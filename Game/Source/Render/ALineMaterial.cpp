/*
 * Supplies the class registration that ALineMaterial declares in its header.
 */
#include "Render/ALineMaterial.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(ALineMaterial, TMaterial, 0, 1)
