// The display context on the recording one of the test support: regions,
// time, text lines and glyph placement, and the tiling of sections.
#include <gtest/gtest.h>

#include <vector>

#include "TGUI/TGUITextureAnimation.h"
#include "support/TAssertCounter.h"
#include "support/TRecordingDisplayContext.h"

using namespace Vorlen;
using testsupport::TRecordingDisplayContext;

namespace guidisplaytest {

// The last metric, 1, is the space to the right of the glyph. With a left space of 0 and no font
// spacing, a glyph 4 wide therefore moves the pen by 5.
TGUIFontGlyph* DisplayGlyph(TUINT16 a_uiCode, TUINT16 a_uiWidth, TUINT16 a_uiHeight, TINT16 a_iKernLeft = 0, TINT16 a_iOffset = 0)
{
  TGUIFontGlyph* pGlyph = new TGUIFontGlyph(a_uiCode);
  pGlyph->SetRect(0, 0, a_uiWidth, a_uiHeight);
  pGlyph->SetMetrics(a_iOffset, a_iKernLeft, 1);
  return pGlyph;
}

// (offset, length, texel, texels) of each span.
std::vector<std::vector<int>> Spans(const std::vector<TGUITileSpans::Span>& a_rSpans)
{
  // Plain integer lists can be compared as a whole and are printed by a failing expectation.
  std::vector<std::vector<int>> aOut;
  for (const auto& rSpan : a_rSpans) aOut.push_back({rSpan.iOffset, rSpan.iLength, rSpan.iTexel, rSpan.iTexels});
  return aOut;
}

}  // namespace guidisplaytest

using namespace guidisplaytest;

TEST(TGUIDisplayContext, RegionsNestTheirOriginsAndStayWithinTheStack)
{
  TRecordingDisplayContext oContext;
  oContext.PushRegion(10, 20, 100, 50);
  oContext.PushRegion(5, 5, 30, 30);
  // The inner origin is relative to the outer one: 10 + 5 and 20 + 5.
  EXPECT_EQ(oContext.GetRegion(), TGUIRect(15, 25, 30, 30));
  oContext.PopRegion();
  EXPECT_EQ(oContext.GetRegion(), TGUIRect(10, 20, 100, 50));
  oContext.PopRegion();
  // One pop more than there were pushes; the index has to stop at 0.
  oContext.PopRegion();
  EXPECT_EQ(oContext.GetRegionIndex(), 0);

  // Past the stack the pushes are refused but counted, so the pops that
  // match them return to the right region.
  for (int i = 0; i < 40; i++) oContext.PushRegion(1, 1, 50 - i, 50);
  EXPECT_EQ(oContext.GetRegionIndex(), 40);
  // The top is the push with i = 30: width 50 - 30 = 20 and 31 origins of 1 added up. The nine
  // later pushes only raised the index.
  EXPECT_EQ(oContext.GetRegion(), TGUIRect(31, 31, 20, 50));
  for (int i = 0; i < 39; i++) oContext.PopRegion();
  EXPECT_EQ(oContext.GetRegion(), TGUIRect(1, 1, 50, 50));

  oContext.SetTime(2.5f);
  EXPECT_FLOAT_EQ(oContext.GetTime(), 2.5f);
  // Odd sides show the rounding: the rotation is centred on 101 / 2 = 50 and 51 / 2 = 25. The
  // region is also larger than its parent and isn't cut to it.
  oContext.PushRegion(0, 0, 101, 51);
  oContext.PushRotation(0.5f);
  // Only the rotation is recorded; pushing and popping regions leaves no call.
  ASSERT_EQ(oContext.Calls().size(), 1u);
  EXPECT_EQ(oContext.Calls()[0].oRect.x - oContext.GetRegion().x, 50);
  EXPECT_EQ(oContext.Calls()[0].oRect.y - oContext.GetRegion().y, 25);
}

TEST(TGUIDisplayContext, TextLinesAreAlignedAndStackedAndGlyphsStandOnTheLine)
{
  TGUIFont oFont;
  oFont.Initialise(TPString8("f"), 20, 2);
  oFont.AddGlyph(DisplayGlyph('a', 8, 16, 1));
  oFont.AddGlyph(DisplayGlyph('g', 8, 16, 0, 4));
  TGUITextLineList oLines;
  // Each pair is a line's width and alignment. The widths are given, not measured from "ag", so
  // the positions depend on them alone.
  for (auto [iWidth, iAlign] : {std::pair{40, TGUITextLine::ALIGN_CENTRE}, {60, TGUITextLine::ALIGN_CENTRE}, {100, TGUITextLine::ALIGN_CENTRE},
                                {40, TGUITextLine::ALIGN_RIGHT}, {40, TGUITextLine::ALIGN_LEFT}})
    oLines.InsertTail(new TGUITextLine(TUINT16(iWidth), 20, TColor(0xFF00FF00u), &oFont, u"ag", 0, 2, iAlign));

  TRecordingDisplayContext oContext;
  oContext.PushRegion(5, 7, 200, 200);
  oContext.DrawTextLines(oLines, 0, 0, 100, 10);
  const auto aTexts = oContext.Calls(TRecordingDisplayContext::Kind::Text);
  ASSERT_EQ(aTexts.size(), 5u);
  // In a width of 100: centred (100 - 40) / 2 = 30, (100 - 60) / 2 = 20 and 0, right 100 - 40 =
  // 60, left 0. The region's origin is added below.
  const int aiX[] = {30, 20, 0, 60, 0};
  for (int i = 0; i < 5; i++)
  {
    EXPECT_EQ(aTexts[i].oRect.x, 5 + aiX[i]) << i;
    EXPECT_EQ(aTexts[i].oRect.y, 7 + 20 * i) << i;
  }
  // "a" 1 right of the pen, standing on y + 20; the pen moves on by
  // 1 + 8 + 1 + 2; "g" drops by its offset.
  ASSERT_EQ(aTexts[0].aGlyphs.size(), 2u);
  // The top is 20 - 16 = 4 below the line's top, so the glyph's lower edge meets the line's.
  EXPECT_EQ(aTexts[0].aGlyphs[0].oRect, TGUIRect(5 + 30 + 1, 7 + 4, 8, 16));
  EXPECT_EQ(aTexts[0].aGlyphs[1].oRect, TGUIRect(5 + 30 + 12, 7 + 8, 8, 16));
}

TEST(TGUIDisplayContext, CharactersWithoutGlyphsUseTheFallbackExceptLineBreaks)
{
  TGUIFont oFont;
  oFont.Initialise(TPString8("f"), 10, 0);
  oFont.AddGlyph(DisplayGlyph('a', 4, 10));
  TRecordingDisplayContext oContext;
  oContext.DrawText(TGUIRect(0, 0, 50, 10), &oFont, TColor(), u"aza");
  // With no fallback glyph in the font, "z" is dropped and takes no room: the second "a" follows
  // at 4 + 1 = 5.
  ASSERT_EQ(oContext.Calls().back().aGlyphs.size(), 2u);
  EXPECT_EQ(oContext.Calls().back().aGlyphs[1].oRect.x, 5);

  oFont.AddGlyph(DisplayGlyph(TGUIFont::FALLBACK_CODE, 6, 10));
  // The same "z" is now drawn by the fallback, but the two line break characters still give no
  // glyph and don't move the pen.
  oContext.DrawText(TGUIRect(0, 0, 50, 10), &oFont, TColor(), u"a\r\nz");
  const auto& rGlyphs = oContext.Calls().back().aGlyphs;
  ASSERT_EQ(rGlyphs.size(), 2u);
  EXPECT_EQ(rGlyphs[1].uiCode, TGUIFont::FALLBACK_CODE);
  EXPECT_EQ(rGlyphs[1].oRect.x, 5);

  // The adjusted form moves and grows each glyph but not the pen.
  oContext.DrawText(TGUIRect(0, 0, 50, 10), &oFont, TColor(), u"aa", TGUIRect(1, 2, 3, 4));
  // The second "a" starts from the pen at 5, giving 5 + 1, 0 + 2, 4 + 3 and 10 + 4. Had the pen
  // followed the wider first glyph, it would stand further right.
  EXPECT_EQ(oContext.Calls().back().aGlyphs[1].oRect, TGUIRect(6, 2, 7, 14));
}

TEST(TGUIDisplayContext, SectionsAreTiledByMode)
{
  const struct
  {
    // As the spans show, mode 1 tiles from the left, 2 from the right, 0 from the middle, and 3
    // stretches. For 40 in mode 0 a whole tile sits at (40 - 16) / 2 = 12, and the left remainder
    // shows texels 4 to 15.
    int iExtent, iMode;
    // Picks a height of 32, two whole tiles, or 20, which is not a multiple of 16. It changes the
    // result for a width of 32 in mode 0: two whole tiles, or one centred between two halves.
    bool bWholeOtherAxis;
    std::vector<std::vector<int>> aSpans;
  } aCases[] = {
      {40, 1, true, {{0, 16, 0, 16}, {16, 16, 0, 16}, {32, 8, 0, 8}}},
      {40, 2, false, {{0, 8, 8, 8}, {8, 16, 0, 16}, {24, 16, 0, 16}}},
      {40, 0, true, {{0, 12, 4, 12}, {12, 16, 0, 16}, {28, 12, 0, 12}}},
      {40, 3, true, {{0, 40, 0, 16}}},
      {56, 0, true, {{0, 4, 12, 4}, {4, 16, 0, 16}, {20, 16, 0, 16}, {36, 16, 0, 16}, {52, 4, 0, 4}}},
      {32, 0, true, {{0, 16, 0, 16}, {16, 16, 0, 16}}},
      {32, 2, true, {{0, 16, 0, 16}, {16, 16, 0, 16}}},
      {32, 0, false, {{0, 8, 8, 8}, {8, 16, 0, 16}, {24, 8, 0, 8}}},
      {8, 0, true, {{0, 4, 12, 4}, {4, 4, 0, 4}}},
      {0, 1, true, {}},
  };
  TGUITextureSection oSection(0, TPString8("tile"), 0, 0, 16, 16, 0, TFALSE, TFALSE, TFALSE);
  for (const auto& rCase : aCases)
  {
    TRecordingDisplayContext oContext;
    oContext.DrawTextureSection(&oSection, TColor(), TGUIRect(0, 0, rCase.iExtent, rCase.bWholeOtherAxis ? 32 : 20), rCase.iMode, 1);
    ASSERT_EQ(oContext.Calls().size(), 1u);
    EXPECT_EQ(Spans(oContext.Calls()[0].aSpansX), rCase.aSpans) << rCase.iExtent << " mode " << rCase.iMode;
  }
  TRecordingDisplayContext oContext;
  // A null section is accepted and records nothing, so the animation below is the first call of
  // this context.
  oContext.DrawTextureSection(nullptr, TColor(), TGUIRect(0, 0, 10, 10), 0, 0);
  EXPECT_TRUE(oContext.Calls().empty());

  // An animation is tiled at the size of its frame at the context's time.
  TGUITextureAnimation oWalk(0, TPString8("walk"), 2, 1.0f, 0, 0, 16, 16, 0, TFALSE, TFALSE, TFALSE);
  oWalk.SetFrameRect(0, 0, 16, 16, 1);
  oWalk.SetFrameRect(16, 0, 10, 16, 2);
  // At 1.5 the second frame, 10 wide, is shown, so 30 splits into three whole tiles. The first
  // frame would give 16 and 14.
  oContext.SetTime(1.5f);
  oContext.DrawTextureSection(&oWalk, TColor(), TGUIRect(0, 0, 30, 16), 1, 1);
  EXPECT_EQ(Spans(oContext.Calls()[0].aSpansX), (std::vector<std::vector<int>>{{0, 10, 0, 10}, {10, 10, 0, 10}, {20, 10, 0, 10}}));
}
