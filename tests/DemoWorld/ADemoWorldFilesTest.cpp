// The demo world's files: the generator writes only its own folder, and
// every file the game reads, cut short, makes the game report that file
// and go on to its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <thread>

#include "DemoWorld/DemoRunSupport.h"

namespace demorun_files {

using namespace demorun;

TEST(DemoWorldFiles, TheGeneratorRewritesItsOwnFolderAndRefusesAnyOther)
{
  testsupport::TTempFolder oFolder;
  // Someone else's data: refused, untouched.
  testsupport::TTempFolder::MakeFolder("Data");
  testsupport::TTempFolder::WriteFile("Data/notes.txt", "mine");
  gametest::ChildResult oRefused = gametest::RunProgram(DEMO_WORLD_EXECUTABLE, {oFolder.Path()}, {});
  EXPECT_EQ(oRefused.m_iExitCode, 1) << oRefused.m_oOutput;
  EXPECT_TRUE(oRefused.Has("is not the demo world's own folder")) << oRefused.m_oOutput;
  EXPECT_EQ(testsupport::TTempFolder::ReadFile("Data/notes.txt"), "mine");
  EXPECT_FALSE(testsupport::TTempFolder::Exists("Data/DemoWorld.txt"));

  // Its own output is written again: a file of the game (a screenshot)
  // stays, a damaged data file is mended.
  std::filesystem::remove_all("Data");
  gametest::ChildResult oFirst = gametest::RunProgram(DEMO_WORLD_EXECUTABLE, {oFolder.Path()}, {});
  ASSERT_EQ(oFirst.m_iExitCode, 0) << oFirst.m_oOutput;
  const std::string oLocale = testsupport::TTempFolder::ReadFile("Data/Locale/eng-uk.kvz");
  ASSERT_FALSE(oLocale.empty());
  testsupport::TTempFolder::WriteFile("Data/Locale/eng-uk.kvz", "cut");
  testsupport::TTempFolder::MakeFolder("Data/Screenshots");
  testsupport::TTempFolder::WriteFile("Data/Screenshots/shot0.tga", "picture");
  gametest::ChildResult oSecond = gametest::RunProgram(DEMO_WORLD_EXECUTABLE, {oFolder.Path()}, {});
  EXPECT_EQ(oSecond.m_iExitCode, 0) << oSecond.m_oOutput;
  EXPECT_EQ(testsupport::TTempFolder::ReadFile("Data/Locale/eng-uk.kvz"), oLocale);
  EXPECT_EQ(testsupport::TTempFolder::ReadFile("Data/Screenshots/shot0.tga"), "picture");
}

TEST(DemoWorldFiles, TheSameBytesOnEveryRun)
{
  testsupport::TTempFolder oFolder;
  gametest::ChildResult oList = gametest::RunProgram(DEMO_WORLD_EXECUTABLE, {"--list"}, {});
  ASSERT_EQ(oList.m_iExitCode, 0);
  for (const char* szRun : {"a", "b"})
  {
    testsupport::TTempFolder::MakeFolder(szRun);
    ASSERT_EQ(gametest::RunProgram(DEMO_WORLD_EXECUTABLE, {oFolder.Path() + "/" + szRun}, {}).m_iExitCode, 0);
  }
  size_t uiBytes = 0;
  for (const std::string& rPath : oList.Lines())
  {
    const std::string oA = testsupport::TTempFolder::ReadFile("a/" + rPath);
    EXPECT_EQ(oA, testsupport::TTempFolder::ReadFile("b/" + rPath)) << rPath;
    uiBytes += oA.size();
  }
  // Small: a few megabytes (the start-up pack is a third of it; each
  // mini-game adds its terrain, pack and banks).
  EXPECT_LT(uiBytes, 16u * 1024u * 1024u);
}

// The files an intact run opens, from the file layer's report on standard
// output ("TFile::Create - Created file <path> with mode 1").
std::set<std::string> OpenedFiles(const RunResult& a_rRun)
{
  std::set<std::string> oFiles;
  for (const std::string& rLine : a_rRun.oProcess.Lines("TFile::Create - Created file "))
  {
    const size_t uiMode = rLine.find(" with mode 1");
    if (uiMode == std::string::npos) continue;
    std::string oPath = rLine.substr(0, uiMode);
    for (char& c : oPath) c = c == '\\' ? '/' : char(tolower(c));
    oFiles.insert(oPath);
  }
  return oFiles;
}

std::string Lower(std::string a_oText)
{
  for (char& c : a_oText) c = char(tolower(c));
  return a_oText;
}

// What a run with one file cut short showed.
struct CutResult
{
  std::string oFile;
  RunResult oRun;
};

// Runs the game once for each file, the file cut to half its size, in
// a_iWorkers game folders at once.
std::vector<CutResult> RunWithEachFileCut(const std::string& a_rFolder, const std::vector<std::string>& a_rFiles, const std::vector<std::string>& a_rArguments,
                                          int a_iFrames, int a_iWorkers)
{
  std::vector<CutResult> aResults(a_rFiles.size());
  std::atomic<size_t> uiNext{0};
  auto fnWorker = [&](int a_iWorker) {
    const std::string oWorker = a_rFolder + "/cut" + std::to_string(a_iWorker);
    LinkDemoWorld(oWorker);
    for (size_t i = uiNext++; i < a_rFiles.size(); i = uiNext++)
    {
      CutDataFile(oWorker, a_rFiles[i], std::filesystem::file_size(oWorker + "/" + a_rFiles[i]) / 2);
      aResults[i] = {a_rFiles[i], RunGame(oWorker, a_rArguments, a_iFrames)};
      LinkDataFile(oWorker, a_rFiles[i]);
    }
  };
  std::vector<std::thread> aWorkers;
  for (int w = 0; w < a_iWorkers; w++) aWorkers.emplace_back(fnWorker, w);
  for (std::thread& rWorker : aWorkers) rWorker.join();
  return aResults;
}

// The data files (Data/...) an intact run of a_rArguments reads, in the
// marker's order.
std::vector<std::string> FilesTheGameReads(const DemoFolder& a_rFolder, const std::vector<std::string>& a_rArguments, int a_iFrames)
{
  const RunResult oIntact = a_rFolder.Run(a_rArguments, a_iFrames);
  EXPECT_EQ(oIntact.oProcess.m_iExitCode, 0) << oIntact.oProcess.m_oOutput;
  for (const std::string& rProblem : oIntact.Problems()) ADD_FAILURE() << "intact: " << rProblem;
  const std::set<std::string> oOpened = OpenedFiles(oIntact);
  std::vector<std::string> aFiles;
  for (const std::string& rFile : a_rFolder.DataFiles())
    if (oOpened.count(Lower(rFile)))
      aFiles.push_back(rFile);
    else
      printf("not read in this run: %s\n", rFile.c_str());
  return aFiles;
}

// Folders of many files that one reader reads: a file of each kind stands
// for the others where the game runs slowly (under the sanitizers). In the
// terrain folders a kind is also named by the file's last suffix without its
// digits ("_coll", "_h0", "_loc", none).
struct FilesSharedReaderFolder
{
  const char* szFolder;
  bool bBySuffix;
};
const FilesSharedReaderFolder kFilesSharedReaderFolders[] = {
    {"data/models/", false}, {"data/matlibs/", false}, {"data/modeltypes/", false}, {"data/terrain/", true}};

// The kind of a data file: the file itself unless it lies in a shared
// reader's folder.
std::string FileKind(const std::string& a_rFile)
{
  const std::string oFile = Lower(a_rFile);
  const std::string oExtension = oFile.substr(oFile.rfind('.'));
  for (const FilesSharedReaderFolder& rFolder : kFilesSharedReaderFolders)
  {
    if (oFile.compare(0, strlen(rFolder.szFolder), rFolder.szFolder) != 0) continue;
    if (!rFolder.bBySuffix) return std::string(rFolder.szFolder) + "*" + oExtension;
    const std::string oName = oFile.substr(oFile.rfind('/') + 1, oFile.rfind('.') - oFile.rfind('/') - 1);
    std::string oSuffix = oName.find('_') == std::string::npos ? std::string() : oName.substr(oName.rfind('_'));
    oSuffix.erase(std::remove_if(oSuffix.begin(), oSuffix.end(), [](char c) { return c >= '0' && c <= '9'; }), oSuffix.end());
    return std::string(rFolder.szFolder) + "*" + oSuffix + oExtension;
  }
  return oFile;
}

// The largest file of each kind, in the order of a_rFiles.
std::vector<std::string> OneFileOfEachKind(const std::string& a_rFolder, const std::vector<std::string>& a_rFiles)
{
  std::map<std::string, std::string> oLargest;
  for (const std::string& rFile : a_rFiles)
  {
    std::string& rKept = oLargest[FileKind(rFile)];
    if (rKept.empty() || std::filesystem::file_size(a_rFolder + "/" + rFile) > std::filesystem::file_size(a_rFolder + "/" + rKept)) rKept = rFile;
  }
  std::vector<std::string> aKept;
  for (const std::string& rFile : a_rFiles)
    if (oLargest[FileKind(rFile)] == rFile) aKept.push_back(rFile);
  return aKept;
}

// Every run with a file cut short ended by itself and named the file.
void ExpectEveryCutReported(const std::vector<CutResult>& a_rCuts)
{
  for (const CutResult& rCut : a_rCuts)
  {
    SCOPED_TRACE(rCut.oFile);
    const RunResult& rRun = rCut.oRun;
    EXPECT_TRUE(rRun.oProcess.m_bExited && rRun.oProcess.m_iExitCode == 0) << rRun.oProcess.m_oOutput;
    EXPECT_NE(rRun.oLog.find("Shutting down Pastrel"), std::string::npos) << rRun.oLog;
    // The file's own report names it; an assertion before it belongs to
    // something else (those after it follow from the file's loss).
    std::string oName = rCut.oFile.substr(rCut.oFile.rfind('/') + 1);
    oName = Lower(oName.substr(0, oName.rfind('.')));
    bool bReported = false;
    for (const std::string& rProblem : rRun.Problems())
    {
      bReported = bReported || Lower(rProblem).find(oName) != std::string::npos;
      if (!bReported && rProblem.find("Assertion (") != std::string::npos) ADD_FAILURE() << rProblem;
    }
    EXPECT_TRUE(bReported) << "nothing names " << rCut.oFile << "\n" << rRun.oLog;
  }
}

const std::vector<std::string> kFilesCutArguments = {"-simstate"};
constexpr int kFilesCutFrames = 90;

// Every file the game reads (the plain build).
TEST(DemoWorldFiles, EveryFileCutShortIsReportedAndTheGameGoesOn)
{
  DemoFolder oFolder;
  const std::vector<std::string> aFiles = FilesTheGameReads(oFolder, kFilesCutArguments, kFilesCutFrames);
  EXPECT_GT(aFiles.size(), 40u);
  ExpectEveryCutReported(RunWithEachFileCut(oFolder.Path(), aFiles, kFilesCutArguments, kFilesCutFrames, 4));
}

// A file of every kind the game reads (the sanitizer build, where each run
// is slow): every reader meets a file cut short.
TEST(DemoWorldFiles, AFileOfEveryKindCutShortIsReportedAndTheGameGoesOn)
{
  DemoFolder oFolder;
  const std::vector<std::string> aFiles = OneFileOfEachKind(oFolder.Path(), FilesTheGameReads(oFolder, kFilesCutArguments, kFilesCutFrames));
  EXPECT_GT(aFiles.size(), 30u);
  ExpectEveryCutReported(RunWithEachFileCut(oFolder.Path(), aFiles, kFilesCutArguments, kFilesCutFrames, 4));
}

}  // namespace demorun_files
