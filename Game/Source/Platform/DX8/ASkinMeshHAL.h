// The Direct3D 8 skin mesh: queues a render packet for each visible
// instance that has a skeleton instance.
#pragma once

#include "Render/ASkinMesh.h"

class ASkinMeshHAL : public ASkinMesh
{
  TDECLARE_CLASS(ASkinMeshHAL, ASkinMesh)

public:
  // Nothing without a skeleton instance in the current context. Otherwise
  // under the material (or its alpha-blend copy while the shader uses
  // copies and the context's alpha is below 1), with the context's
  // matrices, skeleton, ambient colour, alpha and shade, and the render
  // interface's main light; the shader's world-view and view-model matrices
  // become the context's.
  Vorlen::TBOOL Render() override;
};
