/*
 * Checks the text that TLogFile writes, by logging to a file in a temporary folder, closing the
 * log and comparing the file line by line. A finished log has two head lines, the messages and
 * four count lines, and the count lines are written by Close, so tests read the file after that.
 * Lines with a date or time are compared by shape, the others exactly. Level, format settings and
 * message counts belong to the object and not to the file, so they carry over from one call to the
 * next.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "File/TFileManager.h"
#include "File/TLogFile.h"
#include "support/TAssertCounter.h"
#include "support/TTempFolder.h"
#include "support/TTextShape.h"

using namespace Vorlen;
using testsupport::MatchesShape;
using testsupport::TTempFolder;

namespace {

// A line break at the end of the text adds no empty line, so the counts in the tests are counts of
// real lines.
std::vector<std::string> Lines(const std::string& a_rText)
{
  std::vector<std::string> oLines;
  std::istringstream oStream(a_rText);
  for (std::string oLine; std::getline(oStream, oLine);) oLines.push_back(oLine);
  return oLines;
}

class TLogFileTest : public testing::Test
{
protected:
  void SetUp() override
  {
    // The log does not create folders itself, so Logs has to exist before a test opens a file in
    // it.
    TTempFolder::MakeFolder("Logs");
    ASSERT_TRUE(TFileManager::Create());
  }

  void TearDown() override { TFileManager::Destroy(); }

  TTempFolder m_oFolder;
};

}  // namespace

TEST_F(TLogFileTest, HeadLinesMessageLinesAndCountLines)
{
  TLogFile oLog;
  ASSERT_EQ(oLog.Create("Logs\\test.log", "Vorlen 2.0", TFALSE), TLogFile::Error_Ok);
  oLog.SetIndentation(TTRUE);
  oLog.SetShortFormat(TTRUE);
  oLog.Log(TUtil::LogType_Info, "Vorlen", "Kernel", "first %d", 1);
  oLog.LevelUp();
  oLog.LevelUp();
  oLog.Log(TUtil::LogType_Warning, "Vorlen", "Kernel", "second");
  oLog.LevelDown();
  oLog.Log(TUtil::LogType_Error, "Vorlen", "Kernel", "100%% sure");
  // A type outside the known ones is printed as UNKNOWN and takes a line number, but none of the
  // four counts goes up.
  oLog.Log(TUtil::LogType(7), "Vorlen", "Kernel", "odd");
  oLog.SetIndentation(TFALSE);
  oLog.Log(TUtil::LogType_Info, "Vorlen", "Kernel", "flat");
  oLog.SetShortFormat(TFALSE);
  oLog.Log(TUtil::LogType_Critical, "Vorlen", TNULL, "full");
  oLog.SetIndentation(TTRUE);
  oLog.Log(TUtil::LogType_Info, "L1", "L2", "indented");
  oLog.SetShortFormat(TTRUE);
  // Print indents its text but takes no line number: the messages around it are 6 and 7.
  oLog.Print("printed %s\n", "text");
  oLog.Log(TUtil::LogType_Info, "Vorlen", "Kernel", "last");
  // Eight calls to Log, Print left out. The file has 2 + 8 + 1 + 4 = 15 lines.
  EXPECT_EQ(oLog.GetLineCount(), 8);
  oLog.Close();
  EXPECT_FALSE(oLog.IsOpen());

  const std::vector<std::string> oLines = Lines(TTempFolder::ReadFile("Logs/test.log"));
  ASSERT_EQ(oLines.size(), 15u);
  EXPECT_TRUE(MatchesShape(oLines[0], "Log created [Logs\\test.log]:[Vorlen 2.0]: ??? ??? ?# ##:##:## ####")) << oLines[0];
  EXPECT_TRUE(MatchesShape(oLines[1], "Compilation: ??? ??? ?# ##:##:## ####")) << oLines[1];
  EXPECT_EQ(oLines[2], "0 [Info]: first 1");
  EXPECT_EQ(oLines[3], "1 [Warning]: \t\tsecond");
  EXPECT_EQ(oLines[4], "2 [Error]: \t100% sure");
  EXPECT_EQ(oLines[5], "3 [UNKNOWN]: \todd");
  // Short form without indentation: no head at all.
  EXPECT_EQ(oLines[6], "flat");
  // The flat line before shows no number but used up 4, so this one is 5. A null category leaves
  // its place empty.
  EXPECT_TRUE(MatchesShape(oLines[7], "5 [Critical] [##:##:##]: Vorlen: : full")) << oLines[7];
  EXPECT_TRUE(MatchesShape(oLines[8], "6 [Info] [##:##:##]: L1: L2: \tindented")) << oLines[8];
  EXPECT_EQ(oLines[9], "\tprinted text");
  EXPECT_EQ(oLines[10], "7 [Info]: \tlast");
  EXPECT_EQ(oLines[11], "Info count = 4");
  EXPECT_EQ(oLines[12], "Warning count = 1");
  EXPECT_EQ(oLines[13], "Error count = 1");
  EXPECT_EQ(oLines[14], "Critical count = 1");
}

TEST_F(TLogFileTest, LevelsStayBetweenZeroAndThirty)
{
  TLogFile oLog;
  oLog.LevelDown();
  EXPECT_EQ(oLog.GetLevel(), 0u);
  EXPECT_STREQ(oLog.GetIndentation(), "");
  // One step more than the limit. The single LevelDown below then gives 29, which shows that the
  // extra step was dropped and not remembered.
  for (int i = 0; i < 31; i++) oLog.LevelUp();
  EXPECT_EQ(oLog.GetLevel(), 30u);
  EXPECT_EQ(std::string(oLog.GetIndentation()), std::string(30, '\t'));
  oLog.LevelDown();
  EXPECT_EQ(std::string(oLog.GetIndentation()), std::string(29, '\t'));
}

TEST_F(TLogFileTest, OpeningTwiceFailsAndAClosedLogWritesNothing)
{
  TLogFile oLog;
  // No folder: nothing opens, nothing is logged.
  EXPECT_EQ(oLog.Create("Missing\\x.log", "Vorlen 2.0", TFALSE), TLogFile::Error_Open);
  oLog.Log(TUtil::LogType_Info, "a", "b", "dropped");
  oLog.Print("dropped");
  oLog.Close();
  EXPECT_FALSE(TTempFolder::Exists("Missing"));
  // Appending needs an existing file.
  EXPECT_EQ(oLog.Create("Logs\\append.log", "Vorlen 2.0", TTRUE), TLogFile::Error_Open);
  EXPECT_FALSE(TTempFolder::Exists("Logs/append.log"));

  ASSERT_EQ(oLog.Create("Logs\\one.log", "Vorlen 2.0", TFALSE), TLogFile::Error_Ok);
  oLog.Log(TUtil::LogType_Error, "a", "b", "kept");
  {
    // The second Create raises an assertion as well as returning its code. The first log stays
    // open and no second file appears.
    testsupport::TAssertCounter oCounter;
    EXPECT_EQ(oLog.Create("Logs\\two.log", "Vorlen 2.0", TFALSE), TLogFile::Error_AlreadyCreated);
    EXPECT_TRUE(oCounter.Saw("TNULL == m_pFile"));
  }
  EXPECT_FALSE(TTempFolder::Exists("Logs/two.log"));
  oLog.Close();
  const std::string oFirst = TTempFolder::ReadFile("Logs/one.log");
  oLog.Log(TUtil::LogType_Error, "a", "b", "after close");
  EXPECT_EQ(TTempFolder::ReadFile("Logs/one.log"), oFirst);

  // A new file starts its lines at 0; the counts carry on. Appending keeps
  // what was there.
  ASSERT_EQ(oLog.Create("Logs\\one.log", "Vorlen 2.0", TTRUE), TLogFile::Error_Ok);
  oLog.SetShortFormat(TTRUE);
  oLog.SetIndentation(TTRUE);
  // The Error count ends at 2, from "kept" and this line: "after close" was neither written nor
  // counted.
  oLog.Log(TUtil::LogType_Error, "a", "b", "again");
  oLog.Close();
  const std::vector<std::string> oLines = Lines(TTempFolder::ReadFile("Logs/one.log"));
  // Protects the index below, which would wrap around with fewer than five lines.
  ASSERT_GE(oLines.size(), 5u);
  EXPECT_EQ(TTempFolder::ReadFile("Logs/one.log").substr(0, oFirst.size()), oFirst);
  EXPECT_EQ(oLines[oLines.size() - 5], "0 [Error]: again");
  EXPECT_EQ(oLines[oLines.size() - 2], "Error count = 2");
}
