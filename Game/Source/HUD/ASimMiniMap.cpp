#include "HUD/ASimMiniMap.h"

#include "Units/AUnit.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(ASimMiniMap, AHudElement, 0, 1)

TINT32 ASimMiniMap::TakeFreeIcon()
{
  for (TINT32 i = 0; i < MAX_ICONS; i++)
    if (!m_aIcons[i].m_bUsed) return i;
  return -1;
}

TINT32 ASimMiniMap::AddIcon(const TRef<AUnitProxy>& a_rUnit, TINT32 a_iKind, TFLOAT a_fScale, TUINT32 a_uiFlags)
{
  const TINT32 iIndex = TakeFreeIcon();
  if (iIndex < 0) return -1;
  Icon& rIcon = m_aIcons[iIndex];
  rIcon.m_bUsed = TTRUE;
  rIcon.m_bVisible = TTRUE;
  rIcon.m_oUnit = a_rUnit;
  rIcon.m_vPosition = TVector4::VEC_ZERO;
  rIcon.m_iKind = a_iKind;
  rIcon.m_fScale = a_fScale;
  rIcon.m_uiFlags = a_uiFlags;
  return iIndex;
}

TINT32 ASimMiniMap::AddMarker(const TVector4& a_rPosition, TINT32 a_iKind, TFLOAT a_fScale, TUINT32 a_uiFlags)
{
  const TINT32 iIndex = TakeFreeIcon();
  if (iIndex < 0) return -1;
  Icon& rIcon = m_aIcons[iIndex];
  rIcon.m_bUsed = TTRUE;
  rIcon.m_bVisible = TTRUE;
  rIcon.m_oUnit = TNULL;
  rIcon.m_vPosition = a_rPosition;
  rIcon.m_iKind = a_iKind;
  rIcon.m_fScale = a_fScale;
  rIcon.m_uiFlags = a_uiFlags;
  return iIndex;
}

void ASimMiniMap::RemoveIcon(const TRef<AUnitProxy>& a_rUnit)
{
  if (!a_rUnit.Get()) return;
  for (Icon& rIcon : m_aIcons)
    if (rIcon.m_bUsed && rIcon.m_oUnit.Get() == a_rUnit.Get()) rIcon = Icon();
}

void ASimMiniMap::RemoveIconAt(TINT32 a_iIndex)
{
  if (a_iIndex >= 0 && a_iIndex < MAX_ICONS) m_aIcons[a_iIndex] = Icon();
}

void ASimMiniMap::SetIconVisible(const TRef<AUnitProxy>& a_rUnit, TBOOL a_bVisible)
{
  if (!a_rUnit.Get()) return;
  for (Icon& rIcon : m_aIcons)
    if (rIcon.m_bUsed && rIcon.m_oUnit.Get() == a_rUnit.Get()) rIcon.m_bVisible = a_bVisible;
}

void ASimMiniMap::SetMarkerVisible(TINT32 a_iIndex, TBOOL a_bVisible)
{
  if (a_iIndex >= 0 && a_iIndex < MAX_ICONS && m_aIcons[a_iIndex].m_bUsed) m_aIcons[a_iIndex].m_bVisible = a_bVisible;
}

TINT32 ASimMiniMap::GetNumIcons() const
{
  TINT32 iCount = 0;
  for (const Icon& rIcon : m_aIcons) iCount += rIcon.m_bUsed ? 1 : 0;
  return iCount;
}

const ASimMiniMap::Icon* ASimMiniMap::GetIcon(TINT32 a_iIndex) const
{
  return a_iIndex >= 0 && a_iIndex < MAX_ICONS && m_aIcons[a_iIndex].m_bUsed ? &m_aIcons[a_iIndex] : TNULL;
}

TINT32 ASimMiniMap::FindIcon(const TRef<AUnitProxy>& a_rUnit) const
{
  for (TINT32 i = 0; i < MAX_ICONS; i++)
    if (m_aIcons[i].m_bUsed && m_aIcons[i].m_oUnit.Get() == a_rUnit.Get()) return i;
  return -1;
}

void ASimMiniMap::SetCentreUnit(AUnit* a_pUnit)
{
  m_oCentre = TNULL;
  if (a_pUnit) a_pUnit->GetProxyRef(m_oCentre);
}
