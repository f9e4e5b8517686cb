/*
 * Plays the game as a child process in a game folder of its own and turns its log into facts a
 * test can compare. A DemoFolder fills the folder with links to the shared data, GameCommand
 * builds the arguments of env, and RunGame clears the old logs, runs the program, prints its cost
 * and hands the log text to RunResult::ReadLog. That splits it into lines, passes these through
 * ParseMark and collects the states. FindMark, Problems and SameGameFailures then work on the
 * result alone, while ReadCapture still needs the folder on disk. The name used in the cost lines
 * is shared by the whole process and guarded by a mutex.
 */
#include "DemoWorld/DemoRunSupport.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

namespace demorun {

namespace support_detail {

// "[devkeys] mark at 6.5: state ASimState, player player at (1.00, 2.00, 3.00), move state 1, in water 0"
// "[devkeys] mark at 6.5: unit cow 'bessie' at (1.00, 2.00, 3.00)"
// "[devkeys] mark at 6.5: camera at (1.00, 2.00, 3.00), bearing 180.0"
// "[devkeys] mark at 6.5: item milk 1"
// "[devkeys] mark at 6.5: fact money 1000"
// "[devkeys] mark at 6.5: text "Lap 1/3"" (\", \\ and \n escaped)
void ParseMark(const std::string& a_rLine, std::map<std::string, Mark>& a_rMarks)
{
  // The formats are tried in turn, and the number of conversions sscanf reports decides which one
  // fits. Lines with the same time text add to the same mark, so one mark grows from several log
  // lines. A line that fits no format is dropped silently.
  const size_t uiAt = a_rLine.find("[devkeys] mark at ");
  if (uiAt == std::string::npos) return;
  const char* szText = a_rLine.c_str() + uiAt + strlen("[devkeys] mark at ");
  // The widths in the formats are one less than these sizes, which leaves room for the closing
  // zero: a buffer and its width must change together. A failed attempt may leave text behind, but
  // the format that fits writes what its branch reads.
  char acTime[16] = {}, acState[64] = {}, acName[64] = {}, acUnit[64] = {};
  Mark::Unit oUnit{};
  Mark oMark;
  if (sscanf(szText, "%15[0-9.]: state %63[^,], player %63s at (%f, %f, %f), move state %d, in water %d", acTime, acState, acName, &oMark.afPosition[0],
             &oMark.afPosition[1], &oMark.afPosition[2], &oMark.iMoveState, &oMark.iInWater) == 8)
  {
    // The state line may come after other lines of the same time. What those have gathered is
    // carried over before the whole mark is replaced, so a field added to Mark and filled by
    // another branch must be copied here too, else it is lost.
    Mark& rMark = a_rMarks[acTime];
    oMark.oState = acState;
    oMark.oPlayer = acName;
    oMark.aUnits = rMark.aUnits;
    oMark.fCameraBearing = rMark.fCameraBearing;
    oMark.oItems = rMark.oItems;
    oMark.oFacts = rMark.oFacts;
    oMark.aTexts = rMark.aTexts;
    rMark = oMark;
  }
  else if (sscanf(szText, "%15[0-9.]: unit %63s '%63[^']' at (%f, %f, %f)", acTime, acUnit, acName, &oUnit.afPosition[0], &oUnit.afPosition[1],
                  &oUnit.afPosition[2]) == 6)
  {
    // The set in '%63[^']' needs at least one character. A unit logged with '' therefore stops
    // after two conversions and falls through to the next branch. A name may hold blanks, a type
    // may not.
    oUnit.oType = acUnit;
    oUnit.oName = acName;
    a_rMarks[acTime].aUnits.push_back(oUnit);
  }
  else if (sscanf(szText, "%15[0-9.]: unit %63s '' at (%f, %f, %f)", acTime, acUnit, &oUnit.afPosition[0], &oUnit.afPosition[1], &oUnit.afPosition[2]) == 5)
  {
    // A unit without a name (a bike, the truck).
    oUnit.oType = acUnit;
    // oName stays empty, which tells CheckScript that this unit may be looked up by its type.
    a_rMarks[acTime].aUnits.push_back(oUnit);
  }
  else if (float afCamera[3], fBearing; sscanf(szText, "%15[0-9.]: camera at (%f, %f, %f), bearing %f", acTime, &afCamera[0], &afCamera[1], &afCamera[2],
                                               &fBearing) == 5)
    a_rMarks[acTime].fCameraBearing = fBearing;
  else if (int iCount = 0; sscanf(szText, "%15[0-9.]: item %63s %d", acTime, acUnit, &iCount) == 3)
    a_rMarks[acTime].oItems[acUnit] += iCount;
  else if (sscanf(szText, "%15[0-9.]: fact %63s %63s", acTime, acUnit, acName) == 3)
    a_rMarks[acTime].oFacts[acUnit] = acName;
  else if (int iQuote = 0; sscanf(szText, "%15[0-9.]: text \"%n", acTime, &iQuote) == 1 && iQuote > 0)
  {
    // %n stores how many characters were read and does not count as a conversion. For 6.5: text
    // "Lap" it is 11, the place just after the opening quote. Without that quote it stays 0, which
    // is why the condition tests it as well.
    const char* szQuoted = szText + iQuote;
    // The last quote of the line ends the text, so quotes inside it do not cut it short. The
    // search starts after the opening quote: a line holding only that one is dropped.
    const char* szEnd = strrchr(szQuoted, '"');
    if (!szEnd) return;
    std::string oText;
    for (const char* p = szQuoted; p < szEnd; p++)
    {
      // A backslash and an n become a line feed, a backslash before another character gives that
      // character alone. A lone backslash just before the closing quote is kept as it is, since
      // nothing follows it inside the text.
      if (*p == '\\' && p + 1 < szEnd)
      {
        p++;
        oText += *p == 'n' ? '\n' : *p;
      }
      else
        oText += *p;
    }
    a_rMarks[acTime].aTexts.push_back(oText);
  }
}

std::string CurrentTestName()
{
  const testing::TestInfo* pTest = testing::UnitTest::GetInstance()->current_test_info();
  return pTest ? std::string(pTest->test_suite_name()) + "." + pTest->name() : std::string("(no test)");
}

// The test whose runs have a name of their own, and the name.
std::mutex s_oRunNameMutex;
// Both are read and written under the mutex. The name counts only while the current test is the
// one stored with it, so it needs no reset: the next test falls back to its own name.
std::string s_oRunNameTest, s_oRunName;

// "[demo-run] <what> <back end>: wall W s, processor P s", what being the
// script the test plays, else the test; scripts/test.sh sums these up.
void ReportRunCost(const gametest::ChildResult& a_rProcess, Backend a_eBackend)
{
  const std::string oTest = CurrentTestName();
  std::string oWhat = oTest;
  {
    // Held just long enough to copy the name, not while printing.
    std::lock_guard<std::mutex> oLock(s_oRunNameMutex);
    if (s_oRunNameTest == oTest) oWhat = s_oRunName;
  }
  printf("[demo-run] %s %s: wall %.2f s, processor %.2f s\n", oWhat.c_str(), a_eBackend == Backend::OpenGL ? "OpenGL" : "recording",
         a_rProcess.m_dWallSeconds, a_rProcess.m_dProcessorSeconds);
  // Standard output is buffered when it goes to a pipe or file; flushing puts the line out now,
  // even if the test program later dies.
  fflush(stdout);
}

// The processors this process may run on.
int UsableProcessors()
{
  // This counts the processors the affinity mask allows, not those of the machine: held to 4 of
  // 16, it returns 4. If the call fails the answer is 1, and it is never less.
  cpu_set_t oSet;
  CPU_ZERO(&oSet);
  if (sched_getaffinity(0, sizeof(oSet), &oSet) != 0) return 1;
  return std::max(1, CPU_COUNT(&oSet));
}

}  // namespace support_detail

using namespace support_detail;

void NameRunsOfTheTest(const std::string& a_rName)
{
  std::lock_guard<std::mutex> oLock(s_oRunNameMutex);
  s_oRunNameTest = CurrentTestName();
  s_oRunName = a_rName;
}

// The time is compared as text: "6.5" finds a mark that "6.50" or "6.52" would miss. The pointer
// leads into oMarks, so it must not outlive this result.
const Mark* RunResult::FindMark(const std::string& a_rTime) const
{
  const auto it = oMarks.find(a_rTime);
  return it == oMarks.end() ? nullptr : &it->second;
}

// A line is listed once, however many of the conditions it meets. The allowed texts excuse only
// the error and warning tags: a line with an assertion report or a missing locale id is listed
// even if an allowed text stands in it.
std::vector<std::string> RunResult::Problems(const std::vector<std::string>& a_rAllowedWarnings, const std::vector<std::string>& a_rAllowedErrors) const
{
  std::vector<std::string> aProblems;
  for (const std::string& rLine : aLogLines)
  {
    bool bError = rLine.find("[Critical]") != std::string::npos;
    if (rLine.find("[Error]") != std::string::npos)
    {
      bError = true;
      // One allowed text found in the line is enough to clear the flag, and it cannot come back.
      // An empty allowed text is found in any line and would excuse them all.
      for (const std::string& rAllowed : a_rAllowedErrors) bError = bError && rLine.find(rAllowed) == std::string::npos;
    }
    const bool bAssertion = rLine.find("Assertion (") != std::string::npos;
    bool bWarning = rLine.find("[Warning]") != std::string::npos;
    for (const std::string& rAllowed : a_rAllowedWarnings) bWarning = bWarning && rLine.find(rAllowed) == std::string::npos;
    // Every text a run shows is the demo locale's own.
    const bool bMissingText = rLine.find("missing locale id") != std::string::npos;
    if (bError || bAssertion || bWarning || bMissingText) aProblems.push_back(rLine);
  }
  return aProblems;
}

namespace {

std::string Listed(const std::vector<std::string>& a_rItems)
{
  std::string oList;
  for (const std::string& rItem : a_rItems) oList += (oList.empty() ? "" : ", ") + rItem;
  return "(" + oList + ")";
}

// Each result is cut from its tag on, so whatever the log puts before the tag on that line does
// not count as a difference between two runs.
std::vector<std::string> MiniGameResults(const RunResult& a_rRun)
{
  std::vector<std::string> aResults;
  for (const std::string& rLine : a_rRun.aLogLines)
    if (const size_t uiAt = rLine.find("[minigame] result: "); uiAt != std::string::npos) aResults.push_back(rLine.substr(uiAt));
  return aResults;
}

}  // namespace

// Both lists are compared whole, so order and repeats matter. An empty answer means the two runs
// agree; otherwise there is one message for the states, one for the results, or both.
std::vector<std::string> SameGameFailures(const RunResult& a_rFirst, const RunResult& a_rOther)
{
  std::vector<std::string> aFailures;
  if (a_rOther.aStates != a_rFirst.aStates)
    aFailures.push_back("it passed the states " + Listed(a_rOther.aStates) + ", the first run " + Listed(a_rFirst.aStates));
  const std::vector<std::string> aFirstResults = MiniGameResults(a_rFirst), aOtherResults = MiniGameResults(a_rOther);
  if (aOtherResults != aFirstResults)
    aFailures.push_back("its mini-game results " + Listed(aOtherResults) + ", the first run's " + Listed(aFirstResults));
  return aFailures;
}

const std::string& SharedDataFolder()
{
  static const std::string s_oFolder = DEMO_WORLD_DATA;
  return s_oFolder;
}

void LinkDemoWorld(const std::string& a_rFolder)
{
  // The marker, then the files it lists.
  std::ifstream oMarker(SharedDataFolder() + "/DemoWorld.txt");
  // A failed ASSERT_TRUE marks the test as failed and returns from this function only. The caller
  // goes on with a folder that holds no links. The macro also needs a function that returns void.
  ASSERT_TRUE(oMarker) << "no demo world in " << SharedDataFolder();
  std::filesystem::create_directories(a_rFolder + "/Data");
  // DataFiles later reads the marker through this link. The call throws if the link exists
  // already, so a folder can be filled only once.
  std::filesystem::create_symlink(SharedDataFolder() + "/DemoWorld.txt", a_rFolder + "/Data/DemoWorld.txt");
  std::string oLine;
  // The first line is read and not used; the file entries start at the second.
  std::getline(oMarker, oLine);
  while (std::getline(oMarker, oLine))
  {
    if (oLine.compare(0, 5, "Data/") != 0) continue;
    const std::filesystem::path oLink = a_rFolder + "/" + oLine;
    std::filesystem::create_directories(oLink.parent_path());
    // The shared folder itself stands for "Data", so the five characters "Data/" are dropped from
    // the target: Data/Maps/a.bin in the game folder links to Maps/a.bin in the shared one.
    std::filesystem::create_symlink(SharedDataFolder() + "/" + oLine.substr(5), oLink);
  }
}

void CutDataFile(const std::string& a_rFolder, const std::string& a_rFile, uintmax_t a_uiBytes)
{
  const std::string oPath = a_rFolder + "/" + a_rFile;
  // The link has to go first. Resizing through it would cut the shared file that other runs use,
  // and copy_file refuses a target that exists.
  std::filesystem::remove(oPath);
  // a_rFile must begin with "Data/", since its first five characters are dropped unchecked.
  std::filesystem::copy_file(SharedDataFolder() + "/" + a_rFile.substr(5), oPath);
  // A size above that of the file lengthens it with zero bytes instead of cutting it.
  std::filesystem::resize_file(oPath, a_uiBytes);
}

void LinkDataFile(const std::string& a_rFolder, const std::string& a_rFile)
{
  const std::string oPath = a_rFolder + "/" + a_rFile;
  // Removes whatever stands there, a cut copy or a link, and does not mind if nothing does.
  std::filesystem::remove(oPath);
  std::filesystem::create_symlink(SharedDataFolder() + "/" + a_rFile.substr(5), oPath);
}

DemoFolder::DemoFolder()
{
  LinkDemoWorld(Path());
}

void DemoFolder::UseDisplay(int a_iWidth, int a_iHeight) const
{
  std::filesystem::create_directories(Path() + "/config/pastrel");
  char szValues[64];
  // The values are written as eight hexadecimal digits: 800 becomes dword:00000320 and 600 becomes
  // dword:00000258.
  snprintf(szValues, sizeof(szValues), "\"Width\"=dword:%08x\n\"Height\"=dword:%08x\n", unsigned(a_iWidth), unsigned(a_iHeight));
  // Opening the stream empties the file, so other settings in it are lost. The path lies under the
  // folder GameCommand passes as XDG_CONFIG_HOME. CopyGameFilesFrom replaces the whole config
  // folder if the other one has it, so a display wanted here must be set after that call.
  std::ofstream(Path() + "/config/pastrel/registry.txt") << "[HKEY_CURRENT_USER\\Software\\Qorvant\\Pastrel]\n" << szValues;
}

void DemoFolder::CopyGameFilesFrom(const DemoFolder& a_rOther) const
{
  std::error_code oError;
  for (const auto& rEntry : std::filesystem::directory_iterator(a_rOther.Path(), oError))
  {
    const std::string oName = rEntry.path().filename().string();
    if (oName == "Data" || oName == "Logs" || oName == "runtime") continue;
    const std::filesystem::path oTo = std::filesystem::path(Path()) / oName;
    // The old entry is removed first, as copying onto files that exist would be an error. Entries
    // the other folder lacks stay untouched.
    std::filesystem::remove_all(oTo, oError);
    std::filesystem::copy(rEntry.path(), oTo, std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks, oError);
    // The copy sets oError anew, so an error left by the removal is not reported here. The failure
    // is not fatal, and the next entries are still copied.
    if (oError) ADD_FAILURE() << "cannot copy " << rEntry.path() << ": " << oError.message();
  }
}

// Entries are returned as the marker has them, without the "Data/" test LinkDemoWorld makes. A
// folder without a marker gives an empty list.
std::vector<std::string> DemoFolder::DataFiles() const
{
  std::vector<std::string> aFiles;
  std::ifstream oMarker(Path() + "/Data/DemoWorld.txt");
  std::string oLine;
  std::getline(oMarker, oLine);
  while (std::getline(oMarker, oLine))
    if (!oLine.empty()) aFiles.push_back(oLine);
  return aFiles;
}

RunResult DemoFolder::Run(const std::vector<std::string>& a_rArguments, int a_iFrames, Backend a_eBackend, int a_iTimeOutSeconds,
                          const std::vector<std::string>& a_rEnvironment) const
{
  return RunGame(Path(), a_rArguments, a_iFrames, a_eBackend, a_iTimeOutSeconds, a_rEnvironment);
}

// The order of the result is fixed by env: its option, then the variables, then the program and
// the program's arguments. Since -C changes the folder before the game reads the variables,
// a_rFolder should be an absolute path.
std::vector<std::string> GameCommand(const std::string& a_rFolder, const std::string& a_rWorkFolder, const std::vector<std::string>& a_rArguments,
                                     int a_iFrames, Backend a_eBackend)
{
  std::error_code oError;
  std::filesystem::create_directories(a_rFolder + "/runtime");
  // The XDG base directory standard wants the runtime folder open to its owner alone, so the
  // permissions are replaced, not added to.
  std::filesystem::permissions(a_rFolder + "/runtime", std::filesystem::perms::owner_all, oError);
  // The game, SDL and Mesa (its shader cache) write only inside the run's
  // folder, whatever the caller's environment holds.
  for (const char* szFolder : {"/home", "/cache", "/state", "/tmp"}) std::filesystem::create_directories(a_rFolder + szFolder, oError);
  // Through env, which runs the game in its folder with these variables.
  std::vector<std::string> aCommand = {"-C", a_rWorkFolder, "XDG_RUNTIME_DIR=" + a_rFolder + "/runtime", "XDG_CONFIG_HOME=" + a_rFolder + "/config",
                                       "XDG_DATA_HOME=" + a_rFolder + "/data-home", "XDG_CACHE_HOME=" + a_rFolder + "/cache",
                                       "XDG_STATE_HOME=" + a_rFolder + "/state", "HOME=" + a_rFolder + "/home", "TMPDIR=" + a_rFolder + "/tmp",
                                       "PASTREL_CLOSE_AFTER_FRAMES=" + std::to_string(a_iFrames),
                                       // The fixed frame time also clocks the silent sound output
                                       // (scenes keep in step with their voice).
                                       "PASTREL_FIXED_FRAME_TIME=0.033333335", "PASTREL_RANDOM_SEED=1"};
  if (a_eBackend == Backend::OpenGL)
  {
    aCommand.push_back("SDL_VIDEODRIVER=offscreen");
    aCommand.push_back("VORLEN_D3D8_BACKEND=opengl");
    // Mesa's software renderer draws on as many threads as the test may use
    // processors (else on as many as the machine has).
    aCommand.push_back("LP_NUM_THREADS=" + std::to_string(UsableProcessors()));
  }
  else
  {
    // SDL's dummy driver opens no real window, which is enough when the drawing is only recorded.
    aCommand.push_back("SDL_VIDEODRIVER=dummy");
    aCommand.push_back("VORLEN_D3D8_BACKEND=record");
  }
  // RunGame searches for exactly this element to put further variables before it.
  aCommand.push_back(PASTREL_EXECUTABLE);
  aCommand.push_back("-noassertdialog");
  aCommand.insert(aCommand.end(), a_rArguments.begin(), a_rArguments.end());
  return aCommand;
}

RunResult RunGame(const std::string& a_rFolder, const std::vector<std::string>& a_rArguments, int a_iFrames, Backend a_eBackend, int a_iTimeOutSeconds,
                  const std::vector<std::string>& a_rEnvironment)
{
  // Each run writes a log of its own.
  std::error_code oError;
  // With the old logs gone, a file found after the run was written by it.
  std::filesystem::remove_all(a_rFolder + "/Logs", oError);
  RunResult oRun;
  // Given to env last, just before the game, so that they win over the
  // test's own (a script's fixed frame time over the standard one).
  std::vector<std::string> aCommand = GameCommand(a_rFolder, a_rFolder, a_rArguments, a_iFrames, a_eBackend);
  const auto itGame = std::find(aCommand.begin(), aCommand.end(), std::string(PASTREL_EXECUTABLE));
  aCommand.insert(itGame, a_rEnvironment.begin(), a_rEnvironment.end());
  // The log is read whatever the outcome, so a run that was stopped still yields the marks and
  // states it had logged.
  oRun.oProcess = gametest::RunProgram("/usr/bin/env", aCommand, {}, a_iTimeOutSeconds);
  ReportRunCost(oRun.oProcess, a_eBackend);
  for (const auto& rEntry : std::filesystem::directory_iterator(a_rFolder + "/Logs", oError))
  {
    std::ifstream oFile(rEntry.path(), std::ios::binary);
    std::ostringstream oText;
    oText << oFile.rdbuf();
    oRun.ReadLog(oText.str());
    // One log is enough. Without a Logs folder the loop does not run at all, and the result has no
    // lines, marks or states.
    break;
  }
  return oRun;
}

// Meant to be called once for a result: the text and lines are replaced, but marks and states
// would be added to those already there.
void RunResult::ReadLog(const std::string& a_rLog)
{
  oLog = a_rLog;
  aLogLines = gametest::SplitLines(oLog);
  for (const std::string& rLine : aLogLines)
  {
    ParseMark(rLine, oMarks);
    const size_t uiState = rLine.find("[devstate] ");
    // Lines with the same tag that speak of the frame time are not states. Of the others the rest
    // of the line is kept: "[devstate] ASimState" gives "ASimState".
    if (uiState != std::string::npos && rLine.find("frame time") == std::string::npos) aStates.push_back(rLine.substr(uiState + strlen("[devstate] ")));
  }
}

bool ReadCapture(const std::string& a_rFolder, int a_iNumber, int a_iFactor, testsupport::TImage* a_pImage)
{
  std::ifstream oFile(a_rFolder + "/Data/Screenshots/devshot" + std::to_string(a_iNumber) + ".tga", std::ios::binary);
  std::vector<uint8_t> aBytes((std::istreambuf_iterator<char>(oFile)), std::istreambuf_iterator<char>());
  // Only uncompressed true-colour TGA (type 2) with 32 bits a pixel is read. A missing file gives
  // no bytes and ends here too. On failure the caller's image is left as it was.
  if (aBytes.size() < 18 || aBytes[2] != 2 || aBytes[16] != 32) return false;
  // Sizes are stored low byte first: 0x20, 0x03 is 0x0320, a width of 800.
  const int iWidth = aBytes[12] | (aBytes[13] << 8), iHeight = aBytes[14] | (aBytes[15] << 8);
  const bool bTopFirst = (aBytes[17] & 0x20) != 0;
  // The first header byte gives the length of an optional text between the 18 header bytes and the
  // pixels.
  const size_t uiPixels = 18 + size_t(aBytes[0]);
  // The factor is tested before it divides. It must go into both sizes evenly: 800 x 600 by 4
  // gives 200 x 150, by 7 it is refused. A file cut short is refused as well.
  if (a_iFactor < 1 || iWidth % a_iFactor || iHeight % a_iFactor || aBytes.size() < uiPixels + size_t(iWidth) * iHeight * 4) return false;
  a_pImage->iWidth = iWidth / a_iFactor;
  a_pImage->iHeight = iHeight / a_iFactor;
  a_pImage->aPixels.assign(size_t(a_pImage->iWidth) * a_pImage->iHeight, 0);
  for (int y = 0; y < a_pImage->iHeight; y++)
    for (int x = 0; x < a_pImage->iWidth; x++)
    {
      // Blue, green, red: the average of the block, opaque.
      unsigned int auiSum[3] = {0, 0, 0};
      for (int dy = 0; dy < a_iFactor; dy++)
        for (int dx = 0; dx < a_iFactor; dx++)
        {
          const int iRow = y * a_iFactor + dy;
          // Without the flag the file starts with the bottom row: at a height of 600, row 0 of the
          // picture is row 599 of the file.
          const int iFileRow = bTopFirst ? iRow : iHeight - 1 - iRow;
          const uint8_t* pPixel = &aBytes[uiPixels + (size_t(iFileRow) * iWidth + size_t(x * a_iFactor + dx)) * 4];
          for (int c = 0; c < 3; c++) auiSum[c] += pPixel[c];
        }
      const unsigned int uiCount = unsigned(a_iFactor * a_iFactor);
      // Packed as alpha, red, green, blue from the top byte down, while the file has blue first.
      // The file's own alpha is ignored. The division rounds down: a block summing to 41 over 4
      // pixels gives 10.
      a_pImage->aPixels[size_t(y) * a_pImage->iWidth + x] =
          0xFF000000u | ((auiSum[2] / uiCount) << 16) | ((auiSum[1] / uiCount) << 8) | (auiSum[0] / uiCount);
    }
  return true;
}

}  // namespace demorun
