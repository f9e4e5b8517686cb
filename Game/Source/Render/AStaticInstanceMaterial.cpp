/*
 * Keeps a table of its own with the texture of each stage, written together with the base
 * material's and read back by GetTexture.
 */
#include "Render/AStaticInstanceMaterial.h"

#include "Vorlen/TDebug.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AStaticInstanceMaterial, TMaterial, 0, 1)

AStaticInstanceMaterial::AStaticInstanceMaterial() : m_iBlendMode(0)
{
  for (TTexture*& rpTexture : m_apTextures) rpTexture = TNULL;
}

AStaticInstanceMaterial::~AStaticInstanceMaterial() = default;

TBOOL AStaticInstanceMaterial::Create(TINT32 a_iBlendMode)
{
  SetBlendMode(a_iBlendMode);
  return TMaterial::Create();
}

void AStaticInstanceMaterial::SetBlendMode(TINT32 a_iBlendMode)
{
  m_iBlendMode = a_iBlendMode;
  // Mode 0 clears the base's blending flag and any other number sets it, so the two must change
  // together here.
  SetFlags(FLAGS_BLENDING, a_iBlendMode != 0);
}

void AStaticInstanceMaterial::SetTexture(TUINT32 a_uiStage, TTexture* a_pTexture)
{
  // A stage of MAX_TEXTURES or more leaves both tables as they were.
  if (!TVERIFY_TEXT(a_uiStage < MAX_TEXTURES, "a_uiStage < AWorldMaterial::MAX_TEXTURES", "TASSERT")) return;
  m_apTextures[a_uiStage] = a_pTexture;
  TMaterial::SetTexture(a_uiStage, a_pTexture);
}

TTexture* AStaticInstanceMaterial::GetTexture(TUINT32 a_uiStage) const
{
  if (!TVERIFY_TEXT(a_uiStage < MAX_TEXTURES, "a_uiStage < AWorldMaterial::MAX_TEXTURES", "TASSERT")) return TNULL;
  return m_apTextures[a_uiStage];
}
