#include "Render/AShadowManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AShadowManager, TObject, 0, 1)

TINT32 AShadowManager::FindIndex(const AUnit* a_pUnit) const
{
  for (TINT32 i = 0; i < m_aShadows.Size(); i++)
    if (m_aShadows[i].m_pUnit == a_pUnit) return i;
  return -1;
}

AShadowManager::Shadow* AShadowManager::AddShadow(AUnit* a_pUnit, TFLOAT a_fSize, TUINT32 a_uiColour, TFLOAT a_fOffset, TUINT32 a_uiFlags,
                                                  TINT32 a_iKind)
{
  if (!a_pUnit) return TNULL;
  const TINT32 iIndex = FindIndex(a_pUnit);
  if (iIndex >= 0) return &m_aShadows[iIndex];
  Shadow oShadow{a_pUnit, a_fSize, a_uiColour, a_fOffset, a_uiFlags, a_iKind};
  return &m_aShadows.Push(oShadow);
}

void AShadowManager::RemoveShadow(AUnit* a_pUnit)
{
  const TINT32 iIndex = a_pUnit ? FindIndex(a_pUnit) : -1;
  if (iIndex < 0) return;
  const TINT32 iLast = m_aShadows.Size() - 1;
  if (iIndex != iLast) m_aShadows[iIndex] = m_aShadows[iLast];
  m_aShadows.Pop();
}

const AShadowManager::Shadow* AShadowManager::FindShadow(const AUnit* a_pUnit) const
{
  const TINT32 iIndex = FindIndex(a_pUnit);
  return iIndex >= 0 ? &m_aShadows[iIndex] : TNULL;
}
