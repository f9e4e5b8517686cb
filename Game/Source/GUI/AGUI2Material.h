// The game's GUI material: what the GUI renderer makes for each texture it
// is asked to draw with.
#pragma once

#include "GUI/T2GUIMaterial.h"

class AGUI2Material : public Vorlen::T2GUIMaterial
{
  TDECLARE_CLASS(AGUI2Material, Vorlen::TMaterial)

public:
  AGUI2Material() = default;
  ~AGUI2Material() override = default;
};
