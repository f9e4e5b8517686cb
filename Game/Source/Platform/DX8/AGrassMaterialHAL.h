// The Direct3D 8 grass material: binds its first texture, which becomes the
// texture of the base pass, and sets the blend state of its mode.
#pragma once

#include "Render/AGrassMaterial.h"

namespace Vorlen {
class TTexture;
}

class AGrassMaterialHAL : public AGrassMaterial
{
  TDECLARE_CLASS(AGrassMaterialHAL, AGrassMaterial)

public:
  // Deregisters a registered material.
  ~AGrassMaterialHAL() override;

  void OnDestroy() override;
  void PreRender() override;
  void PostRender() override;

  // Texture slot 0 of the material whose PreRender ran last.
  static Vorlen::TTexture* GetCurrentGrassTexture() { return ms_pCurrentGrassTexture; }

private:
  static Vorlen::TTexture* ms_pCurrentGrassTexture;
};
