/*
 * Exercises the engine's start and stop together with its log: the lines written to file and
 * emitter, the change of log file, the trimming of old logs and a few helpers that work without an
 * engine. The fixture creates a Logs folder, and Create and Destroy bracket the engine's life
 * inside a test. Tests that inspect the default log mostly take its name while the engine runs,
 * destroy the engine and then read the file, because the closing count lines are expected there.
 * Paths are relative to the current folder, which the temporary folder member sets up.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "File/TFileManager.h"
#include "File/TLogFile.h"
#include "File/TMemFile.h"
#include "File/TNullFile.h"
#include "Vorlen/TKernelInterface.h"
#include "Vorlen/TListener.h"
#include "Vorlen/TSystemManager.h"
#include "Vorlen/TUtil.h"
#include "Win32/Win32Layer.h"
#include "support/TAssertCounter.h"
#include "support/TTempFolder.h"
#include "support/TTextShape.h"

using namespace Vorlen;
using testsupport::MatchesShape;
using testsupport::TTempFolder;

namespace {

// Splits at newlines and drops them. An empty line in the middle stays as an empty entry, while a
// newline at the very end adds none, so the line counts in the tests match what was written.
std::vector<std::string> Lines(const std::string& a_rText)
{
  std::vector<std::string> oLines;
  std::istringstream oStream(a_rText);
  for (std::string oLine; std::getline(oStream, oLine);) oLines.push_back(oLine);
  return oLines;
}

// Lists files and folders alike, one level deep. The set removes any dependence on listing order,
// and a folder that does not exist makes the iterator throw.
std::set<std::string> FolderNames(const char* a_szFolder)
{
  std::set<std::string> oNames;
  for (const auto& rEntry : std::filesystem::directory_iterator(a_szFolder)) oNames.insert(rEntry.path().filename().string());
  return oNames;
}

// The one log file of "pastrel" in Logs.
std::string LogName()
{
  // Date and time have a fixed width in the name, so the greatest matching name is the newest log,
  // even when older logs lie beside it. Without a match the result is an empty string.
  std::string oFound;
  for (const std::string& rName : FolderNames("Logs"))
    if (MatchesShape(rName, "pastrel_########_##_##_##.log") && rName > oFound) oFound = rName;
  return oFound;
}

// Collects what the log emitter sends. The three vectors grow together, so one index describes one
// event, and each text is copied and can be checked after the engine is gone.
struct TEventRecord
{
  std::vector<std::string> oTexts;
  std::vector<TUtil::LogType> oTypes;
  std::vector<TLogFile*> oFiles;

  static TBOOL OnLog(TEventRecord* a_pRecord, TUtil*, TUtil::LogEvent* a_pEvent)
  {
    a_pRecord->oTexts.emplace_back(a_pEvent->m_szString);
    a_pRecord->oTypes.push_back(a_pEvent->m_eType);
    a_pRecord->oFiles.push_back(a_pEvent->m_pLogFile);
    return TTRUE;
  }
};

// The temporary folder is a member, so it exists before SetUp makes Logs in it and goes only after
// TearDown has destroyed the engine that may hold a file open there.
class TUtilTest : public testing::Test
{
protected:
  void SetUp() override { TTempFolder::MakeFolder("Logs"); }

  void Create()
  {
    TUtil::VORLENParams oParams;
    oParams.szCommandLine = "pastrel.exe -test";
    oParams.szName = "pastrel";
    // A failed assertion leaves Create at once, before the flag is set, so Destroy does not take
    // down an engine that was not created.
    ASSERT_TRUE(TUtil::VorlenCreate(oParams));
    m_bCreated = true;
  }

  // The flag lets a test destroy the engine early to read its log, after which the call from
  // TearDown does nothing.
  void Destroy()
  {
    if (m_bCreated) TUtil::VorlenDestroy();
    m_bCreated = false;
  }

  void TearDown() override { Destroy(); }

  TTempFolder m_oFolder;
  bool m_bCreated = false;
};

}  // namespace

// The register starts at zero and is inverted at the end, so empty input gives the inverse of
// zero, 0xFFFFFFFF. The common CRC-32, as in zlib, starts from all ones and gives 0 there, so the
// two are not interchangeable.
TEST(TUtilCRC, StartsAtZeroAndInvertsAtTheEnd)
{
  EXPECT_EQ(TUtil::CRC32("abc", 3), 0x359A672Fu);
  EXPECT_EQ(TUtil::CRC32("", 0), 0xFFFFFFFFu);
  // Initialising again must leave the results as they were.
  TUtil::CRCInitialise();
  EXPECT_EQ(TUtil::CRC32("abc", 3), 0x359A672Fu);
}

TEST(TUtilLog, LevelNamesAndLoggingWithoutAnEngine)
{
  EXPECT_STREQ(TUtil::LogTypeToString(TUtil::LogType_Info), "Info");
  EXPECT_STREQ(TUtil::LogTypeToString(TUtil::LogType_Critical), "Critical");
  EXPECT_STREQ(TUtil::LogTypeToString(TUtil::LogType(4)), "UNKNOWN");
  EXPECT_STREQ(TUtil::LogTypeToString(TUtil::LogType(-1)), "UNKNOWN");
  // The calls below are only meaningful with no engine alive: they must return quietly, and the
  // current log file is null.
  ASSERT_FALSE(TUtil::IsSingletonCreated());
  TUtil::Log("nobody hears %d", 1);
  TUtil::Log(TUtil::LogType_Error, "nobody hears");
  TUtil::LogConsole("nobody hears");
  TUtil::LogUp();
  EXPECT_EQ(TUtil::GetCurrentLogFile(), nullptr);
}

TEST(TUtilLog, LogFileNamesUseUTC)
{
  // 2026-12-12 11:55:58 UTC
  char szName[256];
  TUtil::MakeLogFileName(szName, sizeof(szName), "pastrel", 1797076558);
  EXPECT_STREQ(szName, "Logs\\pastrel_20261212_11_55_58.log");
  // Time zero must give midnight of 1 January 1970. A conversion to local time would shift it in
  // any zone away from UTC.
  TUtil::MakeLogFileName(szName, sizeof(szName), "vorlen", 0);
  EXPECT_STREQ(szName, "Logs\\vorlen_19700101_00_00_00.log");
  EXPECT_TRUE(MatchesShape(TUtil::GetTime(), "??? ??? ?# ##:##:## ####")) << TUtil::GetTime();
}

TEST_F(TUtilTest, CreationBuildsTheEngineAndDestructionTakesItDown)
{
  TTempFolder::MakeFolder("Data");
  TTempFolder::WriteFile("Data/a.kvz", "kvz");
  // The log name has a resolution of one second and creation may cross into the next, so the clock
  // is read on both sides and a name from any second between them is accepted.
  const TINT64 iBefore = TINT64(time(nullptr));
  Create();
  const TINT64 iAfter = TINT64(time(nullptr));

  EXPECT_STREQ(TUtil::GetVorlenParameters().szName, "pastrel");
  EXPECT_STREQ(TUtil::GetVorlenParameters().szLogLabel1, "Vorlen");
  EXPECT_STREQ(TUtil::GetVorlenParameters().szLogLabel2, "Kernel");
  EXPECT_NE(g_oSystemManager.GetScheduler(), nullptr);
  EXPECT_TRUE(TKernelInterface::IsSingletonCreated());
  ASSERT_NE(TFileManager::GetSingleton(), nullptr);
  EXPECT_STREQ(TFileManager::GetSingleton()->GetSystemPath(), "local");
  EXPECT_EQ(TUtil::GetTPStringPool(), nullptr);
  ASSERT_NE(TUtil::GetCurrentLogFile(), nullptr);
  EXPECT_TRUE(TUtil::GetCurrentLogFile()->IsOpen());

  // The files of the engine.
  for (const char* szName : {"local:Data/a.kvz", "Data/a.kvz"})
  {
    // A name without a prefix must reach the same "local" file system as one that spells it out.
    TFile* pFile = TFile::Create(szName, TFILEMODE_READ);
    ASSERT_NE(pFile, nullptr) << szName;
    EXPECT_STREQ(pFile->GetFileSystem()->GetName(), "local");
    pFile->Destroy();
  }
  // The null file system hands out a file even for a name that does not exist on disk.
  TFile* pNull = TFile::Create("null:x", TFILEMODE_READ);
  EXPECT_NE(dynamic_cast<TNullFile*>(pNull), nullptr);
  pNull->Destroy();
  // The name differs in letter case from Data/a.kvz, and the memory file must still hold its three
  // bytes, "kvz".
  TFile* pMem = TFile::Create("mem:data/A.kvz", TFILEMODE_READ);
  ASSERT_NE(dynamic_cast<TMemFile*>(pMem), nullptr);
  EXPECT_EQ(pMem->GetSize(), 3u);
  pMem->Destroy();

  // The log file is named after the creation time in UTC.
  const std::string oName = LogName();
  std::set<std::string> oExpected;
  for (TINT64 iTime = iBefore; iTime <= iAfter; iTime++)
  {
    char szName[256];
    TUtil::MakeLogFileName(szName, sizeof(szName), "pastrel", iTime);
    // Skips the five characters of "Logs\", since LogName returns the bare file name.
    oExpected.insert(szName + 5);
  }
  EXPECT_EQ(oExpected.count(oName), 1u) << oName;

  Destroy();
  EXPECT_FALSE(TUtil::IsSingletonCreated());
  EXPECT_EQ(TFileManager::GetSingleton(), nullptr);
  EXPECT_FALSE(TKernelInterface::IsSingletonCreated());
  EXPECT_EQ(g_oSystemManager.GetScheduler(), nullptr);
  {
    // With the engine gone, asking for the pool returns null and also raises an assertion, so the
    // counter has to be in place before the call.
    testsupport::TAssertCounter oCounter;
    EXPECT_EQ(TUtil::GetTPStringPool(), nullptr);
    EXPECT_TRUE(oCounter.Saw("ms_poStringPool != TNULL"));
  }

  const std::vector<std::string> oLines = Lines(TTempFolder::ReadFile("Logs/" + oName));
  // Two opening lines and four level counts make up the log of an engine that logged nothing.
  ASSERT_EQ(oLines.size(), 6u);
  // A search limited to position 0 tests for a prefix, which leaves the varying time at the end of
  // the line unchecked.
  EXPECT_EQ(oLines[0].rfind("Log created [Logs\\" + oName + "]:[Vorlen 2.0]: ", 0), 0u) << oLines[0];
  EXPECT_EQ(oLines[1].rfind("Compilation: ", 0), 0u);
  EXPECT_EQ(oLines[2], "Info count = 0");
  EXPECT_EQ(oLines[5], "Critical count = 0");
}

TEST_F(TUtilTest, LinesGoToTheFileAndTheEmitterUnchanged)
{
  Create();
  TEventRecord oRecord;
  TListener<TEventRecord, TUtil, TUtil::LogEvent> oListener;
  oListener.Connect(TUtil::GetLogEmitter(), &oRecord, &TEventRecord::OnLog, 0);

  // This text brings its own newline and the file adds another, which is why an empty line follows
  // it in the file.
  TUtil::Log("Starting %s...\n", "Pastrel");
  TUtil::LogUp();
  TUtil::Log(TUtil::LogType_Warning, "100%s sure", "%");
  // With the call above this makes 33 steps up, but the file shows only 30 tabs: the indent has a
  // ceiling. The 40 steps down that follow must stop at zero, so the critical line has no tab.
  for (int i = 0; i < 32; i++) TUtil::LogUp();
  TUtil::Log(TUtil::LogType_Error, "deep");
  for (int i = 0; i < 40; i++) TUtil::LogDown();
  TUtil::Log(TUtil::LogType_Critical, "%d%%", 5);
  // Longer texts are cut to 2047 characters.
  TUtil::Log("%s", std::string(3000, 'x').c_str());
  TLogFile* pFile = TUtil::GetCurrentLogFile();
  const std::string oName = LogName();
  Destroy();

  EXPECT_EQ(oRecord.oTexts.size(), 5u);
  // Listeners get the formatted text alone. The running number, level name and tabs belong to the
  // file.
  EXPECT_EQ(oRecord.oTexts[0], "Starting Pastrel...\n");
  EXPECT_EQ(oRecord.oTexts[1], "100% sure");
  EXPECT_EQ(oRecord.oTexts[3], "5%");
  EXPECT_EQ(oRecord.oTexts[4], std::string(2047, 'x'));
  EXPECT_EQ(oRecord.oTypes, (std::vector<TUtil::LogType>{TUtil::LogType_Info, TUtil::LogType_Warning, TUtil::LogType_Error,
                                                           TUtil::LogType_Critical, TUtil::LogType_Info}));
  // The log file is already gone here, so the saved pointer is only compared, not followed.
  EXPECT_EQ(oRecord.oFiles[0], pFile);

  const std::vector<std::string> oLines = Lines(TTempFolder::ReadFile("Logs/" + oName));
  // Two opening lines, five messages, the empty line from the first message's own newline and four
  // counts: 2 + 5 + 1 + 4 = 12.
  ASSERT_EQ(oLines.size(), 12u);
  EXPECT_EQ(oLines[2], "0 [Info]: Starting Pastrel...");
  EXPECT_EQ(oLines[3], "");
  EXPECT_EQ(oLines[4], "1 [Warning]: \t100% sure");
  EXPECT_EQ(oLines[5], "2 [Error]: " + std::string(30, '\t') + "deep");
  EXPECT_EQ(oLines[6], "3 [Critical]: 5%");
  EXPECT_EQ(oLines[7], "4 [Info]: " + std::string(2047, 'x'));
  EXPECT_EQ(oLines[8], "Info count = 2");
  EXPECT_EQ(oLines[9], "Warning count = 1");
  EXPECT_EQ(oLines[10], "Error count = 1");
  EXPECT_EQ(oLines[11], "Critical count = 1");
}

TEST_F(TUtilTest, ChangingTheLogFile)
{
  Create();
  TLogFile oOther;
  ASSERT_EQ(oOther.Create("Logs\\other.log", "mod", TFALSE), TLogFile::Error_Ok);
  TUtil::LogSet(&oOther);
  EXPECT_EQ(TUtil::GetCurrentLogFile(), &oOther);
  TUtil::Log("to the other");
  // Passing null closes the other file and makes the default one current again, without reopening
  // it.
  TUtil::LogSet(TNULL);
  EXPECT_FALSE(oOther.IsOpen());
  // The default file was closed by the first change: lines are dropped now.
  TLogFile* pDefault = TUtil::GetCurrentLogFile();
  ASSERT_NE(pDefault, nullptr);
  EXPECT_FALSE(pDefault->IsOpen());
  TUtil::Log("dropped");
  const std::string oName = LogName();
  Destroy();

  const std::string oDefault = TTempFolder::ReadFile("Logs/" + oName);
  // The notice goes to the file being left, before the switch. The other file gets one too when it
  // is replaced in turn.
  EXPECT_NE(oDefault.find("0 [Info]: Changing log file."), std::string::npos);
  EXPECT_EQ(oDefault.find("dropped"), std::string::npos);
  const std::string oText = TTempFolder::ReadFile("Logs/other.log");
  EXPECT_NE(oText.find("to the other"), std::string::npos);
  EXPECT_NE(oText.find("Changing log file."), std::string::npos);
}

TEST_F(TUtilTest, WithoutALogsFolderNothingIsWrittenAnywhere)
{
  // This removes only an empty folder, which Logs is, because the engine has not been started yet.
  std::filesystem::remove("Logs");
  Create();
  TUtil::Log("lost");
  EXPECT_FALSE(TUtil::GetCurrentLogFile()->IsOpen());
  Destroy();
  // The engine must start without Logs, and must neither recreate the folder nor put the log
  // somewhere else.
  EXPECT_TRUE(FolderNames(".").empty());
}

TEST_F(TUtilTest, AFileOpenedWithoutAccessLogsAWarning)
{
  TTempFolder::WriteFile("x.bin", "x");
  Create();
  // Mode 0 asks for neither reading nor writing. The file is created all the same, and the warning
  // is message number 0 of the log.
  TFile* pFile = TFile::Create("x.bin", 0);
  ASSERT_NE(pFile, nullptr);
  pFile->Destroy();
  const std::string oName = LogName();
  Destroy();
  EXPECT_NE(TTempFolder::ReadFile("Logs/" + oName).find("0 [Warning]: WARNING: File created with no access mode, assuming WRITEONLY\n"),
            std::string::npos);
}

// The platform layers' lines about refused files are the log's warnings
// while the log exists.
TEST_F(TUtilTest, ThePlatformsLinesAboutRefusedFilesAreWarnings)
{
  Create();
  Win32Layer::Notice("[registry] %s: refused", "registry.txt");
  const std::string oName = LogName();
  Destroy();
  // Capturing begins after the engine is gone, when notices go to the standard error stream
  // instead of the log.
  testing::internal::CaptureStderr();
  Win32Layer::Notice("after the log");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "after the log\n");
  EXPECT_NE(TTempFolder::ReadFile("Logs/" + oName).find("0 [Warning]: [registry] registry.txt: refused\n"), std::string::npos);
}

TEST_F(TUtilTest, TrimmingKeepsTheNewestNineOfThisProgramsLogsOnly)
{
  std::vector<std::string> oOwn;
  for (int i = 0; i < 12; i++)
  {
    char szName[64];
    snprintf(szName, sizeof(szName), "pastrel_2025%02d01_10_00_00.log", i + 1);
    oOwn.push_back(szName);
    TTempFolder::WriteFile(std::string("Logs/") + szName, "old");
  }
  const std::vector<std::string> oOthers = {"other_20250101_10_00_00.log", "pastrel_extra_20250101_10_00_00.log", "pastrel_notes.log",
                                            "pastrel_20250101_10_00_00.txt", "readme.txt"};
  for (const std::string& rName : oOthers) TTempFolder::WriteFile("Logs/" + rName, "other");
  // A folder whose name fits the pattern, with a date older than all the logs, must survive the
  // trimming.
  TTempFolder::MakeFolder("Logs/pastrel_20240101_10_00_00.log");
  // Logs of the current folder are never the program's to delete.
  TTempFolder::WriteFile("pastrel_20200101_10_00_00.log", "cwd");
  TTempFolder::WriteFile("a.log", "cwd");

  Create();
  // LogName takes the greatest name, so the clock has to be later than the last made-up log, 1
  // December 2025.
  const std::string oNew = LogName();
  Destroy();

  // Twelve logs less the three oldest leave nine, April to December. The new log comes on top of
  // them.
  std::set<std::string> oExpected(oOwn.begin() + 3, oOwn.end());
  oExpected.insert(oOthers.begin(), oOthers.end());
  oExpected.insert("pastrel_20240101_10_00_00.log");
  oExpected.insert(oNew);
  EXPECT_EQ(FolderNames("Logs"), oExpected);
  EXPECT_EQ(FolderNames("."), (std::set<std::string>{"Logs", "a.log", "pastrel_20200101_10_00_00.log"}));

  // Trimming runs again at each creation: the oldest goes. (A start in the
  // same second replaces the log of the one before.)
  Create();
  const std::string oNewer = LogName();
  Destroy();
  // Ten logs stand before this start, nine old and one new. Keeping nine removes the one at index
  // 3, April's.
  oExpected.erase(oOwn[3]);
  oExpected.insert(oNewer);
  EXPECT_EQ(FolderNames("Logs"), oExpected);
}

TEST_F(TUtilTest, TrimLogDeletesTheFirstListedInThePatternsFolder)
{
  TTempFolder::MakeFolder("Logs/Old");
  for (const char* szName : {"c.log", "a.log", "B.log", "d.log"}) TTempFolder::WriteFile(std::string("Logs/Old/") + szName, "x");
  TTempFolder::WriteFile("a.log", "cwd");
  // Four files with two to keep: a.log and B.log come first in the listing and go. Folder names
  // match without regard to letter case, and the a.log of the current folder stays, because
  // deletion happens in the pattern's folder.
  TUtil::TrimLog("logs\\old\\*.log", 2);
  EXPECT_EQ(FolderNames("Logs/Old"), (std::set<std::string>{"c.log", "d.log"}));
  EXPECT_TRUE(TTempFolder::Exists("a.log"));
  // Two files are left, which is within the limit, so nothing more goes. A missing folder is
  // accepted without effect.
  TUtil::TrimLog("logs\\old\\*.log", 2);
  TUtil::TrimLog("logs\\missing\\*.log", 0);
  EXPECT_EQ(FolderNames("Logs/Old").size(), 2u);
}

TEST_F(TUtilTest, ThePooledStringSlot)
{
  Create();
  // A marker value that the test only compares. Setting the slot returns the previous content, and
  // the last call empties it again before the engine is destroyed.
  TPString8Pool* pPool = reinterpret_cast<TPString8Pool*>(0x1000);
  EXPECT_EQ(TUtil::SetTPStringPool(pPool), nullptr);
  EXPECT_EQ(TUtil::GetTPStringPool(), pPool);
  EXPECT_EQ(TUtil::SetTPStringPool(nullptr), pPool);
}
