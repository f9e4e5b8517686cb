/*
 * Stores an effect material's blend mode and textures, keeping the base material in step. Creation
 * sets the blend mode before the base creation runs, so the blending flag is already right by
 * then.
 */
#include "Render/AFXMaterial.h"

#include "Vorlen/TDebug.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AFXMaterial, TMaterial, 0, 1)

AFXMaterial::AFXMaterial() : m_apTextures(), m_iBlendMode(0), m_bUnknown1(TFALSE), m_bUnknown2(TTRUE) {}

AFXMaterial::~AFXMaterial() = default;

TBOOL AFXMaterial::Create(TINT32 a_iBlendMode)
{
  SetBlendMode(a_iBlendMode);
  return TMaterial::Create();
}

void AFXMaterial::SetBlendMode(TINT32 a_iBlendMode)
{
  m_iBlendMode = a_iBlendMode;
  // Cleared first, so going from mode 3 back to 0 leaves no blending behind.
  SetFlags(FLAGS_BLENDING, TFALSE);
  if (a_iBlendMode != 0) SetFlags(FLAGS_BLENDING, TTRUE);
}

void AFXMaterial::SetTexture(TUINT32 a_uiStage, TTexture* a_pTexture)
{
  if (!TVERIFY_TEXT(a_uiStage < MAX_TEXTURES, "a_uiStage < MAX_TEXTURES", "TASSERT")) return;
  // Written here and in the base slot; GetTexture reads this copy.
  m_apTextures[a_uiStage] = a_pTexture;
  TMaterial::SetTexture(a_uiStage, a_pTexture);
}

TTexture* AFXMaterial::GetTexture(TUINT32 a_uiStage) const
{
  if (!TVERIFY_TEXT(a_uiStage < MAX_TEXTURES, "a_uiStage < MAX_TEXTURES", "TASSERT")) return TNULL;
  return m_apTextures[a_uiStage];
}
