#include "Platform/DX8/ASkinMaterialHAL.h"

using namespace Vorlen;

TDEFINE_CLASS(ASkinMaterialHAL, ASkinMaterial, 0, 1)
