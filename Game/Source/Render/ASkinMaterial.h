// The material of skinned meshes: a main texture, four lighting textures
// (lookup tables of the character lighting, set by the skin-lighting
// manager) and a blend mode (0 opaque, any other blends). The main texture
// is also kept in the base material's slot 0 and the lighting textures in
// slots 1 to 4, where generic code reads them.
#pragma once

#include "Render/TMaterial.h"

class ASkinMaterial : public Vorlen::TMaterial
{
  TDECLARE_CLASS(ASkinMaterial, Vorlen::TMaterial)

public:
  static constexpr Vorlen::TUINT32 LT_NUMOF = 4;

  ASkinMaterial();
  ~ASkinMaterial() override;

  using Vorlen::TMaterial::Create;
  // SetBlendMode (through its slot), then the base creation.
  virtual Vorlen::TBOOL Create(Vorlen::TUINT32 a_uiBlendMode);
  // Stores the mode; the blending flag follows it.
  virtual void SetBlendMode(Vorlen::TUINT32 a_uiBlendMode);
  Vorlen::TUINT32 GetBlendMode() const { return m_uiBlendMode; }

  using Vorlen::TMaterial::GetTexture;
  using Vorlen::TMaterial::SetTexture;
  // The main texture; the texture count becomes 1.
  void SetTexture(Vorlen::TTexture* a_pTexture);
  Vorlen::TTexture* GetTexture() const { return m_pTexture; }
  // Lighting texture 0 to 3 (reported and refused beyond); the caller sets
  // the texture count.
  void SetLightingTexture(Vorlen::TUINT32 a_uiIndex, Vorlen::TTexture* a_pTexture);
  Vorlen::TTexture* GetLightingTextureOf(Vorlen::TUINT32 a_uiIndex) const
  {
    return a_uiIndex < LT_NUMOF ? m_apLightingTextures[a_uiIndex] : TNULL;
  }
  void SetFlag(Vorlen::TBOOL a_bFlag) { m_bFlag = a_bFlag; }
  Vorlen::TBOOL GetFlag() const { return m_bFlag; }

protected:
  Vorlen::TTexture* m_pTexture;
  Vorlen::TTexture* m_apLightingTextures[LT_NUMOF];
  Vorlen::TUINT32 m_uiBlendMode;
  Vorlen::TBOOL m_bFlag;
};
