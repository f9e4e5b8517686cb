// The Direct3D 8 effects mesh: queues a render packet for each visible
// instance that has a skeleton instance.
#pragma once

#include "Render/AFXMesh.h"

class AFXMeshHAL : public AFXMesh
{
  TDECLARE_CLASS(AFXMeshHAL, AFXMesh)

public:
  // Nothing without a skeleton instance in the current context. Otherwise
  // under the material (or its alpha-blend copy while the shader uses
  // copies and the context's alpha is below 1), with the context's
  // model-view matrix, skeleton, ambient colour and alpha and the render
  // interface's main light; the shader's world-view matrix becomes the
  // context's.
  Vorlen::TBOOL Render() override;
};
