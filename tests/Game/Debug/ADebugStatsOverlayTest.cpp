// The statistics overlay with the renderer's debug text: a frame's lines
// (the limit, repeats, category order), the shown lines kept while paused,
// the frame-time line, and the developer tools' shared helpers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../GameTestSupport.h"
#include "Debug/ADebugStatsOverlay.h"
#include "Debug/APrimeDebug.h"
#include "Platform/DX8/TDebugD3DText.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Plugins/PDebug/PDebugStats.h"
#include "Render/ARenderer.h"
#include "Services/AGameMode.h"
#include "Game/Render/RendererTestSupport.h"
#include "support/TAssertCounter.h"
#include "support/TTempFolder.h"

using namespace Vorlen;

namespace {

// The texts waiting in the debug text, in order.
std::vector<std::string> OverlayEntries(TDebugText* a_pText)
{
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

class ADebugStatsOverlayTest : public ::testing::Test
{
protected:
  testsupport::TTempFolder m_oFolder;
};

TEST_F(ADebugStatsOverlayTest, FrameLinesAreKeptOnceAndShownInCategoryOrder)
{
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
    pOverlay->Printf(0, 0xFFFFFFFF, "%s", std::string(300, 'w').c_str());
    CHILD_CHECK(pOverlay->GetLineCount() == 64);

    pOverlay->TakeFrameLines();
    CHILD_CHECK(pOverlay->GetLineCount() == 0 && pOverlay->GetShownCount() == 64);
    TDebugText* pText = pOverlay->GetDebugText();
    CHILD_CHECK(pText != nullptr);
    if (!pText) return 101;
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
    CHILD_CHECK(std::string(pOverlay->GetShownLine(0).acText) == "late 1");
    AGameMode::SetPaused(TFALSE);
    pOverlay->Printf(0, 0xFFFFFFFF, "again");
    pOverlay->TakeFrameLines();
    CHILD_CHECK(pOverlay->GetShownCount() == 1);

    // The total line: none for a frame of no time; the frame's own time
    // until the statistics publish, then theirs.
    pOverlay->DrawTotalLine(0.0f);
    CHILD_CHECK(OverlayEntries(pText).empty());
    float fMilliseconds = -1.0f, fRate = -1.0f;
    CHILD_CHECK(!APrimeDebug::GetAveragedFrameTime(fMilliseconds, fRate) && fMilliseconds == -1.0f);
    pOverlay->DrawTotalLine(0.05f);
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
    static_cast<ADebugDrawService*>(pOverlay)->PrintStat(4, 0xFFFFFFFF, "from the world %d", 7);
    CHILD_CHECK(pOverlay->GetLineCount() == 1 && std::string(pOverlay->GetLine(0).acText) == "from the world 7");
    CHILD_CHECK(oCounter.Count() == 0);
    g_oSystemManager.GetScheduler()->DestroyAllTasks();
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
}

TEST(APrimeDebugHelpersTest, CopyAndFormatCutAndTerminate)
{
  char acBuffer[8];
  memset(acBuffer, 'z', sizeof(acBuffer));
  EXPECT_EQ(APrimeDebug::CopyString(acBuffer, 8, "abcdefghij"), nullptr);
  EXPECT_STREQ(acBuffer, "abcdefg");
  EXPECT_EQ(APrimeDebug::CopyString(acBuffer, 8, "1234567"), acBuffer);
  EXPECT_STREQ(acBuffer, "1234567");
  APrimeDebug::FormatString(acBuffer, 8, "%d-%s", 12345, "xyz");
  EXPECT_STREQ(acBuffer, "12345-x");
  EXPECT_EQ(APrimeDebug::GetPlayerUnit(), nullptr);
  const std::string oPath = APrimeDebug::GetDevConfigPath();
  EXPECT_EQ(oPath.size() - oPath.rfind("\\Quelbrook_dev.cfg"), 18u) << oPath;
  EXPECT_EQ(APrimeDebug::GetDevConfigPath(), APrimeDebug::GetDevConfigPath());
}

}  // namespace
