#include "Platform/DX8/AWorldMaterialHAL.h"

using namespace Vorlen;

TDEFINE_CLASS(AWorldMaterialHAL, AWorldMaterial, 0, 1)
