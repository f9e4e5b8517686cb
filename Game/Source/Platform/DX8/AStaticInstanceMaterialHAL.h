// The Direct3D 8 static-instance material: binds its first texture and sets
// the blend state of its mode; every mode writes depth.
#pragma once

#include "Render/AStaticInstanceMaterial.h"

class AStaticInstanceMaterialHAL : public AStaticInstanceMaterial
{
  TDECLARE_CLASS(AStaticInstanceMaterialHAL, AStaticInstanceMaterial)

public:
  // Deregisters a registered material.
  ~AStaticInstanceMaterialHAL() override;

  void OnDestroy() override;
  void PreRender() override;
  void PostRender() override;
};
