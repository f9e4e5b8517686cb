/*
 * Holds a world material's blend mode, textures and texture scroll, and passes on to the base
 * material what generic code reads there: the blending flag and the texture slots.
 */
#include "Render/AWorldMaterial.h"

#include <cmath>

#include "Vorlen/TDebug.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AWorldMaterial, TMaterial, 0, 1)

AWorldMaterial::AWorldMaterial() : m_iBlendMode(0), m_fUVOffsetU(0.0f), m_fUVOffsetV(0.0f), m_fUVSpeedU(0.0f), m_fUVSpeedV(0.0f)
{
  for (TTexture*& rpTexture : m_apTextures) rpTexture = TNULL;
}

AWorldMaterial::~AWorldMaterial() = default;

TBOOL AWorldMaterial::Create(TINT32 a_iBlendMode)
{
  SetBlendMode(a_iBlendMode);
  return TMaterial::Create();
}

void AWorldMaterial::SetBlendMode(TINT32 a_iBlendMode)
{
  m_iBlendMode = a_iBlendMode;
  // Cleared first and set again only for a non-zero mode, so going from mode 2 back to 0 leaves
  // the flag off.
  SetFlags(FLAGS_BLENDING, TFALSE);
  if (a_iBlendMode != 0) SetFlags(FLAGS_BLENDING, TTRUE);
}

void AWorldMaterial::SetTexture(TUINT32 a_uiStage, TTexture* a_pTexture)
{
  // Checked before either write, so a stage of 4 or more changes neither this array nor the base
  // slot.
  if (!TVERIFY(a_uiStage < MAX_TEXTURES)) return;
  m_apTextures[a_uiStage] = a_pTexture;
  TMaterial::SetTexture(a_uiStage, a_pTexture);
}

TTexture* AWorldMaterial::GetTexture(TUINT32 a_uiStage) const
{
  if (!TVERIFY_TEXT(a_uiStage < MAX_TEXTURES, "a_uiStage < MAX_TEXTURES", "TASSERT")) return TNULL;
  return m_apTextures[a_uiStage];
}

void AWorldMaterial::SetUVAnimationSpeed(TFLOAT a_fU, TFLOAT a_fV)
{
  m_fUVSpeedU = a_fU;
  m_fUVSpeedV = a_fV;
  // Both sizes must be small: 0.0005 with 0.01 still scrolls, while 0.0005 with -0.0002 zeroes
  // speeds and offsets, which puts the texture back at its unscrolled place.
  if (std::fabs(a_fU) < 0.001f && std::fabs(a_fV) < 0.001f)
  {
    m_fUVSpeedU = 0.0f;
    m_fUVSpeedV = 0.0f;
    m_fUVOffsetU = 0.0f;
    m_fUVOffsetV = 0.0f;
  }
}
