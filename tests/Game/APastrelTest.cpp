// The game executable itself, run headless (SDL's dummy video driver) in a
// temporary folder without any data, its window closed by the test hook
// after some frames: start-up lines in order, frames, the shutdown, exit
// code 0; with the test mods; without a window; and a second instance
// refused. Every run keeps to the test's folders, whatever folders the
// caller's environment names.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Game/GameTestSupport.h"
#include "support/TTempFolder.h"
#include "support/TGameServices.h"

namespace {

class APastrelTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    const std::string oHere = m_oFolder.Path();
    mkdir((oHere + "/config").c_str(), 0700);
    gametest::WriteStartupData();
    m_aEnvironment = gametest::OwnFolderEnvironment(oHere);
    m_aEnvironment.insert(m_aEnvironment.end(), {"SDL_VIDEODRIVER=dummy",
                                                 // Quarter-second frames pass the timed start-up pictures.
                                                 "PASTREL_FIXED_FRAME_TIME=0.25"});
    SetCallersFolders(oHere + "/caller");
    testsupport::TGameServices::Set();
  }

  // The caller's own folders (a desktop sets them) stay untouched.
  void TearDown() override
  {
    for (const CallersFolder& rFolder : m_aCallersFolders)
    {
      if (rFolder.oValue)
        setenv(rFolder.oName.c_str(), rFolder.oValue->c_str(), 1);
      else
        unsetenv(rFolder.oName.c_str());
      std::error_code oError;
      EXPECT_TRUE(std::filesystem::is_empty(rFolder.oPath, oError)) << rFolder.oName << " " << rFolder.oPath << " was written";
    }
  }

  // This process names empty folders of a caller of its own.
  void SetCallersFolders(const std::string& a_rRoot)
  {
    for (const char* szName : {"XDG_RUNTIME_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "HOME", "TMPDIR"})
    {
      const char* szValue = getenv(szName);
      CallersFolder oFolder{szName, szValue ? std::optional<std::string>(szValue) : std::nullopt, a_rRoot + "/" + szName};
      std::filesystem::create_directories(oFolder.oPath);
      setenv(szName, oFolder.oPath.c_str(), 1);
      m_aCallersFolders.push_back(oFolder);
    }
  }

  gametest::ChildResult Run(const std::vector<std::string>& a_rArguments, int a_iCloseAfterFrames)
  {
    std::vector<std::string> aEnvironment = m_aEnvironment;
    if (a_iCloseAfterFrames > 0) aEnvironment.push_back("PASTREL_CLOSE_AFTER_FRAMES=" + std::to_string(a_iCloseAfterFrames));
    return gametest::RunProgram(PASTREL_EXECUTABLE, a_rArguments, aEnvironment);
  }

  // A clean start-up and shutdown reports no assertion.
  static void ExpectNoAssertion(const std::string& a_rLog)
  {
    for (const std::string& rLine : gametest::UnexpectedAssertions(gametest::SplitLines(a_rLog))) ADD_FAILURE() << rLine;
  }

  static void ExpectInOrder(const std::string& a_rText, const std::vector<std::string>& a_rExpected)
  {
    const std::vector<int> aiOrder = gametest::FindInOrder(gametest::SplitLines(a_rText), a_rExpected);
    for (size_t i = 0; i < aiOrder.size(); i++) EXPECT_GE(aiOrder[i], 0) << a_rExpected[i] << "\n" << a_rText;
  }

  struct CallersFolder
  {
    std::string oName;
    std::optional<std::string> oValue;
    std::string oPath;
  };

  testsupport::TTempFolder m_oFolder;
  std::vector<std::string> m_aEnvironment;
  std::vector<CallersFolder> m_aCallersFolders;
};

TEST_F(APastrelTest, RunsWithoutDataUntilItsWindowIsClosed)
{
  // Past the start-up pictures (12.75 s of quarter-second frames).
  const gametest::ChildResult oResult = Run({"-noassertdialog"}, 80);
  EXPECT_TRUE(oResult.m_bExited);
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;

  const std::string oLog = gametest::ReadLogFile();
  EXPECT_NE(oLog.find("pastrel -noassertdialog"), std::string::npos) << oLog;
  ExpectInOrder(oLog, {"Build Version 0.28", "Command Line: ", "OS Name: unknown", "OS Version: ",
                       "Starting Pastrel...", "Data/Locale/eng-uk.kvz", "Loading mods from 'Mods\\Native\\'...", "Loaded 0 mod(s)",
                       "Found Device [HAL]:", "  Width=800", "  Height=600", "  ColourDepth=Supports[32], Using [32]",
                       "  SupportsHardwareTnL=Yes", "  SupportsWindowed=Yes, Using Fullscreen", "Frame rate limit: 0.0 FPS (uncapped)",
                       "AAssetLoader: the asset pack 'Data/lib_frontend.kvz' cannot be read",
                       "AGameLoader: the terrain 'frontend' failed to load", "Shutting down Pastrel..."});
  // The log file was closed by the shutdown, which emptied the model registry quietly.
  EXPECT_NE(oLog.find("Critical count = 0"), std::string::npos) << oLog;
  ExpectNoAssertion(oLog);
  EXPECT_TRUE(std::filesystem::exists("runtime/PASTREL.lock"));
}

TEST_F(APastrelTest, DrawsWithOpenGLWhereTheWindowHasIt)
{
  // SDL's off-screen video driver gives windows OpenGL (through EGL).
  for (std::string& rVariable : m_aEnvironment)
    if (rVariable.rfind("SDL_VIDEODRIVER=", 0) == 0) rVariable = "SDL_VIDEODRIVER=offscreen";
  const gametest::ChildResult oResult = Run({"-noassertdialog", "-windowed"}, 30);
  EXPECT_TRUE(oResult.m_bExited);
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
  EXPECT_NE(oResult.m_oOutput.find("D3D8 OpenGL back end: drawing with"), std::string::npos) << oResult.m_oOutput;
  ExpectInOrder(gametest::ReadLogFile(), {"Starting Pastrel...", "Shutting down Pastrel..."});
}

TEST_F(APastrelTest, RunsTheModsOfTheModsFolder)
{
  std::filesystem::create_directories("mods");
  for (const char* szName : {"a_alpha.so", "b_beta.so"})
    std::filesystem::copy_file(std::string(TEST_MODS_DIR) + "/" + szName, std::string("mods/") + szName);
  const gametest::ChildResult oResult = Run({"-windowed", "-modsdir", "mods"}, 70);
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;

  const std::string oLog = gametest::ReadLogFile();
  ExpectInOrder(oLog, {"Loading mods from 'mods\\'...", "Initialising 'Alpha' (version 2.3)", "Successfully initialised",
                       "Initialising 'mods\\b_beta.so' (version 1.0)", "Loaded 2 mod(s)", "[testmod] alpha OnAllModsLoaded",
                       // The render interface, the renderer and the game GUI were created.
                       "[testmod] alpha event 0", "[testmod] beta event 0", "[testmod] alpha event 3", "[testmod] alpha event 4",
                       // A frame drawn, the GUI's post-render, then the mods' updates.
                       "[testmod] alpha event 5", "[testmod] alpha OnUpdate 1", "[testmod] beta OnUpdate 1",
                       "[testmod] alpha OnUpdate 2", "[testmod] beta OnUpdate 2",
                       // The load screen while the game system is built.
                       "[testmod] alpha event 9", "[testmod] beta event 9", "Shutting down Pastrel...",
                       "[testmod] beta OnUnload", "[testmod] beta deleted", "[testmod] alpha OnUnload", "[testmod] alpha deleted"});
  ExpectNoAssertion(oLog);
}

TEST_F(APastrelTest, ConsoleLinesOfTheCommandLineCapTheFramesAndBindAKey)
{
  // The key script presses F12 once the main menu is up, and the binding lifts the cap.
  const gametest::ChildResult oResult =
    Run({"-noassertdialog", "+set", "game.fps_limit", "30", "+bind.add", "set game.fps_limit 0", "F12", "-devkeys", "F12:0.2"}, 200);
  EXPECT_TRUE(oResult.m_bExited);
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
  const std::string oLog = gametest::ReadLogFile();
  ExpectInOrder(oLog, {"[primedebug] command line (early): set game.fps_limit 30", "[primedebug] command line: set game.fps_limit 30",
                       "[primedebug] command line: bind.add \"set game.fps_limit 0\" F12",
                       "Command 'set game.fps_limit 0' was bound successfully.", "Frame rate limit: 30.0 FPS", "[devkeys] 0x20059 down at",
                       "Frame rate limit: 0.0 FPS (uncapped)", "Shutting down Pastrel..."});
  ExpectNoAssertion(oLog);
}

TEST_F(APastrelTest, TheCapOfTheCommandLineHoldsEveryFrame)
{
  const std::chrono::steady_clock::time_point oStart = std::chrono::steady_clock::now();
  const gametest::ChildResult oResult = Run({"-noassertdialog", "+set", "game.fps_limit", "30"}, 60);
  const double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - oStart).count();
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
  // 60 frames at 30 a second: 59 frame periods at the least.
  EXPECT_GE(dSeconds, 59.0 / 30.0);
  const std::string oLog = gametest::ReadLogFile();
  EXPECT_NE(oLog.find("Frame rate limit: 30.0 FPS"), std::string::npos) << oLog;
  EXPECT_EQ(oLog.find("(uncapped)"), std::string::npos) << oLog;
}

TEST_F(APastrelTest, ASecondInstanceIsRefused)
{
  // The first instance holds the lock of "PASTREL".
  const int iLock = open("runtime/PASTREL.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(iLock, 0);
  ASSERT_EQ(flock(iLock, LOCK_EX | LOCK_NB), 0);

  const gametest::ChildResult oResult = Run({"-windowed"}, 5);
  close(iLock);
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
  EXPECT_TRUE(oResult.Has("Game is already running")) << oResult.m_oOutput;
  const std::string oLog = gametest::ReadLogFile();
  EXPECT_NE(oLog.find("OS Version: "), std::string::npos) << oLog;
  EXPECT_EQ(oLog.find("Starting Pastrel..."), std::string::npos) << oLog;

  // "-multiinstance" anywhere in the command line takes no lock.
  std::filesystem::remove_all("Logs");
  const int iLockAgain = open("runtime/PASTREL.lock", O_RDWR | O_CLOEXEC);
  ASSERT_EQ(flock(iLockAgain, LOCK_EX | LOCK_NB), 0);
  const gametest::ChildResult oSecond = Run({"-windowed", "x-multiinstancex"}, 5);
  close(iLockAgain);
  EXPECT_EQ(oSecond.m_iExitCode, 0) << oSecond.m_oOutput;
  EXPECT_FALSE(oSecond.Has("Game is already running")) << oSecond.m_oOutput;
  const std::string oSecondLog = gametest::ReadLogFile();
  EXPECT_NE(oSecondLog.find("Shutting down Pastrel..."), std::string::npos);
  ExpectNoAssertion(oSecondLog);
}

TEST_F(APastrelTest, EndsAfterItsFramesWhenNoWindowCouldBeOpened)
{
  // An X display that does not exist: SDL has no video, so the game runs
  // without a window, and the close hook ends it all the same. Through env,
  // so that these replace what the test's own environment says.
  std::vector<std::string> aArguments = {"SDL_VIDEODRIVER=x11", "DISPLAY=:32760", "PASTREL_CLOSE_AFTER_FRAMES=3"};
  for (const std::string& rVariable : m_aEnvironment)
    if (rVariable.rfind("SDL_VIDEODRIVER=", 0) != 0) aArguments.push_back(rVariable);
  aArguments.insert(aArguments.end(), {PASTREL_EXECUTABLE, "-windowed", "-noassertdialog"});
  const gametest::ChildResult oResult = gametest::RunProgram("/usr/bin/env", aArguments, {}, 30);
  EXPECT_FALSE(oResult.m_bTimedOut) << oResult.m_oOutput;
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
  EXPECT_TRUE(oResult.Has("no video")) << oResult.m_oOutput;
  const std::string oLog = gametest::ReadLogFile();
  ExpectInOrder(oLog, {"Starting Pastrel...", "AApplication: no window to close, the game ends", "Shutting down Pastrel..."});
}

}  // namespace
