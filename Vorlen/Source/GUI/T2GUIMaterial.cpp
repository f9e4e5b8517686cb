/*
 * Starts a GUI material with one texture slot, no texture, alpha blending and clamping.
 */
#include "GUI/T2GUIMaterial.h"

namespace Vorlen {

T2GUIMaterial::T2GUIMaterial() : m_pTexture(TNULL), m_iBlendMode(BLENDMODE_ALPHA), m_iAddressMode(ADDRESSMODE_CLAMP), m_uiMipMapBias(0)
{
  SetTextureNum(1);
}

T2GUIMaterial::~T2GUIMaterial() = default;

}  // namespace Vorlen
