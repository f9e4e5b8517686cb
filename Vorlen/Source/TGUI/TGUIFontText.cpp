// Measuring and laying out text with a font, and the text form of glyph keys.
#include "Math/TMath.h"
#include "TGUI/TGUIFont.h"
#include "Win32/Win32Crt.h"

namespace Vorlen {

void TGUIFont::GetCharSize(TUINT16 a_uiCode, TINT32& a_rWidth, TINT32& a_rHeight) const
{
  const TGUIFontGlyph* pGlyph = GetGlyph(a_uiCode);
  if (!pGlyph) pGlyph = GetGlyph(FALLBACK_CODE);
  a_rWidth = pGlyph ? pGlyph->GetAdvance() : 0;
  a_rHeight = pGlyph ? TINT32(pGlyph->GetHeight()) : 0;
}

// A font's spacing comes from its data: widths add up in 64 bits and
// saturate, so no text's width wraps around.
TINT32 TGUIFont::CharAdvance(TUINT16 a_uiCode) const
{
  TINT32 iWidth;
  TINT32 iHeight;
  GetCharSize(a_uiCode, iWidth, iHeight);
  return TMath::AddClamped(m_iSpacing, iWidth);
}

void TGUIFont::GetTextSize(const TWCHAR* a_pText, TINT32& a_rWidth, TINT32& a_rHeight) const
{
  a_rWidth = 0;
  a_rHeight = m_iHeight;
  if (!a_pText) return;
  TINT64 iWidth = 0;
  for (const TWCHAR* p = a_pText; *p; ++p) iWidth += CharAdvance(TUINT16(*p));
  a_rWidth = TMath::ClampToInt32(iWidth);
}

void TGUIFont::LayoutText(const TWCHAR* a_pText, TGUITextLineList* a_pLines, TINT32 a_iAlignment, const TColor& a_rColour, TINT32& a_rWidth,
                          TINT32& a_rHeight, TINT32 a_iMaxWidth, TINT32) const
{
  a_rWidth = 0;
  a_rHeight = 0;
  if (!a_pText) return;
  const TINT32 iLength = TINT32(crt16::wcslen(a_pText));
  const TGUIFontGlyph* pSpace = GetGlyph(u' ');
  const TINT32 iSpaceWidth = pSpace ? TINT32(pSpace->GetWidth()) : 0;

  auto CloseLine = [&](TINT32 a_iStart, TINT32 a_iEnd, TINT64 a_iLineWidth) {
    const TINT32 iWidth = TMath::ClampToInt32(a_iLineWidth);
    if (a_pLines)
    {
      TGUITextLine* pLine = new TGUITextLine(TUINT16(iWidth), TUINT16(m_iHeight), a_rColour, const_cast<TGUIFont*>(this), a_pText, a_iStart,
                                             a_iEnd - a_iStart, a_iAlignment);
      a_pLines->InsertTail(pLine);
    }
    a_rHeight = TMath::AddClamped(a_rHeight, m_iHeight);
    if (iWidth > a_rWidth) a_rWidth = iWidth;
  };

  // A line runs from its start to the end of its last word (or past the
  // line feed it begins with): whitespace after its last word, before a line
  // feed or the end, neither counts in its width nor breaks it.
  TINT32 iLineStart = 0;
  TINT64 iLineWidth = 0;
  TINT32 iLineEnd = 0;
  TINT32 iPos = 0;
  while (iPos < iLength)
  {
    TINT32 iSpaces = 0;
    while (iPos < iLength && a_pText[iPos] != u'\n' && crt16::iswspace(a_pText[iPos]))
    {
      iPos++;
      iSpaces++;
    }
    const TINT32 iWordStart = iPos;
    TINT64 iWordWidth = 0;
    while (iPos < iLength && !crt16::iswspace(a_pText[iPos])) iWordWidth += CharAdvance(TUINT16(a_pText[iPos++]));
    const TBOOL bWord = iPos > iWordStart;
    const TBOOL bLineFeed = iPos < iLength && a_pText[iPos] == u'\n';
    const TINT64 iCandidate = bWord ? iLineWidth + TINT64(iSpaces) * iSpaceWidth + iWordWidth : iLineWidth;

    if (!bWord || iLineWidth <= 0 || a_iMaxWidth < 0 || iCandidate <= a_iMaxWidth)
    {
      iLineWidth = iCandidate;
      if (bWord) iLineEnd = iPos;
      if (bLineFeed)
      {
        CloseLine(iLineStart, iLineEnd, iLineWidth);
        // The next line begins with the line feed, which draws nothing.
        iLineStart = iPos;
        iLineEnd = iPos + 1;
        iLineWidth = 0;
        iPos++;
      }
    }
    else
    {
      CloseLine(iLineStart, iLineEnd, iLineWidth);
      iLineStart = iWordStart;
      iLineWidth = iWordWidth;
      iLineEnd = iPos;
    }
  }
  if (iLineStart < iLength) CloseLine(iLineStart, iLineEnd, iLineWidth);
}

void TGUIFont::FormatGlyphKey(TUINT16 a_uiCode, TString8& a_rText)
{
  if (a_uiCode >= 33 && a_uiCode <= 126)
  {
    const char szKey[2] = {char(a_uiCode), 0};
    a_rText = szKey;
    return;
  }
  a_rText.Format("U+%04x", unsigned(a_uiCode));
}

TBOOL TGUIFont::ParseGlyphKey(const char* a_szText, TUINT16& a_rCode)
{
  if (!a_szText || !a_szText[0]) return TFALSE;
  if (!a_szText[1])
  {
    a_rCode = TUINT16(TINT16(static_cast<signed char>(a_szText[0])));
    return TTRUE;
  }
  if ((a_szText[0] != 'U' && a_szText[0] != 'u') || a_szText[1] != '+' || !a_szText[2]) return TFALSE;
  TUINT32 uiCode = 0;
  for (const char* p = a_szText + 2; *p; ++p)
  {
    TUINT32 uiDigit;
    if (*p >= '0' && *p <= '9')
      uiDigit = TUINT32(*p - '0');
    else if (*p >= 'a' && *p <= 'f')
      uiDigit = TUINT32(*p - 'a' + 10);
    else if (*p >= 'A' && *p <= 'F')
      uiDigit = TUINT32(*p - 'A' + 10);
    else
      return TFALSE;
    uiCode = uiCode * 16 + uiDigit;
    if (uiCode > 0xFFFF) return TFALSE;
  }
  a_rCode = TUINT16(uiCode);
  return TTRUE;
}

}  // namespace Vorlen
