// The material of the Sys family: one texture and a blend mode of its own
// (the blending flag of the base material does not follow it).
#pragma once

#include "Render/TMaterial.h"

class ASysShader;

class ASysMaterial : public Vorlen::TMaterial
{
  TDECLARE_CLASS(ASysMaterial, Vorlen::TMaterial)

public:
  enum BLENDMODE : Vorlen::TINT32
  {
    BLENDMODE_DEFAULT = 0,
    BLENDMODE_NUMOF = 11,
  };

  ASysMaterial();
  ~ASysMaterial() override;

  using Vorlen::TMaterial::Create;
  // The base creation; the mode is not used here.
  virtual Vorlen::TBOOL Create(BLENDMODE a_eBlendMode);
  // Stores the mode only.
  virtual void SetBlendMode(BLENDMODE a_eBlendMode);
  BLENDMODE GetBlendMode() const { return m_eBlendMode; }

  void SetTexture(Vorlen::TTexture* a_pTexture) { m_pTexture = a_pTexture; }
  Vorlen::TTexture* GetSysTexture() const { return m_pTexture; }
  ASysShader* GetSysShader() const;

protected:
  Vorlen::TTexture* m_pTexture;
  BLENDMODE m_eBlendMode;
};
