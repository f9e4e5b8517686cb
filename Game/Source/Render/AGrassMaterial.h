// The material of grass meshes: four texture slots, of which the first is
// drawn, and a blend mode (0 opaque, any other blends).
#pragma once

#include "Render/TMaterial.h"

class AGrassMaterial : public Vorlen::TMaterial
{
  TDECLARE_CLASS(AGrassMaterial, Vorlen::TMaterial)

public:
  static constexpr Vorlen::TUINT32 MAX_TEXTURES = 4;

  AGrassMaterial();
  ~AGrassMaterial() override;

  using Vorlen::TMaterial::Create;
  // SetBlendMode (through its slot), then the base creation.
  virtual Vorlen::TBOOL Create(Vorlen::TINT32 a_iBlendMode);
  // Stores the mode; the blending flag follows it.
  virtual void SetBlendMode(Vorlen::TINT32 a_iBlendMode);
  Vorlen::TINT32 GetBlendMode() const { return m_iBlendMode; }

  // Also kept in the base material's slot, where generic code reads it.
  void SetTexture(Vorlen::TUINT32 a_uiStage, Vorlen::TTexture* a_pTexture);
  Vorlen::TTexture* GetTexture(Vorlen::TUINT32 a_uiStage) const;

protected:
  Vorlen::TTexture* m_apTextures[MAX_TEXTURES];
  Vorlen::TINT32 m_iBlendMode;
};
