#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "Fixtures/GUIWriter.h"
#include "GUITestSupport.h"
#include "GUI/T2GUIFont.h"
#include "GUI/T2GUIFontManager.h"
#include "support/TFullHeapScope.h"

using namespace Vorlen;
using guitest::Kind;

namespace fonttest {

// Letters a-z advancing 10 (width 9, spacing 1), a space of width 0
// advancing 10, a line feed without a glyph; line height 20, margin 4.
fixtures::FontDefinition TenFont(const std::string& a_rName = "Ten")
{
  fixtures::FontDefinition oFont;
  oFont.oName = a_rName;
  oFont.oTextures = {"ten.tga"};
  oFont.iSpacing = 1;
  oFont.iLinesMargin = 4;
  oFont.uiLineHeight = 20;
  oFont.uiFirst = 0x20;
  oFont.uiLast = 0x7A;
  oFont.oGlyphs.push_back({0x20, 0, 0, 0, 0, 0, 9, 0});
  for (uint16_t c = 'a'; c <= 'z'; c++) oFont.oGlyphs.push_back({c, uint16_t((c - 'a') * 10), 0, 9, 19, 0, 0, 0});
  return oFont;
}

class T2GUIFontTest : public guitest::GUITest
{
protected:
  void SetUp() override
  {
    guitest::GUITest::SetUp();
    m_oRenderer.AddTexture("ten.tga", 512, 32);
  }
  void TearDown() override
  {
    T2GUIFontManager::Close("fonts.kvz");
    guitest::GUITest::TearDown();
  }
  T2GUIFont* Open(const std::vector<fixtures::FontDefinition>& a_rFonts, const char* a_szName)
  {
    fixtures::WriteFontFile("fonts.kvz", a_rFonts);
    if (!T2GUIFontManager::Open("fonts.kvz")) return nullptr;
    return T2GUIFontManager::FindFont(a_szName);
  }
  // The left edges and tops of the glyph quads drawn.
  std::vector<std::pair<float, float>> Quads() const
  {
    std::vector<std::pair<float, float>> oQuads;
    for (const auto& rCall : m_oRenderer.CallsOf(Kind::Rectangle)) oQuads.push_back({rCall.vMin.x, rCall.vMin.y});
    return oQuads;
  }
};

std::vector<int> s_aiCallbackIndices;
void ShiftGlyphs(TINT32 a_iIndex, TFLOAT& a_rX, TFLOAT& a_rY)
{
  s_aiCallbackIndices.push_back(a_iIndex);
  a_rX += 1.0f;
  a_rY = 2.0f;
}

}  // namespace fonttest

using namespace fonttest;

TEST_F(T2GUIFontTest, WidthsAndGlyphPlacementFollowTheDefinition)
{
  fixtures::FontDefinition oFont = TenFont();
  oFont.oGlyphs.push_back({0x41, 100, 4, 5, 7, 0, 0, 0});   // 'A': width 5
  oFont.oGlyphs.push_back({0x42, 110, 4, 6, 7, 0, 0, 0});   // 'B': width 6
  oFont.oGlyphs.push_back({0x43, 120, 4, 4, 7, 2, 3, -1});  // 'C': bearings 2 and 3, offset -1
  oFont.oIndexOverrides = {{0x44, -5}};                     // 'D': a negative index
  T2GUIFont* pFont = Open({oFont}, "Ten");
  ASSERT_NE(pFont, nullptr);

  // Widths 5 and 6, spacing 1, scale 2: (5 + 1 + 6 + 1) x 2.
  EXPECT_EQ(pFont->GetTextWidth(u"AB", 2.0f), 26.0f);
  // Codes below first, above last and without an index add nothing.
  EXPECT_EQ(pFont->GetTextWidth(u"A\x10" u"D~B", 2.0f), 26.0f);
  EXPECT_EQ(pFont->GetTextWidth(u"ABC", 2, 1.0f), 13.0f);
  EXPECT_EQ(pFont->GetCharWidthA(u'C', 1.0f), 10.0f);
  EXPECT_EQ(pFont->GetTextWidth(nullptr, 1.0f), 0.0f);
  EXPECT_EQ(pFont->GetLineHeight(), 20.0f);
  EXPECT_EQ(pFont->GetLinesMargin(), 4.0f);

  // "C A" at (100, 50), scale 2: the space moves the pen and draws nothing.
  s_aiCallbackIndices.clear();
  pFont->DrawTextSingleLine(u"C A", 3, 100.0f, 50.0f, 0xFF00FF00, 2.0f, &ShiftGlyphs);
  const auto aQuads = m_oRenderer.CallsOf(Kind::Rectangle);
  ASSERT_EQ(aQuads.size(), 2u);
  // 'C': x0 = 100 + 2 x 2, top = (20 - 1 - 7) x 2 + 50, shifted by (1, 2).
  EXPECT_EQ(aQuads[0].vMin.x, 105.0f);
  EXPECT_EQ(aQuads[0].vMin.y, 76.0f);
  EXPECT_EQ(aQuads[0].vMax.x, 105.0f + 10.0f);
  EXPECT_EQ(aQuads[0].vMax.y, 76.0f + 16.0f);
  EXPECT_EQ(aQuads[0].vUV0.x, 120.0f / 512.0f);
  EXPECT_EQ(aQuads[0].vUV1.y, 12.0f / 32.0f);
  EXPECT_EQ(aQuads[0].uiColour, 0xFF00FF00u);
  // The pen after 'C': 104 + (1 + 3 + 4) x 2 = 120; the space adds 20; 'A' shifted (2, 2).
  EXPECT_EQ(aQuads[1].vMin.x, 142.0f);
  EXPECT_EQ(s_aiCallbackIndices, (std::vector<int>{0, 2}));
  // One page: its material chosen once.
  EXPECT_EQ(m_oRenderer.CallsOf(Kind::SetMaterial).size(), 1u);
}

TEST_F(T2GUIFontTest, TextWrapsAtSpacesAndLineFeeds)
{
  T2GUIFont* pFont = Open({TenFont()}, "Ten");
  ASSERT_NE(pFont, nullptr);
  const float fStep = 24.0f;

  // Four letters, a space, four letters: two lines in 45, the first 50 wide (so centred at x - 2.5).
  pFont->DrawTextWrapped(u"abcd efgh", 0.0f, 0.0f, 45.0f, 0.0f, 0xFFFFFFFF, 1.0f, T2GUIFont::TextAlign_Center, nullptr);
  auto aQuads = Quads();
  ASSERT_EQ(aQuads.size(), 8u);
  EXPECT_EQ(aQuads[0], std::make_pair(-2.5f, 1.0f));
  EXPECT_EQ(aQuads[4], std::make_pair(2.5f, 1.0f + fStep));
  EXPECT_EQ(pFont->GetTextHeightWrapped(u"abcd efgh", 45.0f, 1.0f), 2 * fStep);
  // In 75 it fits one line: the width is first passed at the second-to-last letter.
  EXPECT_EQ(pFont->GetTextHeightWrapped(u"abcd efgh", 75.0f, 1.0f), fStep);
  m_oRenderer.Clear();
  pFont->DrawTextWrapped(u"abcd efgh", 0.0f, 0.0f, 75.0f, 0.0f, 0xFFFFFFFF, 1.0f, T2GUIFont::TextAlign_Right, nullptr);
  aQuads = Quads();
  ASSERT_EQ(aQuads.size(), 8u);
  // Right-aligned by the whole line's 90, the last letter included.
  EXPECT_EQ(aQuads[0].first, -15.0f);
  EXPECT_EQ(aQuads[7].second, 1.0f);

  const struct
  {
    const char16_t* wszText;
    float fWidth;
    int iSteps;
  } aCases[] = {
      {u"abcdefghij", 45.0f, 1},       // a word wider than the width is not split
      {u"abcdefgh i", 45.0f, 1},       // nor moved for a last letter that does not fit
      {u"abcd\x00A0" u"efgh", 45.0f, 1},  // a no-break space joins words
      {u"abcd\u3000efgh", 45.0f, 2},   // an ideographic space breaks
      {u"abcd\n", FLT_MAX, 1},         // a closing line feed adds nothing
      {u"abcd\nefgh", FLT_MAX, 3},     // a line feed: three line steps
      {u"abcd\n\nefgh", FLT_MAX, 4},   // two line feeds: four
      {u"  abcd   efgh", 45.0f, 2},    // spaces at a line's start are skipped
      {u"", 45.0f, 0},
  };
  for (const auto& rCase : aCases)
    EXPECT_EQ(pFont->GetTextHeightWrapped(rCase.wszText, rCase.fWidth, 1.0f), float(rCase.iSteps) * fStep)
        << std::u16string(rCase.wszText).size();

  // The second line of "  abcd   efgh" starts after all the spaces, at its own left edge.
  m_oRenderer.Clear();
  pFont->DrawTextWrapped(u"  abcd   efgh", 10.0f, 0.0f, 45.0f, 0.0f, 0xFFFFFFFF, 2.0f, T2GUIFont::TextAlign_Left, nullptr);
  aQuads = Quads();
  ASSERT_EQ(aQuads.size(), 8u);
  EXPECT_EQ(aQuads[0].first, 10.0f);
  EXPECT_EQ(aQuads[4], std::make_pair(10.0f, 2.0f + 2.0f * fStep));
}

TEST_F(T2GUIFontTest, PagesFollowTheCodesHighByte)
{
  fixtures::FontDefinition oFont = TenFont("Paged");
  oFont.oTextures = {"ten.tga", "page1.tga"};
  oFont.uiLast = 0x0250;
  oFont.oGlyphs.push_back({0x0141, 0, 0, 4, 4, 0, 0, 0});
  oFont.oGlyphs.push_back({0x0250, 0, 0, 4, 4, 0, 0, 0});  // page 2 of two: skipped
  m_oRenderer.AddTexture("page1.tga", 64, 64);
  T2GUIFont* pFont = Open({oFont}, "Paged");
  ASSERT_NE(pFont, nullptr);
  const T2GUIFontDefCharacterData* pData = pFont->FindCharData(0x0141);
  ASSERT_NE(pData, nullptr);
  EXPECT_EQ(pFont->GetCharMaterialIndex(0x0141, pData), 1u);
  EXPECT_EQ(pFont->GetCharMaterial(0x0141, pData)->GetTexture(), m_oRenderer.GetTexture("page1.tga"));
  EXPECT_EQ(pFont->FindCharData(0x0250), nullptr);
  // Drawing from page to page selects each page's material when it changes.
  pFont->DrawTextSingleLine(u"a\u0141b", 0.0f, 0.0f, 0xFFFFFFFF, 1.0f);
  EXPECT_EQ(m_oRenderer.CallsOf(Kind::SetMaterial).size(), 3u);
  T2GUIFontManager::Close("fonts.kvz");

  // With one page, codes above 255 are on page 0.
  fixtures::FontDefinition oOnePage = TenFont("One");
  oOnePage.uiLast = 0x0141;
  oOnePage.oGlyphs.push_back({0x0141, 0, 0, 4, 4, 0, 0, 0});
  pFont = Open({oOnePage}, "One");
  ASSERT_NE(pFont, nullptr);
  EXPECT_EQ(pFont->GetCharMaterialIndex(0x0141, pFont->FindCharData(0x0141)), 0u);
}

TEST_F(T2GUIFontTest, TheManagerFindsFontsByNameCountsOpensAndClones)
{
  fixtures::FontDefinition oBig = TenFont("Rekord26");
  oBig.uiLineHeight = 26;
  T2GUIFont* pFont = Open({TenFont("Rekord18"), oBig, TenFont("REKORD18")}, "rekord18");
  ASSERT_NE(pFont, nullptr);
  EXPECT_EQ(pFont->GetLineHeight(), 20.0f);
  EXPECT_STREQ(T2GUIFontManager::FindFontRef("REKORD18")->szName, "Rekord18");
  EXPECT_EQ(T2GUIFontManager::FindFontRef("REKORD18")->pFont, pFont);
  EXPECT_EQ(T2GUIFontManager::FindFontRef("rekord18")->iUseCount, 1);
  EXPECT_EQ(T2GUIFontManager::FindFont("Rekord26")->GetLineHeight(), 26.0f);
  EXPECT_EQ(T2GUIFontManager::FindFont("Rekord99"), nullptr);
  EXPECT_EQ(m_oRenderer.LiveMaterials(), 2);
  T2GUIFontManager::ReleaseFont(pFont);
  EXPECT_EQ(T2GUIFontManager::FindFontRef("rekord18")->iUseCount, 0);

  // A clone has its own header and shares the materials; releasing it is reported.
  testsupport::TAssertCounter oCounter;
  T2GUIFont* pClone = pFont->Clone();
  pClone->GetFontDef()->iLinesMargin += 8;
  EXPECT_EQ(pClone->GetLinesMargin(), 12.0f);
  EXPECT_EQ(pFont->GetLinesMargin(), 4.0f);
  EXPECT_EQ(pClone->GetCharMaterial(u'a', nullptr), pFont->GetCharMaterial(u'a', nullptr));
  T2GUIFontManager::ReleaseFont(pClone);
  EXPECT_TRUE(oCounter.Saw("T2GUIFontManager::ReleaseFont: unknown font"));
  EXPECT_EQ(T2GUIFontManager::FindFontRef("rekord18")->iUseCount, 0);
  delete pClone;

  // Assignment copies the definition, materials and glyph count as a clone:
  // the copy frees only its own header, and a fresh font copies as empty.
  {
    T2GUIFont oCopy;
    oCopy = *pFont;
    EXPECT_TRUE(oCopy.IsClone());
    EXPECT_NE(oCopy.GetFontDef(), pFont->GetFontDef());
    EXPECT_EQ(oCopy.GetLineHeight(), 20.0f);
    EXPECT_EQ(oCopy.GetCharMaterial(u'b', nullptr), pFont->GetCharMaterial(u'b', nullptr));
    EXPECT_NE(oCopy.FindCharData(u'b'), nullptr);
    EXPECT_EQ(oCopy.FindCharData(u'b'), pFont->FindCharData(u'b')) << "the character data stay in the file";
    const T2GUIFont& rSame = oCopy;
    oCopy = rSame;
    EXPECT_TRUE(oCopy.IsClone());
    oCopy = T2GUIFont();
    EXPECT_EQ(oCopy.GetFontDef(), nullptr);
  }
  EXPECT_EQ(m_oRenderer.LiveMaterials(), 2);

  // Opened twice, closed on the second close; a second file cannot open meanwhile.
  EXPECT_TRUE(T2GUIFontManager::Open("FONTS.kvz"));
  fixtures::WriteFontFile("more.kvz", {TenFont("More")});
  EXPECT_FALSE(T2GUIFontManager::Open("more.kvz"));
  EXPECT_TRUE(oCounter.Saw("pResource != TNULL"));
  T2GUIFontManager::Close("fonts.kvz");
  EXPECT_NE(T2GUIFontManager::FindFontRef("Rekord18"), nullptr);
  T2GUIFontManager::Close("fonts.kvz");
  EXPECT_EQ(T2GUIFontManager::FindFontRef("Rekord18"), nullptr);
  EXPECT_EQ(m_oRenderer.LiveMaterials(), 0);
  EXPECT_TRUE(T2GUIFontManager::Open("more.kvz"));
  EXPECT_NE(T2GUIFontManager::FindFont("more"), nullptr);
  T2GUIFontManager::Close("more.kvz");
}

TEST_F(T2GUIFontTest, BadDefinitionsAreSkippedAndBadGlyphsLeftOut)
{
  testsupport::TAssertCounter oCounter;
  fixtures::FontDefinition oNoPage = TenFont("NoPage");
  oNoPage.oDeclaredPages = 0;
  fixtures::FontDefinition oPastGlyphs = TenFont("PastGlyphs");
  oPastGlyphs.oIndexOverrides = {{u'b', 5000}, {u'c', 0x7FFFFFFF}};
  fixtures::FontDefinition oReversed = TenFont("Reversed");
  oReversed.uiFirst = 0x7B;
  fixtures::FontDefinition oMissingPage = TenFont("MissingPage");
  oMissingPage.oTextures = {"nowhere.tga"};
  T2GUIFont* pFont = Open({oNoPage, oPastGlyphs, oReversed, oMissingPage}, "PastGlyphs");
  ASSERT_NE(pFont, nullptr);
  EXPECT_EQ(T2GUIFontManager::FindFontRef("NoPage"), nullptr);
  EXPECT_EQ(T2GUIFontManager::FindFontRef("Reversed"), nullptr);
  // Glyph indices past the file are skipped; the others stay.
  EXPECT_EQ(pFont->GetTextWidth(u"abc", 1.0f), 10.0f);
  // A page without a texture draws nothing, but its glyphs still advance.
  T2GUIFont* pMissing = T2GUIFontManager::FindFont("MissingPage");
  ASSERT_NE(pMissing, nullptr);
  pMissing->DrawTextSingleLine(u"ab", 0.0f, 0.0f, 0xFFFFFFFF, 1.0f);
  EXPECT_TRUE(m_oRenderer.CallsOf(Kind::Rectangle).empty());
  EXPECT_EQ(pMissing->GetTextWidth(u"ab", 1.0f), 20.0f);
  EXPECT_EQ(oCounter.Count(), 0) << oCounter.Describe();
  T2GUIFontManager::Close("fonts.kvz");

  // Truncated files and pointers outside the file.
  std::vector<uint8_t> oTruncated = fixtures::FontFile({TenFont()});
  oTruncated.resize(oTruncated.size() - 40);
  fixtures::WriteBytes("fonts.kvz", oTruncated);
  EXPECT_FALSE(T2GUIFontManager::Open("fonts.kvz"));
  fixtures::KVZWriter oWriter;
  auto& rDefinitions = oWriter.AddSection();
  auto& rData = oWriter.AddSection();
  const uint32_t uiDefinition = fixtures::AddFontDefinition(rDefinitions, rData, TenFont());
  rDefinitions.Set<uint32_t>(uiDefinition + 20, 0x7FFFFF00);
  oWriter.DropRelocation(rDefinitions.Index(), uiDefinition + 20);
  oWriter.AddSymbol("Ten", rDefinitions, uiDefinition);
  fixtures::WriteBytes("fonts.kvz", oWriter.Write(false));
  ASSERT_TRUE(T2GUIFontManager::Open("fonts.kvz"));
  EXPECT_EQ(T2GUIFontManager::FindFont("Ten"), nullptr);
  EXPECT_EQ(oCounter.Count(), 0) << oCounter.Describe();
}

TEST_F(T2GUIFontTest, FontsWithoutADefinitionMeasureAndDrawNothing)
{
  T2GUIFont oFont;
  EXPECT_EQ(oFont.GetTextWidth(u"abc", 1.0f), 0.0f);
  EXPECT_EQ(oFont.GetCharWidthA(u'a', 1.0f), 0.0f);
  EXPECT_EQ(oFont.GetLineHeight(), 0.0f);
  EXPECT_EQ(oFont.GetTextHeightWrapped(u"abc", 10.0f, 1.0f), 0.0f);
  oFont.DrawTextSingleLine(u"abc", 0.0f, 0.0f, 0xFFFFFFFF, 1.0f);
  oFont.DrawTextWrapped(u"abc", 0.0f, 0.0f, 10.0f, 0.0f, 0xFFFFFFFF, 1.0f, T2GUIFont::TextAlign_Left, nullptr);
  EXPECT_TRUE(m_oRenderer.Calls().empty());
  EXPECT_TRUE(T2GUIFont::IsWhiteSpace(u'\t') && T2GUIFont::IsWhiteSpace(0x2009) && T2GUIFont::IsWhiteSpace(0x00A0));
  EXPECT_FALSE(T2GUIFont::IsWhiteSpace(u'a') || T2GUIFont::IsWhiteSpace(0x200B) || T2GUIFont::IsWhiteSpace(0));
}

TEST_F(T2GUIFontTest, WithoutMemoryForItsPageTableAFontIsNotMade)
{
  T2GUIFont* pOpened = Open({TenFont()}, "Ten");
  ASSERT_NE(pOpened, nullptr);
  const int iMaterials = m_oRenderer.LiveMaterials();
  T2GUIFont oFont;
  bool bFull = false, bMade = true;
  {
    testsupport::TFullHeapScope oFullHeap;
    bFull = oFullHeap.IsFull();
    bMade = oFont.Create(pOpened->GetFontDef());
  }
  ASSERT_TRUE(bFull);
  EXPECT_FALSE(bMade);
  EXPECT_EQ(oFont.GetFontDef(), nullptr);
  EXPECT_EQ(m_oRenderer.LiveMaterials(), iMaterials);
  m_oRenderer.Clear();
  EXPECT_EQ(oFont.GetTextWidth(u"abc", 1.0f), 0.0f);
  oFont.DrawTextWrapped(u"abc", 0.0f, 0.0f, 100.0f, 0.0f, 0xFFFFFFFF, 1.0f, T2GUIFont::TextAlign_Left, nullptr);
  EXPECT_TRUE(m_oRenderer.Calls().empty());

  // With memory the same font is made.
  EXPECT_TRUE(oFont.Create(pOpened->GetFontDef()));
  EXPECT_EQ(oFont.GetTextWidth(u"abc", 1.0f), 30.0f);
}
