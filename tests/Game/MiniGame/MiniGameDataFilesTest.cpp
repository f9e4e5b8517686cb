// The data files of gate crash and whack-a-raccoon read through the
// framework's data-file reader: every value in place, a file that does not
// load (the defaults), an address field or a count outside the file, and a
// symbol cut short: a warning, nothing read outside; values beyond what the
// games sum refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "Fixtures/MiniGameDataWriter.h"
#include "MiniGame/GateCrash/AGateCrashData.h"
#include "MiniGame/WhackARacc/AWhackARaccData.h"
#include "support/TAssertCounter.h"
#include "support/TFileScope.h"
#include "support/TLogRecord.h"
#include "support/TTempFolder.h"

using namespace Vorlen;

namespace {

// Each test fills a fixture struct, has the matching writer turn it into bytes, stores them
// through Write and loads the file by its bare name into AGateCrashData or AWhackARaccData. It
// then compares the loaded fields, and for bad input also the logged lines. The log record lives
// as long as the test, so a line that Saw finds may come from any load made so far. Each test ends
// by expecting no counted asserts: bad data has to be reported in the log, not asserted on.
class MiniGameDataFilesTest : public ::testing::Test
{
protected:
  // The name is the same on each call, so a test with two files must load the first before it
  // writes the second. The expected log lines contain this name too.
  std::string Write(const std::vector<uint8_t>& a_rBytes)
  {
    // Building the string from iterators keeps zero bytes, where a C string would end at the first
    // one.
    testsupport::TTempFolder::WriteFile("data.kvz", std::string(a_rBytes.begin(), a_rBytes.end()));
    return "data.kvz";
  }

  // Members are built in this order and destroyed in reverse, so the folder is there before the
  // other helpers and outlasts them.
  testsupport::TTempFolder m_oFolder;
  testsupport::TFileScope m_oFiles;
  testsupport::TAssertCounter m_oAsserts;
  testsupport::TLogRecord m_oLog;
};

}  // namespace

TEST_F(MiniGameDataFilesTest, GateCrashReadsEachComputersTuningScoresAndLives)
{
  fixtures::GateCrashData oMud;
  // The whole part gives the computer and the tenths give the column plus one, so a swapped row or
  // column shows: row 2, column 3 holds 2.4.
  oMud.aAI = {{0.1f, 0.2f, 0.3f, 0.4f}, {1.1f, 1.2f, 1.3f, 1.4f}, {2.1f, 2.2f, 2.3f, 2.4f}};
  oMud.oLives = std::array<int32_t, 4>{5, 4, 3, 2};
  AGateCrashData oData;
  ASSERT_TRUE(oData.Load(3, Write(fixtures::WriteGateCrashData(oMud)).c_str()));
  for (int i = 0; i < 3; i++)
  {
    EXPECT_TRUE(oData.m_abTuningRead[i]);
    EXPECT_FLOAT_EQ(oData.m_aafTuning[i][0], float(i) + 0.1f);
    EXPECT_FLOAT_EQ(oData.m_aafTuning[i][3], float(i) + 0.4f);
  }
  // Load was asked for three computers, so the fourth slot stays unread.
  EXPECT_FALSE(oData.m_abTuningRead[3]);
  // The test sets no scores, so 20 is what the fixture struct holds by itself. It differs from the
  // default of 10, which proves the value was read.
  EXPECT_EQ(oData.m_aiScores[2], 20);
  EXPECT_EQ(oData.m_aiLives[0], 5);
  EXPECT_EQ(oData.m_aiLives[3], 2);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(MiniGameDataFilesTest, GateCrashKeepsItsDefaultsForWhatTheFileDoesNotHold)
{
  // No file: logged, 3 lives, every score 10.
  AGateCrashData oMissing;
  EXPECT_FALSE(oMissing.Load(3, "none.kvz"));
  EXPECT_TRUE(m_oLog.Saw("does not load"));
  EXPECT_EQ(oMissing.m_aiLives[1], 3);
  EXPECT_EQ(oMissing.m_aiScores[3], 10);
  // An "AIData" address outside the file, a table shorter than the
  // computers, no "Lives".
  fixtures::GateCrashData oMud;
  oMud.aAI = {{0.5f, 0.5f, 0.5f, 0.5f}, {0.6f, 0.6f, 0.6f, 0.6f}};
  // Each computer meets a different case: row 0 keeps its proper address, row 1 gets one far
  // outside the file, and row 2 does not exist because the table has two rows.
  oMud.aBadAI = {std::nullopt, 0x7FFFFF00u};
  oMud.oLives.reset();
  AGateCrashData oData;
  // Load still succeeds when single fields are bad or absent; it returns false for a file that
  // does not load at all.
  ASSERT_TRUE(oData.Load(3, Write(fixtures::WriteGateCrashData(oMud)).c_str()));
  EXPECT_TRUE(oData.m_abTuningRead[0]);
  EXPECT_FALSE(oData.m_abTuningRead[1]);
  EXPECT_FALSE(oData.m_abTuningRead[2]);
  EXPECT_TRUE(m_oLog.Saw("\"AIData\" lies outside the data file"));
  EXPECT_EQ(oData.m_aiLives[2], 3);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(MiniGameDataFilesTest, WhackReadsItsLevelsFormationsIntsAndFloats)
{
  fixtures::WhackData oWhack;
  fixtures::WhackLevel oFirst;
  oFirst.iTarget = 7;
  oFirst.fTimeLimit = 30.0f;
  oFirst.fMaxUpTime = 2.5f;
  oFirst.aSpawns = {{0.5f, -100, 1.0f, 0}, {1.0f, -2, 0.0f, 2}};
  fixtures::WhackLevel oSecond;
  oSecond.aSpawns = {{3.0f, 4, 0.5f, 1}};
  oWhack.aLevels = {oFirst, oSecond};
  oWhack.aFormations = {{{0, 1, 2}, 3}, {{8, 7}, 2}};
  oWhack.oInts = std::array<int32_t, 6>{2, 3, 4, 5, 6, 7};
  AWhackARaccData oData;
  ASSERT_TRUE(oData.Load(Write(fixtures::WriteWhackData(oWhack)).c_str()));
  ASSERT_EQ(oData.GetNumLevels(), 2);
  const AWhackARaccData::Level& rFirst = oData.GetLevel(0);
  EXPECT_EQ(rFirst.m_iNumEntries, 2) << "the count of \"LevelFormCount1\", not the header's";
  EXPECT_EQ(rFirst.m_iTargetScore, 7);
  EXPECT_FLOAT_EQ(rFirst.m_fTimeLimit, 30.0f);
  EXPECT_FLOAT_EQ(rFirst.m_fMaxUpTime, 2.5f);
  EXPECT_EQ(rFirst.m_pEntries[1].m_iCode, -2);
  EXPECT_EQ(rFirst.m_pEntries[1].m_iKind, 2);
  EXPECT_EQ(oData.GetLevel(1).m_pEntries[0].m_iCode, 4);
  ASSERT_EQ(oData.GetNumFormations(), 2);
  EXPECT_EQ(oData.GetFormation(1)->m_aiHoles[0], 8);
  EXPECT_EQ(oData.GetFormation(1)->m_iCount, 2);
  // The index one past the last formation gives null, so callers have to check the pointer.
  EXPECT_EQ(oData.GetFormation(2), nullptr);
  EXPECT_EQ(oData.m_aiInts[5], 7);
  // This comes from the fixture's own floats. The default for this slot is 0, so 0.3 can only have
  // been read from the file.
  EXPECT_FLOAT_EQ(oData.m_afFloats[6], 0.3f);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(MiniGameDataFilesTest, WhackClampsItsCountsToTheTablesAndTheSymbols)
{
  fixtures::WhackData oWhack;
  fixtures::WhackLevel oLevel;
  oLevel.aSpawns = {{0.0f, 1, 1.0f, 0}, {1.0f, 1, 1.0f, 0}};
  // The declared counts here disagree with the data on purpose: 1000 entries against 2, 11 levels
  // against 1, 500 formations against 1, and 40 holes against 9. The smaller, real number has to
  // win each time.
  oLevel.oDeclaredCount = 1000;
  oWhack.aLevels = {oLevel};
  oWhack.oDeclaredLevels = 11;
  oWhack.aFormations = {{{0, 1, 2, 3, 4, 5, 6, 7, 8}, 40}};
  oWhack.oDeclaredFormations = 500;
  oWhack.oFloats.reset();
  AWhackARaccData oData;
  ASSERT_TRUE(oData.Load(Write(fixtures::WriteWhackData(oWhack)).c_str()));
  EXPECT_EQ(oData.GetNumLevels(), 1) << "levels 2 on are missing";
  EXPECT_EQ(oData.GetLevel(0).m_iNumEntries, 2) << "the entries the symbol holds";
  EXPECT_EQ(oData.GetNumFormations(), 1);
  EXPECT_EQ(oData.GetFormation(0)->m_iCount, 9);
  for (const char* szWarning : {"11 levels", "1000 spawn entries", "500 formations", "40 holes"}) EXPECT_TRUE(m_oLog.Saw(szWarning)) << szWarning;
  // Without "Floats", the defaults, and 0 for the two without one.
  EXPECT_FLOAT_EQ(oData.m_afFloats[5], 2.0f);
  EXPECT_FLOAT_EQ(oData.m_afFloats[6], 0.0f);
  EXPECT_FLOAT_EQ(oData.m_afFloats[7], 0.0f);
  // A file that does not load: no levels, the defaults.
  AWhackARaccData oMissing;
  EXPECT_FALSE(oMissing.Load("none.kvz"));
  EXPECT_EQ(oMissing.GetNumLevels(), 0);
  // Unlike GetFormation, GetLevel returns a reference, so an index without a level yields an empty
  // level rather than null.
  EXPECT_EQ(oMissing.GetLevel(3).m_iNumEntries, 0);
  EXPECT_EQ(oMissing.m_aiInts[5], 3);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

// Values beyond what the result card and the scores sum keep their
// defaults, each refused with a line naming the file and the field.
TEST_F(MiniGameDataFilesTest, ScoresLivesAndSpawnCodesBeyondTheirUseAreRefused)
{
  fixtures::GateCrashData oMud;
  // Values are judged one by one: the first is refused while its neighbours stay. The negative -5
  // lies within the range and is kept.
  oMud.oScores = std::array<int32_t, 4>{1627389943, 10, -5, 50};
  // Of these only 4 lies within 1 to 99; 0 and 100 sit just outside either end.
  oMud.oLives = std::array<int32_t, 4>{INT32_MIN, 0, 4, 100};
  AGateCrashData oGate;
  ASSERT_TRUE(oGate.Load(3, Write(fixtures::WriteGateCrashData(oMud)).c_str()));
  EXPECT_EQ(oGate.m_aiScores[0], 10) << "the default";
  EXPECT_EQ(oGate.m_aiScores[2], -5);
  EXPECT_EQ(oGate.m_aiLives[0], 3);
  EXPECT_EQ(oGate.m_aiLives[1], 3) << "a game starts with a life";
  EXPECT_EQ(oGate.m_aiLives[2], 4);
  EXPECT_EQ(oGate.m_aiLives[3], 3);
  EXPECT_TRUE(m_oLog.Saw("\"Scores\"[0] of data.kvz is 1627389943, not -100000 to 100000: refused"));
  EXPECT_TRUE(m_oLog.Saw("\"Lives\"[0] of data.kvz is -2147483648, not 1 to 99: refused"));

  fixtures::WhackData oWhack;
  fixtures::WhackLevel oLevel;
  // Entries 0 and 2 are refused and the rest close up, so the file's entries 1, 3 and 4 become 0,
  // 1 and 2.
  oLevel.aSpawns = {{0.5f, INT32_MIN, 1.0f, 0}, {1.0f, -100, 1.0f, 0}, {1.5f, -101, 1.0f, 0}, {2.0f, -400, 1.0f, 0}, {2.5f, 3, 1.0f, 0}};
  oWhack.aLevels = {oLevel};
  oWhack.oInts = std::array<int32_t, 6>{-2130706431, 7, 1, 1, 1, 0};
  // NaN compares false with everything, so a check that only asks "below the least or above the
  // most" would let it through. The last value is finite but still too large.
  oWhack.oFloats = std::array<float, 8>{NAN, 1.0f, 1.0f, 0.1f, 0.5f, 2.0f, 0.3f, 2.0e9f};
  AWhackARaccData oData;
  ASSERT_TRUE(oData.Load(Write(fixtures::WriteWhackData(oWhack)).c_str()));
  const AWhackARaccData::Level& rLevel = oData.GetLevel(0);
  ASSERT_EQ(rLevel.m_iNumEntries, 3) << "Ulric, Ormond and three pop-ups stay";
  EXPECT_EQ(rLevel.m_pEntries[0].m_iCode, -100);
  EXPECT_EQ(rLevel.m_pEntries[1].m_iCode, -400);
  EXPECT_EQ(rLevel.m_pEntries[2].m_iCode, 3);
  EXPECT_TRUE(m_oLog.Saw("spawn entry 0 of \"Level1\" of data.kvz has the code -2147483648, which names no formation: refused"));
  // The log counts entries as the file does, before the gaps close: this is the one with code
  // -101.
  EXPECT_TRUE(m_oLog.Saw("spawn entry 2 of \"Level1\""));
  EXPECT_EQ(oData.m_aiInts[0], 1) << "the raccoon's default point";
  EXPECT_EQ(oData.m_aiInts[1], 7);
  // The file's 0 is refused here, just as 0 lives are in gate crash.
  EXPECT_EQ(oData.m_aiInts[5], 3) << "the default lives";
  EXPECT_FLOAT_EQ(oData.m_afFloats[0], 1.0f);
  EXPECT_FLOAT_EQ(oData.m_afFloats[7], 0.0f);
  EXPECT_TRUE(m_oLog.Saw("\"Floats\"[0] of data.kvz is nan"));
  EXPECT_EQ(m_oAsserts.Count(), 0);
}
