// The Direct3D 8 world mesh: queues a render packet for each visible
// instance.
#pragma once

#include "Render/AWorldMesh.h"

class AWorldMeshHAL : public AWorldMesh
{
  TDECLARE_CLASS(AWorldMeshHAL, AWorldMesh)

public:
  // With the current context's model-view matrix and alpha 1, under the
  // material, or its alpha-blend copy while the shader uses copies and the
  // context's alpha is below 1.
  Vorlen::TBOOL Render() override;
};
