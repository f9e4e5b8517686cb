// Fonts and glyphs: glyph keys, measuring and laying out text, reading a
// font block and what it refuses, and the glyph and texture lists.
#include <cstdint>
#include <string>
#include <vector>

#include "Fixtures/GUIDefinitionWriter.h"
#include "TGUI/TGUIFont.h"
#include "TGUITestSupport.h"

using namespace Vorlen;
using namespace tguitest;

namespace guifonttest {

// The glyph is heap-allocated and belongs to the caller until AddGlyph accepts it, so a refused
// one has to be deleted by hand. A glyph's advance is its left kern, width and right kern
// together: 1 + 8 + 1 = 10 for the "a" of Font below.
TGUIFontGlyph* Glyph(TUINT16 a_uiCode, TUINT16 a_uiWidth, TINT16 a_iKernLeft = 0, TINT16 a_iKernRight = 0, TUINT16 a_uiTexture = 0)
{
  TGUIFontGlyph* pGlyph = new TGUIFontGlyph(a_uiCode);
  pGlyph->SetTextureID(a_uiTexture);
  pGlyph->SetRect(0, 0, a_uiWidth, 16);
  pGlyph->SetMetrics(0, a_iKernLeft, a_iKernRight);
  return pGlyph;
}

// Height 20, spacing 1: "a" 8 wide with a kern of 1 on each side (so
// two of them measure 22), a space 4 wide.
struct Font : public TGUIFont
{
  Font()
  {
    Initialise(TPString8("test"), 20, 1);
    AddGlyph(Glyph('a', 8, 1, 1));
    AddGlyph(Glyph(' ', 4));
  }
};

struct Line
{
  std::u16string oText;
  int iWidth;
};

// Runs LayoutText and copies each resulting line into a plain Line, so that a test can compare
// texts and widths after the engine's own list has gone out of scope. A negative a_iMaxWidth means
// no limit, and the two out pointers may be left null.
std::vector<Line> Layout(const TGUIFont& a_rFont, const char16_t* a_pText, TINT32 a_iMaxWidth, TINT32* a_pWidest = nullptr,
                         TINT32* a_pHeight = nullptr)
{
  TGUITextLineList oLines;
  TINT32 iWidest = 0;
  TINT32 iHeight = 0;
  a_rFont.LayoutText(a_pText, &oLines, TGUITextLine::ALIGN_LEFT, TColor(0xFFFFFFFFu), iWidest, iHeight, a_iMaxWidth, -1);
  if (a_pWidest) *a_pWidest = iWidest;
  if (a_pHeight) *a_pHeight = iHeight;
  std::vector<Line> aLines;
  // A line's GetString may return null, and building a std::u16string from a null pointer is
  // undefined, so null is turned into an empty string first.
  for (TGUITextLine* pLine = oLines.Begin(); pLine != oLines.End(); pLine = pLine->Next())
    aLines.push_back({pLine->GetText().GetString() ? std::u16string(pLine->GetText().GetString()) : std::u16string(), pLine->GetWidth()});
  return aLines;
}

}  // namespace guifonttest

using namespace guifonttest;

TEST(TGUIFontKeys, KeysAreACharacterOrAHexCode)
{
  // A key is either one character or "U+" with up to four hex digits, in either case of the "u".
  // "65" is refused because it is two characters without that prefix, and "U+12345" because five
  // digits would not fit a 16-bit code. The single byte 0xE9 gives 0xFFE9, which is a signed char
  // of -23 widened to 16 bits.
  const struct
  {
    const char* szKey;
    bool bValid;
    TUINT16 uiCode;
  } aCases[] = {{"A", true, 65},      {"U+0041", true, 65}, {"u+41", true, 65}, {"U+2400", true, 0x2400},
                {"\xE9", true, 0xFFE9}, {"AB", false, 0},   {"65", false, 0},   {"", false, 0},
                {"U+", false, 0},     {"U+12345", false, 0}, {"U+4G", false, 0}};
  for (const auto& rCase : aCases)
  {
    TUINT16 uiCode = 0;
    EXPECT_EQ(TGUIFont::ParseGlyphKey(rCase.szKey, uiCode), rCase.bValid) << rCase.szKey;
    // The code is compared for accepted keys alone; the 0 in a refused row is a filler.
    if (rCase.bValid) { EXPECT_EQ(uiCode, rCase.uiCode) << rCase.szKey; }
  }
  // Writing uses the bare character from 33 to 126 and the hex form outside that range. The space
  // at 32 therefore becomes "U+0020", which stays readable as a key.
  const struct
  {
    TUINT16 uiCode;
    const char* szKey;
  } aWritten[] = {{32, "U+0020"}, {33, "!"}, {126, "~"}, {127, "U+007f"}, {0x2400, "U+2400"}};
  for (const auto& rCase : aWritten)
  {
    TString8 oKey;
    TGUIFont::FormatGlyphKey(rCase.uiCode, oKey);
    EXPECT_STREQ(oKey.GetString(), rCase.szKey);
  }
}

TEST(TGUIFontText, TextIsMeasuredWithSpacingAndTheFallbackGlyph)
{
  Font oFont;
  TINT32 iWidth, iHeight;
  // Each glyph adds its advance and the spacing, so "aa" is 2 * (10 + 1) = 22. The height is that
  // of the font even for an empty text.
  oFont.GetTextSize(u"aa", iWidth, iHeight);
  EXPECT_EQ(iWidth, 22);
  EXPECT_EQ(iHeight, 20);
  oFont.GetTextSize(u"", iWidth, iHeight);
  EXPECT_EQ(iWidth, 0);
  EXPECT_EQ(iHeight, 20);
  // With no glyph for "z" and no fallback yet, the character still adds the spacing of 1.
  oFont.GetTextSize(u"z", iWidth, iHeight);
  EXPECT_EQ(iWidth, 1);
  // Once a fallback glyph exists, every unmapped character takes its width. GetTextSize does not
  // treat the newline as a break, so "z" and "\n" give 2 * (5 + 1) = 12.
  oFont.AddGlyph(Glyph(TGUIFont::FALLBACK_CODE, 5));
  oFont.GetTextSize(u"z\n", iWidth, iHeight);
  EXPECT_EQ(iWidth, 12);
}

TEST(TGUIFontText, AHugeSpacingSaturatesWidthsInsteadOfWrapping)
{
  // Both ends of the range are tried, since the sum for four glyphs leaves 32 bits upwards with
  // one spacing and downwards with the other.
  for (TINT32 iSpacing : {INT32_MAX, INT32_MIN})
  {
    Font oFont;
    oFont.Initialise(TPString8("test"), INT32_MAX, iSpacing);
    TINT32 iWidth, iHeight;
    oFont.GetTextSize(u"aaaa", iWidth, iHeight);
    // Adding 10 + INT32_MAX passes the upper limit at once and stays there, while four times 10 +
    // INT32_MIN is held at the lower limit. In both runs the result equals the spacing itself.
    EXPECT_EQ(iWidth, iSpacing);
    TINT32 iWidest = 0;
    Layout(oFont, u"aa aa\naa", -1, &iWidest, &iHeight);
    // Lines of negative width never raise the widest value above 0. The height comes from two
    // lines of INT32_MAX each, whose sum has to stop at INT32_MAX.
    EXPECT_EQ(iWidest, iSpacing > 0 ? INT32_MAX : 0);
    EXPECT_EQ(iHeight, INT32_MAX);
  }
}

TEST(TGUIFontText, TextIsBrokenIntoLinesAtWords)
{
  Font oFont;
  TINT32 iWidest = 0;
  TINT32 iHeight = 0;
  // In a layout a space adds its 4 without the spacing, unlike the glyphs of a word. "aa aa" is
  // thus 22 + 4 + 22 = 48 and fits in 50, while the third word would bring it to 48 + 4 + 22 = 74
  // and moves to a second line.
  std::vector<Line> aLines = Layout(oFont, u"aa aa aa", 50, &iWidest, &iHeight);
  ASSERT_EQ(aLines.size(), 2u);
  EXPECT_EQ(aLines[0].oText, u"aa aa");
  EXPECT_EQ(aLines[0].iWidth, 48);
  EXPECT_EQ(aLines[1].oText, u"aa");
  EXPECT_EQ(aLines[1].iWidth, 22);
  EXPECT_EQ(iWidest, 48);
  EXPECT_EQ(iHeight, 40);

  aLines = Layout(oFont, u"aa aa aa", 100);
  ASSERT_EQ(aLines.size(), 1u);
  EXPECT_EQ(aLines[0].iWidth, 74);
  // A word is never split: at a limit of 10 or 0 each 22-wide word gets its own line. Zero is a
  // real limit; it is -1 that turns breaking off.
  EXPECT_EQ(Layout(oFont, u"aa aa aa", 10).size(), 3u);
  EXPECT_EQ(Layout(oFont, u"aa aa aa", 0).size(), 3u);
  EXPECT_EQ(Layout(oFont, u"aa aa aa", -1).size(), 1u);

  // The newline is kept as the first character of the line it opens and adds no width, so "\naa"
  // still measures 22. A newline at the very end opens a last line of width 0.
  aLines = Layout(oFont, u"aa\naa", -1);
  ASSERT_EQ(aLines.size(), 2u);
  EXPECT_EQ(aLines[0].oText, u"aa");
  EXPECT_EQ(aLines[1].oText, u"\naa");
  EXPECT_EQ(aLines[1].iWidth, 22);
  aLines = Layout(oFont, u"aa\n", 100);
  ASSERT_EQ(aLines.size(), 2u);
  EXPECT_EQ(aLines[1].oText, u"\n");
  EXPECT_EQ(aLines[1].iWidth, 0);
  // A word wider than the limit stands alone; spaces before a break are dropped.
  aLines = Layout(oFont, u"a aaaaaaaaaa  a", 30);
  ASSERT_EQ(aLines.size(), 3u);
  EXPECT_EQ(aLines[0].oText, u"a");
  EXPECT_EQ(aLines[1].oText, u"aaaaaaaaaa");
  // A null text is accepted and gives no lines at all, not one empty line.
  EXPECT_EQ(Layout(oFont, nullptr, 10).size(), 0u);
}

// Leading spaces count, as in "  aa" with 4 + 4 + 22 = 30, but spaces before a newline or the end
// of the text vanish from both the line's text and its width. They must not cause a break either:
// "aa  " at a limit of 22 remains one line.
TEST(TGUIFontText, SpacesEndingALineTakeNoWidthAndMakeNoLine)
{
  Font oFont;
  // The lines' texts and widths, one case a row: the trailing spaces would
  // overflow the limit, or fit in it, or follow an overlong word.
  const struct
  {
    const char16_t* pText;
    TINT32 iMaxWidth;
    std::vector<Line> aLines;
  } aCases[] = {
      {u"aa   \naa", 30, {{u"aa", 22}, {u"\naa", 22}}},
      {u"aa   \naa", 100, {{u"aa", 22}, {u"\naa", 22}}},
      {u"aa aa  \naa", 100, {{u"aa aa", 48}, {u"\naa", 22}}},
      {u"aaaa   \n", 10, {{u"aaaa", 44}, {u"\n", 0}}},
      {u"aa  ", 100, {{u"aa", 22}}},
      {u"aa  ", 22, {{u"aa", 22}}},
      {u"aa\n  \naa", 100, {{u"aa", 22}, {u"\n", 0}, {u"\naa", 22}}},
      {u"  aa", 100, {{u"  aa", 30}}},
  };
  for (const auto& rCase : aCases)
  {
    const std::vector<Line> aLines = Layout(oFont, rCase.pText, rCase.iMaxWidth);
    // The sizes have to match before the loop below indexes both lists.
    ASSERT_EQ(aLines.size(), rCase.aLines.size()) << std::string(rCase.pText, rCase.pText + std::char_traits<char16_t>::length(rCase.pText));
    for (size_t i = 0; i < aLines.size(); i++)
    {
      EXPECT_EQ(aLines[i].oText, rCase.aLines[i].oText) << i;
      EXPECT_EQ(aLines[i].iWidth, rCase.aLines[i].iWidth) << i;
    }
  }
}

TEST_F(TGUITest, AFontBlockReadsItsGlyphsAndReportsTheBadOnes)
{
  // The refusal has to be in place before Load, because textures are looked up while the glyphs
  // are read.
  m_oTextures.Refuse("gone.tga");
  fixtures::GUIFontEntry oFont{"Small", 20, 1, {"font.tga", "font.tga"}, {}};
  oFont.aGlyphs = {{"a", "glyph_a", "font.tga", 8, 16, 4, 2, -1, 1, 2},
                   {"a", "second_a", "font.tga", 9, 16, 0, 0},
                   {"AB", "bad_key", "font.tga", 8, 16, 0, 0},
                   {"b", "gone", "gone.tga", 8, 16, 0, 0},
                   {"U+2400", "box", "page2.tga", 6, 6, 0, 0, 0, 0, 0, false}};
  fixtures::GUIDefinitionWriter oFile;
  oFile.Font(oFont);
  // A short list: the missing values are absent; one that is not a list.
  oFile.Raw("[font]\ntype = TGUIFont;\nname = Short;\nheight = 10;\nspacing = 0;\ntexture = 5;\nglyph[x] = {\"x\", \"font.tga\", 3};\n"
            "glyph[y] = 12;\n");
  ASSERT_TRUE(Load(oFile.Text()));

  TGUIFont* pSmall = Manager().FindFont(TPString8("Small"));
  ASSERT_NE(pSmall, nullptr);
  // Five glyphs are written and two survive: the second "a" loses to the first, "AB" is no key,
  // and "b" has no texture.
  EXPECT_EQ(pSmall->GetGlyphs().Count(), 2);
  TGUIFontGlyph* pA = pSmall->GetGlyph('a');
  ASSERT_NE(pA, nullptr);
  EXPECT_STREQ(pA->GetName().GetString(), "glyph_a");
  EXPECT_EQ(pA->GetX(), 4);
  EXPECT_EQ(pA->GetVerticalOffset(), -1);
  EXPECT_EQ(pA->GetAdvance(), 1 + 8 + 2);
  EXPECT_TRUE(pA->GetClass() == &TGetClass(TGUITextureSection));
  // The repeated "font.tga" is listed once, and "page2.tga" joins the list through the glyph that
  // uses it, giving two.
  EXPECT_EQ(pSmall->GetTextures().Size(), 2);
  EXPECT_EQ(pSmall->FindGlyphByName(TPString8("box")), pSmall->GetGlyph(TGUIFont::FALLBACK_CODE));
  EXPECT_EQ(pSmall->GetFirstCharCode(), 'a');
  EXPECT_EQ(pSmall->GetLastCharCode(), TGUIFont::FALLBACK_CODE);
  EXPECT_TRUE(Errors().Saw("TGUIFont: Unknown format for UNICODE character 'AB'")) << Errors().Describe();
  EXPECT_TRUE(Errors().Saw("TGUIFont: Couldn't find texture named 'gone.tga'"));

  TGUIFont* pShort = Manager().FindFont(TPString8("Short"));
  ASSERT_NE(pShort, nullptr);
  TGUIFontGlyph* pX = pShort->GetGlyph('x');
  ASSERT_NE(pX, nullptr);
  EXPECT_EQ(pX->GetWidth(), 3);
  // The list for "x" stops after the width of 3, so the height reads as 0 and the glyph is still
  // added.
  EXPECT_EQ(pX->GetHeight(), 0);
  EXPECT_EQ(pShort->GetGlyph('y'), nullptr);
  EXPECT_TRUE(Errors().Saw("TGUIFont: Incorrect type of 'texture' property"));
  EXPECT_TRUE(Errors().Saw("TGUIFont: Incorrect type of 'glyph' property"));

  // Missing required values: the font is refused and deleted.
  Errors().Clear();
  // Load itself succeeds although the font is dropped, so a caller has to look for the font or the
  // error to notice.
  ASSERT_TRUE(Load("[font]\ntype = TGUIFont;\nname = NoHeight;\nspacing = 1;\n", "noheight.gui"));
  EXPECT_EQ(Manager().FindFont(TPString8("NoHeight")), nullptr);
  EXPECT_TRUE(Errors().Saw("Required property 'height' not specified")) << Errors().Describe();
}

TEST(TGUIFontGlyphs, RemovingATextureUnmapsAndDeletesItsGlyphs)
{
  Font oFont;
  oFont.AddGlyph(Glyph('b', 8, 0, 0, 1));
  oFont.AddGlyph(Glyph('c', 8, 0, 0, 1));
  TGUIFontGlyph* pTaken = Glyph('a', 3, 0, 0, 2);
  // The code 'a' is already mapped, so the add is refused, ownership stays with the test, and
  // texture 2 does not enter the list.
  EXPECT_FALSE(oFont.AddGlyph(pTaken));
  delete pTaken;
  ASSERT_EQ(oFont.GetTextures().Size(), 2);

  // The clone is taken before the removal, so its four glyphs show that later changes to the
  // original don't reach it.
  TGUIFont* pClone = oFont.Clone();
  EXPECT_EQ(oFont.RemoveTexture(1), 1);
  EXPECT_EQ(oFont.RemoveTexture(7), -1);
  EXPECT_EQ(oFont.GetGlyph('b'), nullptr);
  EXPECT_EQ(oFont.GetGlyph('c'), nullptr);
  EXPECT_EQ(oFont.GetNumMappedGlyphs(), 2);
  EXPECT_EQ(oFont.GetGlyphs().Count(), 2);
  EXPECT_EQ(oFont.GetTextures().Size(), 1);

  // The clone has glyphs of its own.
  EXPECT_NE(pClone->GetGlyph('b'), nullptr);
  EXPECT_NE(pClone->GetGlyph('a'), oFont.GetGlyph('a'));
  EXPECT_EQ(pClone->GetFontID(), 0);
  EXPECT_EQ(pClone->GetNumMappedGlyphs(), 4);
  delete pClone;

  TGUIFontGlyph* pA = oFont.GetGlyph('a');
  // RemoveGlyph only unmaps the glyph, unlike RemoveTexture, and leaves the caller to delete it.
  oFont.RemoveGlyph(pA);
  EXPECT_FALSE(oFont.HasGlyph('a'));
  delete pA;
  oFont.AddGlyph(Glyph('d', 8, 0, 0, 3));
  // Only the space on texture 0 and "d" on texture 3 are left, so the rebuilt list is 0, 3.
  oFont.RebuildTextureList();
  ASSERT_EQ(oFont.GetTextures().Size(), 2);
  EXPECT_EQ(oFont.GetTextures()[1], 3);
}
