// The precision squirt's rules over its record: the course the goals make
// and its capacities, target placement over the three spot lists, the
// tuning row, the combo and score, rounds and the time bonus, results,
// charts and the round message's one-integer text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MiniGame/PrecisionSquirt/APrecisionSquirtGame.h"
#include "support/TLogRecord.h"

using namespace Vorlen;
namespace psrules = APrecisionSquirtRules;

namespace {

// Adds a run of goals of one name. The x of a spot is its index, so a test can tell which spot a
// target took, and the stored y is a_fY - 1, because up is the negative y here: goals at 0 give
// spots at -1.
void PrecisionSquirtAddSpots(APrecisionSquirtCourse& a_rCourse, const char* a_szGoal, int a_iCount, float a_fY)
{
  TINT32 iKind = 0;
  for (int i = 0; i < a_iCount; i++) psrules::ProcessGoal(a_rCourse, a_szGoal, TVector4(float(i), a_fY, 0.0f, 1.0f), iKind);
}

TEST(PrecisionSquirtCourse, GoalsMakeTheirUnitsAndSpotsWithinTheCapacities)
{
  testsupport::TLogRecord oLog;
  APrecisionSquirtCourse oCourse;
  TINT32 iKind = 0;
  EXPECT_EQ(psrules::ProcessGoal(oCourse, "spawn", TVector4(0, 0, 0, 1), iKind), psrules::GOAL_NOTHING);
  EXPECT_EQ(psrules::ProcessGoal(oCourse, "target2", TVector4(1, 5, 2, 1), iKind), psrules::GOAL_SPOT);
  EXPECT_EQ(oCourse.m_aiNumSpots[1], 1);
  EXPECT_EQ(oCourse.m_aavSpots[1][0].y, 4.0f) << "a spot stands 1.0 above its goal";
  EXPECT_EQ(psrules::ProcessGoal(oCourse, "cow2", TVector4(3, 0, 0, 1), iKind), psrules::GOAL_COW);
  // The kind is the number in the name less one: "cow2" gives 1, the index used for
  // m_aiNumWaypoints below.
  EXPECT_EQ(iKind, 1);
  EXPECT_EQ(psrules::ProcessGoal(oCourse, "cow2", TVector4(4, 0, 0, 1), iKind), psrules::GOAL_COW_WAYPOINT) << "a second cow2 adds a waypoint";
  // The first cow2 stored its own position as waypoint 0, so two goals give two waypoints.
  EXPECT_EQ(oCourse.m_aiNumWaypoints[1], 2);
  // An unknown cow number is ignored as GOAL_NOTHING, just like "spawn"; it is not a GOAL_SKIPPED,
  // which is kept for a full list.
  EXPECT_EQ(psrules::ProcessGoal(oCourse, "cow5", TVector4(4, 0, 0, 1), iKind), psrules::GOAL_NOTHING);

  // Past each capacity a goal is skipped with a warning; raccoons are
  // spawned but not kept.
  const struct
  {
    const char* szGoal;
    // The number of goals accepted before the list is full. For "cow3" it counts the goal that
    // makes the cow too: one GOAL_COW, four waypoints, and the sixth goal is skipped.
    int iCapacity;
    psrules::GOAL_ACTION eKept, eBeyond;
  } aCases[] = {
      {"coyote", 25, psrules::GOAL_COYOTE, psrules::GOAL_SKIPPED},
      {"scarecrow", 11, psrules::GOAL_SCARECROW, psrules::GOAL_SKIPPED},
      {"target", 50, psrules::GOAL_SPOT, psrules::GOAL_SKIPPED},
      {"racoon", 30, psrules::GOAL_RACOON, psrules::GOAL_RACOON_UNTRACKED},
      {"cow3", 5, psrules::GOAL_COW_WAYPOINT, psrules::GOAL_SKIPPED},
  };
  // One course serves every case, which works because each name fills its own list. The earlier
  // "target2" and "cow2" goals went to lists that no case here fills.
  for (const auto& rCase : aCases)
  {
    for (int i = 0; i < rCase.iCapacity; i++)
    {
      const psrules::GOAL_ACTION eAction = psrules::ProcessGoal(oCourse, rCase.szGoal, TVector4(0, 0, 0, 1), iKind);
      // The first goal is not compared, since the first "cow3" answers GOAL_COW and only the later
      // ones GOAL_COW_WAYPOINT.
      if (i > 0)
      {
        EXPECT_EQ(eAction, rCase.eKept) << rCase.szGoal << " " << i;
      }
    }
    // Cleared so that the check below sees the warning of the goal beyond the capacity and nothing
    // logged before it.
    oLog.Clear();
    EXPECT_EQ(psrules::ProcessGoal(oCourse, rCase.szGoal, TVector4(0, 0, 0, 1), iKind), rCase.eBeyond) << rCase.szGoal;
    // Checked both ways: a skipped goal must warn, and the 31st raccoon, which still gets spawned,
    // must not.
    EXPECT_EQ(oLog.Saw("skipped"), rCase.eBeyond == psrules::GOAL_SKIPPED) << rCase.szGoal;
  }
  // The goals beyond the capacity left the counts alone, so a count can bound a loop over its
  // array.
  EXPECT_EQ(oCourse.m_iNumCoyotes, 25);
  EXPECT_EQ(oCourse.m_iNumRacoons, 30);
}

TEST(PrecisionSquirtCourse, TargetsSpreadOverTheListsAndStackOnFurtherPasses)
{
  {
    // 20 targets on 8 spots of list 1 in round 1: y -1, -2, -3 over goals at 0.
    APrecisionSquirtCourse oCourse;
    PrecisionSquirtAddSpots(oCourse, "target", 8, 0.0f);
    std::vector<TVector4> aSpots(20);
    // Lists 2 and 3 are empty, so each further pass comes back to list 1 and goes 1.0 higher. The
    // 20 targets split into 8, 8 and 4, written from index 19 down: 19 to 12, 11 to 4, then 3 to
    // 0.
    ASSERT_EQ(psrules::PlaceTargets(oCourse, 1, 20, aSpots.data()), 20);
    for (int i = 19; i >= 12; i--) EXPECT_EQ(aSpots[size_t(i)].y, -1.0f) << i;
    for (int i = 11; i >= 4; i--) EXPECT_EQ(aSpots[size_t(i)].y, -2.0f) << i;
    for (int i = 3; i >= 0; i--) EXPECT_EQ(aSpots[size_t(i)].y, -3.0f) << i;
    EXPECT_EQ(aSpots[19].x, 0.0f) << "the targets are filled from the end";
  }
  {
    // Round 2's 12 on list 2 (8 spots, y 2) and list 3 (10 spots, y 3).
    APrecisionSquirtCourse oCourse;
    PrecisionSquirtAddSpots(oCourse, "target", 4, 1.0f);
    PrecisionSquirtAddSpots(oCourse, "target2", 8, 2.0f);
    PrecisionSquirtAddSpots(oCourse, "target3", 10, 3.0f);
    std::vector<TVector4> aSpots(12);
    // Round 2 starts on list 2: its 8 spots take indices 11 to 4 and the 4 targets left go on to
    // list 3. List 1 is not reached, so nothing stacks.
    ASSERT_EQ(psrules::PlaceTargets(oCourse, 2, 12, aSpots.data()), 12);
    for (int i = 11; i >= 4; i--) EXPECT_EQ(aSpots[size_t(i)].y, 1.0f) << i;
    for (int i = 3; i >= 0; i--) EXPECT_EQ(aSpots[size_t(i)].y, 2.0f) << i;
    // Round 3 starts on list 3 and wraps to list 1.
    std::vector<TVector4> aThird(12);
    // List 3 takes ten targets, indices 11 to 2, at y 2. The last two fall on list 1 at y 0, its
    // plain height, because a list used for the first time is not raised.
    ASSERT_EQ(psrules::PlaceTargets(oCourse, 3, 12, aThird.data()), 12);
    EXPECT_EQ(aThird[2].y, 2.0f);
    EXPECT_EQ(aThird[1].y, 0.0f);
  }
  {
    // No spot at all: nothing placed, a warning, the targets stay parked.
    testsupport::TLogRecord oLog;
    APrecisionSquirtCourse oCourse;
    // The sevens mark the caller's own positions, so a kept 7 shows that nothing was written when
    // there is no spot.
    std::vector<TVector4> aSpots(5, TVector4(7, 7, 7, 1));
    EXPECT_EQ(psrules::PlaceTargets(oCourse, 1, 5, aSpots.data()), 0);
    EXPECT_EQ(aSpots[0].x, 7.0f);
    EXPECT_TRUE(oLog.Saw("stay parked"));
  }
}

TEST(PrecisionSquirtCourse, TheTuningRowIsTheVariantWithinTheRows)
{
  const struct
  {
    // The row is the variant held between 0 and the last row: variant 9 of 4 rows gives 3. With no
    // rows, or a negative count, the answer is still 0, so a caller can't take it as proof that a
    // row exists.
    int iRows, iVariant, iRow;
  } aCases[] = {{10, 3, 3}, {4, 9, 3}, {1, 5, 0}, {0, 5, 0}, {-2, 5, 0}, {10, -1, 0}};
  for (const auto& rCase : aCases) EXPECT_EQ(psrules::TuningRow(rCase.iRows, rCase.iVariant), rCase.iRow) << rCase.iRows << " " << rCase.iVariant;
}

TEST(PrecisionSquirtRules, TheComboGrowsWithTheSameOrNextSquirtAndEndsOnAGapOrThreeSeconds)
{
  APrecisionSquirtGame oGame;
  psrules::SetupRound(oGame, TTRUE, 0);
  // Enough targets for the nine hits below, each of which takes one away.
  oGame.m_iTargetsRemaining = 20;
  const struct
  {
    const char* szCase;
    float fWait;
    // A hit scores twice the combo, which stops at 5. The steps run the combo through 1, 2, 1, 2,
    // 3, 4, 5, 5, 1, so the points add up to 48.
    int iShot, iPoints;
  } aSteps[] = {
      {"first squirt", 0.0f, 1, 2},
      {"the next", 0.5f, 2, 4},
      {"a gap of two restarts", 0.5f, 4, 2},
      {"the same squirt keeps it", 0.0f, 4, 4},
      {"next", 0.1f, 5, 6},
      {"next", 0.1f, 6, 8},
      {"next", 0.1f, 7, 10},
      {"combo 5 stays at 10", 0.1f, 8, 10},
      {"3 s without a hit", 3.0f, 9, 2},
  };
  int iScore = 0;
  for (const auto& rStep : aSteps)
  {
    // The wait is applied before the hit, as it would pass in play. In the last step squirt 9
    // directly follows 8, so the three seconds alone explain the restart at 2 points.
    psrules::UpdateCombo(oGame, rStep.fWait);
    EXPECT_EQ(psrules::ScoreHit(oGame, rStep.iShot), rStep.iPoints) << rStep.szCase;
    iScore += rStep.iPoints;
  }
  EXPECT_EQ(oGame.m_iScore, iScore);
  EXPECT_EQ(oGame.m_iTargetsRemaining, 11);
  EXPECT_EQ(oGame.m_iHighestShot, 9);
}

TEST(PrecisionSquirtRules, ClearedRoundsAddTheirWholeSecondsAndTheLastEndsTheGame)
{
  APrecisionSquirtGame oGame;
  // Set before SetupRound, which leaves the round count as it is even for a new game.
  oGame.m_iRoundCount = 3;
  psrules::SetupRound(oGame, TTRUE, 0);
  oGame.m_iTargetsRemaining = 1;
  // The arguments are the elapsed time and the limit. One target is left and 12.7 s remain, so
  // neither end applies.
  EXPECT_FALSE(psrules::CheckGameOver(oGame, 30.0f, 42.7f));
  psrules::ScoreHit(oGame, 1);
  // Round 1 of 3 cleared with 12.7 s left: 12 added, the intermission.
  EXPECT_FALSE(psrules::CheckGameOver(oGame, 30.0f, 42.7f));
  EXPECT_EQ(oGame.m_iTimeBonus, 12);
  // The round number moves on as soon as a round is cleared, so during the intermission it already
  // names the round to come; the cleared one is m_iRound - 1.
  EXPECT_EQ(oGame.m_iRound, 2);
  EXPECT_EQ(oGame.m_ePhase, APrecisionSquirtGame::PHASE_INTERMISSION);
  // 99 s is far past the limit, which shows that the phase is looked at before the clock.
  EXPECT_FALSE(psrules::CheckGameOver(oGame, 99.0f, 42.7f)) << "the intermission never ends the game";

  // Round 2 (10 targets) set up; time runs out with 3 left: outcome 1, no bonus.
  psrules::SetupRound(oGame, TFALSE, 10);
  // CheckGameOver judges a round only in play; in the intermission it would answer false whatever
  // the clock says.
  oGame.m_ePhase = APrecisionSquirtGame::PHASE_PLAYING;
  oGame.m_iTargetsRemaining = 3;
  EXPECT_EQ(oGame.m_iHitsBeforeRound, 10);
  // Reaching the limit exactly is enough to end the round.
  EXPECT_TRUE(psrules::CheckGameOver(oGame, 40.0f, 40.0f));
  EXPECT_EQ(oGame.m_eOutcome, APrecisionSquirtGame::ROUND_TIME_UP);
  EXPECT_EQ(oGame.m_iTimeBonus, 12);
  // The 10 hits of earlier rounds plus this round's 12 targets less the 3 still standing: 10 + (12
  // - 3) = 19.
  EXPECT_EQ(psrules::GetHits(oGame, 12), 19);

  // The last round cleared: over, its seconds added by the results, once.
  APrecisionSquirtGame oLast;
  // The round count keeps its default, under which round 1 is already the last.
  psrules::SetupRound(oLast, TTRUE, 0);
  oLast.m_iTargetsRemaining = 0;
  EXPECT_TRUE(psrules::CheckGameOver(oLast, 20.0f, 25.9f));
  EXPECT_EQ(oLast.m_eOutcome, APrecisionSquirtGame::ROUND_CLEARED);
  EXPECT_EQ(oLast.m_iTimeBonus, 0) << "not added when the game ends";
  // 25.9 - 20 leaves 5.9 s, cut to 5. The flag decides whether the seconds are added: the second
  // call passes TFALSE and must add nothing, or the bonus would be 10.
  psrules::AddLastRoundBonus(oLast, TTRUE, 20.0f, 25.9f);
  psrules::AddLastRoundBonus(oLast, TFALSE, 20.0f, 25.9f);
  EXPECT_EQ(oLast.m_iTimeBonus, 5);

  // A new game from round 1 starts its counters again.
  psrules::SetupRound(oGame, TTRUE, 12);
  EXPECT_EQ(oGame.m_iRound, 1);
  EXPECT_EQ(oGame.m_iScore, 0);
  EXPECT_EQ(oGame.m_iTimeBonus, 0);
  // The 12 passed to SetupRound is ignored for a new game; it counts only when a round follows
  // another.
  EXPECT_EQ(oGame.m_iHitsBeforeRound, 0);
  EXPECT_EQ(oGame.m_iLives, 4);
}

TEST(PrecisionSquirtRules, ResultRowsAndChartsByVariant)
{
  APrecisionSquirtGame oGame;
  oGame.m_iScore = 40;
  oGame.m_iTimeBonus = 17;
  const struct
  {
    int iVariant, iChart;
    // Pairs of text id and value. With 15 hits and a score of 40 the middle row shows the score
    // less the hits, 25, and the last the time bonus. Variants 7 to 9 drop the middle row, and
    // variant 6 has no rows and no chart, -1. Variant 3 shares chart 12 with variant 0.
    std::vector<std::pair<int, int>> aRows;
  } aCases[] = {
      {0, 12, {{625, 15}, {636, 25}, {606, 17}}}, {3, 12, {{625, 15}, {636, 25}, {606, 17}}}, {1, 13, {{625, 15}, {636, 25}, {606, 17}}},
      {2, 14, {{625, 15}, {636, 25}, {606, 17}}}, {4, 16, {{625, 15}, {636, 25}, {606, 17}}}, {5, 17, {{625, 15}, {636, 25}, {606, 17}}},
      {6, -1, {}},                                {7, 19, {{624, 15}, {606, 17}}},            {8, 20, {{624, 15}, {606, 17}}},
      {9, 21, {{624, 15}, {606, 17}}},
  };
  for (const auto& rCase : aCases)
  {
    oGame.m_iVariant = rCase.iVariant;
    // GetResultRows writes up to three rows, so the caller must offer room for three.
    APrecisionSquirtRow aRows[3] = {};
    const int iCount = psrules::GetResultRows(oGame, 15, aRows);
    std::vector<std::pair<int, int>> aGot;
    // Just the reported rows are copied, so a wrong count fails the comparison as well as a wrong
    // row.
    for (int i = 0; i < iCount; i++) aGot.push_back({aRows[i].iText, aRows[i].iValue});
    EXPECT_EQ(aGot, rCase.aRows) << rCase.iVariant;
    EXPECT_EQ(psrules::GetChart(rCase.iVariant), rCase.iChart) << rCase.iVariant;
  }
}

TEST(PrecisionSquirtRules, TheRoundMessageTakesOneIntegerAndPrintsOtherPercentsAsTheyStand)
{
  const struct
  {
    const char16_t* szText;
    // The size counts the terminator: 8 leaves seven characters, "Round 1".
    int iSize;
    // The first %d takes the number; after it everything is copied as it stands, "%%" and a second
    // %d included. A lone % at the end of the text is copied too.
    std::u16string oOut;
  } aCases[] = {
      {u"Round %d cleared!", 64, u"Round 1 cleared!"},
      {u"%d%% done, %s %d", 64, u"1%% done, %s %d"},
      {u"No number", 64, u"No number"},
      {u"Round %d cleared!", 8, u"Round 1"},
      {u"%", 64, u"%"},
  };
  for (const auto& rCase : aCases)
  {
    TWCHAR awOut[64];
    psrules::FormatWithInteger(awOut, rCase.iSize, rCase.szText, 1);
    EXPECT_EQ(std::u16string(awOut), rCase.oOut);
  }
}

}  // namespace

namespace {

TEST(PrecisionSquirtRules, VariantsFromTheLevelAndKindAndWhatEachPlaysOn)
{
  const struct
  {
    // Kind 1 takes the level itself, held between 0 and 9: 12 gives 9 and -3 gives 0. Kinds 2 and
    // 3 lead to variants of their own.
    int iLevel, iKind, iVariant;
  } aCases[] = {{0, 1, 0}, {3, 1, 3}, {12, 1, 9}, {0, 2, 6}, {1, 3, 8}, {-3, 1, 0}};
  for (const auto& rCase : aCases) EXPECT_EQ(psrules::GetVariant(rCase.iLevel, rCase.iKind), rCase.iVariant) << rCase.iLevel << " " << rCase.iKind;

  // The network's number is one above the variant: 0 uses "precision1" and 9 uses "precision10".
  EXPECT_STREQ(psrules::GetVariantSetup(0).szNetwork, "precision1");
  EXPECT_EQ(psrules::GetVariantSetup(0).iRounds, 3);
  EXPECT_TRUE(psrules::GetVariantSetup(2).bQuarterTurn);
  EXPECT_EQ(psrules::GetVariantSetup(3).iRounds, 1);
  EXPECT_TRUE(psrules::GetVariantSetup(3).bCharity);
  EXPECT_FALSE(psrules::GetVariantSetup(4).bLivesHud);
  EXPECT_TRUE(psrules::GetVariantSetup(5).bLivesHud);
  EXPECT_EQ(psrules::GetVariantSetup(6).eWorld, APrecisionSquirtVariant::WORLD_KEPT);
  EXPECT_FALSE(psrules::GetVariantSetup(6).bIntro);
  EXPECT_EQ(psrules::GetVariantSetup(9).eWorld, APrecisionSquirtVariant::WORLD_WOODS);
  EXPECT_STREQ(psrules::GetVariantSetup(9).szNetwork, "precision10");
}

TEST(PrecisionSquirtRules, CommandsByPhaseLauncherAndHeldUnit)
{
  using S = psrules::CommandState;
  const int PLAY = APrecisionSquirtGame::PHASE_PLAYING, PAUSE = APrecisionSquirtGame::PHASE_INTERMISSION, OVER = APrecisionSquirtGame::PHASE_GAME_OVER;
  const struct
  {
    const char* szCase;
    int iCommand;
    // Filled in order: results up, picking up, aimed, holding a unit, phase. The first four share
    // a type, so a swapped pair would still compile and quietly test another case.
    S oState;
    psrules::ROUTE eRoute;
  } aCases[] = {
      {"results up", psrules::COMMAND_SHOOT, {TTRUE, TFALSE, TFALSE, TFALSE, PLAY}, psrules::ROUTE_NOT_HANDLED},
      {"picking up swallows all", psrules::COMMAND_SHOOT, {TFALSE, TTRUE, TTRUE, TFALSE, PLAY}, psrules::ROUTE_CONSUMED},
      {"shoot while playing", psrules::COMMAND_SHOOT, {TFALSE, TFALSE, TFALSE, TFALSE, PLAY}, psrules::ROUTE_FRAMEWORK},
      {"shoot in the intermission", psrules::COMMAND_SHOOT, {TFALSE, TFALSE, TFALSE, TFALSE, PAUSE}, psrules::ROUTE_CONSUMED},
      {"shoot after the game", psrules::COMMAND_SHOOT, {TFALSE, TFALSE, TTRUE, TFALSE, OVER}, psrules::ROUTE_CONSUMED},
      {"shoot holding a unit", psrules::COMMAND_SHOOT, {TFALSE, TFALSE, TFALSE, TTRUE, PLAY}, psrules::ROUTE_CONSUMED},
      {"interact, aimed, holding", psrules::COMMAND_INTERACT, {TFALSE, TFALSE, TTRUE, TTRUE, PLAY}, psrules::ROUTE_FRAMEWORK},
      {"interact holding", psrules::COMMAND_INTERACT, {TFALSE, TFALSE, TFALSE, TTRUE, PLAY}, psrules::ROUTE_DROP_UNIT},
      {"interact", psrules::COMMAND_INTERACT, {TFALSE, TFALSE, TFALSE, TFALSE, PLAY}, psrules::ROUTE_CONSUMED},
      {"switch, aimed, holding", psrules::COMMAND_SWITCH, {TFALSE, TFALSE, TTRUE, TTRUE, PLAY}, psrules::ROUTE_FRAMEWORK},
      {"switch holding", psrules::COMMAND_SWITCH, {TFALSE, TFALSE, TFALSE, TTRUE, PLAY}, psrules::ROUTE_CONSUMED},
      {"another command", 15, {TFALSE, TFALSE, TFALSE, TTRUE, PAUSE}, psrules::ROUTE_FRAMEWORK},
  };
  // The results are asked first, then the pick-up, which swallows a shot even while aimed. After
  // those the command decides: a held unit blocks shooting, interact drops it unless aimed, and a
  // command outside these three goes to the framework in any phase shown.
  for (const auto& rCase : aCases) EXPECT_EQ(psrules::RouteCommand(rCase.iCommand, rCase.oState), rCase.eRoute) << rCase.szCase;
}

}  // namespace
