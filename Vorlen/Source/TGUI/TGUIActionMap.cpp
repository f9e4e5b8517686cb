/*
 * Maps input doodads to action bits with a sorted array searched by doodad. Adding first looks for
 * an entry and merges into it, which keeps doodads unique and lets a lookup stop at the first
 * match.
 */
#include "TGUI/TGUIActionMap.h"

#include "TGUI/TGUISortedPairs.h"

namespace Vorlen {

TDEFINE_CLASS(TGUIActionMap, TObject, 0, 1)

TGUIActionMap::TGUIActionMap() : m_aEntries(10, 0), m_aiActionValues{} {}

TINT32 TGUIActionMap::FindEntry(TINT32 a_iDoodad) const
{
  return guisortedpairs::FindFirst(m_aEntries, a_iDoodad, [](const Entry& a_rEntry) { return a_rEntry.iDoodad; });
}

void TGUIActionMap::AddActions(TINT32 a_iDoodad, TUINT32 a_uiBits)
{
  const TINT32 iIndex = FindEntry(a_iDoodad);
  if (iIndex >= 0)
  {
    m_aEntries[iIndex].uiBits |= a_uiBits;
    return;
  }
  guisortedpairs::InsertAfterEqual(m_aEntries, Entry{a_iDoodad, a_uiBits}, [](const Entry& a_rEntry) { return a_rEntry.iDoodad; });
}

TUINT32 TGUIActionMap::GetActions(TINT32 a_iDoodad) const
{
  const TINT32 iIndex = FindEntry(a_iDoodad);
  return iIndex >= 0 ? m_aEntries[iIndex].uiBits : 0;
}

TINT32 TGUIActionMap::GetActionValue(TUINT32 a_uiBits) const
{
  // Scans from the top bit down, so bits 0 and 3 together (9) give the value of bit 3.
  for (TINT32 i = NUM_ACTION_BITS - 1; i >= 0; i--)
    if (a_uiBits & (1u << i)) return m_aiActionValues[i];
  return 0;
}

}  // namespace Vorlen
