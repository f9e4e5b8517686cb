// The material of effect meshes: up to four texture stages.
// Least version: only what its callers need so far.
#pragma once

#include "Render/TMaterial.h"

class AFXMaterial : public Vorlen::TMaterial
{
  TDECLARE_CLASS(AFXMaterial, Vorlen::TMaterial)

public:
  static constexpr Vorlen::TUINT32 MAX_TEXTURES = 4;

  AFXMaterial() : m_iBlendMode(0) {}

  using Vorlen::TMaterial::Create;
  // a_iBlendMode: 0 opaque, 1 alpha.
  virtual Vorlen::TBOOL Create(Vorlen::TINT32 a_iBlendMode);
  // A stage below MAX_TEXTURES; the texture count is left alone.
  void SetTexture(Vorlen::TUINT32 a_uiStage, Vorlen::TTexture* a_pTexture);
  Vorlen::TINT32 GetBlendMode() const { return m_iBlendMode; }

private:
  Vorlen::TINT32 m_iBlendMode;
};
