/*
 * Holds the textures and blend mode of a grass material and passes both on to the base material.
 * SetTexture writes its own array and the base slot together, while GetTexture reads only the
 * array, so a texture set directly on the base does not show up here.
 */
#include "Render/AGrassMaterial.h"

#include "Vorlen/TDebug.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AGrassMaterial, TMaterial, 0, 1)

AGrassMaterial::AGrassMaterial() : m_iBlendMode(0)
{
  for (TTexture*& rpTexture : m_apTextures) rpTexture = TNULL;
}

AGrassMaterial::~AGrassMaterial() = default;

TBOOL AGrassMaterial::Create(TINT32 a_iBlendMode)
{
  SetBlendMode(a_iBlendMode);
  return TMaterial::Create();
}

void AGrassMaterial::SetBlendMode(TINT32 a_iBlendMode)
{
  m_iBlendMode = a_iBlendMode;
  SetFlags(FLAGS_BLENDING, a_iBlendMode != 0);
}

void AGrassMaterial::SetTexture(TUINT32 a_uiStage, TTexture* a_pTexture)
{
  // A stage of 4 or more is reported and changes neither copy.
  if (!TVERIFY_TEXT(a_uiStage < MAX_TEXTURES, "a_uiStage < AWorldMaterial::MAX_TEXTURES", "TASSERT")) return;
  m_apTextures[a_uiStage] = a_pTexture;
  TMaterial::SetTexture(a_uiStage, a_pTexture);
}

TTexture* AGrassMaterial::GetTexture(TUINT32 a_uiStage) const
{
  if (!TVERIFY_TEXT(a_uiStage < MAX_TEXTURES, "a_uiStage < AWorldMaterial::MAX_TEXTURES", "TASSERT")) return TNULL;
  return m_apTextures[a_uiStage];
}
