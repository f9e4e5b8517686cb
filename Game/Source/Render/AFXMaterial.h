// The material of effect meshes: up to four texture stages and a blend mode
// (0 opaque, 3 additive, any other blends).
#pragma once

#include "Render/TMaterial.h"

class AFXMaterial : public Vorlen::TMaterial
{
  TDECLARE_CLASS(AFXMaterial, Vorlen::TMaterial)

public:
  static constexpr Vorlen::TUINT32 MAX_TEXTURES = 4;

  AFXMaterial();
  ~AFXMaterial() override;

  using Vorlen::TMaterial::Create;
  // SetBlendMode (through its slot), then the base creation.
  virtual Vorlen::TBOOL Create(Vorlen::TINT32 a_iBlendMode);
  // Stores the mode; the blending flag follows it.
  virtual void SetBlendMode(Vorlen::TINT32 a_iBlendMode);
  Vorlen::TINT32 GetBlendMode() const { return m_iBlendMode; }

  // The caller sets the texture count. The texture is also kept in the base
  // material's slot, where generic code reads it.
  void SetTexture(Vorlen::TUINT32 a_uiStage, Vorlen::TTexture* a_pTexture);
  Vorlen::TTexture* GetTexture(Vorlen::TUINT32 a_uiStage) const;

protected:
  Vorlen::TTexture* m_apTextures[MAX_TEXTURES];
  Vorlen::TINT32 m_iBlendMode;
  Vorlen::TBOOL m_bUnknown1;
  Vorlen::TBOOL m_bUnknown2;
};
