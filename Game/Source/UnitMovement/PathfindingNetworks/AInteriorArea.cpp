#include "UnitMovement/PathfindingNetworks/AInteriorArea.h"

using namespace Vorlen;

const AInteriorAreaLink* AInteriorArea::FindLink(TINT32 a_iArea) const
{
  const AInteriorAreaLink* pLinks = m_pLinks;
  if (!pLinks) return TNULL;
  for (TINT32 i = 0; i < m_iNumLinks; i++)
    if (pLinks[i].m_iArea == a_iArea) return &pLinks[i];
  return TNULL;
}
