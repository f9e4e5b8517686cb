/*
 * Supplies the class registration that ALineMesh declares in its header.
 */
#include "Render/ALineMesh.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(ALineMesh, TMesh, 0, 1)
