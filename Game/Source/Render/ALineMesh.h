// The mesh class of the line shader: registered, adds nothing.
#pragma once

#include "Render/TMesh.h"

class ALineMesh : public Vorlen::TMesh
{
  TDECLARE_CLASS(ALineMesh, Vorlen::TMesh)
};
