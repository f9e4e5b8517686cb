// The Direct3D 8 mesh class of the line shader: adds nothing; created by
// class in zeroed storage.
#pragma once

#include "Render/ALineMesh.h"

class ALineMeshHAL : public ALineMesh
{
  TDECLARE_CLASS(ALineMeshHAL, ALineMesh)
};
