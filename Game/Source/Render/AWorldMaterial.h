// The material of world meshes: up to four texture stages, a blend mode
// (0 opaque, any other blends) and a constant scroll of its texture
// coordinates.
#pragma once

#include "Render/TMaterial.h"

class AWorldMaterial : public Vorlen::TMaterial
{
  TDECLARE_CLASS(AWorldMaterial, Vorlen::TMaterial)

public:
  static constexpr Vorlen::TUINT32 MAX_TEXTURES = 4;

  AWorldMaterial();
  ~AWorldMaterial() override;

  using Vorlen::TMaterial::Create;
  // SetBlendMode (through its slot), then the base creation.
  virtual Vorlen::TBOOL Create(Vorlen::TINT32 a_iBlendMode);
  // Stores the mode; the blending flag follows it.
  virtual void SetBlendMode(Vorlen::TINT32 a_iBlendMode);
  Vorlen::TINT32 GetBlendMode() const { return m_iBlendMode; }

  // The caller sets the texture count (1 to 4) too. The texture is also
  // kept in the base material's slot, where generic code reads it.
  void SetTexture(Vorlen::TUINT32 a_uiStage, Vorlen::TTexture* a_pTexture);
  Vorlen::TTexture* GetTexture(Vorlen::TUINT32 a_uiStage) const;

  // Coordinate units per second; both below 0.001 in size stop the scroll
  // and reset the offsets.
  void SetUVAnimationSpeed(Vorlen::TFLOAT a_fU, Vorlen::TFLOAT a_fV);
  Vorlen::TFLOAT GetUSpeed() const { return m_fUVSpeedU; }
  Vorlen::TFLOAT GetVSpeed() const { return m_fUVSpeedV; }
  Vorlen::TFLOAT GetUOffset() const { return m_fUVOffsetU; }
  Vorlen::TFLOAT GetVOffset() const { return m_fUVOffsetV; }
  void SetUVOffset(Vorlen::TFLOAT a_fU, Vorlen::TFLOAT a_fV)
  {
    m_fUVOffsetU = a_fU;
    m_fUVOffsetV = a_fV;
  }

protected:
  Vorlen::TTexture* m_apTextures[MAX_TEXTURES];
  Vorlen::TINT32 m_iBlendMode;
  Vorlen::TFLOAT m_fUVOffsetU;
  Vorlen::TFLOAT m_fUVOffsetV;
  Vorlen::TFLOAT m_fUVSpeedU;
  Vorlen::TFLOAT m_fUVSpeedV;
};
