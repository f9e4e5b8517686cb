// The material of skinned meshes: one texture, drawn opaque or blended.
// Least version: only what its callers need so far.
#pragma once

#include "Render/TMaterial.h"

class ASkinMaterial : public Vorlen::TMaterial
{
  TDECLARE_CLASS(ASkinMaterial, Vorlen::TMaterial)

public:
  static constexpr Vorlen::TUINT32 NUM_LIGHTING_TEXTURES = 4;

  ASkinMaterial() : m_iBlendMode(0), m_pTexture(TNULL), m_apLightingTextures() {}

  using Vorlen::TMaterial::Create;
  // a_iBlendMode: 0 opaque, 1 alpha.
  virtual Vorlen::TBOOL Create(Vorlen::TINT32 a_iBlendMode);
  // The texture member; the texture count is left alone.
  void SetTexture(Vorlen::TTexture* a_pTexture) { m_pTexture = a_pTexture; }
  Vorlen::TTexture* GetTexture() const { return m_pTexture; }
  void SetLightingTexture(Vorlen::TUINT32 a_uiIndex, Vorlen::TTexture* a_pTexture);
  Vorlen::TINT32 GetBlendMode() const { return m_iBlendMode; }

private:
  Vorlen::TINT32 m_iBlendMode;
  Vorlen::TTexture* m_pTexture;
  Vorlen::TTexture* m_apLightingTextures[NUM_LIGHTING_TEXTURES];
};
