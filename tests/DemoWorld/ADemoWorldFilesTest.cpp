// The demo world's files: the generator writes only its own folder, and
// every file the game reads, cut short, makes the game report that file
// and go on to its end.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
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
  // Small: a few megabytes.
  EXPECT_LT(uiBytes, 8u * 1024u * 1024u);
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

TEST(DemoWorldFiles, EveryFileCutShortIsReportedAndTheGameGoesOn)
{
  DemoFolder oFolder;
  const std::vector<std::string> aArguments = {"-simstate"};
  constexpr int kFrames = 90;
  const RunResult oIntact = oFolder.Run(aArguments, kFrames);
  ASSERT_EQ(oIntact.oProcess.m_iExitCode, 0) << oIntact.oProcess.m_oOutput;
  ASSERT_TRUE(oIntact.Problems().empty()) << oIntact.Problems().front();
  const std::set<std::string> oOpened = OpenedFiles(oIntact);

  // Each file the game reads.
  std::vector<std::string> aFiles;
  for (const std::string& rFile : oFolder.DataFiles())
    if (oOpened.count(Lower(rFile)))
      aFiles.push_back(rFile);
    else
      printf("not read in this run: %s\n", rFile.c_str());
  EXPECT_GT(aFiles.size(), 40u);

  for (const CutResult& rCut : RunWithEachFileCut(oFolder.Path(), aFiles, aArguments, kFrames, 4))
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

}  // namespace demorun_files
