// The game played on the demo world by the key scripts of Scripts/: a
// script with screen captures runs with OpenGL on Mesa's software renderer
// up to its last capture (its captures compared with reference images),
// and whole with the recording back end, which checks the script and must
// give the same game facts where both ran: the simulation does not depend
// on the drawing. A script without captures has no picture
// to compare: it runs with the recording back end only. Under the
// sanitizers the mini-games' scripts (and the farm's short games) run once
// each with the recording back end, which draws every HUD text.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "Core/TMemory.h"
#include "DemoWorld/DemoHudBounds.h"
#include "DemoWorld/DemoRunSupport.h"
#include "DemoWorld/DemoScript.h"
#include "DemoWorld/DemoSound.h"
#include "DemoWorld/DemoSoundCapture.h"
#include "DemoWorld/DemoVoiceMovies.h"

namespace demorun_play {

using namespace demorun;

// Captures are compared at a quarter of their size in each direction.
constexpr int kCaptureFactor = 4;

// a_rWarnings, a_rErrors: the texts of the warnings and errors the run may
// log (its script's).
void ExpectCleanRun(const RunResult& a_rRun, const char* a_szWhat, const std::vector<std::string>& a_rWarnings = {},
                    const std::vector<std::string>& a_rErrors = {})
{
  EXPECT_TRUE(a_rRun.oProcess.m_bExited) << a_szWhat << "\n" << a_rRun.oProcess.m_oOutput;
  EXPECT_EQ(a_rRun.oProcess.m_iExitCode, 0) << a_szWhat << "\n" << a_rRun.oProcess.m_oOutput;
  for (const std::string& rProblem : a_rRun.Problems(a_rWarnings, a_rErrors)) ADD_FAILURE() << a_szWhat << ": " << rProblem;
}

bool Near(const float* a_pfA, const float* a_pfB)
{
  for (int i = 0; i < 3; i++)
    if (std::fabs(a_pfA[i] - a_pfB[i]) > 0.01f) return false;
  return true;
}

// The drawn run may end before the recorded one (after its last capture):
// its states are the first of the recorded run's, its marks some of them.
void ExpectSameFacts(const RunResult& a_rDrawn, const RunResult& a_rRecorded)
{
  ASSERT_LE(a_rDrawn.aStates.size(), a_rRecorded.aStates.size());
  EXPECT_TRUE(std::equal(a_rDrawn.aStates.begin(), a_rDrawn.aStates.end(), a_rRecorded.aStates.begin()))
      << "the drawn run's states are not the first of the recorded run's";
  EXPECT_LE(a_rDrawn.oMarks.size(), a_rRecorded.oMarks.size());
  for (const auto& [rTime, rDrawn] : a_rDrawn.oMarks)
  {
    const Mark* pRecorded = a_rRecorded.FindMark(rTime);
    ASSERT_NE(pRecorded, nullptr) << "no mark at " << rTime << " with the recording back end";
    EXPECT_EQ(rDrawn.oState, pRecorded->oState) << rTime;
    EXPECT_EQ(rDrawn.iMoveState, pRecorded->iMoveState) << rTime;
    EXPECT_EQ(rDrawn.iInWater, pRecorded->iInWater) << rTime;
    EXPECT_TRUE(Near(rDrawn.afPosition, pRecorded->afPosition))
        << "the player at " << rTime << ": (" << rDrawn.afPosition[0] << ", " << rDrawn.afPosition[1] << ", " << rDrawn.afPosition[2]
        << ") drawn, (" << pRecorded->afPosition[0] << ", " << pRecorded->afPosition[1] << ", " << pRecorded->afPosition[2] << ") recorded";
    ASSERT_EQ(rDrawn.aUnits.size(), pRecorded->aUnits.size()) << rTime;
    for (size_t i = 0; i < rDrawn.aUnits.size(); i++)
    {
      EXPECT_EQ(rDrawn.aUnits[i].oName, pRecorded->aUnits[i].oName) << rTime;
      EXPECT_TRUE(Near(rDrawn.aUnits[i].afPosition, pRecorded->aUnits[i].afPosition)) << rDrawn.aUnits[i].oName << " at " << rTime;
    }
  }
}

// The script's screen captures in the game folder against their references.
void ExpectScriptShots(const Script& a_rScript, const std::string& a_rFolder)
{
  for (size_t i = 0; i < a_rScript.aShots.size(); i++)
  {
    testsupport::TImage oImage;
    if (!ReadCapture(a_rFolder, int(i), kCaptureFactor, &oImage))
    {
      ADD_FAILURE() << "no screen capture " << i << " for " << a_rScript.aShots[i].oName;
      continue;
    }
    EXPECT_TRUE(testsupport::MatchesReference(a_rScript.aShots[i].oName, oImage));
  }
}

// The mini-games' scripts, played alone or from the party screens, check
// the HUD at each mark and every quarter second: no shown element reaches
// past the screen but as its rule places it.
bool ChecksHudBounds(const Script& a_rScript)
{
  return a_rScript.oName.compare(0, 9, "minigame_") == 0 || a_rScript.oName.compare(0, 6, "party_") == 0;
}

// A mini-game's script (alone or from the party screens) played once more
// at 800 x 600, recorded, in a_rFolder, which holds what the first run
// started from: the HUD's bounds there, a clean log, and the same game.
void ExpectHudOnTheLargeScreen(const Script& a_rScript, const DemoFolder& a_rFolder, const std::vector<std::string>& a_rCommandLine,
                               int a_iTimeOutSeconds, const std::vector<std::string>& a_rEnvironment, const RunResult& a_rFirst)
{
  a_rFolder.UseDisplay(800, 600);
  const RunResult oRun = a_rFolder.Run(a_rCommandLine, a_rScript.iFrames, Backend::Record, a_iTimeOutSeconds, a_rEnvironment);
  ExpectCleanRun(oRun, "800 x 600", a_rScript.aWarnings, a_rScript.aAllowedErrors);
  for (const std::string& rFailure : SameGameFailures(a_rFirst, oRun)) ADD_FAILURE() << "800 x 600: " << rFailure;
  for (const std::string& rFailure : HudBoundsFailures(oRun.aLogLines, 800, 600)) ADD_FAILURE() << "past the 800 x 600 screen: " << rFailure;
}

// The script played in a_rFolder, which keeps what earlier runs left; each
// run may take a_iTimeOutSeconds. a_rEnvironment: variables of the runs
// besides the script's own.
void PlayScriptIn(const std::string& a_rName, const DemoFolder& a_rFolder, int a_iTimeOutSeconds = kRunTimeOutSeconds,
                  const std::vector<std::string>& a_rEnvironment = {})
{
  const Script oScript = LoadScript(a_rName);
  a_rFolder.UseSmallDisplay();
  RemoveScriptData(oScript, a_rFolder.Path());
  std::vector<std::string> aEnvironment = oScript.aEnvironment;
  aEnvironment.insert(aEnvironment.end(), a_rEnvironment.begin(), a_rEnvironment.end());

  RunResult oDrawn;
  const bool bDrawn = !oScript.aShots.empty();
  if (bDrawn)
  {
    RemoveScriptFiles(oScript, a_rFolder.Path());
    // The game numbers its captures after those already there.
    std::error_code oError;
    std::filesystem::remove_all(a_rFolder.Path() + "/Data/Screenshots", oError);
    // Drawn up to its last capture; the recorded run plays the whole script.
    const Script oDrawnPart = DrawnPart(oScript);
    oDrawn = a_rFolder.Run(oDrawnPart.CommandLine(), oDrawnPart.iFrames, Backend::OpenGL, a_iTimeOutSeconds, aEnvironment);
    ExpectCleanRun(oDrawn, "OpenGL", oScript.aWarnings, oScript.aAllowedErrors);
    for (const std::string& rFailure : CheckScript(oDrawnPart, oDrawn)) ADD_FAILURE() << "OpenGL: " << rFailure;
    for (const std::string& rFailure : CheckScriptFiles(oDrawnPart, a_rFolder.Path())) ADD_FAILURE() << "OpenGL: " << rFailure;
    ExpectScriptShots(oScript, a_rFolder.Path());
  }

  RemoveScriptFiles(oScript, a_rFolder.Path());
  const bool bHudBounds = ChecksHudBounds(oScript);
  std::vector<std::string> aCommandLine = oScript.CommandLine();
  if (bHudBounds) aCommandLine.push_back("-devhudbounds");
  // The large screen's run starts from what the recorded run starts from
  // (the saves of the scripts before it).
  std::optional<DemoFolder> oLargeScreen;
  if (bHudBounds)
  {
    oLargeScreen.emplace().CopyGameFilesFrom(a_rFolder);
    RemoveScriptData(oScript, oLargeScreen->Path());
  }
  const RunResult oRecorded = a_rFolder.Run(aCommandLine, oScript.iFrames, Backend::Record, a_iTimeOutSeconds, aEnvironment);
  ExpectCleanRun(oRecorded, "recording", oScript.aWarnings, oScript.aAllowedErrors);
  for (const std::string& rFailure : CheckScript(oScript, oRecorded)) ADD_FAILURE() << "recording: " << rFailure;
  for (const std::string& rFailure : CheckScriptFiles(oScript, a_rFolder.Path())) ADD_FAILURE() << "recording: " << rFailure;
  if (bDrawn) ExpectSameFacts(oDrawn, oRecorded);
  if (!bHudBounds) return;
  for (const std::string& rFailure : HudBoundsFailures(oRecorded.aLogLines, 640, 480)) ADD_FAILURE() << "past the screen: " << rFailure;
  ExpectHudOnTheLargeScreen(oScript, *oLargeScreen, aCommandLine, a_iTimeOutSeconds, aEnvironment, oRecorded);
}

// The scripts of Scripts/ played as they stand: every one that names no
// test of its own (below). Each is an entry of ctest of its own
// ("test_demo_world.Scripts/DemoWorldScript.Plays/<name>"). The list is
// read when the tests are listed: the build relinks this program whenever
// a script changes, so that ctest lists them again.
struct PlayedScript
{
  std::string oName;
};

std::vector<PlayedScript> PlayedScripts()
{
  std::vector<PlayedScript> aScripts;
  for (const Script& rScript : ReadScriptFolder())
    if (rScript.oPlayedBy.empty()) aScripts.push_back({rScript.oName});
  return aScripts;
}

// A script's expected error lines pass only the errors holding their texts;
// criticals, assertions and other errors still fail the run.
TEST(DemoWorldRunProblems, ExpectedErrorsPassOnlyTheirLines)
{
  RunResult oRun;
  oRun.aLogLines = {"[Error]: AModelLoader::GetCollisionGroup: Asked for an unknown collision type 'board'",
                    "[Error]: AModelLoader::GetCollisionGroup: Asked for an unknown collision type 'col_tower'",
                    "[Error]: ATerrain: cannot open 'x.kvz'",
                    "[Critical]: unknown collision type 'board'",
                    "[Info]: unknown collision type 'board'"};
  EXPECT_EQ(oRun.Problems().size(), 4u);
  const std::vector<std::string> aProblems = oRun.Problems({}, {"unknown collision type 'board'", "unknown collision type 'col_tower'"});
  ASSERT_EQ(aProblems.size(), 2u);
  EXPECT_EQ(aProblems[0], oRun.aLogLines[2]);
  EXPECT_EQ(aProblems[1], oRun.aLogLines[3]);
}

// A run at another screen size plays the first run's game: a run that
// stayed on a locked carousel entry, or ended its game otherwise, fails.
TEST(DemoWorldRunProblems, ARunAtAnotherSizePlaysTheSameGame)
{
  RunResult oFirst;
  oFirst.ReadLog("[Info]: [devstate] AFrontEndMiniGameState2\n[Info]: [devstate] APrecisionSquirt\n"
                 "[Info]: [minigame] result: APrecisionSquirt winner 0 won 1 total 20\n");
  RunResult oSame;
  oSame.ReadLog(oFirst.oLog);
  EXPECT_TRUE(SameGameFailures(oFirst, oSame).empty());
  RunResult oLocked;
  oLocked.ReadLog("[Info]: [devstate] AFrontEndMiniGameState2\n");
  EXPECT_EQ(SameGameFailures(oFirst, oLocked).size(), 2u);
  RunResult oLost;
  oLost.ReadLog("[Info]: [devstate] AFrontEndMiniGameState2\n[Info]: [devstate] APrecisionSquirt\n"
                "[Info]: [minigame] result: APrecisionSquirt winner -1 won 0 total 4\n");
  const std::vector<std::string> aFailures = SameGameFailures(oFirst, oLost);
  ASSERT_EQ(aFailures.size(), 1u);
  EXPECT_NE(aFailures[0].find("winner -1"), std::string::npos) << aFailures[0];
}

// Every script of the folder reads, and one played by a test of its own
// names a test of this program: a script is never left unplayed.
TEST(DemoWorldScripts, EveryScriptReadsAndIsPlayed)
{
  std::set<std::string> oTests;
  const testing::UnitTest& rUnit = *testing::UnitTest::GetInstance();
  for (int i = 0; i < rUnit.total_test_suite_count(); i++)
  {
    const testing::TestSuite& rSuite = *rUnit.GetTestSuite(i);
    for (int j = 0; j < rSuite.total_test_count(); j++) oTests.insert(std::string(rSuite.name()) + "." + rSuite.GetTestInfo(j)->name());
  }
  const std::vector<Script> aScripts = ReadScriptFolder();
  EXPECT_GT(aScripts.size(), 50u);
  for (const Script& rScript : aScripts)
  {
    for (const std::string& rError : rScript.aErrors) ADD_FAILURE() << rError;
    if (!rScript.oPlayedBy.empty())
    {
      EXPECT_TRUE(oTests.count(rScript.oPlayedBy)) << rScript.oName << ": no test " << rScript.oPlayedBy << " plays it";
    }
  }
}

void PrintTo(const PlayedScript& a_rScript, std::ostream* a_pStream)
{
  *a_pStream << a_rScript.oName;
}

class DemoWorldScript : public testing::TestWithParam<PlayedScript>
{
};

TEST_P(DemoWorldScript, Plays)
{
  PlayScriptIn(GetParam().oName, DemoFolder());
}

INSTANTIATE_TEST_SUITE_P(Scripts, DemoWorldScript, testing::ValuesIn(PlayedScripts()),
                         [](const testing::TestParamInfo<PlayedScript>& a_rInfo) { return a_rInfo.param.oName; });

// The sanitized runs: every mini-game's script and the scripts marked
// "sanitized" (the farm's that play a short game with a HUD text, the
// party's play-again run), each with the variables of its runs. A text
// showing a buffer that died is read when the recording back end draws it;
// the run must be clean and hold no sanitizer report. The game facts may
// differ a little between the compilers: they are not checked here.
struct SanitizedScript
{
  std::string oName;
};

std::vector<SanitizedScript> SanitizedScripts()
{
  std::vector<SanitizedScript> aScripts;
  for (const Script& rScript : ReadScriptFolder())
    if (rScript.bSanitized || rScript.oName.compare(0, 9, "minigame_") == 0) aScripts.push_back({rScript.oName});
  return aScripts;
}

void PrintTo(const SanitizedScript& a_rScript, std::ostream* a_pStream)
{
  *a_pStream << a_rScript.oName;
}

class DemoWorldSanitized : public testing::TestWithParam<SanitizedScript>
{
};

TEST_P(DemoWorldSanitized, PlaysClean)
{
#if !defined(VORLEN_ASAN)
  GTEST_SKIP() << "runs in the sanitized build";
#else
  const Script oScript = LoadScript(GetParam().oName);
  DemoFolder oFolder;
  RemoveScriptData(oScript, oFolder.Path());
  const RunResult oRun = oFolder.Run(oScript.CommandLine(), oScript.iFrames, Backend::Record, kRunTimeOutSeconds, oScript.aEnvironment);
  ExpectCleanRun(oRun, "sanitized", oScript.aWarnings, oScript.aAllowedErrors);
  for (const char* szReport : {"Sanitizer:", "runtime error:"})
    EXPECT_FALSE(oRun.oProcess.Has(szReport)) << "a sanitizer report:\n" << oRun.oProcess.m_oOutput;
#endif
}

INSTANTIATE_TEST_SUITE_P(Sanitized, DemoWorldSanitized, testing::ValuesIn(SanitizedScripts()),
                         [](const testing::TestParamInfo<SanitizedScript>& a_rInfo) { return a_rInfo.param.oName; });

// The developer tools' run: besides the script's checks, the timed shot is
// an RGB PNG of the window's size and the F11 shot was written.
TEST(DemoWorldPlay, FarmDevTools)
{
  DemoFolder oFolder;
  PlayScriptIn("farm_dev_tools", oFolder);
  int iWidth = 0, iHeight = 0, iChannels = 0;
  EXPECT_TRUE(stbi_info((oFolder.Path() + "/Screenshots/screenshot_1.png").c_str(), &iWidth, &iHeight, &iChannels));
  EXPECT_EQ(iWidth, 640);
  EXPECT_EQ(iHeight, 480);
  EXPECT_EQ(iChannels, 3);
  EXPECT_TRUE(std::filesystem::exists(oFolder.Path() + "/key.png"));
}

// The milk the cow gave is in the saved game: a run that loads it holds it.
TEST(DemoWorldPlay, FarmGifts)
{
  const Script oScript = LoadScript("farm_gifts");
  DemoFolder oFolder;
  const RunResult oRun = oFolder.Run(oScript.CommandLine(), oScript.iFrames, Backend::Record);
  ExpectCleanRun(oRun, "gifts", oScript.aWarnings);
  for (const std::string& rFailure : CheckScript(oScript, oRun)) ADD_FAILURE() << rFailure;
  EXPECT_NE(oRun.oLog.find("[devsave] saved: slot occupied 1"), std::string::npos);

  // The farmhand's first talk gave the quest before the save.
  EXPECT_NE(oRun.oLog.find("[devsave before] quests act 1 tier 1 assigned 1"), std::string::npos) << oRun.oLog;

  // Loaded back, the player walks to the farmhand again, who has met him:
  // he reminds him of the quest instead of giving it.
  // It is 15:30 then: he stands at his post (52, 23), the player walks east
  // to him along z = 20 and steps up beside him.
  const RunResult oLoaded =
      oFolder.Run({"-simstate", "-devload", "-devkeys", "mark:10,W:12-21.1,A:21.3-21.8,E:22.5-22.6"}, 1000, Backend::Record);
  ExpectCleanRun(oLoaded, "loaded");
  const Mark* pMark = oLoaded.FindMark("10.0");
  ASSERT_NE(pMark, nullptr) << oLoaded.oLog;
  EXPECT_EQ(pMark->oItems.count("milk") ? pMark->oItems.at("milk") : 0, 1);
  EXPECT_NE(oLoaded.oLog.find("FSM: interaction farmhand reminds of the quest"), std::string::npos) << oLoaded.oLog;
  EXPECT_EQ(oLoaded.oLog.find("FSM: interaction farmhand gives the quest"), std::string::npos);
}

// The bike ridden north into the farm's edge stops there on the ground
// (game facts only: the recording back end).
TEST(DemoWorldPlay, FarmBikeEdge)
{
  const Script oScript = LoadScript("farm_bike_edge");
  DemoFolder oFolder;
  const RunResult oRun = oFolder.Run(oScript.CommandLine(), oScript.iFrames, Backend::Record);
  ExpectCleanRun(oRun, "bike edge", oScript.aWarnings);
  for (const std::string& rFailure : CheckScript(oScript, oRun)) ADD_FAILURE() << rFailure;
}

// Slot 0's hint record (820 bytes) of a save file; empty when the file is
// missing or short.
std::vector<uint8_t> SavedHintRecord(const std::string& a_rFile)
{
  std::ifstream oFile(a_rFile, std::ios::binary);
  std::vector<uint8_t> aSave((std::istreambuf_iterator<char>(oFile)), std::istreambuf_iterator<char>());
  const size_t uiHints = 68 + 46649;
  if (aSave.size() < uiHints + 820) return {};
  return std::vector<uint8_t>(aSave.begin() + std::ptrdiff_t(uiHints), aSave.begin() + std::ptrdiff_t(uiHints + 820));
}

int32_t HintRecordInt(const std::vector<uint8_t>& a_rRecord, size_t a_uiAt)
{
  int32_t iValue;
  std::memcpy(&iValue, a_rRecord.data() + a_uiAt, 4);
  return iValue;
}

// The player faces the hint note in front of him; the saved slot holds the
// hints dealt over the farm's four notes.
TEST(DemoWorldPlay, FarmHint)
{
  const Script oScript = LoadScript("farm_hint");
  DemoFolder oFolder;
  const std::string oSaveFile = oFolder.Path() + "/hint.pz";
  std::vector<std::string> aArguments = oScript.CommandLine();
  aArguments.insert(aArguments.end(), {"-devsavefile", oSaveFile});
  const RunResult oRun = oFolder.Run(aArguments, oScript.iFrames, Backend::Record);
  ExpectCleanRun(oRun, "hint", oScript.aWarnings);
  for (const std::string& rFailure : CheckScript(oScript, oRun)) ADD_FAILURE() << rFailure;
  ASSERT_NE(oRun.oLog.find("[devsave] saved: slot occupied 1"), std::string::npos) << oRun.oLog;

  // Slot 0's hint block: 16 hints at each of the four notes, each showing,
  // 64 dealt.
  const std::vector<uint8_t> aHints = SavedHintRecord(oSaveFile);
  ASSERT_EQ(aHints.size(), 820u);
  for (size_t i = 0; i < 5; i++)
  {
    EXPECT_EQ(HintRecordInt(aHints, i * 12), i < 4 ? 16 : 0) << i;
    EXPECT_EQ(aHints[i * 12 + 8], i < 4 ? 1 : 0) << i;
  }
  EXPECT_EQ(HintRecordInt(aHints, 768), 64);
  EXPECT_EQ(HintRecordInt(aHints, 772), 0);
}

// True once a log of the game in a_rFolder holds a_rText (at most 60 s).
bool WaitForLogText(const std::string& a_rFolder, const std::string& a_rText)
{
  for (int i = 0; i < 1200; i++)
  {
    std::error_code oError;
    for (const auto& rEntry : std::filesystem::directory_iterator(a_rFolder + "/Logs", oError))
    {
      std::ifstream oFile(rEntry.path(), std::ios::binary);
      std::ostringstream oText;
      oText << oFile.rdbuf();
      if (oText.str().find(a_rText) != std::string::npos) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

TEST(DemoWorldPlay, ASecondGameIsRefused)
{
  DemoFolder oFolder;
  RunResult oFirst;
  // The first runs long enough that a loaded machine still starts the second
  // while it holds the lock.
  std::thread oFirstThread([&] { oFirst = oFolder.Run({"-simstate"}, 3000); });
  // Once the first game holds the lock, a second one with the same runtime
  // folder (in a folder of its own, for its log) says so and ends.
  const bool bStarted = WaitForLogText(oFolder.Path(), "-simstate: loading the main game");
  const std::string oSecondFolder = oFolder.Path() + "/second";
  std::filesystem::create_directories(oSecondFolder);
  const gametest::ChildResult oSecond = gametest::RunProgram("/usr/bin/env", GameCommand(oFolder.Path(), oSecondFolder, {"-simstate"}, 30, Backend::Record), {});
  oFirstThread.join();
  ASSERT_TRUE(bStarted) << oFirst.oLog;

  EXPECT_TRUE(oSecond.m_bExited && oSecond.m_iExitCode == 0) << oSecond.m_oOutput;
  EXPECT_TRUE(oSecond.Has("Game is already running")) << oSecond.m_oOutput;
  ExpectCleanRun(oFirst, "the first game");
  EXPECT_NE(oFirst.oLog.find("[devstate] ASimState"), std::string::npos) << oFirst.oLog;
}

// The menus' tour over a saved game of its own, so that the new-game slots
// ask before the saved one is overwritten.
TEST(DemoWorldPlay, FrontEndTour)
{
  DemoFolder oFolder;
  const RunResult oSave = oFolder.Run({"-simstate", "-devsave", "-devsavefile", "tour.pz"}, 600);
  for (const std::string& rProblem : oSave.Problems()) ADD_FAILURE() << "save: " << rProblem;
  ASSERT_NE(oSave.oLog.find("[devsave] saved: slot occupied 1"), std::string::npos) << oSave.oLog;
  PlayScriptIn("front_end_tour", oFolder);
}

// The start-up movies play in order: their tones follow each other in the
// mix (of the last run).
TEST(DemoWorldPlay, FrontEndStartup)
{
  DemoFolder oFolder;
  const std::string oCapture = oFolder.Path() + "/mix.wav";
  PlayScriptIn("front_end_startup", oFolder, kRunTimeOutSeconds, {"SDL_AUDIODRIVER=dummy", "VORLEN_SOUND_CAPTURE=" + oCapture});
  const std::vector<float> aMix = ReadSoundCapture(oCapture);
  int iPrevious = -1;
  for (size_t i = 0; i < std::size(demoworld::voicemovies::kMovies); i++)
  {
    const int iFirst = SoundFirstHeardWindow(aMix, 0, demoworld::voicemovies::kMovieToneHz[i]);
    EXPECT_GT(iFirst, iPrevious) << demoworld::voicemovies::kMovies[i] << " after the one before";
    iPrevious = iFirst;
  }
}

// The player walks through a milk bottle: its cue is heard in the mix.
TEST(DemoWorldPlay, FarmMilkBottle)
{
  const Script oScript = LoadScript("farm_milk_bottle");
  DemoFolder oFolder;
  const std::string oCapture = oFolder.Path() + "/mix.wav";
  // The device mixes in real time: the frames are capped at the fixed frame
  // time's rate, so that the capture holds the run.
  std::vector<std::string> aArguments = oScript.CommandLine();
  aArguments.insert(aArguments.end(), {"+set", "game.fps_limit", "30"});
  const RunResult oRun =
      oFolder.Run(aArguments, oScript.iFrames, Backend::Record, kRunTimeOutSeconds, {"SDL_AUDIODRIVER=dummy", "VORLEN_SOUND_CAPTURE=" + oCapture});
  ExpectCleanRun(oRun, "milk bottle", oScript.aWarnings);
  for (const std::string& rFailure : CheckScript(oScript, oRun)) ADD_FAILURE() << rFailure;
  // The script checks that the bottle's cue was played; its tone is in the
  // captured mix, which the frame cap keeps with the game's clock.
  const std::vector<float> aMix = ReadSoundCapture(oCapture);
  // The device runs on the real clock: most of the run, not every frame of it.
  ASSERT_GE(aMix.size(), size_t(kCaptureRate) * size_t(oScript.iFrames) / 30 * 9 / 10) << "the mixer's capture does not hold the run";
  EXPECT_GE(SoundHeardWindows(aMix, 0, demoworld::sounds::kMilkBottleHz), 1) << "the bottle's cue";
  // The high-score data loads without a word.
  EXPECT_EQ(oRun.oLog.find("highscore.kvz"), std::string::npos);
  EXPECT_EQ(oRun.oLog.find("AHighScoreManager:"), std::string::npos);
}

// A hint note read: the pages open on the new hint (its reference image),
// the note goes, and the game saved after the pages closed holds the
// collected hint; the same with both back ends.
TEST(DemoWorldPlay, FarmHintPage)
{
  const Script oScript = LoadScript("farm_hint_page");
  DemoFolder oFolder;
  oFolder.UseSmallDisplay();
  const std::string oSaveFile = oFolder.Path() + "/hintpage.pz";
  std::vector<std::string> aArguments = oScript.CommandLine();
  aArguments.insert(aArguments.end(), {"-devsavefile", oSaveFile});
  for (Backend eBackend : {Backend::OpenGL, Backend::Record})
  {
    const char* szBackend = eBackend == Backend::OpenGL ? "OpenGL" : "recording";
    std::filesystem::remove(oSaveFile);
    const RunResult oRun = oFolder.Run(aArguments, oScript.iFrames, eBackend);
    ExpectCleanRun(oRun, szBackend, oScript.aWarnings);
    for (const std::string& rFailure : CheckScript(oScript, oRun)) ADD_FAILURE() << szBackend << ": " << rFailure;
    if (eBackend == Backend::OpenGL) ExpectScriptShots(oScript, oFolder.Path());

    // The first note's spot: 15 hints left, hidden, its return counting down
    // since the pages closed; one hint collected of the 64 dealt.
    const std::vector<uint8_t> aHints = SavedHintRecord(oSaveFile);
    ASSERT_EQ(aHints.size(), 820u) << szBackend;
    EXPECT_EQ(HintRecordInt(aHints, 0), 15) << szBackend;
    EXPECT_EQ(aHints[8], 0) << szBackend;
    float fRespawn;
    std::memcpy(&fRespawn, aHints.data() + 4, 4);
    EXPECT_GT(fRespawn, 7.0f) << szBackend;
    EXPECT_LT(fRespawn, 10.0f) << szBackend;
    EXPECT_EQ(HintRecordInt(aHints, 12), 16) << szBackend;
    EXPECT_EQ(HintRecordInt(aHints, 768), 64) << szBackend;
    EXPECT_EQ(HintRecordInt(aHints, 772), 1) << szBackend;
  }
}

// The shop entered from its door: a decoration and a bike upgrade bought,
// a carrot sold; the game saved after it is loaded back with the purchases,
// on the farm and in the barn by night, where the decoration shows.
TEST(DemoWorldPlay, FarmShop)
{
  const DemoFolder oFolder;
  PlayScriptIn("farm_shop", oFolder);
  PlayScriptIn("farm_shop_load", oFolder);
  PlayScriptIn("barn_night_shop", oFolder);
}

// The farmhand hands over the player's phone, notebook and cookbook and sets
// up a bed and a save point; the game saved there is loaded back with the
// day, the place and the things it held.
TEST(DemoWorldPlay, FarmHousehold)
{
  const DemoFolder oFolder;
  PlayScriptIn("farm_household", oFolder);
  PlayScriptIn("farm_household_load", oFolder);
}

// Three magic beanstalks grown from the sack's seeds open precision squirt,
// honey collecting and Mrs Pellow; the saved game, loaded at start-up, lists
// them open on the party carousel, where each is started and played:
// precision squirt and honey collecting each won and lost, Mrs Pellow won,
// then lost.
TEST(DemoWorldPlay, BeanRewardsOpenTheirGamesOnTheCarousel)
{
  const DemoFolder oFolder;
  PlayScriptIn("farm_beans_grow", oFolder);
  PlayScriptIn("party_precision_beans", oFolder);
  PlayScriptIn("party_precision_beans_hand", oFolder);
  PlayScriptIn("party_precision_lost", oFolder);
  PlayScriptIn("party_honey_beans", oFolder);
  PlayScriptIn("party_honey_lost", oFolder);
  PlayScriptIn("party_pellow_beans", oFolder);
  PlayScriptIn("party_pellow_lost", oFolder);
}

}  // namespace demorun_play
