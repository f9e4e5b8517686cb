// The material of the FOB family: four texture slots and twenty bytes that
// only its copies carry over.
#pragma once

#include "Render/TMaterial.h"

class AFOBMaterial : public Vorlen::TMaterial
{
  TDECLARE_CLASS(AFOBMaterial, Vorlen::TMaterial)

public:
  static constexpr Vorlen::TUINT32 MAX_TEXTURES = 4;
  static constexpr Vorlen::TUINT32 EXTRA_BYTES = 20;

  AFOBMaterial();
  AFOBMaterial(const AFOBMaterial& a_rOther);
  AFOBMaterial& operator=(const AFOBMaterial& a_rOther);
  ~AFOBMaterial() override;

  using Vorlen::TMaterial::Create;
  // a_bAlpha: the texture's format carries alpha.
  virtual Vorlen::TBOOL Create(Vorlen::TBOOL a_bAlpha) = 0;
  virtual void SetBlendMode(Vorlen::TINT32 a_iBlendMode) = 0;

  // Also kept in the base material's slot, where generic code reads it.
  void SetTexture(Vorlen::TUINT32 a_uiStage, Vorlen::TTexture* a_pTexture);
  Vorlen::TTexture* GetTexture(Vorlen::TUINT32 a_uiStage) const;

protected:
  Vorlen::TTexture* m_apTextures[MAX_TEXTURES];
  Vorlen::TUINT8 m_auiExtra[EXTRA_BYTES];
};
