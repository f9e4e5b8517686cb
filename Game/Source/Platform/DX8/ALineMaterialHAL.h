// The Direct3D 8 material class of the line shader: adds nothing; created
// by class in zeroed storage.
#pragma once

#include "Render/ALineMaterial.h"

class ALineMaterialHAL : public ALineMaterial
{
  TDECLARE_CLASS(ALineMaterialHAL, ALineMaterial)
};
