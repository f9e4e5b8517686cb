/*
 * Keeps the stack of nested drawing regions and works out where text lines and glyphs go, leaving
 * the drawing to the implementation. DrawTextLines passes each aligned line to DrawText, and an
 * implementation of DrawText can call PlaceGlyphs to get a rectangle for each glyph.
 */
#include "TGUI/TGUIDisplayContext.h"

#include "TGUI/TGUIFont.h"
#include "TGUI/TGUITextLine.h"

namespace Vorlen {

TDEFINE_CLASS_NORUNTIME(TGUIDisplayContext, TObject, 0, 1)

TGUIDisplayContext::TGUIDisplayContext() : m_iRegionIndex(0), m_fBaseTime(0.0f), m_fCurrentTime(0.0f) {}

void TGUIDisplayContext::PushRegion(TINT32 a_iX, TINT32 a_iY, TINT32 a_iWidth, TINT32 a_iHeight)
{
  m_iRegionIndex++;
  if (m_iRegionIndex >= MAX_REGIONS) return;
  TGUIRect& rRegion = m_aRegions[m_iRegionIndex];
  // The origin adds to the parent's while the size replaces it, without clipping: (10, 5) pushed
  // inside a region at (100, 50) starts at (110, 55).
  rRegion = m_aRegions[m_iRegionIndex - 1];
  rRegion.x += a_iX;
  rRegion.y += a_iY;
  rRegion.width = a_iWidth;
  rRegion.height = a_iHeight;
}

void TGUIDisplayContext::PopRegion()
{
  if (m_iRegionIndex > 0) m_iRegionIndex--;
}

void TGUIDisplayContext::PushRotation(TFLOAT a_fAngle)
{
  const TGUIRect& rRegion = GetRegion();
  // The pivot is half the size without the region's x and y, because positions are relative to its
  // origin.
  PushRotation(a_fAngle, rRegion.width / 2, rRegion.height / 2);
}

void TGUIDisplayContext::DrawTextLines(TGUITextLineList& a_rLines, TINT32 a_iX, TINT32 a_iY, TINT32 a_iWidth, TINT32)
{
  TINT32 iY = a_iY;
  for (TGUITextLine* pLine = a_rLines.Begin(); pLine != a_rLines.End(); pLine = pLine->Next())
  {
    const TINT32 iLineWidth = pLine->GetWidth();
    TINT32 iX = a_iX;
    if (pLine->GetAlignment() == TGUITextLine::ALIGN_CENTRE)
      iX = a_iX + (a_iWidth - iLineWidth) / 2;
    else if (pLine->GetAlignment() == TGUITextLine::ALIGN_RIGHT)
      iX = a_iX + a_iWidth - iLineWidth;
    DrawText(TGUIRect(iX, iY, iLineWidth, pLine->GetHeight()), pLine->GetFont(), pLine->GetColour(), pLine->GetText().GetString());
    iY += pLine->GetHeight();
  }
}

void TGUIDisplayContext::PlaceGlyphs(const TGUIRect& a_rPosition, const TGUIFont* a_pFont, const TWCHAR* a_pText, const TGUIRect* a_pAdjust,
                                     t_GlyphFunc a_fGlyph, void* a_pUser)
{
  if (!a_pFont || !a_pText) return;
  const TGUIRect oNone;
  const TGUIRect& rAdjust = a_pAdjust ? *a_pAdjust : oNone;
  TINT32 iPen = a_rPosition.x;
  for (const TWCHAR* p = a_pText; *p; ++p)
  {
    const TUINT16 uiCode = TUINT16(*p);
    const TGUIFontGlyph* pGlyph = a_pFont->GetGlyph(uiCode);
    if (!pGlyph && uiCode != 13 && uiCode != 10) pGlyph = a_pFont->GetGlyph(TGUIFont::FALLBACK_CODE);
    if (!pGlyph) continue;
    const TGUIRect oRect(iPen + pGlyph->GetKernLeft() + rAdjust.x,
                         a_rPosition.y + a_pFont->GetHeight() - TINT32(pGlyph->GetHeight()) + pGlyph->GetVerticalOffset() + rAdjust.y,
                         TINT32(pGlyph->GetWidth()) + rAdjust.width, TINT32(pGlyph->GetHeight()) + rAdjust.height);
    if (a_fGlyph) a_fGlyph(a_pUser, pGlyph, oRect);
    // The adjustment is left out of the advance, so it never changes the spacing of the text.
    iPen += pGlyph->GetAdvance() + a_pFont->GetSpacing();
  }
}

}  // namespace Vorlen
