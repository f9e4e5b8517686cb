// The game clock: phases, the calendar's roll-over, clock jumps, the pause
// stack and its quick-save record.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Helpers/AGameTimeManager.h"
#include "Vorlen/TListener.h"
#include "support/TAssertCounter.h"
#include "support/TGameClock.h"
#include "support/TStringPoolScope.h"

using namespace Vorlen;

namespace {

typedef AGameTimeManager::DateChangeEvent DateEvent;

// The events thrown, with the hour the clock showed while each was heard.
struct GameTimeEventLog
{
  struct Entry
  {
    int m_iKind, m_iNewPhase, m_iOldPhase, m_iDay, m_iMonth, m_iYear, m_iHour;
    float m_fDayTime;
  };
  std::vector<Entry> m_aEntries;
  TListener<GameTimeEventLog, AGameTimeManager, DateEvent> m_oListener;

  explicit GameTimeEventLog(AGameTimeManager& a_rTime, int a_iPriority = 0)
  {
    m_oListener.Connect(a_rTime.GetDateChangeEmitter(), this, &GameTimeEventLog::OnEvent, a_iPriority);
  }
  static TBOOL OnEvent(GameTimeEventLog* a_pLog, AGameTimeManager* a_pTime, DateEvent* a_pEvent)
  {
    a_pLog->m_aEntries.push_back({a_pEvent->m_iKind, a_pEvent->m_iNewPhase, a_pEvent->m_iOldPhase, a_pEvent->m_iDay, a_pEvent->m_iMonth,
                                  a_pEvent->m_iYear, a_pTime->GetCurrentHour(), a_pTime->GetDayTime()});
    return TTRUE;
  }
};

class AGameTimeManagerTest : public ::testing::Test
{
protected:
  testsupport::TStringPoolScope m_oPool;
  AGameTimeManager m_oTime;
};

TEST_F(AGameTimeManagerTest, StartsStoppedAtDawnOfTheFirstDay)
{
  EXPECT_TRUE(m_oTime.IsUpdateStopped());
  EXPECT_FALSE(m_oTime.OnUpdate(10.0f));
  EXPECT_EQ(m_oTime.GetDayTime(), 300.0f);
  EXPECT_EQ(m_oTime.GetCurrentDayPhase(), 0);
  EXPECT_EQ(m_oTime.GetWeekDay(), 6);
  EXPECT_EQ(m_oTime.GetCurrentHour(), 6);
  EXPECT_FALSE(m_oTime.IsDaytime());
  EXPECT_FALSE(m_oTime.IsItNight());
  const float afStarts[] = {300.0f, 340.0f, 690.0f, 1040.0f, 1080.0f};
  for (int i = 0; i < 5; i++) EXPECT_EQ(AGameTimeManager::GetDayPhaseStartTime(i), afStarts[i]);
  EXPECT_EQ(AGameTimeManager::GetDayPhaseStartTime(5), 0.0f);
  EXPECT_EQ(AGameTimeManager::GetDayPhaseStartTime(-1), 0.0f);
}

TEST_F(AGameTimeManagerTest, PhaseNamesNameThePhases)
{
  EXPECT_EQ(AGameTimeManager::GetDayPhaseFromName(TPString8("afternoon")), 2);
  EXPECT_EQ(AGameTimeManager::GetDayPhaseFromName(TPString8("Night")), -1);
  EXPECT_EQ(AGameTimeManager::GetDayPhaseFromName(TPString8("")), -1);
  EXPECT_TRUE(m_oTime.IsCurPhase(TPString8("dawn")));
  EXPECT_FALSE(m_oTime.IsCurPhase(TPString8("noon")));
}

TEST_F(AGameTimeManagerTest, TheAutomaticChangeCarriesTheOvershootIntoTheNextPhase)
{
  GameTimeEventLog oLog(m_oTime);
  m_oTime.PopUpdateState();
  EXPECT_TRUE(m_oTime.OnUpdate(40.0f));
  EXPECT_EQ(m_oTime.GetCurrentDayPhase(), 0);
  EXPECT_TRUE(m_oTime.OnUpdate(0.5f));
  EXPECT_EQ(m_oTime.GetCurrentDayPhase(), 1);
  EXPECT_FLOAT_EQ(m_oTime.GetTimeInPhase(), 0.5f);
  EXPECT_FLOAT_EQ(m_oTime.GetTotalTime(), 40.5f);
  ASSERT_EQ(oLog.m_aEntries.size(), 1u);
  EXPECT_EQ(oLog.m_aEntries[0].m_iKind, 1);
  EXPECT_EQ(oLog.m_aEntries[0].m_iNewPhase, 1);
  EXPECT_EQ(oLog.m_aEntries[0].m_iOldPhase, 0);
  // One change a frame, however long the frame.
  m_oTime.OnUpdate(800.0f);
  EXPECT_EQ(m_oTime.GetCurrentDayPhase(), 2);

  // Switched off: the day goes on, the phase stays and no time is left.
  m_oTime.SetUpdatePhaseOfDay(TFALSE);
  m_oTime.OnUpdate(800.0f);
  EXPECT_EQ(m_oTime.GetCurrentDayPhase(), 2);
  EXPECT_EQ(m_oTime.GetCurrentPhaseTimeLeft(), 0.0f);
  EXPECT_EQ(m_oTime.GetDay(), 2);
}

TEST_F(AGameTimeManagerTest, SetTimeFollowsWithThePhaseAndAlwaysThrows)
{
  m_oTime.ChangePhaseOfDay(1, TTRUE, TFALSE);
  GameTimeEventLog oLog(m_oTime);
  const int iWeekDay = m_oTime.GetWeekDay();
  m_oTime.SetTime(10, 0, 0, TFALSE, TTRUE);
  EXPECT_FLOAT_EQ(m_oTime.GetDayTime(), 500.0f);
  EXPECT_EQ(m_oTime.GetCurrentDayPhase(), 1);
  EXPECT_FLOAT_EQ(m_oTime.GetTimeInPhase(), 160.0f);
  ASSERT_EQ(oLog.m_aEntries.size(), 1u);
  EXPECT_EQ(oLog.m_aEntries[0].m_iKind, 1);
  EXPECT_EQ(oLog.m_aEntries[0].m_iNewPhase, 1);
  EXPECT_EQ(oLog.m_aEntries[0].m_iOldPhase, 1);

  m_oTime.SetTime(15, 30, 0, TFALSE, TFALSE);
  EXPECT_EQ(m_oTime.GetCurrentDayPhase(), 2);
  EXPECT_FLOAT_EQ(m_oTime.GetTimeInPhase(), 85.0f);
  EXPECT_EQ(m_oTime.GetCurrentHour(), 15);
  EXPECT_EQ(m_oTime.GetCurrentMinute(), 30);
  // Keeping the phase keeps its time too; the week day never turns.
  m_oTime.SetTime(22, 0, 0, TTRUE, TFALSE);
  EXPECT_EQ(m_oTime.GetCurrentDayPhase(), 2);
  EXPECT_FLOAT_EQ(m_oTime.GetTimeInPhase(), 85.0f);
  EXPECT_EQ(m_oTime.GetWeekDay(), iWeekDay);
  EXPECT_EQ(oLog.m_aEntries.size(), 1u);
}

TEST_F(AGameTimeManagerTest, DawnWithSetTimeKeepsTheDateAndMovesTheTotalBothWays)
{
  struct Case
  {
    unsigned char m_uiHour;
    float m_fTotalChange;
  };
  // 23:00 is 1150 units, 01:00 is 50; dawn starts at 300.
  const Case aCases[] = {{23, -850.0f}, {1, 250.0f}};
  for (const Case& rCase : aCases)
  {
    m_oTime.SetTime(rCase.m_uiHour, 0, 0, TTRUE, TFALSE);
    const float fTotal = m_oTime.GetTotalTime();
    const int iWeekDay = m_oTime.GetWeekDay();
    m_oTime.ChangePhaseOfDay(0, TTRUE, TTRUE);
    EXPECT_FLOAT_EQ(m_oTime.GetTotalTime() - fTotal, rCase.m_fTotalChange) << int(rCase.m_uiHour);
    EXPECT_EQ(m_oTime.GetDayTime(), 300.0f);
    EXPECT_EQ(m_oTime.GetDay(), 1);
    EXPECT_EQ(m_oTime.GetWeekDay(), (iWeekDay + 1) % 7);
  }
}

TEST_F(AGameTimeManagerTest, APhaseOutsideTheDayAssertsAndChangesNothing)
{
  testsupport::TAssertCounter oAsserts;
  GameTimeEventLog oLog(m_oTime);
  m_oTime.ChangePhaseOfDay(5, TTRUE, TTRUE);
  m_oTime.ChangePhaseOfDay(-1, TTRUE, TTRUE);
  EXPECT_GE(oAsserts.Count(), 1);
  EXPECT_EQ(m_oTime.GetCurrentDayPhase(), 0);
  EXPECT_EQ(m_oTime.GetDayTime(), 300.0f);
  EXPECT_TRUE(oLog.m_aEntries.empty());
}

TEST_F(AGameTimeManagerTest, TheLastDayOfTheYearRollsDayMonthAndYear)
{
  testsupport::TGameClock oAt;
  oAt.m_iDay = 30;
  oAt.m_iMonth = 12;
  oAt.m_iPhase = 4;
  oAt.m_fDayTime = 1199.0f;
  oAt.m_fTimeInPhase = 119.0f;
  oAt.m_bStopped = false;
  oAt.Apply(m_oTime);
  GameTimeEventLog oLog(m_oTime);
  m_oTime.OnUpdate(2.0f);
  ASSERT_EQ(oLog.m_aEntries.size(), 3u);
  const int aiExpected[3][6] = {{2, 4, 4, 31, 12, 1}, {3, 4, 4, 1, 13, 1}, {4, 4, 4, 1, 1, 2}};
  for (int i = 0; i < 3; i++)
  {
    const GameTimeEventLog::Entry& r = oLog.m_aEntries[i];
    EXPECT_EQ((std::vector<int>{r.m_iKind, r.m_iNewPhase, r.m_iOldPhase, r.m_iDay, r.m_iMonth, r.m_iYear}),
              (std::vector<int>(aiExpected[i], aiExpected[i] + 6)))
        << i;
    // Heard before the day's length comes off; the hour is already the new day's.
    EXPECT_FLOAT_EQ(r.m_fDayTime, 1201.0f);
    EXPECT_EQ(r.m_iHour, 0);
  }
  EXPECT_FLOAT_EQ(m_oTime.GetDayTime(), 1.0f);
  EXPECT_EQ(m_oTime.GetDay(), 1);
  EXPECT_EQ(m_oTime.GetMonth(), 1);
  EXPECT_EQ(m_oTime.GetYear(), 2);
}

// A date loaded past its range (a damaged record) rolls over as the last
// day, month and year would, without stepping past the largest count.
TEST_F(AGameTimeManagerTest, ADatePastItsRangeRollsOverAsItsLastDay)
{
  testsupport::TGameClock oAt;
  oAt.m_iDay = 0x7FFFFFFF;
  oAt.m_iMonth = 0x7FFFFFFF;
  oAt.m_iYear = 0x7FFFFFFF;
  oAt.m_iPhase = 4;
  oAt.m_fDayTime = 1199.0f;
  oAt.m_fTimeInPhase = 119.0f;
  oAt.m_bStopped = false;
  oAt.Apply(m_oTime);
  GameTimeEventLog oLog(m_oTime);
  m_oTime.OnUpdate(2.0f);
  ASSERT_EQ(oLog.m_aEntries.size(), 3u);
  EXPECT_EQ(oLog.m_aEntries[0].m_iDay, 31);
  EXPECT_EQ(oLog.m_aEntries[1].m_iMonth, 13);
  EXPECT_EQ(m_oTime.GetDay(), 1);
  EXPECT_EQ(m_oTime.GetMonth(), 1);
  EXPECT_EQ(m_oTime.GetYear(), 0x7FFFFFFF);
}

TEST_F(AGameTimeManagerTest, PauseAndResumeRestoreWhatTheClockDidBefore)
{
  // Running: the pause stops it, the resume runs it again.
  m_oTime.PopUpdateState();
  m_oTime.PushUpdateState();
  EXPECT_TRUE(m_oTime.IsUpdateStopped());
  m_oTime.ToggleUpdateState();
  EXPECT_FALSE(m_oTime.IsUpdateStopped());
  // Stopped by a micro game: it stays stopped through the pause, and runs
  // when the micro game ends.
  m_oTime.PushUpdateState();
  m_oTime.PushUpdateState();
  m_oTime.ToggleUpdateState();
  EXPECT_TRUE(m_oTime.IsUpdateStopped());
  m_oTime.PopUpdateState();
  EXPECT_FALSE(m_oTime.IsUpdateStopped());
}

TEST_F(AGameTimeManagerTest, TheRecordRoundTripsAndACutOrBadRecordChangesNothing)
{
  m_oTime.PopUpdateState();
  m_oTime.SetTime(15, 30, 0, TFALSE, TFALSE);
  m_oTime.OnUpdate(12.25f);
  AHackedQuickSave::Buffer oBuffer(128);
  EXPECT_TRUE(m_oTime.OnSerialize(&oBuffer));
  // The tag with its NUL, four floats, five 32-bit values, two bools.
  const TUINT32 uiSize = 16 + 4 * 4 + 5 * 4 + 2;
  EXPECT_EQ(oBuffer.GetCursor(), uiSize);

  {
    testsupport::TGameClock oBack = testsupport::TGameClock::Of(m_oTime);
    m_oTime.Reset();
    oBuffer.SetCursor(0);
    EXPECT_TRUE(m_oTime.OnDeserialize(&oBuffer));
    const testsupport::TGameClock oNow = testsupport::TGameClock::Of(m_oTime);
    EXPECT_EQ(oNow.m_fTotalTime, oBack.m_fTotalTime);
    EXPECT_EQ(oNow.m_fDayTime, oBack.m_fDayTime);
    EXPECT_EQ(oNow.m_iPhase, 2);
    EXPECT_EQ(oNow.m_fTimeInPhase, oBack.m_fTimeInPhase);
    EXPECT_EQ(oNow.m_iWeekDay, oBack.m_iWeekDay);
    EXPECT_FALSE(oNow.m_bStopped);
  }

  // Cut short, or a phase no day has: the clock keeps what it had.
  const float fDayTime = m_oTime.GetDayTime();
  AHackedQuickSave::Buffer oCut(oBuffer.GetData(), uiSize - 1);
  m_oTime.ChangePhaseOfDay(3, TTRUE, TFALSE);
  m_oTime.OnDeserialize(&oCut);
  EXPECT_EQ(m_oTime.GetCurrentDayPhase(), 3);
  oBuffer.GetData()[16 + 6 * 4] = 7;
  oBuffer.SetCursor(0);
  m_oTime.OnDeserialize(&oBuffer);
  EXPECT_EQ(m_oTime.GetCurrentDayPhase(), 3);
  EXPECT_NE(m_oTime.GetDayTime(), fDayTime);
  // A time of day outside the day would be read as a clock past any hour.
  oBuffer.GetData()[16 + 6 * 4] = 2;
  const float fFar = 1.0e20f;
  memcpy(oBuffer.GetData() + 16 + 4 * 4, &fFar, 4);
  oBuffer.SetCursor(0);
  m_oTime.OnDeserialize(&oBuffer);
  EXPECT_EQ(m_oTime.GetCurrentDayPhase(), 3);
}

}  // namespace
