/*
 * Keeps a FOB material's texture pointers and extra bytes through construction and copying. Copies
 * share the textures, since only the pointers are copied and the destructor releases nothing
 * itself.
 */
#include "Render/AFOBMaterial.h"

#include <cstring>

#include "Vorlen/TDebug.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AFOBMaterial, TMaterial, 0, 1)

AFOBMaterial::AFOBMaterial()
{
  memset(m_apTextures, 0, sizeof(m_apTextures));
  memset(m_auiExtra, 0, sizeof(m_auiExtra));
}

AFOBMaterial::AFOBMaterial(const AFOBMaterial& a_rOther) : TMaterial(a_rOther)
{
  memcpy(m_apTextures, a_rOther.m_apTextures, sizeof(m_apTextures));
  memcpy(m_auiExtra, a_rOther.m_auiExtra, sizeof(m_auiExtra));
}

AFOBMaterial& AFOBMaterial::operator=(const AFOBMaterial& a_rOther)
{
  TMaterial::operator=(a_rOther);
  memcpy(m_apTextures, a_rOther.m_apTextures, sizeof(m_apTextures));
  memcpy(m_auiExtra, a_rOther.m_auiExtra, sizeof(m_auiExtra));
  return *this;
}

AFOBMaterial::~AFOBMaterial() = default;

void AFOBMaterial::SetTexture(TUINT32 a_uiStage, TTexture* a_pTexture)
{
  // The stage is checked before either write, so a bad one changes neither this array nor the base
  // slot.
  if (!TVERIFY(a_uiStage < MAX_TEXTURES)) return;
  m_apTextures[a_uiStage] = a_pTexture;
  // Keeps both records equal; GetTexture reads only the one above.
  TMaterial::SetTexture(a_uiStage, a_pTexture);
}

TTexture* AFOBMaterial::GetTexture(TUINT32 a_uiStage) const
{
  if (!TVERIFY_TEXT(a_uiStage < MAX_TEXTURES, "a_uiStage < MAX_TEXTURES", "TASSERT")) return TNULL;
  return m_apTextures[a_uiStage];
}
