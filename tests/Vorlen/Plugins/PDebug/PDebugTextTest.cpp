// Debug text: layout (tabs, newlines, wrapping, colour codes), the cursor,
// the glyph buffer's capacity and the flush; the frame statistics' windows
// and their lines.
#include <gtest/gtest.h>

#include <string>

#include "Plugins/PDebug/PDebugStats.h"
#include "Plugins/PDebug/PDebugText.h"
#include "support/TRecordingDebugRenderer.h"

using namespace Vorlen;

namespace {

// Feeds the debug text functions and the frame time accumulators known input and checks the
// results exactly. Text calls add glyphs to a buffer and a recording renderer receives them when
// PDebugText_Flush runs, so the tests flush before they look at m_aGlyphs. At size 1 a character
// cell is 0.011 wide and 0.0275 high, and the expected layout numbers derive from these.
class PDebugTextTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    PDebug_SetRenderer(&m_oRenderer);
    PDebugText_Initialise(0x60000);
  }
  void TearDown() override
  {
    PDebugText_Shutdown();
    // The renderer is a member of the fixture, so the global pointer must let go of it before the
    // fixture is destroyed.
    PDebug_SetRenderer(nullptr);
  }
  testsupport::TRecordingDebugRenderer m_oRenderer;
};

TEST_F(PDebugTextTest, LayoutPlacesTabsNewlinesAndColours)
{
  PDebugText_DrawAt("a\tb", 0.0f, 0.0f, 0xFFFFFFFF, 1.0f);
  // A tab on a stop moves to the next one.
  PDebugText_DrawAt("abcdefgh\tc", 0.0f, 0.5f, 0xFFFFFFFF, 1.0f);
  PDebugText_DrawAt("[c1]red[c9]x[c", 0.0f, 0.7f, 0xFFFFFFFF, 1.0f);
  PDebugText_Flush();
  const auto& g = m_oRenderer.m_aGlyphs;
  // Tabs and colour codes leave no glyphs. g[1] is the b after the first tab, at column 8 (8 *
  // 0.011 = 0.088); g[10] is the c after eight letters and a tab, at column 16 (0.176).
  ASSERT_EQ(m_oRenderer.GlyphText(), "ababcdefghcredx[c");
  EXPECT_FLOAT_EQ(g[1].fX, 0.088f);
  EXPECT_FLOAT_EQ(g[10].fX, 0.176f);
  EXPECT_FLOAT_EQ(g[0].fHalfWidth, 0.0055f);
  EXPECT_FLOAT_EQ(g[0].fHalfHeight, 0.01375f);
  // Glyphs 11 to 13 are "red" and 14 is the x: [c9] is swallowed without changing the colour.
  for (int i = 11; i <= 14; i++) EXPECT_EQ(g[i].uiColour, 0xFFFF0000u) << i;
  EXPECT_EQ(g[15].uiColour, 0xFFFF0000u) << "a '[' without its code is drawn";

  float fWidth = 0, fHeight = 0;
  PDebugText_Measure("x\n\ny", &fWidth, &fHeight, 1.0f);
  // Three lines, the empty one included: 3 * 0.0275. The width is that of the widest line.
  EXPECT_FLOAT_EQ(fHeight, 0.0825f);
  EXPECT_FLOAT_EQ(fWidth, 0.011f);
  PDebugText_Measure("abc", &fWidth, &fHeight, 2.0f);
  EXPECT_FLOAT_EQ(fWidth, 0.066f);
  EXPECT_FLOAT_EQ(fHeight, 0.055f);
}

TEST_F(PDebugTextTest, WrappingBreaksBeforeTheWordAndInsideLongWords)
{
  // 80 characters of "word " reach past 0.9: the break comes at a blank.
  std::string oSentence;
  for (int i = 0; i < 20; i++) oSentence += "word ";
  oSentence += "end";
  // The word in columns 80 to 83 crosses the limit, as column 82 would start at 82 * 0.011 =
  // 0.902, so it moves down as a whole.
  PDebugText_DrawAt(oSentence.c_str(), 0.0f, 0.0f, 0xFFFFFFFF, 1.0f);
  PDebugText_Flush();
  const auto& g = m_oRenderer.m_aGlyphs;
  size_t iBreak = 0;
  while (iBreak < g.size() && g[iBreak].fY == 0.0f) iBreak++;
  ASSERT_LT(iBreak, g.size());
  EXPECT_EQ(g[iBreak].uiCharacter, ' ') << "the wrapped line begins with its blank";
  EXPECT_FLOAT_EQ(g[iBreak].fX, 0.0f);
  EXPECT_LE(g[iBreak - 1].fX, 0.9f);

  m_oRenderer.Clear();
  const std::string oWord(100, 'w');
  PDebugText_DrawAt(oWord.c_str(), 0.0f, 0.0f, 0xFFFFFFFF, 1.0f);
  PDebugText_SetWrap(false);
  PDebugText_DrawAt(oWord.c_str(), 0.0f, 0.5f, 0xFFFFFFFF, 1.0f);
  PDebugText_Flush();
  const auto& h = m_oRenderer.m_aGlyphs;
  ASSERT_EQ(h.size(), 200u);
  // A word without blanks is cut at the limit: 82 characters fit and the 83rd opens the second
  // row. Glyphs 100 to 199 are the unwrapped copy.
  EXPECT_FLOAT_EQ(h[82].fY, 0.0275f);
  EXPECT_FLOAT_EQ(h[82].fX, 0.0f);
  EXPECT_FLOAT_EQ(h[199].fY, 0.5f);
}

TEST_F(PDebugTextTest, CursorPrintingAndTheFlush)
{
  // Even an empty print moves the cursor down one line from its start at 0.05.
  PDebugText_Print("", 0xFFFFFFFF, 1.0f);
  EXPECT_FLOAT_EQ(PDebugText_GetCursorY(), 0.05f + 0.0275f);
  PDebugText_Printf("%d\n%s", 42, "x");
  EXPECT_FLOAT_EQ(PDebugText_GetCursorY(), 0.05f + 3 * 0.0275f);
  EXPECT_EQ(PDebugText_GetGlyphCount(), 3);
  // Without a renderer the glyphs go unseen and the cursor stays.
  PDebug_SetRenderer(nullptr);
  PDebugText_Flush();
  EXPECT_EQ(PDebugText_GetGlyphCount(), 0);
  EXPECT_GT(PDebugText_GetCursorY(), 0.05f);
  PDebug_SetRenderer(&m_oRenderer);
  PDebugText_PrintfAt(0.3f, 0.4f, "q");
  PDebugText_Flush();
  EXPECT_EQ(m_oRenderer.GlyphText(), "q");
  EXPECT_FLOAT_EQ(PDebugText_GetCursorY(), 0.05f);
}

TEST_F(PDebugTextTest, TheBufferKeepsItsFirstGlyphs)
{
  PDebugText_SetWrap(false);
  const std::string oLine(1000, 'g');
  for (int i = 0; i < 65; i++) PDebugText_DrawAt(oLine.c_str(), 0.0f, 0.0f, 0xFFFFFFFF, 1.0f);
  // 65 * 1000 + 535 = 65,535 glyphs, one short of the capacity.
  PDebugText_DrawAt(std::string(535, 'g').c_str(), 0.0f, 0.0f, 0xFFFFFFFF, 1.0f);
  // The 65,536th glyph is the first z; the second is dropped.
  PDebugText_DrawAt("[c2]zz", 0.0f, 0.0f, 0xFFFFFFFF, 1.0f);
  PDebugText_AddGlyph(0, 0, 0, 0, 'h', 0);
  PDebugText_Flush();
  ASSERT_EQ(m_oRenderer.m_aGlyphs.size(), 65536u);
  EXPECT_EQ(m_oRenderer.m_aGlyphs.back().uiCharacter, 'z');
  EXPECT_EQ(m_oRenderer.m_aGlyphs.back().uiColour, 0xFF008000u);
  PDebugText_Shutdown();
  // A glyph added after the shutdown is ignored. TearDown shuts down a second time, which has to
  // be harmless.
  PDebugText_AddGlyph(0, 0, 0, 0, 'h', 0);
  EXPECT_EQ(PDebugText_GetGlyphCount(), 0);
}

TEST(PDebugStatsTest, WindowsCloseAfterTwoSecondsAndPublish)
{
  PDebugTimeStats oStats;
  PDebugTimeStats_Init(oStats, 2.0f);
  int iClosedAt = 0;
  for (int i = 1; i <= 200 && !iClosedAt; i++)
    if (PDebugTimeStats_AddSample(oStats, 1.0f / 60.0f, 1.0f / 60.0f)) iClosedAt = i;
  // On paper 120 samples of 1/60 s fill the two seconds; the window closes with the next one.
  EXPECT_EQ(iClosedAt, 121);
  EXPECT_EQ(oStats.m_fMin, 0.0f) << "the first window's minimum starts at 0";
  char acRate[16];
  snprintf(acRate, sizeof(acRate), "%2.3f", double(oStats.m_fRate));
  EXPECT_STREQ(acRate, "60.000");
  EXPECT_EQ(PDebugStats_RateColour(oStats.m_fRate), 0xFF008000u);

  // One sample longer than the window closes it alone, and the minimum of 2.5 shows that the first
  // window's 0 is not carried over.
  PDebugTimeStats_AddSample(oStats, 2.5f, 2.5f);
  EXPECT_FLOAT_EQ(oStats.m_fMin, 2.5f);
  EXPECT_FLOAT_EQ(oStats.m_fMax, 2.5f);
  EXPECT_FLOAT_EQ(oStats.m_fDeviation, 0.0f);
  EXPECT_FLOAT_EQ(oStats.m_fRate, 0.4f);
  EXPECT_EQ(PDebugStats_RateColour(oStats.m_fRate), 0xFFFF0000u);
  EXPECT_EQ(PDebugStats_RateColour(45.0f), 0xFFFFFF00u);
  // The last argument moves the window on: 3 s close it although the measured value is negative. A
  // negative average yields a rate of 10000.
  EXPECT_TRUE(PDebugTimeStats_AddSample(oStats, -1.0f, 3.0f));
  EXPECT_FLOAT_EQ(oStats.m_fRate, 10000.0f);
}

TEST_F(PDebugTextTest, StatisticsLinesInTheirRateColours)
{
  PDebugTimeStats_Init(PDebugStats_GetTotal(), 2.0f);
  PDebugTimeStats_Init(PDebugStats_GetCPU(), 2.0f);
  // The first time feeds the CPU line (0.05 s, 20 per second, red), the second the total (1/60 s,
  // 60 per second, green).
  for (int i = 0; i < 121; i++) PDebug_AddFrameTimes(0.05f, 1.0f / 60.0f);
  PDebugStats_DrawText();
  PDebugText_Flush();
  std::string oText;
  std::vector<TUINT32> aColours;
  for (const PDebugGlyph& g : m_oRenderer.m_aGlyphs)
  {
    oText += char(g.uiCharacter);
    // Repeats of a colour are skipped, so two entries mean one green run followed by one red run.
    if (aColours.empty() || aColours.back() != g.uiColour) aColours.push_back(g.uiColour);
  }
  EXPECT_EQ(oText.rfind(" TOTAL  FPS 60.000   Avg 16.7ms   Max 16.7ms", 0), 0u) << oText;
  EXPECT_NE(oText.find(" CPU    FPS 20.000   Avg 50.0ms   Max 50.0ms"), std::string::npos) << oText;
  EXPECT_EQ(aColours, (std::vector<TUINT32>{0xFF008000, 0xFFFF0000}));
}

}  // namespace
