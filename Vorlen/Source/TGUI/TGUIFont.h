// The data-driven GUI's bitmap font: a named set of glyphs cut from one or
// more textures, with a line height and a spacing added after every
// character. Glyphs are found by character code through a 17-bucket map;
// the glyph of U+2400 stands in for characters the font has no glyph for.
#pragma once

#include "TGUI/TGUIDeserialisable.h"
#include "TGUI/TGUIFontGlyph.h"
#include "TGUI/TGUITextLine.h"
#include "Vorlen/TArray.h"
#include "Vorlen/TNodeList.h"
#include "Vorlen/TString8.h"

namespace Vorlen {

class TGUIManager;

class TGUIFont : public TGUIDeserialisable, public TNodeList<TGUIFont>::TNode
{
  TDECLARE_CLASS(TGUIFont, TGUIDeserialisable)

public:
  static constexpr TUINT16 FALLBACK_CODE = 0x2400;
  static constexpr TINT32 NUM_BUCKETS = 17;

  TGUIFont();
  // Manager, name, textures, height, spacing and a clone of every glyph;
  // font ID 0 and in no list.
  TGUIFont(const TGUIFont& a_rOther);
  ~TGUIFont() override;
  TGUIFont& operator=(const TGUIFont&) = delete;

  // "name", "height" and "spacing" are required; every "texture" and
  // "glyph" is read, a bad one reported and skipped.
  TBOOL InstallProperties(const PProperties* a_pProperties) override;
  TBOOL Serialise(PProperties* a_pProperties) override;
  t_SpecArray* GetPropertySpecs() const override { return ms_pPropertySpecs; }
  t_SpecArray* GetSortedPropertySpecs() const override { return ms_pSortedPropertySpecs; }
  virtual TGUIFont* Clone() const;

  TBOOL Initialise(const TPString8& a_rName, TINT32 a_iHeight, TINT32 a_iSpacing);

  TGUIFontGlyph* GetGlyph(TUINT16 a_uiCode) const;
  TBOOL HasGlyph(TUINT16 a_uiCode) const { return GetGlyph(a_uiCode) != TNULL; }
  // False, nothing changed, when the code is taken: the caller keeps the glyph.
  TBOOL AddGlyph(TGUIFontGlyph* a_pGlyph);
  // Unmaps and unlinks the glyph; it is not deleted.
  void RemoveGlyph(TGUIFontGlyph* a_pGlyph);
  void AddTexture(TUINT16 a_uiTextureID);
  // Deletes the glyphs on the texture, then drops its ID; -1 when the ID
  // was not in the list, else its former index.
  TINT32 RemoveTexture(TUINT16 a_uiTextureID);
  void RebuildTextureList();
  TGUIFontGlyph* FindGlyphByName(const TPString8& a_rName) const;
  // 0xFFFF (0) for a font without glyphs.
  TUINT16 GetFirstCharCode() const;
  TUINT16 GetLastCharCode() const;

  // The advance and height of the code's glyph, else of the fallback
  // glyph, else 0 and 0.
  void GetCharSize(TUINT16 a_uiCode, TINT32& a_rWidth, TINT32& a_rHeight) const;
  // Every character adds the spacing and its advance; the height is the
  // font's. A null text is empty.
  void GetTextSize(const TWCHAR* a_pText, TINT32& a_rWidth, TINT32& a_rHeight) const;
  // Breaks the text at word boundaries into lines no wider than a_iMaxWidth
  // (negative: no limit; a word wider than the limit stands alone) and
  // appends them to a_pLines when given; the widest line and the sum of the
  // line heights come back.
  void LayoutText(const TWCHAR* a_pText, TGUITextLineList* a_pLines, TINT32 a_iAlignment, const TColor& a_rColour, TINT32& a_rWidth,
                  TINT32& a_rHeight, TINT32 a_iMaxWidth, TINT32 a_iMaxHeight) const;

  // Codes 33 to 126 as the character, others as "U+%04x".
  static void FormatGlyphKey(TUINT16 a_uiCode, TString8& a_rText);
  // One character (its byte, sign-extended), or "U+" / "u+" and hex digits.
  static TBOOL ParseGlyphKey(const char* a_szText, TUINT16& a_rCode);

  TGUIManager* GetManager() const { return m_pManager; }
  void SetManager(TGUIManager* a_pManager) { m_pManager = a_pManager; }
  const TPString8& GetName() const { return m_oName; }
  TINT32 GetFontID() const { return m_iFontID; }
  void SetFontID(TINT32 a_iFontID) { m_iFontID = a_iFontID; }
  TINT32 GetHeight() const { return m_iHeight; }
  TINT32 GetSpacing() const { return m_iSpacing; }
  const TArray<TUINT16>& GetTextures() const { return m_aTextures; }
  const TNodeList<TGUITextureSection>& GetGlyphs() const { return m_oGlyphs; }
  TINT32 GetNumMappedGlyphs() const { return m_iNumMapped; }

private:
  struct MapEntry
  {
    TUINT16 uiCode;
    TGUIFontGlyph* pGlyph;
    MapEntry* pNext;
  };

  TBOOL FillGlyph(TGUIFontGlyph* a_pGlyph, const PProperties::PPropertyValueArray* a_pValues) const;
  void ReadTextures(const PProperties* a_pProperties);
  void ReadGlyphs(const PProperties* a_pProperties);
  void MapGlyph(TGUIFontGlyph* a_pGlyph);
  void UnmapGlyph(TUINT16 a_uiCode);
  void ClearMap();
  // The advance that measuring counts for one character.
  TINT32 CharAdvance(TUINT16 a_uiCode) const;

  static TUINT16 TextureIDOf(const TPString8& a_rName);

  static t_SpecArray* ms_pPropertySpecs;
  static t_SpecArray* ms_pSortedPropertySpecs;
  static TPString8 ms_oName;
  static TPString8 ms_oTexture;
  static TPString8 ms_oGlyph;
  static TPString8 ms_oXPos;
  static TPString8 ms_oYPos;
  static TPString8 ms_oWidth;
  static TPString8 ms_oHeight;
  static TPString8 ms_oKernLeft;
  static TPString8 ms_oKernRight;
  static TPString8 ms_oSpacing;

  TGUIManager* m_pManager;
  TPString8 m_oName;
  TINT32 m_iFontID;
  TArray<TUINT16> m_aTextures;
  TNodeList<TGUITextureSection> m_oGlyphs;
  MapEntry* m_apBuckets[NUM_BUCKETS];
  TINT32 m_iNumMapped;
  TINT32 m_iHeight;
  TINT32 m_iSpacing;
};

}  // namespace Vorlen
