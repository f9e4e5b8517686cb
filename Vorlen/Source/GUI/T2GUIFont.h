// A bitmap font: a font definition read in place from the font file (the
// glyphs of a range of 16-bit codes as cells of one or more texture pages)
// and one GUI material per page. It measures and draws wide text, one quad
// per glyph, on one line or wrapped into a width.
#pragma once

#include <cstddef>

#include "Core/TPtr32.h"

namespace Vorlen {

class T2GUIMaterial;

// One glyph: its cell in the page texture and how it sits on the line.
struct T2GUIFontDefCharacterData
{
  TUINT16 uiReserved;
  TUINT16 uiTextureX;
  TUINT16 uiTextureY;
  // Pixels; a width of 0 draws nothing (a space).
  TUINT8 uiWidth;
  TUINT8 uiHeight;
  // Drawn this far right of the pen; the pen moves by it too.
  TINT8 iLeftBearing;
  // Added to the pen's move after the glyph.
  TINT8 iRightBearing;
  TINT8 iVerticalOffset;
  TUINT8 uiReserved2;
};

static_assert(sizeof(T2GUIFontDefCharacterData) == 12 && alignof(T2GUIFontDefCharacterData) == 2);

// The 28-byte font definition.
struct T2GUIFontDef
{
  TUINT32 uiReserved;
  // uiNumMaterials texture names, one after another.
  TPtr32<const char> szTextureNames;
  TINT8 iCharacterSpacing;
  TINT8 iLinesMargin;
  TUINT8 uiLineHeight;
  TUINT8 uiNumMaterials;
  TUINT16 uiLastChar;
  TUINT16 uiFirstChar;
  TUINT32 uiReserved2;
  // (last - first + 1) glyph indices; negative: no glyph.
  TPtr32<const TINT32> piCharIndices;
  TPtr32<const T2GUIFontDefCharacterData> pCharData;
};

static_assert(sizeof(T2GUIFontDef) == 28 && alignof(T2GUIFontDef) == 4);
static_assert(offsetof(T2GUIFontDef, szTextureNames) == 4 && offsetof(T2GUIFontDef, iCharacterSpacing) == 8 &&
              offsetof(T2GUIFontDef, uiNumMaterials) == 11 && offsetof(T2GUIFontDef, uiLastChar) == 12 &&
              offsetof(T2GUIFontDef, uiFirstChar) == 14 && offsetof(T2GUIFontDef, piCharIndices) == 20 &&
              offsetof(T2GUIFontDef, pCharData) == 24);
static_assert(offsetof(T2GUIFontDefCharacterData, uiTextureX) == 2 && offsetof(T2GUIFontDefCharacterData, uiWidth) == 6 &&
              offsetof(T2GUIFontDefCharacterData, iLeftBearing) == 8 && offsetof(T2GUIFontDefCharacterData, iVerticalOffset) == 10);

class T2GUIFont
{
public:
  enum TextAlign : TINT32
  {
    TextAlign_Left = 0,
    TextAlign_Center = 1,
    TextAlign_Right = 2,
  };

  // Lets a caller move the glyphs: called before each drawn glyph with its
  // index in the drawing call; the offsets keep their values for the
  // following glyphs.
  typedef void (*t_CharCallback)(TINT32 a_iIndex, TFLOAT& a_rXOffset, TFLOAT& a_rYOffset);

  // Glyph indices from 0 up to this lie in the font's file.
  static constexpr TUINT32 ALL_GLYPHS = 0xFFFFFFFF;

  T2GUIFont() : m_pFontDef(TNULL), m_ppMaterials(TNULL), m_bClone(TFALSE), m_uiNumGlyphs(0) {}
  // Destroy.
  ~T2GUIFont();
  T2GUIFont(const T2GUIFont&) = delete;
  // Takes the other font's definition (a private copy of its header), its
  // materials and glyph count, as a clone does: the target owns no material
  // and must go before the other font.
  T2GUIFont& operator=(const T2GUIFont& a_rOther);

  // Keeps the definition (which must stay loaded) and makes one material per
  // texture page with the current renderer. Glyph indices of a_uiNumGlyphs
  // and up are skipped. A definition without pages is reported and refused;
  // without memory for the page table the font stays without a definition.
  TBOOL Create(T2GUIFontDef* a_pFontDef, TUINT32 a_uiNumGlyphs = ALL_GLYPHS);
  // A clone frees its copy of the header; a font destroys its materials.
  void Destroy();
  // A font with a private copy of the header and this font's materials; it
  // must be deleted before this font.
  T2GUIFont* Clone();
  T2GUIFontDef* GetFontDef() const { return m_pFontDef; }
  TBOOL IsClone() const { return m_bClone; }
  // Glyph indices below this lie in the font's file.
  TUINT32 GetNumGlyphs() const { return m_uiNumGlyphs; }

  // Null outside first..last, for a negative index, for an index past the
  // glyphs in the file and for a page past the page count.
  const T2GUIFontDefCharacterData* FindCharData(TWCHAR a_wcChar) const;
  // The page: 0 with one page, else the code's high byte.
  TUINT32 GetCharMaterialIndex(TWCHAR a_wcChar, const T2GUIFontDefCharacterData* a_pData) const;
  T2GUIMaterial* GetCharMaterial(TWCHAR a_wcChar, const T2GUIFontDefCharacterData* a_pData) const;

  // Widths at the scale; characters without a glyph add nothing. 0 without
  // a definition.
  TFLOAT GetTextWidth(const TWCHAR* a_wszText, TFLOAT a_fScale) const;
  // The first a_iCount characters (all of them for a negative count).
  TFLOAT GetTextWidth(const TWCHAR* a_wszText, TINT32 a_iCount, TFLOAT a_fScale) const;
  TFLOAT GetCharWidthA(TWCHAR a_wcChar, TFLOAT a_fScale) const;
  TFLOAT GetLineHeight() const;
  TFLOAT GetLinesMargin() const;
  // The number of line steps of the text wrapped into the width, times
  // (line height + lines margin) x scale.
  TFLOAT GetTextHeightWrapped(const TWCHAR* a_wszText, TFLOAT a_fWidth, TFLOAT a_fScale) const;

  // a_iCount characters (fewer when the text ends first) on one line from
  // (x, y), the text's top.
  void DrawTextSingleLine(const TWCHAR* a_wszText, TINT32 a_iCount, TFLOAT a_fX, TFLOAT a_fY, TUINT32 a_uiColour, TFLOAT a_fScale,
                          t_CharCallback a_fnCallback) const;
  void DrawTextSingleLine(const TWCHAR* a_wszText, TFLOAT a_fX, TFLOAT a_fY, TUINT32 a_uiColour, TFLOAT a_fScale) const;
  // Broken at white space (not at U+00A0) and at line feeds; a word longer
  // than the width overflows. The height is not used.
  void DrawTextWrapped(const TWCHAR* a_wszText, TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fWidth, TFLOAT a_fHeight, TUINT32 a_uiColour,
                       TFLOAT a_fScale, TextAlign a_eAlign, t_CharCallback a_fnCallback) const;

  // ASCII white space and the Unicode space separators.
  static TBOOL IsWhiteSpace(TWCHAR a_wcChar);

private:
  // One line of wrapped text from a_pStart (neither white space nor the
  // end): its character count, its measured width and where the next line
  // starts.
  void ScanLine(const TWCHAR* a_pStart, TFLOAT a_fWidth, TFLOAT a_fScale, TINT32& a_riCount, TFLOAT& a_rfMeasured,
                const TWCHAR*& a_rpNext) const;
  // Calls a_fnLine(start, count, measured width) for every line step of the
  // wrapped text; an empty line (a line feed) has count 0.
  template <typename t_LineFunction>
  void WrapLines(const TWCHAR* a_wszText, TFLOAT a_fWidth, TFLOAT a_fScale, t_LineFunction a_fnLine) const;
  // The advance in unscaled units; 0 without a glyph.
  static TINT32 Advance(const T2GUIFontDef& a_rFontDef, const T2GUIFontDefCharacterData* a_pData);

  T2GUIFontDef* m_pFontDef;
  T2GUIMaterial** m_ppMaterials;
  TBOOL m_bClone;
  TUINT32 m_uiNumGlyphs;
};

}  // namespace Vorlen
