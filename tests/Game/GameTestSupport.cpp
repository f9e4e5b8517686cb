/*
 * Runs test scenarios in forked child processes, captures what they print, and gives those
 * children what they need to start the game without a display. RunInChild and RunProgram both go
 * through RunChild, which redirects the child's output into a pipe that Collect drains until end
 * of file or the deadline. Inside a child, the environment and the start-up files must be in place
 * before the engine is initialised, and the game system exists only after a number of updates.
 * Findings travel back as text: Report prints lines, and the parent splits, filters and orders
 * them with SplitLines, UnexpectedAssertions and FindInOrder.
 */
#include "Game/GameTestSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "AApplication.h"
#include "D3D8/D3D8Layer.h"
#include "DInput8/DInput8Layer.h"
#include "Fixtures/AnimationWriter.h"
#include "Fixtures/AssetWriter.h"
#include "Fixtures/KVZWriter.h"
#include "Fixtures/ModelWriter.h"
#include "Fixtures/StoryWriter.h"
#include "GameInterface/Stack/SaveLoadSKU.h"
#include "Math/TQuaternion.h"
#include "Tasks/ARootTask.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"
#include "Win32/Win32Layer.h"
#include "XInput/XInputLayer.h"

extern char** environ;

namespace gametest {

// fork gives each child its own copy, so a failed CHILD_CHECK raises the count in the child alone.
// The parent learns of it only if the child's body returns the count as its exit code.
int g_iChildFailures = 0;

namespace {

// Reads the child's output until it closes its end or the time runs out;
// then waits for it.
ChildResult Collect(pid_t a_iChild, int a_iReadEnd, int a_iTimeOutSeconds)
{
  ChildResult oResult;
  const auto oStart = std::chrono::steady_clock::now();
  const auto oDeadline = oStart + std::chrono::seconds(a_iTimeOutSeconds);
  char aBuffer[4096];
  for (;;)
  {
    // The time left is computed anew on each pass, so a child that keeps printing cannot extend
    // its deadline. The cast truncates, so less than a millisecond counts as none left.
    const auto iLeft = std::chrono::duration_cast<std::chrono::milliseconds>(oDeadline - std::chrono::steady_clock::now()).count();
    if (iLeft <= 0)
    {
      // SIGKILL cannot be caught or ignored, so the wait4 below is sure to get an end status for
      // this child.
      kill(a_iChild, SIGKILL);
      oResult.m_bTimedOut = true;
      break;
    }
    pollfd oPoll = {a_iReadEnd, POLLIN, 0};
    const int iReady = poll(&oPoll, 1, int(iLeft));
    // Zero means the poll ran out and a negative value that it failed, for example through a
    // signal; both go back to the deadline check at the top.
    if (iReady <= 0) continue;
    const ssize_t iRead = read(a_iReadEnd, aBuffer, sizeof(aBuffer));
    if (iRead < 0 && errno == EINTR) continue;
    // Zero is end of file: every copy of the write end is closed. Other read errors also end the
    // collection, and the output gathered so far is kept.
    if (iRead <= 0) break;
    oResult.m_oOutput.append(aBuffer, size_t(iRead));
  }
  close(a_iReadEnd);
  int iStatus = 0;
  rusage oUsage{};
  // Reaps the child, so no zombie stays behind, and fetches its resource usage in the same call. A
  // signal that interrupts the wait only repeats it.
  while (wait4(a_iChild, &iStatus, 0, &oUsage) < 0 && errno == EINTR) {}
  oResult.m_dWallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - oStart).count();
  oResult.m_dProcessorSeconds = double(oUsage.ru_utime.tv_sec + oUsage.ru_stime.tv_sec) + double(oUsage.ru_utime.tv_usec + oUsage.ru_stime.tv_usec) * 1e-6;
  oResult.m_bExited = WIFEXITED(iStatus);
  // A signal is stored as a negative number to keep it apart from exit codes, which are 0 to 255:
  // a child ended by SIGKILL (9) gives -9.
  oResult.m_iExitCode = WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -WTERMSIG(iStatus);
  return oResult;
}

// Names the test whose child ran past its time, and shows the end of what
// the child printed.
void ReportTimeOut(const char* a_szWhat, int a_iTimeOutSeconds, const ChildResult& a_rResult)
{
  // Null when no test is running, for example when a child is started from outside a test body.
  const testing::TestInfo* pTest = testing::UnitTest::GetInstance()->current_test_info();
  const std::string oTest = pTest ? std::string(pTest->test_suite_name()) + "." + pTest->name() : std::string("(no test)");
  const std::vector<std::string> aLines = a_rResult.Lines();
  // Only the last 20 lines are shown: of 50 lines, printing starts at index 30. The comparison
  // comes first because the unsigned subtraction would wrap for shorter outputs.
  const size_t uiFirst = aLines.size() > 20 ? aLines.size() - 20 : 0;
  fprintf(stderr, "gametest: %s: %s did not end within %d s and was killed; its last output:\n", oTest.c_str(), a_szWhat,
          a_iTimeOutSeconds);
  for (size_t i = uiFirst; i < aLines.size(); i++) fprintf(stderr, "  | %s\n", aLines[i].c_str());
}

// Common base of RunInChild and RunProgram. When the pipe or the fork fails, the result keeps its
// defaults: not exited, not timed out, exit code -1 and no output.
ChildResult RunChild(const std::function<int()>& a_fnBody, int a_iTimeOutSeconds, const char* a_szWhat)
{
  int aiPipe[2];
  // Closed on exec: children that other threads start at the same time
  // hold no copy of this pipe.
  if (pipe2(aiPipe, O_CLOEXEC) != 0) return {};
  // fork copies unwritten stdio buffers too. Without these flushes, text the parent had pending
  // would be printed a second time by the child, into the captured output.
  fflush(stdout);
  fflush(stderr);
  const pid_t iChild = fork();
  if (iChild == 0)
  {
    close(aiPipe[0]);
    // dup2 does not carry the close-on-exec flag over to the new descriptors, so standard output
    // and error still lead into the pipe after an execve.
    dup2(aiPipe[1], STDOUT_FILENO);
    dup2(aiPipe[1], STDERR_FILENO);
    close(aiPipe[1]);
    const int iCode = a_fnBody();
    // _exit below does not flush stdio, so whatever is still buffered has to be written here or
    // the parent never sees it.
    fflush(stdout);
    fflush(stderr);
    // Leaves without running the exit handlers and static destructors that the child inherited
    // from the test program.
    _exit(iCode);
  }
  // The parent must give up its own write end before collecting. While it stayed open, read would
  // never report end of file and each child would seem to run out of time.
  close(aiPipe[1]);
  if (iChild < 0)
  {
    close(aiPipe[0]);
    return {};
  }
  ChildResult oResult = Collect(iChild, aiPipe[0], a_iTimeOutSeconds);
  if (oResult.m_bTimedOut) ReportTimeOut(a_szWhat, a_iTimeOutSeconds, oResult);
  // GAMETEST_VERBOSE=1 shows what every child printed.
  if (getenv("GAMETEST_VERBOSE")) fprintf(stderr, "--- child (exit %d) ---\n%s\n---\n", oResult.m_iExitCode, oResult.m_oOutput.c_str());
  return oResult;
}

}  // namespace

std::vector<std::string> ChildResult::Lines() const
{
  return SplitLines(m_oOutput);
}

// For the prefix "LOG: ", the line "LOG: ready" gives "ready". The prefix has to start the line; a
// match further in does not count.
std::vector<std::string> ChildResult::Lines(const std::string& a_rPrefix) const
{
  std::vector<std::string> aLines;
  for (const std::string& rLine : Lines())
    if (rLine.compare(0, a_rPrefix.size(), a_rPrefix) == 0) aLines.push_back(rLine.substr(a_rPrefix.size()));
  return aLines;
}

ChildResult RunInChild(const std::function<int()>& a_fnBody, int a_iTimeOutSeconds)
{
  return RunChild(a_fnBody, a_iTimeOutSeconds, "the child process");
}

ChildResult RunProgram(const std::string& a_rProgram, const std::vector<std::string>& a_rArguments,
                       const std::vector<std::string>& a_rEnvironment, int a_iTimeOutSeconds)
{
  // The program's name goes first because argv[0] is by convention the program itself.
  std::vector<std::string> oArguments = {a_rProgram};
  oArguments.insert(oArguments.end(), a_rArguments.begin(), a_rArguments.end());
  // The given variables replace this process's ones of the same names.
  std::set<std::string> oGivenNames;
  // The name is the text before the first '=': "HOME=/x/home" gives "HOME", so an inherited HOME
  // is dropped below. Without an '=', find returns npos and the whole string is the name.
  for (const std::string& rVariable : a_rEnvironment) oGivenNames.insert(rVariable.substr(0, rVariable.find('=')));
  std::vector<std::string> oEnvironment;
  for (char** pp = environ; *pp; pp++)
  {
    const std::string oVariable = *pp;
    if (!oGivenNames.count(oVariable.substr(0, oVariable.find('=')))) oEnvironment.push_back(oVariable);
  }
  oEnvironment.insert(oEnvironment.end(), a_rEnvironment.begin(), a_rEnvironment.end());

  // These arrays point into the strings of oArguments and oEnvironment, so neither vector may
  // change from here on. Both lists end in a null pointer, as execve requires. They are built
  // before the fork, which leaves the child little more to do than the call itself.
  std::vector<char*> apArguments;
  for (std::string& rArgument : oArguments) apArguments.push_back(rArgument.data());
  apArguments.push_back(nullptr);
  std::vector<char*> apEnvironment;
  for (std::string& rVariable : oEnvironment) apEnvironment.push_back(rVariable.data());
  apEnvironment.push_back(nullptr);

  std::string oWhat = "the program";
  for (const std::string& rArgument : oArguments) oWhat += " " + rArgument;
  return RunChild(
      [&]() {
        // execve returns only on failure. It does not search PATH, so a_rProgram has to be a path
        // that is valid from the current folder.
        execve(a_rProgram.c_str(), apArguments.data(), apEnvironment.data());
        perror("execve");
        // The code shells use for a command that was not found; the perror text lands in the
        // captured output.
        return 127;
      },
      a_iTimeOutSeconds, oWhat.c_str());
}

std::vector<std::string> OwnFolderEnvironment(const std::string& a_rFolder)
{
  // mkdir makes no parent folders, so a_rFolder must exist already. A folder left from an earlier
  // call is kept, since the results are not checked. The configuration, data, cache and state
  // folders are only named here, not made.
  mkdir((a_rFolder + "/runtime").c_str(), 0700);
  mkdir((a_rFolder + "/home").c_str(), 0700);
  mkdir((a_rFolder + "/tmp").c_str(), 0700);
  return {"XDG_RUNTIME_DIR=" + a_rFolder + "/runtime", "XDG_CONFIG_HOME=" + a_rFolder + "/config",
          "XDG_DATA_HOME=" + a_rFolder + "/data-home",  "XDG_CACHE_HOME=" + a_rFolder + "/cache",
          "XDG_STATE_HOME=" + a_rFolder + "/state",     "HOME=" + a_rFolder + "/home",
          "TMPDIR=" + a_rFolder + "/tmp"};
}

void SetUpHeadlessEnvironment()
{
  // The variables get absolute paths, so they still name the same folders if the process changes
  // its current folder later.
  const std::string oHere = std::filesystem::current_path().string();
  mkdir("runtime", 0700);
  mkdir("config", 0700);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("XDG_RUNTIME_DIR", (oHere + "/runtime").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (oHere + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (oHere + "/data-home").c_str(), 1);
  // The save folder (and the developer configuration beside it) is the one
  // this data home gives, not one an earlier test chose in this process.
  SaveLoadSKU::ResetSaveDirectory();
  // The tests read the Direct3D 8 layer's call log and draw records, which
  // it keeps only once reset.
  D3D8Layer::ResetLayer();
  WriteStartupData();
}

void WriteStartupData()
{
  // "Data" and "data" are two separate folders on a case-sensitive file system, and files are
  // written to both below.
  std::filesystem::create_directories("Data/MiscTextures");
  std::filesystem::create_directories("Data/Sky");
  std::filesystem::create_directories("data/models");
  std::filesystem::create_directories("data/matlibs");
  // Gives each name a 4 by 4 texture of its own; these libraries need the right names, not real
  // pictures.
  auto fnTextures = [](std::initializer_list<const char*> a_oNames) {
    std::vector<fixtures::LibraryTexture> aTextures;
    for (const char* szName : a_oNames) aTextures.push_back(fixtures::LibraryTexture{szName, fixtures::MakeDDS(4, 4, fixtures::DDSFormat::A8R8G8B8)});
    return aTextures;
  };
  // The quest list (without quest files): the quest manager needs it.
  {
    const std::vector<uint8_t> oList = fixtures::QuestListFile({});
    std::ofstream oFile("Data/QuestLst.kvz", std::ios::binary);
    oFile.write(reinterpret_cast<const char*>(oList.data()), std::streamsize(oList.size()));
  }
  fixtures::WriteMaterialLibrary("Data/MiscTextures/GrasslayertexWin.mlq", fnTextures({"treeb1.tga", "treeb2.tga", "treeb3.tga"}));
  // The sky, the flares and the rain.
  fixtures::WriteMaterialLibrary("Data/Sky/sky.mlq", fnTextures({"sky_sunny_16.tga", "sky_night_16.tga"}));
  fixtures::WriteMaterialLibrary("Data/MiscTextures/SunflaretexWin.mlq", fnTextures({"sun.tga", "corona.tga", "moon.tga"}));
  fixtures::WriteMaterialLibrary("Data/MiscTextures/Weather.mlq", fnTextures({"World\\Rain.tga", "World\\Rain_splash.tga"}));
  // The star model with its keyframe and material libraries.
  fixtures::WriteMaterialLibrary("data/matlibs/stars.mlq", fnTextures({"stars.tga"}));
  fixtures::KVZWriter oKeys;
  auto& rKeySection = oKeys.AddSection();
  // One key only: the origin, the identity rotation and a scale of 1, which leaves the model in
  // its rest pose.
  const fixtures::KeyLibrary oKeyLibrary{"stars", {{0.0f, 0.0f, 0.0f}}, {Vorlen::TQuaternion::IDENTITY}, {1.0f}};
  oKeys.AddSymbol("keylib", rKeySection, fixtures::AddKeyLibrary(rKeySection, oKeyLibrary).uiHeader);
  oKeys.WriteFile("data/models/stars.kfb");
  fixtures::KVZWriter oStars;
  // No level of detail: the skin family is not made by the game yet.
  fixtures::Model oModel;
  fixtures::AddModel(oStars, oStars.AddSection(), oModel);
  oStars.WriteFile("data/models/stars.kvz");
}

// The order matters: the environment and files come first, and the command line is set before
// GetCommandLineA reads it back for the engine.
bool CreateGame(const char* a_szCommandLine)
{
  SetUpHeadlessEnvironment();
  Win32Layer::SetCommandLine(a_szCommandLine);
  AApplication::InitialiseEngine(GetCommandLineA());
  // The application may keep the arguments.
  static char s_szProgram[] = "pastrel";
  static char* s_apArgv[] = {s_szProgram, nullptr};
  return g_oTheApp.Create("test", 1, s_apArgv);
}

bool RunUntilGameSystem()
{
  ARootTask* pRoot = ARootTask::GetSingleton();
  // The start-up pictures are timed: frames of a quarter second pass them
  // in a few dozen updates.
  Vorlen::TScheduler* pScheduler = Vorlen::g_oSystemManager.GetScheduler();
  // The scheduler's frame time setting is saved here and put back after the loop, so the
  // quarter-second frames do not leak into the scenario that follows.
  const bool bFixed = pScheduler && pScheduler->IsFixedFrameTime();
  const float fFixed = pScheduler ? pScheduler->GetFixedFrameTime() : 0.0f;
  if (pScheduler) pScheduler->SetFixedFrameTime(TTRUE, 0.25f);
  // At most 200 updates, which is 50 seconds of game time at 0.25 s each. Without a root task the
  // loop does not run and the result is false.
  for (int i = 0; pRoot && !pRoot->IsGameSystemCreated() && i < 200; i++) Vorlen::g_oSystemManager.Update();
  if (pScheduler) pScheduler->SetFixedFrameTime(bFixed, fFixed);
  return pRoot && pRoot->IsGameSystemCreated();
}

bool StartGame()
{
  return CreateGame() && RunUntilGameSystem();
}

int AddScriptedKeyboardAndMouse()
{
  // Both layers are switched to scripted mode before the devices are added. The same description
  // serves for both devices, with only its kind changed.
  DInput8Layer::SetScripted(true);
  XInputLayer::SetScripted(true);
  DInput8Layer::DeviceDesc oDesc;
  oDesc.eKind = DInput8Layer::DeviceKind::Keyboard;
  const int iKeyboard = DInput8Layer::AddDevice(oDesc);
  oDesc.eKind = DInput8Layer::DeviceKind::Mouse;
  DInput8Layer::AddDevice(oDesc);
  return iKeyboard;
}

TLogEcho::TLogEcho()
{
  m_oListener.Connect(Vorlen::TUtil::GetLogEmitter(), this, &TLogEcho::OnLog, 0);
}

Vorlen::TBOOL TLogEcho::OnLog(TLogEcho*, Vorlen::TUtil*, Vorlen::TUtil::LogEvent* a_pEvent)
{
  // Trailing newlines go because Report ends the line itself. The text is then passed as an
  // argument, not as the format, so a percent sign in a log line is printed as it is.
  std::string oLine = a_pEvent->m_szString;
  while (!oLine.empty() && oLine.back() == '\n') oLine.pop_back();
  Report("LOG: %s", oLine.c_str());
  return TTRUE;
}

void Report(const char* a_szFormat, ...)
{
  // On a line of its own: the engine's console may have left one open.
  printf("\n");
  va_list vArgs;
  va_start(vArgs, a_szFormat);
  vprintf(a_szFormat, vArgs);
  va_end(vArgs);
  printf("\n");
  // Standard output is a pipe in a child and therefore fully buffered; without the flush, a child
  // that crashes or is killed would take its last reports with it.
  fflush(stdout);
}

std::string ReadLogFile()
{
  std::error_code oError;
  // With the error code overload a missing "Logs" folder gives an empty range instead of an
  // exception, and the result is an empty string. The order of entries is unspecified, so the
  // result is predictable only with a single file there.
  for (const auto& rEntry : std::filesystem::directory_iterator("Logs", oError))
  {
    std::ifstream oFile(rEntry.path(), std::ios::binary);
    std::ostringstream oText;
    oText << oFile.rdbuf();
    return oText.str();
  }
  return std::string();
}

std::vector<std::string> SplitLines(const std::string& a_rText)
{
  // "a\n\nb\n" gives "a", "" and "b": empty lines are kept, the final newline adds none, and a
  // last line without a newline still counts.
  std::vector<std::string> aLines;
  std::istringstream oStream(a_rText);
  std::string oLine;
  while (std::getline(oStream, oLine)) aLines.push_back(oLine);
  return aLines;
}

std::vector<std::string> UnexpectedAssertions(const std::vector<std::string>& a_rLines)
{
  std::vector<std::string> aFound;
  // Reported by design when the data folder lacks the GUI's texture
  // sections (so the load screen's textures), its fonts (so the menus'
  // fonts and panels), the sound-breakpoint table, the start-up type
  // library, the skin-lighting file, the instance models' keyframe
  // library, the bike variant's object type, the farm props' locators or
  // the barn sign's object type.
  static const char* const s_apszExpected[] = {"Assertion (m_aTextureSections[ i ] != TNULL)",
                                               "Assertion (g_defblock && g_sections)",
                                               "Unable to load info about sound breakpoints",
                                               "Assertion (TNULL != pModelType)",
                                               "Assertion (TDebug_IsValidAddress( pSkeleton ))",
                                               "Assertion (pLocator != TNULL)",
                                               "Assertion (eLoadRes == TKVZ::ERROR_OK)",
                                               "Assertion (TDebug_IsValidAddress( pFont ))",
                                               "Assertion (TDebug_IsValidAddress( pPanelTexSec ))",
                                               "Assertion (TDebug_IsValidAddress( a_pFont ))",
                                               "Assertion (TDebug_IsValidAddress( pTexSec ))",
                                               "Assertion (TDebug_IsValidAddress( m_pFont ))",
                                               "Assertion (eError == TKVZ::ERROR_OK)",
                                               "Assertion (m_pSkinLightHeader != TNULL)",
                                               "Assertion (TDebug_IsValidAddress( pKeyFrameLibrary ))"};
  for (const std::string& rLine : a_rLines)
  {
    if (rLine.find("Assertion (") == std::string::npos) continue;
    bool bExpected = false;
    // Matches anywhere in the line, so text before the assertion does no harm. The expression has
    // to agree up to its end: "( pFont ))" does not cover "( a_pFont ))", hence the separate
    // entries.
    for (const char* szExpected : s_apszExpected) bExpected = bExpected || rLine.find(szExpected) != std::string::npos;
    if (!bExpected) aFound.push_back(rLine);
  }
  return aFound;
}

std::vector<int> FindInOrder(const std::vector<std::string>& a_rLines, const std::vector<std::string>& a_rTexts)
{
  std::vector<int> aiPositions;
  size_t uiFrom = 0;
  for (const std::string& rText : a_rTexts)
  {
    int iFound = -1;
    for (size_t i = uiFrom; i < a_rLines.size(); i++)
    {
      if (a_rLines[i].find(rText) != std::string::npos)
      {
        iFound = int(i);
        // The next search starts after this line, so two texts cannot share one. A miss leaves the
        // start where it was: looking for A, X, C in the lines A, B, C gives 0, -1, 2.
        uiFrom = i + 1;
        break;
      }
    }
    aiPositions.push_back(iFound);
  }
  return aiPositions;
}

}  // namespace gametest
