// The shader family of the world's static scenery: terrain, buildings,
// props and water, lit in advance. This layer is platform-neutral; the
// Direct3D 8 shader (AWorldShaderHAL) draws.
#pragma once

#include "Render/TShader.h"
#include "Vorlen/TSingleton.h"

class AWorldMaterial;
class AWorldMesh;

class AWorldShader : public Vorlen::TShader, public Vorlen::TSingleton<AWorldShader>
{
  TDECLARE_CLASS(AWorldShader, Vorlen::TShader)

public:
  AWorldShader();
  ~AWorldShader() override;

  // Defaults: the switches do nothing, the skinning questions answer true,
  // light scattering and the alpha-blend copies are off.
  virtual void EnableRenderEnvMap(Vorlen::TBOOL a_bEnable);
  virtual Vorlen::TBOOL IsHighEndSkinning();
  virtual void EnableHighEndSkinning(Vorlen::TBOOL a_bEnable);
  virtual Vorlen::TBOOL IsCapableHighEndSkinning();
  virtual Vorlen::TBOOL IsLightScattering();
  virtual void SetLightScattering(Vorlen::TBOOL a_bEnable);
  virtual Vorlen::TBOOL IsAlphaBlendMaterial();
  virtual void SetAlphaBlendMaterial(Vorlen::TBOOL a_bEnable);
  // A new material or mesh of the family, bound to this shader; the name is
  // not used.
  virtual AWorldMaterial* CreateMaterial(const char* a_szName) = 0;
  virtual AWorldMesh* CreateMesh(const char* a_szName) = 0;
};
