/*
 * Splits an extent into an optional partial tile at the start, whole tiles and an optional rest.
 * The constructor works out these sizes once; GetCount counts the non-empty pieces and GetSpan
 * maps an index to one of them. ForSection builds both axes together because its whole-tile test
 * needs both.
 */
#include "TGUI/TGUITileSpans.h"

namespace Vorlen {

TGUITileSpans::TGUITileSpans(TINT32 a_iExtent, TINT32 a_iTile, TINT32 a_iMode, TBOOL a_bFromStart)
    : m_iExtent(a_iExtent), m_iTile(a_iTile), m_bStretch(a_iMode == MODE_STRETCH)
{
  if (m_bStretch || a_iExtent <= 0 || a_iTile <= 0) return;
  // Extent 40, tile 16, centre mode: remainder 8 and count 2 give a start of 8 + 4 = 12, then one
  // whole tile and a rest of 12.
  const TINT32 iRemainder = a_iExtent % a_iTile;
  const TINT32 iCount = a_iExtent / a_iTile;
  if (a_bFromStart || a_iMode == MODE_START)
    m_iStart = 0;
  else if (a_iMode == MODE_END)
    m_iStart = iRemainder;
  else if (iCount > 0 && iCount % 2 == 0)
    m_iStart = a_iTile / 2 + iRemainder / 2;
  else
    m_iStart = iRemainder / 2;
  m_iWhole = (a_iExtent - m_iStart) / a_iTile;
  m_iRest = (a_iExtent - m_iStart) % a_iTile;
}

void TGUITileSpans::ForSection(TINT32 a_iTileWidth, TINT32 a_iTileHeight, TINT32 a_iWidth, TINT32 a_iHeight, TINT32 a_iModeX,
                               TINT32 a_iModeY, TGUITileSpans& a_rX, TGUITileSpans& a_rY)
{
  // The size tests come first so that neither remainder divides by zero.
  const TBOOL bWhole = a_iTileWidth > 0 && a_iTileHeight > 0 && a_iWidth % a_iTileWidth == 0 && a_iHeight % a_iTileHeight == 0;
  a_rX = TGUITileSpans(a_iWidth, a_iTileWidth, a_iModeX, bWhole);
  a_rY = TGUITileSpans(a_iHeight, a_iTileHeight, a_iModeY, bWhole);
}

TINT32 TGUITileSpans::GetCount() const
{
  // A stretch draws its one copy even into no extent.
  if (m_bStretch) return m_iExtent >= 0 && m_iTile > 0 ? 1 : 0;
  if (m_iExtent <= 0 || m_iTile <= 0) return 0;
  return (m_iStart > 0 ? 1 : 0) + m_iWhole + (m_iRest > 0 ? 1 : 0);
}

TGUITileSpans::Span TGUITileSpans::GetSpan(TINT32 a_iIndex) const
{
  Span oSpan;
  if (a_iIndex < 0 || a_iIndex >= GetCount()) return oSpan;
  if (m_bStretch)
  {
    oSpan.iLength = m_iExtent;
    oSpan.iTexels = m_iTile;
    return oSpan;
  }
  if (m_iStart > 0)
  {
    if (a_iIndex == 0)
    {
      oSpan.iLength = m_iStart;
      oSpan.iTexel = m_iTile - m_iStart;
      oSpan.iTexels = m_iStart;
      return oSpan;
    }
    // From here index 0 means the first piece after the partial start tile.
    a_iIndex--;
  }
  oSpan.iOffset = m_iStart + a_iIndex * m_iTile;
  oSpan.iLength = a_iIndex < m_iWhole ? m_iTile : m_iRest;
  oSpan.iTexels = oSpan.iLength;
  return oSpan;
}

}  // namespace Vorlen
