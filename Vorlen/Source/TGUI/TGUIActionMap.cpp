#include "TGUI/TGUIActionMap.h"

namespace Vorlen {

TDEFINE_CLASS(TGUIActionMap, TObject, 0, 1)

TINT32 TGUIActionMap::FindEntry(TINT32 a_iDoodad) const
{
  TINT32 iLow = 0;
  TINT32 iHigh = m_aEntries.Size() - 1;
  while (iLow <= iHigh)
  {
    const TINT32 iMiddle = (iLow + iHigh) / 2;
    if (m_aEntries[iMiddle].iDoodad == a_iDoodad) return iMiddle;
    if (a_iDoodad < m_aEntries[iMiddle].iDoodad)
      iHigh = iMiddle - 1;
    else
      iLow = iMiddle + 1;
  }
  return -1;
}

void TGUIActionMap::AddActions(TINT32 a_iDoodad, TUINT32 a_uiBits)
{
  const TINT32 iIndex = FindEntry(a_iDoodad);
  if (iIndex >= 0)
  {
    m_aEntries[iIndex].uiBits |= a_uiBits;
    return;
  }
  TINT32 iAt = 0;
  while (iAt < m_aEntries.Size() && m_aEntries[iAt].iDoodad < a_iDoodad) iAt++;
  m_aEntries.Insert(TArray<Entry>::Iterator(&m_aEntries, iAt), Entry{a_iDoodad, a_uiBits});
}

TUINT32 TGUIActionMap::GetActions(TINT32 a_iDoodad) const
{
  const TINT32 iIndex = FindEntry(a_iDoodad);
  return iIndex >= 0 ? m_aEntries[iIndex].uiBits : 0;
}

}  // namespace Vorlen
