// The font factory: indices by name, and GUI fonts built from engine font
// definitions.
#include <cstring>
#include <new>

#include "Core/TMemory.h"
#include "GUI/T2GUIFont.h"
#include "PGUITestSupport.h"
#include "TGUI/TGUIFont.h"

using namespace Vorlen;

namespace pguitest {

namespace {

// A font definition in engine memory (its address fields are 32 bits):
// codes first..last, each with glyph record (code - first) when the record
// exists, on pages named "p0.tga", "p1.tga", ...
struct FontDefinitionFixture
{
  FontDefinitionFixture(int a_iPages, TUINT16 a_uiFirst, TUINT16 a_uiLast, int a_iRecords)
  {
    const int iCodes = a_uiLast - a_uiFirst + 1;
    pNames = static_cast<char*>(TMalloc(TUINT32(8 * a_iPages + 1)));
    char* p = pNames;
    for (int i = 0; i < a_iPages; i++) p += std::sprintf(p, "p%d.tga", i) + 1;
    piIndices = static_cast<TINT32*>(TMalloc(TUINT32(sizeof(TINT32) * iCodes)));
    for (int i = 0; i < iCodes; i++) piIndices[i] = i;
    pRecords = static_cast<T2GUIFontDefCharacterData*>(TMalloc(TUINT32(sizeof(T2GUIFontDefCharacterData) * (a_iRecords > 0 ? a_iRecords : 1))));
    std::memset(pRecords, 0, sizeof(T2GUIFontDefCharacterData) * (a_iRecords > 0 ? a_iRecords : 1));
    for (int i = 0; i < a_iRecords; i++)
    {
      pRecords[i].uiTextureX = TUINT16(i);
      pRecords[i].uiWidth = 6;
      pRecords[i].uiHeight = 9;
      pRecords[i].iLeftBearing = 1;
      pRecords[i].iRightBearing = 2;
      pRecords[i].iVerticalOffset = -1;
    }
    pDef = new (TMalloc(sizeof(T2GUIFontDef))) T2GUIFontDef{};
    pDef->szTextureNames = pNames;
    pDef->iCharacterSpacing = 1;
    pDef->uiLineHeight = 12;
    pDef->uiNumMaterials = TUINT8(a_iPages);
    pDef->uiFirstChar = a_uiFirst;
    pDef->uiLastChar = a_uiLast;
    pDef->piCharIndices = piIndices;
    pDef->pCharData = pRecords;
  }
  ~FontDefinitionFixture()
  {
    TFree(pNames);
    TFree(piIndices);
    TFree(pRecords);
    TFree(pDef);
  }

  char* pNames;
  TINT32* piIndices;
  T2GUIFontDefCharacterData* pRecords;
  T2GUIFontDef* pDef;
};

}  // namespace

TEST_F(PGUITest, FontNamesKeepTheOrderTheyWereFirstAskedFor)
{
  PGUITRFontFactory& rFonts = *m_pContext->GetFontFactory();
  EXPECT_EQ(rFonts.FindFontID(TPString8("Rekord18")), -1);
  EXPECT_EQ(rFonts.GetFontID(TPString8("Rekord26")), 0);
  EXPECT_EQ(rFonts.GetFontID(TPString8("Rekord18")), 1);
  EXPECT_EQ(rFonts.GetFontID(TPString8("Rekord26")), 0);
  EXPECT_STREQ(rFonts.GetFontName(1).GetString(), "Rekord18");
  EXPECT_TRUE(rFonts.IsValidFont(1));
  EXPECT_FALSE(rFonts.IsValidFont(2));
  EXPECT_FALSE(rFonts.IsValidFont(-1));
}

TEST_F(PGUITest, GlyphsGoOnThePageOfTheirHighByteAndPagesPastTheCountAreDropped)
{
  FontDefinitionFixture oDef(3, 0x0240, 0x0342, 0x0342 - 0x0240 + 1);
  TGUIFont* pFont = PGUITRFontFactory::CreateFontFromDefinition(oDef.pDef, 0xFFFFFFFF, TPString8("Three"), &Textures());
  ASSERT_NE(pFont, nullptr);
  EXPECT_EQ(pFont->GetHeight(), 12);
  EXPECT_EQ(pFont->GetSpacing(), 1);
  ASSERT_TRUE(pFont->HasGlyph(0x0241));
  EXPECT_EQ(pFont->GetGlyph(0x0241)->GetTextureID(), Textures().FindTextureID(TPString8("p2.tga")));
  EXPECT_EQ(pFont->GetGlyph(0x0241)->GetX(), 1);
  EXPECT_EQ(pFont->GetGlyph(0x0241)->GetAdvance(), 9);
  EXPECT_EQ(pFont->GetGlyph(0x0241)->GetVerticalOffset(), -1);
  EXPECT_FALSE(pFont->HasGlyph(0x0341));
  delete pFont;

  FontDefinitionFixture oOnePage(1, 0x0041, 0x0343, 3);
  oOnePage.piIndices[1] = -1;
  // A glyph index past the records adds no glyph.
  pFont = PGUITRFontFactory::CreateFontFromDefinition(oOnePage.pDef, 3, TPString8("One"), &Textures());
  ASSERT_NE(pFont, nullptr);
  EXPECT_TRUE(pFont->HasGlyph(0x0041));
  EXPECT_FALSE(pFont->HasGlyph(0x0042));
  EXPECT_TRUE(pFont->HasGlyph(0x0043));
  EXPECT_FALSE(pFont->HasGlyph(0x0044));
  EXPECT_EQ(pFont->GetGlyph(0x0043)->GetTextureID(), Textures().FindTextureID(TPString8("p0.tga")));
  delete pFont;
}

TEST_F(PGUITest, TheFallbackMakesNoFontWithoutAnEngineFontOfTheName)
{
  TGUIManager::SetFontFallbackCallback(&PGUITRFontFactory::CreateFontFromEngineFont);
  EXPECT_EQ(PGUITRFontFactory::CreateFontFromEngineFont(m_pManager, TPString8("NoSuchFont")), nullptr);
  EXPECT_EQ(m_pManager->GetFont(TPString8("NoSuchFont")), nullptr);
  EXPECT_EQ(PGUITRFontFactory::CreateFontFromEngineFont(nullptr, TPString8("NoSuchFont")), nullptr);
}

}  // namespace pguitest
