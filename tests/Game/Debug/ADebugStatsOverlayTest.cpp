// The statistics overlay with the renderer's debug text: a frame's lines
// (the limit, repeats, category order), the shown lines kept while paused,
// the frame-time line, a game frame's text with the unit labels, and the
// developer tools' shared helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "../GameTestSupport.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "Debug/ADebugStatsOverlay.h"
#include "Debug/APrimeDebug.h"
#include "Platform/DX8/TDebugD3DText.h"
#include "Platform/DX8/TDebugD3DTextFont.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Plugins/PDebug/PDebugStats.h"
#include "Plugins/PDebug/crExecutor.h"
#include "Render/ARenderer.h"
#include "Services/AGameMode.h"
#include "Tasks/ARootTask.h"
#include "Units/Core/AUnitFactory.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitNameManager.h"
#include "Game/Render/RendererTestSupport.h"
#include "Game/Units/UnitTestSupport.h"
#include "support/TAssertCounter.h"
#include "support/TSaveFolderScope.h"
#include "support/TTempFolder.h"

using namespace Vorlen;

namespace {

// The texts waiting in the debug text, in order.
std::vector<std::string> OverlayEntries(TDebugText* a_pText)
{
  // Entries lie back to back and differ in length, so an entry's own size leads to the next, and
  // the used size ends the walk. The cast is unchecked: the text must be the Direct3D one.
  std::vector<std::string> aTexts;
  TDebugD3DText* pText = static_cast<TDebugD3DText*>(a_pText);
  const TUINT8* p = pText->GetStorage();
  const TUINT8* pEnd = p + pText->GetUsedSize();
  while (p < pEnd)
  {
    const TDebugText::Entry* pEntry = reinterpret_cast<const TDebugText::Entry*>(p);
    aTexts.push_back(pEntry->GetText());
    p += pEntry->GetSize();
  }
  return aTexts;
}

// What the fonts draw: whole texts, and the debug tools' single glyphs by
// row (their y) as x and character.
std::vector<std::string> s_aDrawnTexts;
// Keyed by the exact y, so glyphs share a row only if their y is identical; the map also yields
// the rows from the smallest y up.
std::map<TFLOAT, std::vector<std::pair<TFLOAT, char>>> s_oGlyphRows;

// One character counts as a glyph, longer texts stay whole. An empty text joins the whole ones,
// since the test stops before reading a second character.
void OnDrawText(TFLOAT a_fX, TFLOAT a_fY, D3DCOLOR, const char* a_szText)
{
  if (a_szText[0] && !a_szText[1])
    s_oGlyphRows[a_fY].push_back({a_fX, a_szText[0]});
  else
    s_aDrawnTexts.push_back(a_szText);
}

// The texts drawn whole, then each row of glyphs left to right, one blank
// where cells are empty (the smallest step of the row is a cell).
std::vector<std::string> TakeDrawnTexts()
{
  std::vector<std::string> aTexts = s_aDrawnTexts;
  for (auto& rRow : s_oGlyphRows)
  {
    std::vector<std::pair<TFLOAT, char>>& rGlyphs = rRow.second;
    std::sort(rGlyphs.begin(), rGlyphs.end());
    // Sorting has put the row in x order whatever the drawing order. A row of one glyph leaves
    // this at FLT_MAX, which does no harm because the gap test below starts at the second glyph.
    TFLOAT fCell = FLT_MAX;
    for (size_t i = 1; i < rGlyphs.size(); i++) fCell = std::min(fCell, rGlyphs[i].first - rGlyphs[i - 1].first);
    std::string oRow;
    for (size_t i = 0; i < rGlyphs.size(); i++)
    {
      // Glyphs at x 0, 8 and 24 give a cell of 8; the step of 16 is over 12, so one blank goes in,
      // however wide the gap. The half cell of slack absorbs rounding in the positions.
      if (i > 0 && rGlyphs[i].first - rGlyphs[i - 1].first > 1.5f * fCell) oRow += ' ';
      oRow += rGlyphs[i].second;
    }
    aTexts.push_back(oRow);
  }
  s_aDrawnTexts.clear();
  s_oGlyphRows.clear();
  return aTexts;
}

bool HasTextStarting(const std::vector<std::string>& a_rTexts, const std::string& a_rStart)
{
  // A text shorter than the start compares as different, so it needs no length test of its own.
  return std::any_of(a_rTexts.begin(), a_rTexts.end(), [&](const std::string& rText) { return rText.compare(0, a_rStart.size(), a_rStart) == 0; });
}

class ADebugStatsOverlayTest : public ::testing::Test
{
protected:
  testsupport::TTempFolder m_oFolder;
};

TEST_F(ADebugStatsOverlayTest, FrameLinesAreKeptOnceAndShownInCategoryOrder)
{
  // A failed check does not stop the child; the failures are counted and become its exit code, so
  // 0 is a pass. The early returns of 100 and 101 guard objects that later lines dereference.
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    rendertest::CreateEngine();
    rendertest::CreateTask<ARenderer>();
    testsupport::TAssertCounter oCounter;
    ADebugStatsOverlay* pOverlay = ADebugStatsOverlay::GetSingleton();
    CHILD_CHECK(pOverlay && !pOverlay->IsEnabled());
    if (!pOverlay) return 100;
    pOverlay->SetEnabled(TTRUE);
    pOverlay->Printf(3, 0xFF00FFFF, "late %d", 1);
    pOverlay->Printf(1, 0xFFFFFFFF, "early");
    pOverlay->Printf(1, 0xFFFFFFFF, "early");
    pOverlay->Printf(2, 0xFFFFFFFF, "early");
    for (int i = 0; i < 70; i++) pOverlay->Printf(5, 0xFFFFFFFF, "line %d", i);
    CHILD_CHECK(pOverlay->GetLineCount() == 64);
    CHILD_CHECK(std::string(pOverlay->GetLine(63).acText) == "line 60");
    // The list is already full here, so this shows that a 300-character text adds no line and, by
    // the counter read at the end, raises no assert.
    pOverlay->Printf(0, 0xFFFFFFFF, "%s", std::string(300, 'w').c_str());
    CHILD_CHECK(pOverlay->GetLineCount() == 64);

    pOverlay->TakeFrameLines();
    CHILD_CHECK(pOverlay->GetLineCount() == 0 && pOverlay->GetShownCount() == 64);
    TDebugText* pText = pOverlay->GetDebugText();
    CHILD_CHECK(pText != nullptr);
    if (!pText) return 101;
    // Render leaves the debug text empty, so the 64 entries counted next come from the overlay
    // alone.
    pText->Render();
    pOverlay->AddShownLines(pText);
    const std::vector<std::string> aEntries = OverlayEntries(pText);
    CHILD_CHECK(aEntries.size() == 64);
    if (aEntries.size() == 64) CHILD_CHECK(aEntries[0] == "early" && aEntries[1] == "early" && aEntries[2] == "late 1" && aEntries[3] == "line 0");
    pText->Render();

    // Paused, the shown lines stay and the frame's lines are dropped.
    AGameMode::SetRootTaskPresent(TTRUE);
    AGameMode::SetPaused(TTRUE);
    pOverlay->Printf(0, 0xFFFFFFFF, "while paused");
    pOverlay->TakeFrameLines();
    CHILD_CHECK(pOverlay->GetShownCount() == 64 && pOverlay->GetLineCount() == 0);
    // The shown list keeps the order of printing, so the category 3 line is still first; the
    // category order was seen in what AddShownLines put out.
    CHILD_CHECK(std::string(pOverlay->GetShownLine(0).acText) == "late 1");
    AGameMode::SetPaused(TFALSE);
    pOverlay->Printf(0, 0xFFFFFFFF, "again");
    // The new frame's lines replace the shown ones rather than joining them: 64 become 1.
    pOverlay->TakeFrameLines();
    CHILD_CHECK(pOverlay->GetShownCount() == 1);

    // The total line: none for a frame of no time; the frame's own time
    // until the statistics publish, then theirs.
    pOverlay->DrawTotalLine(0.0f);
    CHILD_CHECK(OverlayEntries(pText).empty());
    float fMilliseconds = -1.0f, fRate = -1.0f;
    // The -1 set beforehand shows that a refusal leaves the milliseconds as they were.
    CHILD_CHECK(!APrimeDebug::GetAveragedFrameTime(fMilliseconds, fRate) && fMilliseconds == -1.0f);
    pOverlay->DrawTotalLine(0.05f);
    // 121 frames of 1/60 s make 2.017 s, enough for the statistics to publish. The same 0.05 s
    // then gives 16.667 ms instead of its own 50.000, as the published average goes before the
    // argument.
    for (int i = 0; i < 121; i++) PDebug_AddFrameTimes(0.001f, 1.0f / 60.0f);
    CHILD_CHECK(APrimeDebug::GetAveragedFrameTime(fMilliseconds, fRate));
    pOverlay->DrawTotalLine(0.05f);
    const std::vector<std::string> aTotals = OverlayEntries(pText);
    CHILD_CHECK(aTotals.size() == 2);
    if (aTotals.size() == 2) CHILD_CHECK(aTotals[0] == "Total = 50.000 (20.0 FPS)" && aTotals[1] == "Total = 16.667 (60.0 FPS)");
    pText->Render();

    // Switching empties both lists; the world's face reaches the overlay.
    pOverlay->SetEnabled(TFALSE);
    CHILD_CHECK(pOverlay->GetShownCount() == 0 && !ADebugStatsOverlay::IsActive());
    CHILD_CHECK(!pOverlay->IsStatsActive());
    pOverlay->SetEnabled(TTRUE);
    // Called through the base class, the text must still land in the overlay's own frame list, at
    // the first place.
    static_cast<ADebugDrawService*>(pOverlay)->PrintStat(4, 0xFFFFFFFF, "from the world %d", 7);
    CHILD_CHECK(pOverlay->GetLineCount() == 1 && std::string(pOverlay->GetLine(0).acText) == "from the world 7");
    CHILD_CHECK(oCounter.Count() == 0);
    g_oSystemManager.GetScheduler()->DestroyAllTasks();
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
}

TEST_F(ADebugStatsOverlayTest, AGameFrameShowsTheStatisticsTheTotalAndTheLabelsOfNearUnits)
{
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    CHILD_CHECK(rendertest::StartGame());
    ARootTask* pRoot = ARootTask::GetSingleton();
    ARenderer* pRenderer = ARenderer::GetSingleton();
    AUnitManager* pUnits = AUnitManager::GetSingleton();
    AUnitNameManager* pNames = AUnitNameManager::GetSingleton();
    ACamera* pCamera = ACameraManager::GetSingleton() ? ACameraManager::GetSingleton()->GetCurrentCamera() : nullptr;
    ADebugStatsOverlay* pOverlay = ADebugStatsOverlay::GetSingleton();
    CHILD_CHECK(pRoot && pRenderer && pUnits && pNames && pCamera && pOverlay);
    if (!pRoot || !pRenderer || !pUnits || !pNames || !pCamera || !pOverlay) return 100;
    testsupport::TAssertCounter oCounter;
    pRoot->SetRenderWorld(TTRUE);
    pCamera->GetMatrix().Identity();
    // Keeps the far plane well behind the units, so a label missing at 41 is due to the label
    // range and not to clipping.
    pRenderer->SetFar(500.0f);

    // Straight ahead of the camera: named cows 40 and 41 units away, a hen
    // without a name 10 away.
    unittest::TreePtr pCowBlock(unittest::TypeBlock("cow", "AStationarySteer").Build());
    unittest::TreePtr pHenBlock(unittest::TypeBlock("hen", "AStationarySteer").Build());
    AUnitType* pCow = pUnits->GetUnitFactory()->AddUnitType("cow", pCowBlock.get());
    AUnitType* pHen = pUnits->GetUnitFactory()->AddUnitType("hen", pHenBlock.get());
    const struct
    {
      AUnitType* pType;
      float fDistance;
      const char* szName;
    } aUnits[] = {{pCow, 40.0f, "bessie"}, {pCow, 41.0f, "daisy"}, {pHen, 10.0f, nullptr}};
    for (const auto& rUnit : aUnits)
    {
      AUnit* pUnit = rUnit.pType ? pUnits->SpawnUnitAt(rUnit.pType, TVector4(0.0f, 0.0f, rUnit.fDistance, 1.0f), TVector4(0.0f, 0.0f, 1.0f, 1.0f)) : nullptr;
      CHILD_CHECK(pUnit != nullptr);
      // The hen is left unnamed on purpose: its label is expected to fall back on the type's name,
      // "hen".
      if (pUnit && rUnit.szName) pNames->SetUnitName(TPString8(rUnit.szName), pUnit->GetId());
    }

    CHILD_CHECK(crExecutor_ExecuteLine("debug.stats 1") && crExecutor_ExecuteLine("debug.overlay 1"));
    // The start-up's frames are forgotten: two seconds of frames of 1/60 s.
    PDebugTimeStats_Init(PDebugStats_GetTotal(), 2.0f);
    PDebugTimeStats_Init(PDebugStats_GetCPU(), 2.0f);
    // The CPU time of 0.004 s gives the expected 250 FPS and 4.0 ms, the frame time of 1/60 s the
    // 60 FPS and 16.7 ms.
    for (int i = 0; i < 121; i++) PDebug_AddFrameTimes(0.004f, 1.0f / 60.0f);
    pOverlay->Printf(2, 0xFFFFFFFF, "cows %d", 2);
    // The callback is set for this one frame, after the set-up, so the texts taken below belong to
    // it alone.
    TDebugD3DTextFont::SetTraceCallback(&OnDrawText);
    pRenderer->ForceUpdate30FPS();
    TDebugD3DTextFont::SetTraceCallback(nullptr);
    const std::vector<std::string> aTexts = TakeDrawnTexts();
    for (const std::string& rText : aTexts) gametest::Report("drawn: %s", rText.c_str());
    // Only the starts are compared, so anything drawn further along the same row does not matter.
    for (const char* szText : {"cows 2", "Total = 16.667 (60.0 FPS)", "bessie", "hen", "TOTAL FPS 60.000 Avg 16.7ms Max 16.7ms", "CPU FPS 250.000 Avg 4.0ms Max 4.0ms"})
      CHILD_CHECK(HasTextStarting(aTexts, szText));
    CHILD_CHECK(!HasTextStarting(aTexts, "daisy"));

    CHILD_CHECK(oCounter.Count() == 0);
    rendertest::StopGame();
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
}

TEST(APrimeDebugHelpersTest, CopyAndFormatCutAndTerminate)
{
  char acBuffer[8];
  memset(acBuffer, 'z', sizeof(acBuffer));
  // A null result reports the cut: seven characters and the terminator fill the eight bytes. The
  // fill of 'z' would show a terminator that was not written.
  EXPECT_EQ(APrimeDebug::CopyString(acBuffer, 8, "abcdefghij"), nullptr);
  EXPECT_STREQ(acBuffer, "abcdefg");
  // Seven characters are the longest text that fits whole, and then the destination itself is
  // returned.
  EXPECT_EQ(APrimeDebug::CopyString(acBuffer, 8, "1234567"), acBuffer);
  EXPECT_STREQ(acBuffer, "1234567");
  APrimeDebug::FormatString(acBuffer, 8, "%d-%s", 12345, "xyz");
  EXPECT_STREQ(acBuffer, "12345-x");
  EXPECT_EQ(APrimeDebug::GetPlayerUnit(), nullptr);
  // The path names the save folder, made in a data folder of the test's.
  testsupport::TSaveFolderScope oSaves;
  // Copied into a string, so the text can be compared whatever later calls do to the returned
  // buffer.
  const std::string oPath = APrimeDebug::GetDevConfigPath();
  EXPECT_EQ(oPath, oSaves.SaveFolder() + "\\Quelbrook_dev.cfg");
  EXPECT_EQ(APrimeDebug::GetDevConfigPath(), APrimeDebug::GetDevConfigPath());
  // The save folder chosen again (a child process's data home), the path
  // follows it.
  testsupport::TSaveFolderScope oOther;
  EXPECT_EQ(std::string(APrimeDebug::GetDevConfigPath()), oOther.SaveFolder() + "\\Quelbrook_dev.cfg");
}

}  // namespace
