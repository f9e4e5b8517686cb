// The developer tools' start-up and shutdown: the command line's console
// lines, early (the frame-rate cap) and once the renderer exists, their log
// lines and failures, frames before the first update (no CPU sample), and
// the executor ended with the renderer; the configuration file, the game's
// variables and the deferred queue.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include <string>
#include <vector>

#include "../GameTestSupport.h"
#include "AApplication.h"
#include "Debug/APrimeDebug.h"
#include "Debug/AWorldDebugDraw.h"
#include "GameInterface/Play/ASimState.h"
#include "GameInterface/Stack/SaveLoadSKU.h"
#include "Helpers/AWeatherManager.h"
#include "Render/ASkinShader.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Plugins/PDebug/PDebugBindings.h"
#include "Plugins/PDebug/PDebugKeys.h"
#include "Plugins/PDebug/PDebugMenu.h"
#include "Plugins/PDebug/PDebugStats.h"
#include "Tasks/ADevDriverTask.h"
#include "Win32/Win32File.h"
#include "Win32/Win32Layer.h"
#include "support/TSaveFolderScope.h"

using namespace Vorlen;

namespace {

TEST(APrimeDebugTest, CommandLineLinesRunEarlyAndOnceTheRendererExists)
{
  testsupport::TSaveFolderScope oFolder;
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    mkdir("Logs", 0700);
    // A plus sign starts a console line and "-windowed" ends one, but the "-1" stays an argument
    // of "nosuch". The plus sign inside no word, after F12, gives no line, and the 600-character
    // word is left out of the last one. The string is static so that it outlives the call that
    // sets it.
    static std::string s_oCommandLine = "pastrel +set game.fps_limit 60 -windowed +game.fps_limit +bind.add \"set game.fps_limit 0\" F12 + "
                                        "+nosuch -1 +exitCode 3 # c +set exitCode 7 " +
                                        std::string(600, 'x');
    Win32Layer::SetCommandLine(s_oCommandLine.c_str());
    TUtil::VorlenCreate(TUtil::VORLENParams());
    gametest::TLogEcho oEcho;

    APrimeDebug::Initialise();
    // Reported between the two start-up steps, so the 60 can only come from the early pass. The
    // parent process looks for it in the output.
    gametest::Report("cap %.1f", double(AApplication::ms_fFpsLimit));
    APrimeDebug::OnRendererCreated();
    // The lines run in the order they were written, so the 7 replaces the 3 set before it.
    CHILD_CHECK(crExecutor_FindVariable("exitCode")->GetInt() == 7);
    // Binding the command stores it for the key; one binding is expected from the whole command
    // line.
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
    // The executor goes down with the renderer and takes the game's variables with it, so a lookup
    // finds nothing.
    CHILD_CHECK(!crExecutor_IsInitialised());
    CHILD_CHECK(crExecutor_FindVariable("game.fps_limit") == nullptr);
    oEcho.Stop();
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
  const std::vector<std::string> aLog = oResult.Lines("LOG: ");
  // The whole log is compared, so an extra line or a changed order fails too. The cap line appears
  // twice because it runs early and again with the rest; the name alone prints the value, and the
  // unknown "nosuch" is logged as failed without stopping the lines after it.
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
  testsupport::TSaveFolderScope oFolder;
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    mkdir("Logs", 0700);
    Win32Layer::SetCommandLine("pastrel +set frontend.antics 1");
    TUtil::VorlenCreate(TUtil::VORLENParams());
    APrimeDebug::Initialise();
    // Still 0 after the first step: this line is not among the early ones and waits for the
    // renderer.
    CHILD_CHECK(AGameLoader::ms_iDevFrontEndAntics == 0);
    APrimeDebug::OnRendererCreated();
    crCVar* pVar = crExecutor_FindVariable("frontend.antics");
    CHILD_CHECK(pVar != nullptr);
    CHILD_CHECK(pVar && pVar->HasFlag(CR_CVAR_ENUM));
    // The choices are part of the description text itself, as number=label pairs in brackets.
    CHILD_CHECK(pVar && std::string(pVar->m_szDescription) == "What the Antics button of the main menu opens (0=Normal,1=Debug Menu,2=Players Select)");
    CHILD_CHECK(AGameLoader::ms_iDevFrontEndAntics == 1);
    CHILD_CHECK(crExecutor_ExecuteLine("set frontend.antics 2"));
    CHILD_CHECK(AGameLoader::ms_iDevFrontEndAntics == 2);
    // 3 is past the last choice. The result of the call is not looked at, only that the loader's
    // value stays at 2.
    crExecutor_ExecuteLine("set frontend.antics 3");
    CHILD_CHECK(AGameLoader::ms_iDevFrontEndAntics == 2);
    APrimeDebug::OnRendererDestroyed();
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
}

TEST(APrimeDebugTest, TheWorldDrawingVariablesAreItsSwitches)
{
  testsupport::TSaveFolderScope oFolder;
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    mkdir("Logs", 0700);
    Win32Layer::SetCommandLine("pastrel");
    TUtil::VorlenCreate(TUtil::VORLENParams());
    // Made before the tools start and deleted after they have ended, so it exists for as long as
    // there are variables acting on its switches. No pointer to it is handed over.
    AWorldDebugDraw* pDraw = new AWorldDebugDraw;
    APrimeDebug::Initialise();
    APrimeDebug::OnRendererCreated();
    CHILD_CHECK(crExecutor_ExecuteLine("set world.draw.steering 1"));
    // Setting one variable must move its own switch and leave the others as they were.
    CHILD_CHECK(pDraw->IsSwitchOn(AWorldDebugDraw::SWITCH_STEERING) && !pDraw->IsSwitchOn(AWorldDebugDraw::SWITCH_NETWORKS));
    CHILD_CHECK(crExecutor_ExecuteLine("set world.draw.locators 1") && crExecutor_ExecuteLine("set world.draw.locators 0"));
    CHILD_CHECK(!pDraw->IsSwitchOn(AWorldDebugDraw::SWITCH_LOCATORS));
    // The variables follow the switches each frame.
    pDraw->SetSwitch(AWorldDebugDraw::SWITCH_NETWORKS, TTRUE);
    // One switch is turned on and the other off without going through the variables, so the single
    // update below has to carry both directions over.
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

namespace {

// The program lives in the test's folder, so its saves (and the developer
// configuration file) do too.
class APrimeDebugTestFileLayer : public SaveLoadSKU::NativeFileLayer
{
public:
  // Answers like the Windows call: the length written without the terminator, or 0 on failure,
  // here when the working folder does not fit in 512 bytes. A path cut by the caller's buffer is
  // still terminated, and the length is that of the cut text.
  TUINT32 GetModuleFileName(char* a_szOut, TUINT32 a_uiSize) override
  {
    char acFolder[512];
    if (!getcwd(acFolder, sizeof(acFolder))) return 0;
    snprintf(a_szOut, a_uiSize, "%s/pastrel", acFolder);
    return TUINT32(strlen(a_szOut));
  }
};

// CREATE_ALWAYS replaces an older file. The text is written without its terminating zero, so the
// file holds the lines alone.
void WriteDevConfig(const char* a_szText)
{
  // The path is built once per process: write where it points.
  HANDLE hFile = CreateFileA(APrimeDebug::GetDevConfigPath(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  CHILD_CHECK(hFile != INVALID_HANDLE_VALUE);
  // The check before this records the failure but does not leave the function, so the invalid
  // handle has to be turned away here.
  if (hFile == INVALID_HANDLE_VALUE) return;
  DWORD uiWritten = 0;
  WriteFile(hFile, a_szText, DWORD(strlen(a_szText)), &uiWritten, nullptr);
  CloseHandle(hFile);
}

}  // namespace

// The configuration file's early lines run before the renderer and all its
// lines after it; weather and day phase set at start-up wait for the
// player to have been in the world "fsm.delay" seconds.
TEST(APrimeDebugTest, ConfigurationLinesAndTheGamesVariables)
{
  testsupport::TSaveFolderScope oFolder;
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    mkdir("Logs", 0700);
    static APrimeDebugTestFileLayer s_oLayer;
    // The layer has to be in place before the configuration path is asked for, which
    // WriteDevConfig does first. It is static so that it lasts as long as the process.
    SaveLoadSKU::SetFileLayer(&s_oLayer);
    SaveLoadSKU::ResetSaveDirectory();
    Win32Layer::SetCommandLine("pastrel +set game.time_scale 0.5 +set game.weather 3");
    TUtil::VorlenCreate(TUtil::VORLENParams());
    gametest::TLogEcho oEcho;
    // Written before Initialise, which already runs the cap and the skin line from it; the day
    // phase waits. The text after the # is a comment.
    WriteDevConfig("set game.fps_limit 30 # capped\nset render.low_end_skin 1\nset game.day_phase 2\n");
    AWeatherManager* pWeather = new AWeatherManager;

    APrimeDebug::Initialise();
    gametest::Report("early cap %.1f skin %d", double(AApplication::ms_fFpsLimit), ASkinShader::ms_iForceLowEndSkinning);
    APrimeDebug::OnRendererCreated();
    // 0.5 is within a step of the minimum: clamped to 1; 100 is refused.
    CHILD_CHECK(ASimState::GetGameTimeScale() == 1.0f);
    crExecutor_ExecuteLine("set game.time_scale 100");
    crExecutor_ExecuteLine("set player.pos 1 2 3 4");
    CHILD_CHECK(ASimState::GetGameTimeScale() == 1.0f);
    CHILD_CHECK(crExecutor_FindVariable("player.pos")->GetFloat() == 0.0f);
    // The two waiting lines are the day phase from the file and the weather from the command line;
    // neither has touched the game yet.
    CHILD_CHECK(pWeather->GetWeather() == 0 && APrimeDebug::GetQueuedCount() == 2);
    CHILD_CHECK(ADevDriverTask::Dev_IsRequestPending());

    // No player: the lines keep waiting, the variable follows the game.
    APrimeDebug::Update(5.0f);
    APrimeDebug::Update(5.0f);
    // The variable shows the game's 0 again although 3 was asked for. The waiting line keeps its
    // own text, so the 3 is not lost and is applied later.
    CHILD_CHECK(pWeather->GetWeather() == 0 && crExecutor_FindVariable("game.weather")->GetInt() == 0);
    CHILD_CHECK(APrimeDebug::GetQueuedCount() == 2);
    CHILD_CHECK(crExecutor_ExecuteLine("set fsm.delay 0"));
    // There is still no player, but with a delay of 0 the next update runs both waiting lines
    // together and ends the pending request.
    APrimeDebug::Update(0.1f);
    CHILD_CHECK(pWeather->GetWeather() == 3 && APrimeDebug::GetQueuedCount() == 0 && !ADevDriverTask::Dev_IsRequestPending());
    // After the first update the change acts at once.
    CHILD_CHECK(crExecutor_ExecuteLine("set game.weather 1") && pWeather->GetWeather() == 1);
    // A menu made visible with no game state to pause the game closes.
    PDebugMenu_SetVisible(TTRUE);
    // Read before the update, so the check below shows that the menu was really visible and that
    // the update closed it.
    const TBOOL bShown = PDebugMenu_IsVisible();
    APrimeDebug::Update(0.1f);
    CHILD_CHECK(bShown && !PDebugMenu_IsVisible());

    APrimeDebug::OnRendererDestroyed();
    DeleteFileA(APrimeDebug::GetDevConfigPath());
    delete pWeather;
    oEcho.Stop();
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
  EXPECT_TRUE(oResult.Has("early cap 30.0 skin 1")) << oResult.m_oOutput;
  // The file's lines run before those of the command line, and the waiting lines run in the order
  // they were queued: day phase first, then weather. The "ran" line holds a path that varies, so
  // the expected one is built from the log itself and only its place is tested; the file name is
  // checked separately below.
  const std::vector<std::string> aLog = oResult.Lines("LOG: [primedebug] ");
  const std::vector<std::string> aExpected = {"set \"game.day_phase\" \"2\" waits for the world",
                                              "ran " + oResult.Lines("LOG: [primedebug] ran ").at(0),
                                              "command line: set game.time_scale 0.5",
                                              "command line: set game.weather 3",
                                              "set \"game.weather\" \"3\" waits for the world",
                                              "running set \"game.day_phase\" \"2\"",
                                              "running set \"game.weather\" \"3\"",
                                              "weather 3",
                                              "weather 1"};
  EXPECT_EQ(aLog, aExpected) << oResult.m_oOutput;
  EXPECT_TRUE(oResult.Has("Quelbrook_dev.cfg")) << oResult.m_oOutput;
}

// The queue holds 64 entries of under 512 characters; a line that waits
// for a world that never comes gives up after 600 seconds.
TEST(APrimeDebugTest, TheDeferredQueueRefusesAndGivesUp)
{
  testsupport::TSaveFolderScope oFolder;
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    mkdir("Logs", 0700);
    Win32Layer::SetCommandLine("pastrel");
    TUtil::VorlenCreate(TUtil::VORLENParams());
    gametest::TLogEcho oEcho;
    APrimeDebug::Initialise();
    APrimeDebug::OnRendererCreated();
    // A long delay, so that no waiting line runs during the updates below.
    CHILD_CHECK(crExecutor_ExecuteLine("set fsm.delay 600"));
    // The tokens are passed as pointers to writable characters, so they are arrays and not
    // literals.
    char acName[] = "exitCode";
    char acValue[] = "two words";
    char* apTokens[2] = {acName, acValue};
    // The same line is pushed again and again: equal entries are not merged, and each takes a
    // place until the queue is full and the next push is refused.
    for (TINT32 i = 0; i < APrimeDebug::QUEUE_SIZE; i++) CHILD_CHECK(APrimeDebug::PushQueuedLine(2, apTokens, TTRUE, TTRUE));
    CHILD_CHECK(!APrimeDebug::PushQueuedLine(2, apTokens, TTRUE, TTRUE));
    // A token with a blank is quoted again when the line is put together, so it still reads as one
    // value when the line runs.
    CHILD_CHECK(std::string(APrimeDebug::GetQueuedLine(0).acText) == "exitCode \"two words\"");
    // Every entry has waited 599 s, then 600: all give up.
    APrimeDebug::Update(599.0f);
    CHILD_CHECK(APrimeDebug::GetQueuedCount() == APrimeDebug::QUEUE_SIZE);
    // 599 + 1 reaches 600 exactly, which is already enough to give up; at 599 all entries were
    // still there.
    APrimeDebug::Update(1.0f);
    CHILD_CHECK(APrimeDebug::GetQueuedCount() == 0);
    static std::string s_oLong(600, 'y');
    char* apLong[2] = {acName, s_oLong.data()};
    // The name, a blank and 600 characters make 609, over the limit. The queue is empty at this
    // point, so the refusal is for the length, and the line is turned away whole instead of being
    // cut.
    CHILD_CHECK(!APrimeDebug::PushQueuedLine(2, apLong, TFALSE, TTRUE) && APrimeDebug::GetQueuedCount() == 0);
    APrimeDebug::OnRendererDestroyed();
    oEcho.Stop();
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
  EXPECT_TRUE(oResult.Has("[fsm] too many queued calls")) << oResult.m_oOutput;
  EXPECT_TRUE(oResult.Has("[fsm] the call is too long")) << oResult.m_oOutput;
  // One message for each entry that was given up, so none left the queue unreported.
  EXPECT_EQ(oResult.Lines("LOG: [primedebug] gave up waiting for: exitCode \"two words\"").size(), size_t(APrimeDebug::QUEUE_SIZE)) << oResult.m_oOutput;
}
