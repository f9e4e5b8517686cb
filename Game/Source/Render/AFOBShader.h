// The FOB shader family: only its platform-neutral layer exists, so that the
// model loader can recognise it. A concrete FOB shader derives from this
// class and implements the operations that have no body here.
#pragma once

#include "Render/TShader.h"
#include "Vorlen/TSingleton.h"

class AFOBMaterial;
class AFOBMesh;

class AFOBShader : public Vorlen::TShader, public Vorlen::TSingleton<AFOBShader>
{
  TDECLARE_CLASS(AFOBShader, Vorlen::TShader)

public:
  AFOBShader();
  ~AFOBShader() override;

  // In the slots of the other families' switches; no use is known.
  virtual void EnableRenderEnvMap(Vorlen::TBOOL a_bEnable) = 0;
  virtual Vorlen::TBOOL IsHighEndSkinning() = 0;
  virtual void EnableHighEndSkinning(Vorlen::TBOOL a_bEnable) = 0;
  virtual Vorlen::TBOOL IsCapableHighEndSkinning() = 0;
  virtual Vorlen::TBOOL IsLightScattering() = 0;
  virtual void SetLightScattering(Vorlen::TBOOL a_bEnable) = 0;
  virtual Vorlen::TBOOL IsAlphaBlendMaterial() = 0;
  virtual void SetAlphaBlendMaterial(Vorlen::TBOOL a_bEnable) = 0;
  // A new material of the family, bound to this shader.
  virtual AFOBMaterial* CreateMaterial(const char* a_szName) = 0;
  virtual AFOBMesh* CreateMesh(const char* a_szName) = 0;
};
