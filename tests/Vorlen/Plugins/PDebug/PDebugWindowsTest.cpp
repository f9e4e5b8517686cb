// Debug windows (their ring of lines, sizes, anchoring to the world, the
// commands) and the tools' entry points and their order.
#include <cmath>
#include <string>

#include "PDebugToolsTestSupport.h"
#include "Plugins/PDebug/PDebugDraw.h"
#include "Plugins/PDebug/PDebugMenu.h"
#include "Plugins/PDebug/PDebugStats.h"
#include "Plugins/PDebug/PDebugText.h"
#include "Plugins/PDebug/PDebugWindows.h"
#include "Plugins/PDebug/crExecutor.h"
#include "support/TLogRecord.h"

using namespace Vorlen;
using pdebugtest::DebugToolsTest;

namespace {

using PDebugWindowsTest = DebugToolsTest;

// Drives the debug tools through their entry points and checks windows, console commands and the
// order of update and rendering by what a recording renderer receives. Lines enter a window's ring
// through PDebugWindow_Printf and reach the renderer in PDebug_Render; Render() clears the
// recording first, so its checks see a single overlay pass. The last test starts and stops the
// tools itself instead of through the fixture.
TEST_F(PDebugWindowsTest, RingKeepsTheLastLinesCutTo127)
{
  PDebugWindow* pWindow = PDebugWindows_Create("ring", 3);
  for (int i = 1; i <= 5; i++) PDebugWindow_Printf(pWindow, "line%d", i);
  pWindow->m_bTitle = false;
  EXPECT_EQ(Render(), "line3line4line5");
  PDebugWindow_Printf(pWindow, "%s", std::string(200, 'x').c_str());
  // In the full ring of three, index 0 is the oldest line kept and index 2 the newest.
  EXPECT_EQ(std::string(PDebugWindowLines_GetLine(pWindow->m_oLines, 2)), std::string(127, 'x'));
  // A capacity of 0 is raised to 1.
  EXPECT_EQ(PDebugWindows_Create("zero", 0)->m_oLines.m_iCapacity, 1);
}

TEST_F(PDebugWindowsTest, EmptyWindowsAndTitles)
{
  PDebugWindow* pWindow = PDebugWindows_Create("empty", 4);
  pWindow->m_bTitle = false;
  EXPECT_EQ(Render(), "");
  EXPECT_TRUE(m_oRenderer.m_aRects.empty());
  pWindow->m_bTitle = true;
  EXPECT_EQ(Render(), "=== empty ===" + std::string(31, '='));
  ASSERT_EQ(m_oRenderer.m_aRects.size(), 1u);
  const auto& rRect = m_oRenderer.m_aRects[0];
  EXPECT_EQ(rRect.colour, 0x4C191919u);
  // Screen windows draw at size 0.65: the rule is 31 characters wide and
  // two lines high.
  EXPECT_FLOAT_EQ(rRect.width, 31 * 0.011f * 0.65f);
  EXPECT_FLOAT_EQ(rRect.height, 2 * 0.0275f * 0.65f);
  // The background starts 0.005 left of the window's 0.5 and, vertically, one line further down
  // less 0.015: 0.5 + 0.017875 - 0.015 = 0.502875.
  EXPECT_FLOAT_EQ(rRect.x, 0.5f - 0.005f);
  EXPECT_FLOAT_EQ(rRect.y, 0.5f + 0.0275f * 0.65f - 0.015f);
}

TEST_F(PDebugWindowsTest, WorldWindowsShrinkWithDistanceAndNeedAProjection)
{
  PDebugWindow* pWindow = PDebugWindows_Create("world", 2);
  pWindow->m_bWorldAnchored = true;
  pWindow->m_bTitle = false;
  pWindow->m_fMaxDistance = 100.0f;
  pWindow->m_iHorizontalAnchor = 0;
  PDebugWindow_SetPosition(pWindow, TVector4(0, 0, 50, 1));
  PDebugWindow_Printf(pWindow, "w");
  bool bInFront = true;
  // bInFront is captured by reference, so changing it later changes what the projection reports.
  m_oRenderer.m_fnProject = [&bInFront](const TVector4&, float* x, float* y) {
    *x = 0.25f;
    *y = 0.75f;
    return bInFront;
  };
  const TVector4 vCamera(0, 0, 0, 1);
  EXPECT_EQ(Render(nullptr), "") << "no camera";
  EXPECT_EQ(Render(&vCamera), "w");
  ASSERT_EQ(m_oRenderer.m_aGlyphs.size(), 1u);
  // The window is 50 from the camera with a limit of 100, which gives size 0.75. The single
  // character is then 0.00825 wide, and anchor 0 centres it on the projected point: 0.25 -
  // 0.004125.
  EXPECT_FLOAT_EQ(m_oRenderer.m_aGlyphs[0].fHalfHeight, 0.01375f * 0.75f);
  EXPECT_FLOAT_EQ(m_oRenderer.m_aGlyphs[0].fX, 0.25f - 0.011f * 0.75f / 2);
  bInFront = false;
  EXPECT_EQ(Render(&vCamera), "");
  bInFront = true;
  // 101 away, just over the limit; bInFront is true again so that the distance alone hides the
  // window.
  const TVector4 vFar(0, 0, -51, 1);
  EXPECT_EQ(Render(&vFar), "");
}

TEST_F(PDebugWindowsTest, CommandsActOnWindowsByName)
{
  PDebugWindow* pFirst = PDebugWindows_Create("same", 2);
  PDebugWindow* pSecond = PDebugWindows_Create("same", 2);
  PDebugWindows_Create("other", 2);
  testsupport::TLogRecord oLog;
  const struct
  {
    const char* line;
    bool result;
  } aLines[] = {{"debug_window.hide same", true},       {"debug_window.show nosuch", true},
                {"debug_window.set_position same 0.25 0.5", true}, {"debug_window.print same \"a b\"", true},
                {"debug_window.list", true},            {"debug_window.print same", false}};
  // A name that no window has is not an error, as the show line tells, but a missing text argument
  // is.
  for (const auto& rLine : aLines) EXPECT_EQ(crExecutor_ExecuteLine(rLine.line), rLine.result) << rLine.line;
  // Two windows share the name and the commands reach the one created first. Being hidden does not
  // keep it from taking the printed line.
  EXPECT_FALSE(pFirst->m_bVisible);
  EXPECT_TRUE(pSecond->m_bVisible);
  EXPECT_FLOAT_EQ(pFirst->m_vPosition.x, 0.25f);
  EXPECT_STREQ(PDebugWindowLines_GetLine(pFirst->m_oLines, 0), "a b");
  EXPECT_EQ(pSecond->m_oLines.m_iCount, 0);
  const auto aLog = oLog.Lines(TUtil::LogType_Info);
  // The earlier commands may log lines too, so the comparison takes the last three.
  EXPECT_EQ(std::vector<std::string>(aLog.end() - 3, aLog.end()), (std::vector<std::string>{"same (hidden)\n", "same\n", "other\n"}));
  PDebugWindows_Destroy(pFirst);
  EXPECT_EQ(PDebugWindows_Find("same"), pSecond);
  EXPECT_EQ(PDebugWindows_GetCount(), 2);
}

using PDebugEntryTest = DebugToolsTest;

TEST_F(PDebugEntryTest, RenderKeepsItsOrder)
{
  PDebugDraw_AddLine2D(0, 0, 1, 1, 0xFFFFFFFF);
  PDebugWindow_Printf(PDebugWindows_Create("spy", 1), "in window");
  PDebugMenu_SetVisible(true);
  EXPECT_TRUE(crExecutor_ExecuteLine("debug.stats 1"));
  const std::string oText = Render();
  ASSERT_GE(m_oRenderer.m_aCalls.size(), 3u);
  EXPECT_EQ(m_oRenderer.m_aCalls.front(), "DrawLines2D");
  // Glyphs go out last, so text lies over lines and rectangles; the order within oText tells which
  // part wrote first.
  EXPECT_EQ(m_oRenderer.m_aCalls.back(), "DrawGlyphs");
  EXPECT_EQ(m_oRenderer.m_aRects[0].colour, 0x4C191919u) << "the window before the menu";
  const size_t iWindow = oText.find("in window"), iMenu = oText.find("Prime Debug Menu"), iStats = oText.find(" TOTAL  FPS");
  EXPECT_LT(iWindow, iMenu);
  EXPECT_LT(iMenu, iStats);
  // A missing text gives npos, the largest value, with which the comparison above would still
  // pass, so the statistics need a check of their own.
  EXPECT_NE(iStats, std::string::npos);
  EXPECT_TRUE(crExecutor_ExecuteLine("debug.stats 0"));
  EXPECT_EQ(Render().find("TOTAL"), std::string::npos);
}

TEST_F(PDebugEntryTest, UpdateRunsBindingsMenuThenRollsTheKeysOver)
{
  // A binding on Home adds a row in the frame Home shows the menu.
  ASSERT_TRUE(crExecutor_ExecuteLine("bind.add \"debug.menu.add_label . bound\" Home"));
  const TINT32 iFrame = PDebug_GetFrameCount();
  Frame({"Home"});
  EXPECT_TRUE(PDebugMenu_IsVisible());
  // The key press, the binding's command and the new row all have to fall within the single update
  // that Frame runs.
  EXPECT_NE(PDebugMenu_Get()->FindNode("./bound", nullptr), nullptr);
  EXPECT_EQ(PDebug_GetFrameCount(), iFrame + 1);
  TINT32 iHome = 0;
  PDebugKeys_FindByName(&iHome, "Home");
  EXPECT_FALSE(PDebugKeys_WasPressed(iHome)) << "rolled over";

  PDebugDraw_AddLine(TVector4(0, 0, 0, 1), TVector4(1, 0, 0, 1), 0xFFFFFFFF);
  EXPECT_TRUE(PDebugDraw_HasPending());
  PDebug_FlushDrawing();
  // The list holds just this flush: the update in Frame sent nothing to the renderer.
  EXPECT_EQ(m_oRenderer.m_aCalls, std::vector<std::string>{"DrawLines"});
}

TEST(PDebugEntryLifeTest, StartUpRegistersAndShutdownLeavesNothingToDraw)
{
  testsupport::TRecordingDebugRenderer oRenderer;
  // Rendering before the start has to draw nothing; the check for an empty call list further down
  // covers this call too.
  PDebug_Render(nullptr);
  PDebug_Initialise(&oRenderer);
  EXPECT_EQ(PDebug_GetRenderer(), &oRenderer);
  EXPECT_NE(crExecutor_FindVariable("debug.stats"), nullptr);
  EXPECT_NE(crExecutor_FindCommand("debug.menu.reset"), nullptr);
  EXPECT_NE(crExecutor_FindCommand("debug_window.list"), nullptr);
  EXPECT_TRUE(PDebugMenu_IsInitialised());
  EXPECT_TRUE(PDebugDraw_IsInitialised());
  PDebug_Shutdown();
  EXPECT_EQ(PDebug_GetRenderer(), nullptr);
  EXPECT_FALSE(crExecutor_IsInitialised());
  EXPECT_FALSE(PDebugMenu_IsInitialised());
  // Text and lines added after the shutdown must be dropped, not kept for a later pass.
  PDebugText_Printf("after");
  PDebugDraw_AddLine2D(0, 0, 1, 1, 0xFFFFFFFF);
  PDebug_Render(nullptr);
  EXPECT_TRUE(oRenderer.m_aCalls.empty());
  // A second start works on fresh records.
  PDebug_Initialise(&oRenderer);
  EXPECT_NE(crExecutor_FindVariable("debug.text_size"), nullptr);
  PDebug_Shutdown();
}

}  // namespace
