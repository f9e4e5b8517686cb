// The material of world meshes: up to four texture stages, a blend mode and a scrolling of its texture coordinates.
// Least version: only what its callers need so far.
#pragma once

#include "Render/TMaterial.h"

class AWorldMaterial : public Vorlen::TMaterial
{
  TDECLARE_CLASS(AWorldMaterial, Vorlen::TMaterial)

public:
  static constexpr Vorlen::TUINT32 MAX_TEXTURES = 4;

  AWorldMaterial() : m_iBlendMode(0) {}

  using Vorlen::TMaterial::Create;
  // a_iBlendMode: 0 opaque, 1 alpha.
  virtual Vorlen::TBOOL Create(Vorlen::TINT32 a_iBlendMode);
  // A stage below MAX_TEXTURES; the texture count is left alone.
  void SetTexture(Vorlen::TUINT32 a_uiStage, Vorlen::TTexture* a_pTexture);
  Vorlen::TINT32 GetBlendMode() const { return m_iBlendMode; }

  void SetBlendMode(Vorlen::TINT32 a_iBlendMode) { m_iBlendMode = a_iBlendMode; }
  // Texture-coordinate offsets per second.
  void SetUVAnimationSpeed(Vorlen::TFLOAT a_fU, Vorlen::TFLOAT a_fV)
  {
    m_fUSpeed = a_fU;
    m_fVSpeed = a_fV;
  }
  Vorlen::TFLOAT GetUSpeed() const { return m_fUSpeed; }
  Vorlen::TFLOAT GetVSpeed() const { return m_fVSpeed; }

private:
  Vorlen::TINT32 m_iBlendMode;
  Vorlen::TFLOAT m_fUSpeed = 0.0f;
  Vorlen::TFLOAT m_fVSpeed = 0.0f;
};
