#include "Render/ASkinMaterial.h"

#include "Vorlen/TDebug.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(ASkinMaterial, TMaterial, 0, 1)

TBOOL ASkinMaterial::Create(TINT32 a_iBlendMode)
{
  m_iBlendMode = a_iBlendMode;
  SetFlags(FLAGS_BLENDING, a_iBlendMode != 0);
  return TMaterial::Create();
}

void ASkinMaterial::SetLightingTexture(TUINT32 a_uiIndex, TTexture* a_pTexture)
{
  if (!TVERIFY(a_uiIndex < NUM_LIGHTING_TEXTURES)) return;
  m_apLightingTextures[a_uiIndex] = a_pTexture;
}
