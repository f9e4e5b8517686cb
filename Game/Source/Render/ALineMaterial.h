// The material class of the line shader: registered, adds nothing.
#pragma once

#include "Render/TMaterial.h"

class ALineMaterial : public Vorlen::TMaterial
{
  TDECLARE_CLASS(ALineMaterial, Vorlen::TMaterial)
};
