/*
 * Keeps a skin material's main texture, lighting textures and blend mode in its own fields and
 * mirrors them into the base material.
 */
#include "Render/ASkinMaterial.h"

#include "Vorlen/TDebug.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(ASkinMaterial, TMaterial, 0, 1)

ASkinMaterial::ASkinMaterial() : m_pTexture(TNULL), m_apLightingTextures(), m_uiBlendMode(0), m_bFlag(TTRUE) {}

ASkinMaterial::~ASkinMaterial() = default;

TBOOL ASkinMaterial::Create(TUINT32 a_uiBlendMode)
{
  SetBlendMode(a_uiBlendMode);
  return TMaterial::Create();
}

void ASkinMaterial::SetBlendMode(TUINT32 a_uiBlendMode)
{
  m_uiBlendMode = a_uiBlendMode;
  SetFlags(FLAGS_BLENDING, TFALSE);
  if (a_uiBlendMode != 0) SetFlags(FLAGS_BLENDING, TTRUE);
}

void ASkinMaterial::SetTexture(TTexture* a_pTexture)
{
  m_pTexture = a_pTexture;
  TMaterial::SetTexture(0, a_pTexture);
  // This resets the count, so a caller that wants the lighting textures counted sets it
  // afterwards.
  SetTextureNum(1);
}

void ASkinMaterial::SetLightingTexture(TUINT32 a_uiIndex, TTexture* a_pTexture)
{
  if (!TVERIFY_TEXT(a_uiIndex < LT_NUMOF, "a_eTexture < LT_NUMOF", "TASSERT")) return;
  m_apLightingTextures[a_uiIndex] = a_pTexture;
  // Slot 0 holds the main texture, so lighting texture 3 goes to slot 4.
  TMaterial::SetTexture(a_uiIndex + 1, a_pTexture);
}
