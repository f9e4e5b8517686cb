// The plain, unlit, textured shader family of geometry built at run time
// (rain, sky, flares, skid marks, overlays): a material is one texture and
// one of eleven blend modes, a mesh a vertex pool and an index pool that its
// owner fills every frame. This layer is platform-neutral; ASysShaderHAL
// draws.
#pragma once

#include "Render/TShader.h"
#include "Vorlen/TSingleton.h"

class ASysMaterial;
class ASysMesh;

class ASysShader : public Vorlen::TShader, public Vorlen::TSingleton<ASysShader>
{
  TDECLARE_CLASS(ASysShader, Vorlen::TShader)

public:
  ASysShader();
  ~ASysShader() override;

  // A new material or mesh of the family, bound to this shader; the name is
  // not used.
  virtual ASysMaterial* CreateMaterial(const char* a_szName) = 0;
  virtual ASysMesh* CreateMesh(const char* a_szName) = 0;
  // The family never scatters light.
  virtual Vorlen::TBOOL IsLightScattering();
  virtual void SetLightScattering(Vorlen::TBOOL a_bEnable);
};
