#include "Render/AFXMaterial.h"

#include "Vorlen/TDebug.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AFXMaterial, TMaterial, 0, 1)

TBOOL AFXMaterial::Create(TINT32 a_iBlendMode)
{
  m_iBlendMode = a_iBlendMode;
  SetFlags(FLAGS_BLENDING, a_iBlendMode != 0);
  return TMaterial::Create();
}

void AFXMaterial::SetTexture(TUINT32 a_uiStage, TTexture* a_pTexture)
{
  if (!TVERIFY_TEXT(a_uiStage < MAX_TEXTURES, "a_uiStage < MAX_TEXTURES", "TASSERT")) return;
  TMaterial::SetTexture(a_uiStage, a_pTexture);
}
