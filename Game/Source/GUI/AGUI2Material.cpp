/*
 * Defines the class data that AGUI2Material declares, with TMaterial as parent.
 */
#include "GUI/AGUI2Material.h"

using namespace Vorlen;

TDEFINE_CLASS(AGUI2Material, TMaterial, 0, 1)
