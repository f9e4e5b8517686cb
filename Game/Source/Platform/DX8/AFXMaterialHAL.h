// The Direct3D 8 effects material: the first texture on stage 0, normal or
// additive blending (a blending material writes no depth), culling off, and
// an alpha-blend copy the shader makes with it.
#pragma once

#include "Render/AFXMaterial.h"

class AFXMaterialHAL : public AFXMaterial
{
  TDECLARE_CLASS(AFXMaterialHAL, AFXMaterial)

public:
  AFXMaterialHAL();
  // Deregisters a registered material and deletes its alpha-blend copy.
  ~AFXMaterialHAL() override;

  void OnDestroy() override;
  void PreRender() override;
  void PostRender() override;
  // The texture count and the four textures into the copy, which blends.
  virtual void CopyToAlphaBlendMaterial();

  AFXMaterialHAL* GetAlphaBlendMaterial() const { return m_pAlphaBlendMaterial; }
  // The copy is owned from now on.
  void SetAlphaBlendMaterial(AFXMaterialHAL* a_pMaterial) { m_pAlphaBlendMaterial = a_pMaterial; }

private:
  AFXMaterialHAL* m_pAlphaBlendMaterial;
};
