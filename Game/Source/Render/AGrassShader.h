// The shader family of grass: each patch is drawn flat and then as up to
// five shells pushed out along its vertices' shell direction, swaying with
// the wind. This layer is platform-neutral; AGrassShaderHAL draws.
#pragma once

#include "Render/TShader.h"
#include "Vorlen/TSingleton.h"

class AGrassMaterial;
class AGrassMesh;

class AGrassShader : public Vorlen::TShader, public Vorlen::TSingleton<AGrassShader>
{
  TDECLARE_CLASS(AGrassShader, Vorlen::TShader)

public:
  AGrassShader();
  ~AGrassShader() override;

  // Defaults as in the world family: the switches do nothing, the skinning
  // questions answer true, scattering and alpha-blend copies are off.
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
  virtual AGrassMaterial* CreateMaterial(const char* a_szName) = 0;
  virtual AGrassMesh* CreateMesh(const char* a_szName) = 0;
};
