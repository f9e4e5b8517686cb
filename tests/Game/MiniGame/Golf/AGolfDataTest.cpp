// Golf's data file: the course of the level with the records of its holes,
// the fall-back to level 0, the tee shot's defaults of a zero hole record,
// and every course that is refused (no file, a count or hole number outside
// 1-18, a hole entry outside the file, a hole table cut short) with a log
// line and nothing taken from it.
#include <gtest/gtest.h>

#include <cmath>

#include <string>

#include "Fixtures/GolfDataWriter.h"
#include "MiniGame/Golf/AGolfData.h"
#include "MiniGame/Golf/AGolfGame.h"
#include "support/TAssertCounter.h"
#include "support/TFileScope.h"
#include "support/TLogRecord.h"
#include "support/TTempFolder.h"

using namespace Vorlen;

namespace {

// The tests alter a course description, have the fixture writer turn it into bytes, store those in
// a temp folder and pass the name to AGolfData::Load. They then check the game it filled, the
// level index it takes by reference and the log. Write must run before Load, and ThreeHoleCourse
// is the good course that each damaged one starts from. The log recorder lives as long as one
// test, so a test with several loads clears it between them.
class AGolfDataTest : public ::testing::Test
{
protected:
  std::string Write(const fixtures::GolfData& a_rData)
  {
    const std::vector<uint8_t> oBytes = fixtures::WriteGolfData(a_rData);
    testsupport::TTempFolder::WriteFile("golfdata.kvz", std::string(oBytes.begin(), oBytes.end()));
    return "golfdata.kvz";
  }

  testsupport::TTempFolder m_oFolder;
  testsupport::TFileScope m_oFiles;
  testsupport::TAssertCounter m_oAsserts;
  testsupport::TLogRecord m_oLog;
};

fixtures::GolfData ThreeHoleCourse()
{
  fixtures::GolfData oGolf;
  fixtures::GolfCourse oCourse;
  // All 18 places are filled, but the declared count of 3 lets only 4, 11 and 17 count; a loader
  // that ignored the count would run on into the 2s.
  oCourse.aHoles = {4, 11, 17, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
  oCourse.aTimeLimits = {60.0f, 45.5f, 30.0f};
  oCourse.oDeclaredCount = 3;
  oGolf.aCourses.push_back(oCourse);
  // The table is indexed from 0, so index 10 is the record of hole 11. Hole 4 keeps an untouched
  // record, which the test of the defaults relies on.
  oGolf.aHoles[10] = {0.5f, 0.6f, 0.7f, 0.8f};
  return oGolf;
}

}  // namespace

TEST_F(AGolfDataTest, ThreeHoleCoursePlaysItsFirstThreePositionsAndReadsTheirRecords)
{
  AGolfGame oGame;
  TINT32 iLevel = 0;
  ASSERT_TRUE(AGolfData::Load(oGame, iLevel, Write(ThreeHoleCourse()).c_str()));
  EXPECT_TRUE(oGame.m_bCourseLoaded);
  EXPECT_EQ(oGame.m_oCourse.m_iNumHoles, 3);
  EXPECT_TRUE(oGame.m_oCourse.m_bStrokeCourse);
  EXPECT_FLOAT_EQ(oGame.m_oCourse.m_afTimeLimits[1], 45.5f);
  // From -1 the course plays positions 0, 1, 2 and wraps: the other 15 are never reached.
  const TINT32 aiExpected[] = {0, 1, 2, 0};
  const TINT32 aiHoles[] = {4, 11, 17, 4};
  for (int i = 0; i < 4; i++)
  {
    // NextHoleIndex only answers the next position, so the caller has to store it; after position
    // 2 it gives 0, which is hole 4 again.
    oGame.m_iHoleIndex = AGolfRules::NextHoleIndex(oGame);
    EXPECT_EQ(oGame.m_iHoleIndex, aiExpected[i]);
    EXPECT_EQ(AGolfRules::GetHoleNumber(oGame), aiHoles[i]);
  }
  // The lookup takes the hole number, not the position in the course, and 0.8 is the fourth value
  // of that record.
  EXPECT_FLOAT_EQ(AGolfRules::GetHoleData(oGame, 11).m_fRollingFriction, 0.8f);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(AGolfDataTest, MissingLevelOrLevelAboveSevenPlaysLevelZero)
{
  fixtures::GolfData oGolf = ThreeHoleCourse();
  oGolf.aCourses[0].aHoles = {1};
  // Without a declared count the writer goes by the list, so level 0 gets its single hole.
  oGolf.aCourses[0].oDeclaredCount.reset();
  const std::string strFile = Write(oGolf);
  for (TINT32 iAsked : {5, 8, -1})
  {
    SCOPED_TRACE(iAsked);
    AGolfGame oGame;
    // Load overwrites its level argument, so each pass needs its own copy. 5 is a level the file
    // lacks, 8 and -1 lie outside its range.
    TINT32 iLevel = iAsked;
    ASSERT_TRUE(AGolfData::Load(oGame, iLevel, strFile.c_str()));
    EXPECT_EQ(iLevel, 0) << "the manager is told level 0";
    EXPECT_EQ(oGame.m_oCourse.m_iNumHoles, 1);
  }
  EXPECT_EQ(m_oLog.Lines(TUtil::LogType_Warning).size(), 0u) << "a missing level is not a fault of the file";
}

TEST_F(AGolfDataTest, ZeroHoleRecordGivesTheTeeShotItsDefaults)
{
  AGolfGame oGame;
  TINT32 iLevel = 0;
  ASSERT_TRUE(AGolfData::Load(oGame, iLevel, Write(ThreeHoleCourse()).c_str()));
  const AGolfBallParams oZero = AGolfRules::GetTeeBall(AGolfRules::GetHoleData(oGame, 4), 4);
  EXPECT_FLOAT_EQ(oZero.m_fRestitution, 0.25f);
  EXPECT_FLOAT_EQ(oZero.m_fImpactFriction, 0.4f);
  EXPECT_FLOAT_EQ(oZero.m_fRollThreshold, 0.2f);
  EXPECT_FLOAT_EQ(oZero.m_fRollingFriction, 0.3f);
  EXPECT_TRUE(oZero.m_bImpactSounds);
  const AGolfBallParams oSet = AGolfRules::GetTeeBall(AGolfRules::GetHoleData(oGame, 11), 11);
  EXPECT_FLOAT_EQ(oSet.m_fRestitution, 0.5f);
  EXPECT_FLOAT_EQ(oSet.m_fImpactFriction, 0.6f);
  EXPECT_FLOAT_EQ(oSet.m_fRollThreshold, 0.7f);
  // The cue comes from the hole number and not from the record: hole 11 gives 124.
  EXPECT_EQ(oSet.m_iBounceCue, 124);
}

TEST_F(AGolfDataTest, BadCoursesAreRefusedWithALogLine)
{
  struct Case
  {
    const char* szWhat;
    // The lambdas below capture nothing, so they convert to this plain function pointer.
    void (*fnDamage)(fixtures::GolfData&);
    const char* szLog;
  };
  const Case aCases[] = {
      {"no holes", [](fixtures::GolfData& d) { d.aCourses[0].oDeclaredCount = 0; }, "refused"},
      {"19 holes", [](fixtures::GolfData& d) { d.aCourses[0].oDeclaredCount = 19; }, "refused"},
      {"hole number 0", [](fixtures::GolfData& d) { d.aCourses[0].aHoles[1] = 0; }, "refused"},
      {"hole number 19", [](fixtures::GolfData& d) { d.aCourses[0].aHoles[2] = 19; }, "refused"},
      {"hole entry outside", [](fixtures::GolfData& d) { d.aBadEntries = {{10, 0x7FFFFF00u}}; }, "outside"},
      {"hole table cut short", [](fixtures::GolfData& d) { d.iTableEntries = 10; }, "outside"},
      {"no hole table", [](fixtures::GolfData& d) { d.bHoleTable = false; }, "HoleData"},
      {"no course", [](fixtures::GolfData& d) { d.aCourses.clear(); }, "no course"},
      {"time limit not a number", [](fixtures::GolfData& d) { d.aCourses[0].aTimeLimits[1] = NAN; }, "\"time limit\"[1] of golfdata.kvz is nan"},
      {"time limit beyond an int of seconds", [](fixtures::GolfData& d) { d.aCourses[0].aTimeLimits[2] = 1.0e12f; },
       "\"time limit\"[2] of golfdata.kvz is 1e+12, not 0 to 36000: refused"},
  };
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szWhat);
    // Without this, a line logged by the previous case could satisfy Saw for this one.
    m_oLog.Clear();
    fixtures::GolfData oGolf = ThreeHoleCourse();
    rCase.fnDamage(oGolf);
    AGolfGame oGame;
    TINT32 iLevel = 0;
    EXPECT_FALSE(AGolfData::Load(oGame, iLevel, Write(oGolf).c_str()));
    EXPECT_FALSE(oGame.m_bCourseLoaded);
    EXPECT_EQ(oGame.m_oCourse.m_iNumHoles, 0) << "nothing taken";
    EXPECT_TRUE(m_oLog.Saw(rCase.szLog));
  }
  // An entry of a hole the course does not play is not read.
  fixtures::GolfData oGolf = ThreeHoleCourse();
  // Entry 0 belongs to hole 1, which is not among 4, 11 and 17. The same bad offset at entry 10 is
  // refused above because hole 11 is played.
  oGolf.aBadEntries = {{0, 0x7FFFFF00u}};
  AGolfGame oGame;
  TINT32 iLevel = 0;
  EXPECT_TRUE(AGolfData::Load(oGame, iLevel, Write(oGolf).c_str()));
  // No file at all.
  m_oLog.Clear();
  // The game still holds the course of the load before, so only the result and the log are checked
  // here.
  EXPECT_FALSE(AGolfData::Load(oGame, iLevel, "none.kvz"));
  EXPECT_TRUE(m_oLog.Saw("does not load"));
}
