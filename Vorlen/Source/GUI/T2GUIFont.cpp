/*
 * Measures and draws wide text with a bitmap font whose definition stays in the font file's
 * memory. Each character goes through FindCharData, which yields its glyph record or null, and
 * both the measuring and the drawing code skip a null. Wrapped text runs through WrapLines, which
 * cuts it into lines with ScanLine and hands each one to a lambda, so the height measured and the
 * lines drawn come from the same breaks. Materials belong to the font that Create filled; a clone
 * borrows them and owns only its copy of the definition header.
 */
#include "GUI/T2GUIFont.h"

#include <cfloat>
#include <cstring>

#include "GUI/T2GUI.h"
#include "GUI/T2GUIMaterial.h"
#include "GUI/T2GUIRenderer.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TDebug.h"

namespace Vorlen {

namespace T2GUIFontText {

constexpr TWCHAR kLineFeed = 0x000A;
constexpr TWCHAR kNoBreakSpace = 0x00A0;

}  // namespace T2GUIFontText

T2GUIFont::~T2GUIFont()
{
  Destroy();
}

TBOOL T2GUIFont::Create(T2GUIFontDef* a_pFontDef, TUINT32 a_uiNumGlyphs)
{
  if (!TVERIFY(a_pFontDef != TNULL)) return TFALSE;
  if (!TVERIFY_TEXT(a_pFontDef->uiNumMaterials != 0, "a_pFontDef->uiNumMaterials != 0", "TASSERT")) return TFALSE;
  // Both refusals above come first, so a rejected definition leaves the font's present content in
  // place. From here on the old content is gone, even if the allocation below fails.
  Destroy();
  // Without its page array the font is not made: it keeps no definition.
  const TUINT32 uiNumPages = a_pFontDef->uiNumMaterials;
  m_ppMaterials = new (std::nothrow) T2GUIMaterial*[uiNumPages];
  if (!m_ppMaterials) return TFALSE;
  m_pFontDef = a_pFontDef;
  m_uiNumGlyphs = a_uiNumGlyphs;
  m_bClone = TFALSE;
  T2GUIRenderer* pRenderer = T2GUI::GetRenderer();
  const char* szName = a_pFontDef->szTextureNames;
  for (TUINT32 i = 0; i < uiNumPages; i++)
  {
    // A page that gets no material keeps a null entry, which GetCharMaterial returns and the
    // drawing code skips; the other pages still work.
    m_ppMaterials[i] = (pRenderer && szName) ? pRenderer->CreateMaterial(szName) : TNULL;
    // The names lie back to back, each with its terminator: after a 5-character name the next one
    // starts 6 bytes on.
    if (szName) szName += T2String8::Length(szName) + 1;
  }
  return TTRUE;
}

void T2GUIFont::Destroy()
{
  // The definition marks a filled font, so a second call does nothing.
  if (!m_pFontDef) return;
  if (m_bClone)
  {
    delete m_pFontDef;
  }
  else if (m_ppMaterials)
  {
    T2GUIRenderer* pRenderer = T2GUI::GetRenderer();
    // The page count is read from the definition itself, so the definition's memory must still be
    // loaded when a font that is no clone is destroyed.
    for (TUINT32 i = 0; i < m_pFontDef->uiNumMaterials; i++)
      if (pRenderer) pRenderer->DestroyMaterial(m_ppMaterials[i]);
    delete[] m_ppMaterials;
  }
  m_ppMaterials = TNULL;
  m_pFontDef = TNULL;
  m_bClone = TFALSE;
}

T2GUIFont& T2GUIFont::operator=(const T2GUIFont& a_rOther)
{
  if (this == &a_rOther) return *this;
  Destroy();
  m_uiNumGlyphs = a_rOther.m_uiNumGlyphs;
  if (!a_rOther.m_pFontDef) return *this;
  m_pFontDef = new (std::nothrow) T2GUIFontDef;
  if (!m_pFontDef) return *this;
  memcpy(static_cast<void*>(m_pFontDef), a_rOther.m_pFontDef, sizeof(T2GUIFontDef));
  // Only the pointer to the page array is shared. m_bClone, set next, is what keeps Destroy from
  // destroying the materials and the array a second time.
  m_ppMaterials = a_rOther.m_ppMaterials;
  m_bClone = TTRUE;
  return *this;
}

T2GUIFont* T2GUIFont::Clone()
{
  if (!TVERIFY(m_pFontDef != TNULL)) return TNULL;
  T2GUIFont* pClone = new (std::nothrow) T2GUIFont;
  if (!pClone) return TNULL;
  *pClone = *this;
  // The assignment cannot report a failed allocation; a missing definition is the sign of it.
  if (!pClone->m_pFontDef)
  {
    delete pClone;
    return TNULL;
  }
  return pClone;
}

// Glyphs

const T2GUIFontDefCharacterData* T2GUIFont::FindCharData(TWCHAR a_wcChar) const
{
  if (!m_pFontDef) return TNULL;
  const TUINT32 uiCode = a_wcChar;
  // This test must come before the table lookup, which subtracts the first code: with first code
  // 32, code 65 reads entry 33, while code 31 would wrap to a huge unsigned index.
  if (uiCode < m_pFontDef->uiFirstChar || uiCode > m_pFontDef->uiLastChar) return TNULL;
  const TINT32 iIndex = m_pFontDef->piCharIndices.Get()[uiCode - m_pFontDef->uiFirstChar];
  if (iIndex < 0 || TUINT32(iIndex) >= m_uiNumGlyphs) return TNULL;
  // With two or more pages the high byte of the code picks the page, so with 2 pages code 0x0141
  // is on page 1 and 0x0241 has no glyph. A single-page font skips the test and keeps all its
  // codes on page 0.
  if (m_pFontDef->uiNumMaterials >= 2 && (uiCode >> 8) >= m_pFontDef->uiNumMaterials) return TNULL;
  return &m_pFontDef->pCharData.Get()[iIndex];
}

TUINT32 T2GUIFont::GetCharMaterialIndex(TWCHAR a_wcChar, const T2GUIFontDefCharacterData*) const
{
  return (m_pFontDef && m_pFontDef->uiNumMaterials >= 2) ? TUINT32(a_wcChar) >> 8 : 0;
}

T2GUIMaterial* T2GUIFont::GetCharMaterial(TWCHAR a_wcChar, const T2GUIFontDefCharacterData* a_pData) const
{
  if (!m_pFontDef || !m_ppMaterials) return TNULL;
  const TUINT32 uiPage = GetCharMaterialIndex(a_wcChar, a_pData);
  return uiPage < m_pFontDef->uiNumMaterials ? m_ppMaterials[uiPage] : TNULL;
}

TINT32 T2GUIFont::Advance(const T2GUIFontDef& a_rFontDef, const T2GUIFontDefCharacterData* a_pData)
{
  if (!a_pData) return 0;
  // The sum is signed because spacing and bearings can be negative: width 8, spacing 1, right
  // bearing -2 and left bearing 1 give 8. It must match the pen movement in DrawTextSingleLine, or
  // alignment drifts from what is drawn.
  return TINT32(a_pData->uiWidth) + a_rFontDef.iCharacterSpacing + a_pData->iRightBearing + a_pData->iLeftBearing;
}

// Measuring

TFLOAT T2GUIFont::GetTextWidth(const TWCHAR* a_wszText, TFLOAT a_fScale) const
{
  return GetTextWidth(a_wszText, -1, a_fScale);
}

TFLOAT T2GUIFont::GetTextWidth(const TWCHAR* a_wszText, TINT32 a_iCount, TFLOAT a_fScale) const
{
  if (!a_wszText || !m_pFontDef) return 0.0f;
  TINT32 iSum = 0;
  for (TINT32 i = 0; a_wszText[i] && (a_iCount < 0 || i < a_iCount); i++) iSum += Advance(*m_pFontDef, FindCharData(a_wszText[i]));
  return TFLOAT(iSum) * a_fScale;
}

TFLOAT T2GUIFont::GetCharWidthA(TWCHAR a_wcChar, TFLOAT a_fScale) const
{
  if (!m_pFontDef) return 0.0f;
  return TFLOAT(Advance(*m_pFontDef, FindCharData(a_wcChar))) * a_fScale;
}

TFLOAT T2GUIFont::GetLineHeight() const
{
  // Unscaled, like the lines margin; callers multiply by their own scale.
  return m_pFontDef ? TFLOAT(m_pFontDef->uiLineHeight) : 0.0f;
}

TFLOAT T2GUIFont::GetLinesMargin() const
{
  return m_pFontDef ? TFLOAT(m_pFontDef->iLinesMargin) : 0.0f;
}

TBOOL T2GUIFont::IsWhiteSpace(TWCHAR a_wcChar)
{
  const TUINT32 c = a_wcChar;
  // U+00A0 counts as white space here, so code that breaks lines has to exclude it itself. U+0085,
  // U+200B, U+2028 and U+2029 are not included.
  return c == 0x20 || (c >= 0x09 && c <= 0x0D) || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

// Walks forward adding widths and remembers the latest place to break, then falls back to it once
// the width is used up. With 10 units per character and a width of 50, "aaa bbb" reaches 50 at the
// first b, so the line is the 3 characters before the space and the next line starts at that
// space, which WrapLines skips.
void T2GUIFont::ScanLine(const TWCHAR* a_pStart, TFLOAT a_fWidth, TFLOAT a_fScale, TINT32& a_riCount, TFLOAT& a_rfMeasured,
                         const TWCHAR*& a_rpNext) const
{
  const TWCHAR* p = a_pStart;
  TFLOAT fRunning = 0.0f;
  const TWCHAR* pBreak = TNULL;
  TFLOAT fBreak = 0.0f;
  // Whether the character at p is in the running width.
  TBOOL bCounted = TFALSE;
  for (;;)
  {
    fRunning += GetCharWidthA(*p, a_fScale);
    bCounted = TTRUE;
    if (*p == T2GUIFontText::kLineFeed)
    {
      pBreak = p;
      fBreak = fRunning;
      break;
    }
    if (IsWhiteSpace(*p) && *p != T2GUIFontText::kNoBreakSpace)
    {
      pBreak = p;
      fBreak = fRunning;
    }
    if (p[1] == 0) break;
    p++;
    bCounted = TFALSE;
    // Without a break so far the scan goes on past the width, which is how a long word overflows
    // instead of being cut.
    if (!(fRunning < a_fWidth || !pBreak)) break;
  }

  if (p[1] == 0 || !pBreak)
  {
    // To the end of the text; a last character the scan stopped at before
    // adding it still counts in the measured width.
    if (!bCounted) fRunning += GetCharWidthA(*p, a_fScale);
    a_riCount = TINT32(p + 1 - a_pStart);
    a_rfMeasured = fRunning;
    a_rpNext = p + 1;
    return;
  }
  a_riCount = TINT32(pBreak - a_pStart);
  a_rfMeasured = fBreak;
  a_rpNext = pBreak;
}

// Each pass moves p forward, so the loop ends: ScanLine starts on a character that is not white
// space, hence any break it finds lies beyond the start. White space at the end of the text adds
// no line.
template <typename t_LineFunction>
void T2GUIFont::WrapLines(const TWCHAR* a_wszText, TFLOAT a_fWidth, TFLOAT a_fScale, t_LineFunction a_fnLine) const
{
  const TWCHAR* p = a_wszText;
  for (;;)
  {
    while (*p && *p != T2GUIFontText::kLineFeed && IsWhiteSpace(*p)) p++;
    if (!*p) break;
    if (*p == T2GUIFontText::kLineFeed)
    {
      // An empty line; the next starts after the line feed.
      a_fnLine(p, 0, 0.0f);
      p++;
    }
    else
    {
      const TWCHAR* pStart = p;
      TINT32 iCount;
      TFLOAT fMeasured;
      ScanLine(pStart, a_fWidth, a_fScale, iCount, fMeasured, p);
      a_fnLine(pStart, iCount, fMeasured);
    }
    if (!*p) break;
  }
}

TFLOAT T2GUIFont::GetTextHeightWrapped(const TWCHAR* a_wszText, TFLOAT a_fWidth, TFLOAT a_fScale) const
{
  if (!a_wszText || !a_wszText[0] || !m_pFontDef) return 0.0f;
  TINT32 iSteps = 0;
  WrapLines(a_wszText, a_fWidth, a_fScale, [&](const TWCHAR*, TINT32, TFLOAT) { iSteps++; });
  // The margin is counted after the last line too: 3 steps with line height 20, margin 2 and scale
  // 0.5 give 33.
  return TFLOAT(iSteps) * (GetLineHeight() + GetLinesMargin()) * a_fScale;
}

// Drawing

void T2GUIFont::DrawTextSingleLine(const TWCHAR* a_wszText, TINT32 a_iCount, TFLOAT a_fX, TFLOAT a_fY, TUINT32 a_uiColour,
                                   TFLOAT a_fScale, t_CharCallback a_fnCallback) const
{
  T2GUIRenderer* pRenderer = T2GUI::GetRenderer();
  if (!TVERIFY(m_pFontDef != TNULL) || !a_wszText || !pRenderer) return;
  pRenderer->SetColour(a_uiColour);

  const T2GUIFontDef& rDef = *m_pFontDef;
  TFLOAT fPen = a_fX;
  TFLOAT fXOffset = 0.0f;
  TFLOAT fYOffset = 0.0f;
  // Null at first, so the first drawn glyph sets the material and replaces the placeholder texture
  // size of 1. Later glyphs of the same page skip the material change.
  T2GUIMaterial* pCurrent = TNULL;
  TFLOAT fTextureWidth = 1.0f;
  TFLOAT fTextureHeight = 1.0f;
  for (TINT32 i = 0; i < a_iCount && a_wszText[i]; i++)
  {
    const TWCHAR wcChar = a_wszText[i];
    const T2GUIFontDefCharacterData* pData = FindCharData(wcChar);
    if (!pData) continue;
    const TFLOAT fX0 = fPen + TFLOAT(pData->iLeftBearing) * a_fScale;
    // A cell without area gets no material and no quad, but the pen still moves below; that is how
    // a space takes up room.
    T2GUIMaterial* pMaterial = (pData->uiWidth && pData->uiHeight) ? GetCharMaterial(wcChar, pData) : TNULL;
    // A page without a texture draws nothing.
    if (pMaterial && pMaterial->GetTexture())
    {
      if (pMaterial != pCurrent)
      {
        pCurrent = pMaterial;
        pRenderer->SetMaterial(pMaterial);
        fTextureWidth = TFLOAT(pRenderer->GetWidth(pMaterial));
        fTextureHeight = TFLOAT(pRenderer->GetHeight(pMaterial));
      }
      // Called only for glyphs that are drawn, so the indices it sees can have gaps.
      if (a_fnCallback) a_fnCallback(i, fXOffset, fYOffset);
      // The glyph's bottom edge is placed from the line height: with line height 20, vertical
      // offset -3 and glyph height 12, the top is 5 units below the line's top at scale 1.
      const TFLOAT fTop = (TFLOAT(rDef.uiLineHeight) + TFLOAT(pData->iVerticalOffset) - TFLOAT(pData->uiHeight)) * a_fScale + a_fY;
      const TVector2 vMin(fX0 + fXOffset, fTop + fYOffset);
      // The quad is one unit larger than the cell both ways, and so is the texture area below,
      // which keeps the glyph's proportions: a width of 8 at texture x 16 covers 16 to 25 and is 9
      // units wide on screen.
      const TVector2 vMax(fX0 + TFLOAT(pData->uiWidth + 1) * a_fScale + fXOffset, fTop + TFLOAT(pData->uiHeight + 1) * a_fScale + fYOffset);
      const TVector2 vUV0(TFLOAT(pData->uiTextureX) / fTextureWidth, TFLOAT(pData->uiTextureY) / fTextureHeight);
      const TVector2 vUV1(TFLOAT(pData->uiTextureX + pData->uiWidth + 1) / fTextureWidth,
                          TFLOAT(pData->uiTextureY + pData->uiHeight + 1) / fTextureHeight);
      pRenderer->RenderRectangle(vMin, vMax, vUV0, vUV1);
    }
    // The left bearing is already in fX0. The callback's offsets stay out of the pen, so moving
    // glyphs does not change their spacing.
    fPen = fX0 + TFLOAT(rDef.iCharacterSpacing + pData->iRightBearing + pData->uiWidth) * a_fScale;
  }
}

void T2GUIFont::DrawTextSingleLine(const TWCHAR* a_wszText, TFLOAT a_fX, TFLOAT a_fY, TUINT32 a_uiColour, TFLOAT a_fScale) const
{
  if (!a_wszText || !a_wszText[0] || !m_pFontDef) return;
  // The largest signed count leaves the terminator to end the loop.
  DrawTextSingleLine(a_wszText, TINT32(0x7FFFFFFF), a_fX, a_fY, a_uiColour, a_fScale, TNULL);
}

void T2GUIFont::DrawTextWrapped(const TWCHAR* a_wszText, TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fWidth, TFLOAT, TUINT32 a_uiColour,
                                TFLOAT a_fScale, TextAlign a_eAlign, t_CharCallback a_fnCallback) const
{
  if (!a_wszText || !a_wszText[0] || !m_pFontDef) return;
  const TFLOAT fStep = (GetLineHeight() + GetLinesMargin()) * a_fScale;
  TFLOAT fY = a_fY;
  // Each line is a separate drawing call, so the callback's index and offsets restart at 0 on
  // every line. For a width of 100 and a measured 60, centring adds 20 and right alignment 40; a
  // line wider than the box gets a negative shift and starts left of it.
  WrapLines(a_wszText, a_fWidth, a_fScale, [&](const TWCHAR* a_pStart, TINT32 a_iCount, TFLOAT a_fMeasured) {
    if (a_iCount > 0)
    {
      TFLOAT fX = a_fX;
      if (a_eAlign == TextAlign_Center)
        fX += (a_fWidth - a_fMeasured) * 0.5f;
      else if (a_eAlign == TextAlign_Right)
        fX += a_fWidth - a_fMeasured;
      DrawTextSingleLine(a_pStart, a_iCount, fX, fY, a_uiColour, a_fScale, a_fnCallback);
    }
    // Outside the count test, so an empty line still takes up its height.
    fY += fStep;
  });
}

}  // namespace Vorlen
