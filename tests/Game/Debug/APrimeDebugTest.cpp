// The developer tools' start-up and shutdown: the command line's console
// lines, early (the frame-rate cap) and once the renderer exists, their log
// lines and failures, frames before the first update (no CPU sample), and
// the executor ended with the renderer; the front end's party variable.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "../GameTestSupport.h"
#include "AApplication.h"
#include "Debug/APrimeDebug.h"
#include "Debug/AWorldDebugDraw.h"
#include "Helpers/AGameLoader.h"
#include "Plugins/PDebug/PDebugBindings.h"
#include "Plugins/PDebug/PDebugKeys.h"
#include "Plugins/PDebug/PDebugStats.h"
#include "Win32/Win32Layer.h"
#include "support/TTempFolder.h"

using namespace Vorlen;

namespace {

TEST(APrimeDebugTest, CommandLineLinesRunEarlyAndOnceTheRendererExists)
{
  testsupport::TTempFolder oFolder;
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    mkdir("Logs", 0700);
    static std::string s_oCommandLine = "pastrel +set game.fps_limit 60 -windowed +game.fps_limit +bind.add \"set game.fps_limit 0\" F12 + "
                                        "+nosuch -1 +exitCode 3 # c +set exitCode 7 " +
                                        std::string(600, 'x');
    Win32Layer::SetCommandLine(s_oCommandLine.c_str());
    TUtil::VorlenCreate(TUtil::VORLENParams());
    gametest::TLogEcho oEcho;

    APrimeDebug::Initialise();
    gametest::Report("cap %.1f", double(AApplication::ms_fFpsLimit));
    APrimeDebug::OnRendererCreated();
    CHILD_CHECK(crExecutor_FindVariable("exitCode")->GetInt() == 7);
    CHILD_CHECK(PDebugBindings_GetCount() == 1);
    // Frames drawn before the first update have no start: no CPU sample.
    const TINT32 iSamples = PDebugStats_GetCPU().m_iRunningCount;
    APrimeDebug::Render();
    APrimeDebug::Render();
    CHILD_CHECK(PDebugStats_GetCPU().m_iRunningCount == iSamples);
    // Without an input handler every key is up; the frame is counted.
    const TINT32 iFrame = PDebug_GetFrameCount();
    APrimeDebug::Update(0.1f);
    CHILD_CHECK(PDebug_GetFrameCount() == iFrame + 1);
    CHILD_CHECK(!PDebugKeys_IsDown(47));

    APrimeDebug::OnRendererDestroyed();
    CHILD_CHECK(!crExecutor_IsInitialised());
    CHILD_CHECK(crExecutor_FindVariable("game.fps_limit") == nullptr);
    oEcho.Stop();
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
  const std::vector<std::string> aLog = oResult.Lines("LOG: ");
  const std::vector<std::string> aExpected = {"[primedebug] command line (early): set game.fps_limit 60",
                                              "[primedebug] command line: set game.fps_limit 60",
                                              "[primedebug] command line: game.fps_limit",
                                              "game.fps_limit = 60.000000",
                                              "[primedebug] command line: bind.add \"set game.fps_limit 0\" F12",
                                              "Command 'set game.fps_limit 0' was bound successfully.",
                                              "[primedebug] command line: nosuch -1",
                                              "[primedebug] 'nosuch -1' failed",
                                              "[primedebug] command line: exitCode 3 # c",
                                              "[primedebug] command line: set exitCode 7 "};
  EXPECT_EQ(aLog, aExpected) << oResult.m_oOutput;
  EXPECT_TRUE(oResult.Has("cap 60.0")) << oResult.m_oOutput;
}

// "frontend.antics" sets what the main menu's party item opens, within 0
// to 2.
TEST(APrimeDebugTest, TheAnticsVariableSetsTheLoadersValueWithinItsRange)
{
  testsupport::TTempFolder oFolder;
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    mkdir("Logs", 0700);
    Win32Layer::SetCommandLine("pastrel +set frontend.antics 1");
    TUtil::VorlenCreate(TUtil::VORLENParams());
    APrimeDebug::Initialise();
    CHILD_CHECK(AGameLoader::ms_iDevFrontEndAntics == 0);
    APrimeDebug::OnRendererCreated();
    crCVar* pVar = crExecutor_FindVariable("frontend.antics");
    CHILD_CHECK(pVar != nullptr);
    CHILD_CHECK(pVar && pVar->HasFlag(CR_CVAR_ENUM));
    CHILD_CHECK(pVar && std::string(pVar->m_szDescription) == "What the Antics button of the main menu opens (0=Normal,1=Debug Menu,2=Players Select)");
    CHILD_CHECK(AGameLoader::ms_iDevFrontEndAntics == 1);
    CHILD_CHECK(crExecutor_ExecuteLine("set frontend.antics 2"));
    CHILD_CHECK(AGameLoader::ms_iDevFrontEndAntics == 2);
    crExecutor_ExecuteLine("set frontend.antics 3");
    CHILD_CHECK(AGameLoader::ms_iDevFrontEndAntics == 2);
    APrimeDebug::OnRendererDestroyed();
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
}

TEST(APrimeDebugTest, TheWorldDrawingVariablesAreItsSwitches)
{
  testsupport::TTempFolder oFolder;
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    mkdir("Logs", 0700);
    Win32Layer::SetCommandLine("pastrel");
    TUtil::VorlenCreate(TUtil::VORLENParams());
    AWorldDebugDraw* pDraw = new AWorldDebugDraw;
    APrimeDebug::Initialise();
    APrimeDebug::OnRendererCreated();
    CHILD_CHECK(crExecutor_ExecuteLine("set world.draw.steering 1"));
    CHILD_CHECK(pDraw->IsSwitchOn(AWorldDebugDraw::SWITCH_STEERING) && !pDraw->IsSwitchOn(AWorldDebugDraw::SWITCH_NETWORKS));
    CHILD_CHECK(crExecutor_ExecuteLine("set world.draw.locators 1") && crExecutor_ExecuteLine("set world.draw.locators 0"));
    CHILD_CHECK(!pDraw->IsSwitchOn(AWorldDebugDraw::SWITCH_LOCATORS));
    // The variables follow the switches each frame.
    pDraw->SetSwitch(AWorldDebugDraw::SWITCH_NETWORKS, TTRUE);
    pDraw->SetSwitch(AWorldDebugDraw::SWITCH_STEERING, TFALSE);
    APrimeDebug::Update(0.1f);
    CHILD_CHECK(crExecutor_FindVariable("world.draw.networks")->GetInt() == 1);
    CHILD_CHECK(crExecutor_FindVariable("world.draw.steering")->GetInt() == 0);
    APrimeDebug::OnRendererDestroyed();
    CHILD_CHECK(crExecutor_FindVariable("world.draw.networks") == nullptr);
    delete pDraw;
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
}

}  // namespace
