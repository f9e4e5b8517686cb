// The demo's grade limits against the games' own records: every record a
// game writes its total to has falling limits, and the totals the demo's
// winning runs reach grade as a win should (a strong win A or the star, a
// bare one no worse than D).
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "DemoWorld/DemoFamilies.h"
#include "MiniGame/BikeRace/ABikeRaceMicroGame.h"
#include "MiniGame/CarChase/ACarChaseRules.h"
#include "MiniGame/ChasingChicks/AChasingChicksRules.h"
#include "MiniGame/ChickenCoopDefender/AChickenCoopDefenderRules.h"
#include "MiniGame/ChickenLaunch/AChickenFireGame.h"
#include "MiniGame/CowTipping/ACowTippingMiniGameState.h"
#include "MiniGame/Darts/ADartsGame.h"
#include "MiniGame/GateCrash/AGateCrashMinigameState.h"
#include "MiniGame/Golf/AGolfGame.h"
#include "MiniGame/HoneyCollecting/AHoneyCollectingGameRules.h"
#include "MiniGame/PrecisionSquirt/APrecisionSquirtGame.h"
#include "MiniGame/Statues/AStatuesGame.h"
#include "MiniGame/VeggiePatchDefender/AVeggiePatchDefenderRules.h"
#include "MiniGame/WhackARacc/AWhackARaccMiniGameState.h"
#include "Presentation/Screens/AHighScoreManager.h"

namespace demo_grade_limits {

using Vorlen::TINT32;

// Grades count downwards in quality: 0 is the star, so "no worse than" is written as less than or
// equal in the checks below.
constexpr TINT32 kGradeA = 1, kGradeD = 4, kGradeF = 5;

// One row of the table of wins: a game's record with one or two totals to grade. Both totals are
// plain scores, and 0 is a real one, so only a negative iStrong means there is nothing to check.
struct WonTotals
{
  const char* szGame;
  TINT32 iRecord;
  TINT32 iStrong;  // the best scripted win (-1: none a strong one)
  TINT32 iBare;    // the barest
};

// The record lookup for the statues takes a whole game, so this builds one with only the flag set
// that tells the two kinds apart.
AStatuesGame StatuesGame(bool a_bPellow)
{
  AStatuesGame oGame;
  oGame.m_bPellow = a_bPellow;
  return oGame;
}

// The demo's limits in the grade table of each record, as the data file
// loads them (higher totals rank higher).
class DemoGradeLimits : public ::testing::Test
{
protected:
  // The tables are static and shared with every other test in the program, so each value is saved
  // just before it is overwritten. The limits are saved flat, record by record and grade by grade,
  // the order TearDown counts on.
  void SetUp() override
  {
    for (TINT32 r = 0; r < AHighScoreManager::MAX_RECORDS; r++)
    {
      m_aOrders.push_back(AHighScoreManager::ms_aRecords[r].m_iScoreOrder);
      AHighScoreManager::ms_aRecords[r].m_iScoreOrder = 1;
      const std::array<float, 6> afLimits = demoworld::PowerUpGradeLimits(r);
      for (TINT32 g = 0; g < AHighScoreManager::NUM_GRADES; g++)
      {
        m_aLimits.push_back(AHighScoreManager::ms_aGradeLimits[r][g]);
        AHighScoreManager::ms_aGradeLimits[r][g] = afLimits[size_t(g)];
      }
    }
  }
  // gtest runs this even when an ASSERT has ended the test body early, so the shared tables are
  // put back in that case too.
  void TearDown() override
  {
    for (TINT32 r = 0; r < AHighScoreManager::MAX_RECORDS; r++)
    {
      AHighScoreManager::ms_aRecords[r].m_iScoreOrder = m_aOrders[size_t(r)];
      // The flat index undoes the push order of SetUp: grade 3 of record 2 is at 2 * NUM_GRADES +
      // 3.
      for (TINT32 g = 0; g < AHighScoreManager::NUM_GRADES; g++)
        AHighScoreManager::ms_aGradeLimits[r][g] = m_aLimits[size_t(r * AHighScoreManager::NUM_GRADES + g)];
    }
  }

  // Both start empty for each test, as gtest makes a new fixture object for every one.
  std::vector<TINT32> m_aOrders;
  std::vector<float> m_aLimits;
};

TEST_F(DemoGradeLimits, EveryGamesRecordGradesItsScriptedWins)
{
  // Golf's course 0, for example, must grade 132 as A or the star and 110 as D or better; course 1
  // has only its 163 held to D.
  const std::vector<WonTotals> aWins = {
      {"coop defender, level 0", AChickenCoopDefenderRules::GetHighScoreTable(0), 24, 24},
      {"chasing chicks, level 0", AChasingChicksRules::GetHighScoreTable(0), 90, 60},
      {"veggie patch, level 0", AVeggiePatchDefenderRules::GetHighScoreTable(0), 103, 83},
      {"golf, course 0", AGolfRules::GetHighScoreRecord(0), 132, 110},
      {"golf, course 1", AGolfRules::GetHighScoreRecord(1), -1, 163},
      {"Mrs Pellow", AStatuesRules::GetHighScoreTable(StatuesGame(true), 0), -1, 205},
      {"statues", AStatuesRules::GetHighScoreTable(StatuesGame(false), 0), -1, 105},
      {"darts", ADartsRules::HIGH_SCORE_TABLE, 200, 162},
      {"whack-a-raccoon", AWhackARaccMiniGameState::HIGH_SCORE_TABLE, 12, 12},
      {"cow tipping, level 0", ACowTippingMiniGameState::GetHighScoreTable(0), 6, 6},
      {"car chase, race", ACarChaseRules::HighScoreTable(0), 0, 0},
      {"car chase, coin run", ACarChaseRules::HighScoreTable(ACarChaseRules::LEVEL_COINS), -1, 15},
      {"gate crash", AGateCrashMinigameState::HIGH_SCORE_TABLE, 305, 305},
      {"chicken launch, range 0", AChickenFireRules::GetHighScoreTable(0), 113, 113},
      {"honey", AHoneyCollectingRules::HIGH_SCORE_TABLE, 0, 0},
      {"bike race, track 0", ABikeRaceMicroGame::HIGHSCORE_TABLE, 0, 0},
      {"precision squirt, variant 0", APrecisionSquirtRules::GetChart(0), 30, 30},
  };
  for (const WonTotals& rWin : aWins)
  {
    SCOPED_TRACE(rWin.szGame);
    // A negative record ends the whole test here, before it reaches GetGrade. The grade checks
    // below are EXPECTs, so one bad grade still lets the later rows run.
    ASSERT_GE(rWin.iRecord, 0);
    if (rWin.iStrong >= 0)
    {
      EXPECT_LE(AHighScoreManager::GetGrade(rWin.iRecord, float(rWin.iStrong)), kGradeA) << rWin.iStrong;
    }
    EXPECT_LE(AHighScoreManager::GetGrade(rWin.iRecord, float(rWin.iBare)), kGradeD) << rWin.iBare;
  }
}

// Every record a game's level or variant writes to falls from the star to F.
TEST_F(DemoGradeLimits, EveryGamesRecordFallsFromStarToF)
{
  std::vector<TINT32> aRecords = {AVeggiePatchDefenderRules::HIGH_SCORE_TABLE, ADartsRules::HIGH_SCORE_TABLE,
                                  AWhackARaccMiniGameState::HIGH_SCORE_TABLE, AGateCrashMinigameState::HIGH_SCORE_TABLE,
                                  AHoneyCollectingRules::HIGH_SCORE_TABLE,
                                  AStatuesRules::GetHighScoreTable(StatuesGame(true), 0),
                                  AStatuesRules::GetHighScoreTable(StatuesGame(false), 0)};
  // Ten is simply asked of each lookup, whether or not the game has that many levels; negative
  // answers are dropped in the loop below. Car chase and bike race are held to their own counts
  // instead, the bike tracks having consecutive records from HIGHSCORE_TABLE on.
  for (TINT32 i = 0; i < 10; i++)
  {
    aRecords.push_back(AChickenCoopDefenderRules::GetHighScoreTable(i));
    aRecords.push_back(AChasingChicksRules::GetHighScoreTable(i));
    aRecords.push_back(AGolfRules::GetHighScoreRecord(i));
    aRecords.push_back(ACowTippingMiniGameState::GetHighScoreTable(i));
    aRecords.push_back(AChickenFireRules::GetHighScoreTable(i));
    aRecords.push_back(APrecisionSquirtRules::GetChart(i));
    if (i < ACarChaseRules::NUM_LEVELS) aRecords.push_back(ACarChaseRules::HighScoreTable(i));
    if (i < ABikeRaceMicroGame::NUM_TRACKS) aRecords.push_back(ABikeRaceMicroGame::HIGHSCORE_TABLE + i);
  }
  // A record may be listed twice, as the veggie patch or one shared by levels; it is then just
  // checked again.
  for (TINT32 r : aRecords)
  {
    if (r < 0) continue;
    SCOPED_TRACE(r);
    const std::array<float, 6> afLimits = demoworld::PowerUpGradeLimits(r);
    // Equal neighbours pass, so two grades may share a limit. With the last limit held to 0 below,
    // a falling row can have no negative limit.
    for (size_t g = 1; g < afLimits.size(); g++) EXPECT_LE(afLimits[g], afLimits[g - 1]) << g;
    EXPECT_EQ(afLimits[size_t(kGradeF)], 0.0f);
  }
}

}  // namespace demo_grade_limits
