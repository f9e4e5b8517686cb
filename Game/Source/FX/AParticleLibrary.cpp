#include "FX/AParticleLibrary.h"

#include "Vorlen/T2String8.h"

using namespace Vorlen;

AParticleLibrary* g_pParticleLibrary = TNULL;

AParticleLibrary::AParticleLibrary(const char* a_szName) : m_oName(a_szName ? a_szName : ""), m_iNumEffectTypes(0), m_iNumCullPlanes(0)
{
  TASSERT_TEXT(g_pParticleLibrary == TNULL, "g_pParticleLibrary == TNULL", "TASSERT");
  g_pParticleLibrary = this;
}

AParticleLibrary::~AParticleLibrary()
{
  if (g_pParticleLibrary == this) g_pParticleLibrary = TNULL;
}

TINT32 AParticleLibrary::AddEffectType(const char* a_szName, TTexture* a_pTexture)
{
  if (!a_szName || !TVERIFY(m_iNumEffectTypes < MAX_EFFECT_TYPES)) return -1;
  EffectType& rType = m_aEffectTypes[m_iNumEffectTypes];
  rType.m_oName = a_szName;
  rType.m_pTexture = a_pTexture;
  return m_iNumEffectTypes++;
}

TINT32 AParticleLibrary::FindEffectType(const char* a_szName) const
{
  if (!a_szName) return -1;
  for (TINT32 i = 0; i < m_iNumEffectTypes; i++)
    if (T2String8::CompareNoCase(m_aEffectTypes[i].m_oName.GetString(), a_szName) == 0) return i;
  return -1;
}

TTexture* AParticleLibrary::GetEffectTexture(TINT32 a_iType) const
{
  return a_iType >= 0 && a_iType < m_iNumEffectTypes ? m_aEffectTypes[a_iType].m_pTexture : TNULL;
}

void AParticleLibrary::SetCullPlanes(const TPlane* a_pPlanes, TINT32 a_iNumPlanes)
{
  if (a_iNumPlanes > MAX_CULL_PLANES) a_iNumPlanes = MAX_CULL_PLANES;
  m_iNumCullPlanes = a_pPlanes && a_iNumPlanes > 0 ? a_iNumPlanes : 0;
  for (TINT32 i = 0; i < m_iNumCullPlanes; i++) m_aCullPlanes[i] = a_pPlanes[i];
}
