// The Direct3D 8 skin material: its blend mode picks one of the skin
// shader's order tables and the blend states; it binds the main texture and,
// with HD lighting, the lighting textures the lighting programs read.
#pragma once

#include "Render/ASkinMaterial.h"

namespace Vorlen {
class TOrderTable;
class TTextureResourceHAL;
}

class ASkinMaterialHAL : public ASkinMaterial
{
  TDECLARE_CLASS(ASkinMaterialHAL, ASkinMaterial)

public:
  ASkinMaterialHAL();
  // Deregisters a registered material and destroys its alpha-blend copy.
  ~ASkinMaterialHAL() override;

  void OnDestroy() override;
  void PreRender() override;
  void PostRender() override;
  Vorlen::TBOOL Create(Vorlen::TUINT32 a_uiBlendMode) override;
  // Moves the material to the order table of the mode (a mode of 8 or more
  // keeps the current one), then stores it.
  void SetBlendMode(Vorlen::TUINT32 a_uiBlendMode) override;
  // The texture count, the main and the lighting textures into the copy,
  // which blends.
  virtual void CopyToAlphaBlendMaterial();

  ASkinMaterialHAL* GetAlphaBlendMaterial() const { return m_pAlphaBlendMaterial; }
  // The copy is owned from now on.
  void SetAlphaBlendMaterial(ASkinMaterialHAL* a_pMaterial) { m_pAlphaBlendMaterial = a_pMaterial; }
  Vorlen::TOrderTable* GetOrderTable() const { return m_pOrderTable; }
  // Leaves the current table for a_pOrderTable (either may be null).
  void SetOrderTable(Vorlen::TOrderTable* a_pOrderTable);
  // Lighting texture 0 to 3 as a Direct3D 8 texture resource; null
  // (reported) beyond, null when it is none.
  Vorlen::TTextureResourceHAL* GetLightingTexture(Vorlen::TUINT32 a_uiIndex) const;

  void SetHDLighting(Vorlen::TBOOL a_bHDLighting) { m_bHDLighting = a_bHDLighting; }
  Vorlen::TBOOL IsHDLighting() const { return m_bHDLighting; }
  // Whether lighting textures 0 and 1 were there at the last PreRender with
  // HD lighting.
  Vorlen::TBOOL HasLighting1Tex() const { return m_bHasLighting1Tex; }
  Vorlen::TBOOL HasLighting2Tex() const { return m_bHasLighting2Tex; }
  void SetSomeTexture(Vorlen::TTexture* a_pTexture) { m_pSomeTexture = a_pTexture; }
  // The extra texture as a Direct3D 8 texture resource (null when it is
  // none).
  Vorlen::TTextureResourceHAL* GetSomeTexture() const;

private:
  ASkinMaterialHAL* m_pAlphaBlendMaterial;
  Vorlen::TOrderTable* m_pOrderTable;
  Vorlen::TBOOL m_bHDLighting;
  Vorlen::TBOOL m_bHasLighting1Tex;
  Vorlen::TBOOL m_bHasLighting2Tex;
  Vorlen::TTexture* m_pSomeTexture;
};
