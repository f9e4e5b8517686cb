// The material the GUI draws with: one texture and the GUI's blend settings.
#pragma once

#include "Render/TMaterial.h"

namespace Vorlen {

class T2GUIMaterial : public TMaterial
{
public:
  // How drawn pixels combine with the display.
  enum BLENDMODE : TINT32
  {
    BLENDMODE_OPAQUE = 0,
    BLENDMODE_ALPHA = 1,
    BLENDMODE_ADDITIVE = 2,
    BLENDMODE_SUBTRACTIVE = 3,
    BLENDMODE_MASK = 4,
    BLENDMODE_MASKED = 5,
    BLENDMODE_ALPHADEPTH = 6,
  };

  // Texture addressing: 1 clamp, 2 mirror, anything else wrap.
  enum ADDRESSMODE : TINT32
  {
    ADDRESSMODE_CLAMP = 1,
    ADDRESSMODE_MIRROR = 2,
  };

  T2GUIMaterial();
  ~T2GUIMaterial() override;

  using TMaterial::GetTexture;
  using TMaterial::SetTexture;
  TTexture* GetTexture() const { return m_pTexture; }
  void SetTexture(TTexture* a_pTexture) { m_pTexture = a_pTexture; }

  TINT32 GetBlendMode() const { return m_iBlendMode; }
  // Takes effect the next time the material is selected.
  void SetBlendMode(TINT32 a_iBlendMode) { m_iBlendMode = a_iBlendMode; }
  TINT32 GetAddressMode() const { return m_iAddressMode; }
  void SetAddressMode(TINT32 a_iAddressMode) { m_iAddressMode = a_iAddressMode; }
  TUINT32 GetMipMapBias() const { return m_uiMipMapBias; }
  void SetMipMapBias(TUINT32 a_uiBias) { m_uiMipMapBias = a_uiBias; }

private:
  TTexture* m_pTexture;
  TINT32 m_iBlendMode;
  TINT32 m_iAddressMode;
  TUINT32 m_uiMipMapBias;
};

}  // namespace Vorlen
