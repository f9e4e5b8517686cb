// The precision squirt's rules over its record: goals, target placement,
// the tuning row, rounds, combo and score, results and charts.
#include <strings.h>

#include <cstdio>
#include <cstdlib>

#include "Math/TMath.h"
#include "MiniGame/PrecisionSquirt/APrecisionSquirtGame.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

// Indexed by variant. Variants 0 and 3 share chart 12, and variant 6 has none (-1).
const TINT32 kPrecisionSquirtCharts[] = {12, 13, 14, 12, 16, 17, -1, 19, 20, 21};

using PrecisionSquirtV = APrecisionSquirtVariant;
// Indexed by variant, with the values in the field order of APrecisionSquirtVariant: network,
// world, rounds, intro, lives HUD, quarter turn, charity. GetVariantSetup has the last index, 9,
// written out, so a change in the number of rows must be made there too.
const APrecisionSquirtVariant kPrecisionSquirtVariants[] = {
    {"precision1", PrecisionSquirtV::WORLD_FARM, 3, TTRUE, TFALSE, TFALSE, TFALSE},  {"precision2", PrecisionSquirtV::WORLD_FARM, 3, TTRUE, TFALSE, TFALSE, TFALSE},
    {"precision3", PrecisionSquirtV::WORLD_FARM, 3, TTRUE, TFALSE, TTRUE, TFALSE},   {"precision4", PrecisionSquirtV::WORLD_FARM, 1, TTRUE, TFALSE, TFALSE, TTRUE},
    {"precision5", PrecisionSquirtV::WORLD_FARM, 3, TTRUE, TFALSE, TFALSE, TFALSE},  {"precision6", PrecisionSquirtV::WORLD_FARM, 3, TTRUE, TTRUE, TFALSE, TFALSE},
    {"precision7", PrecisionSquirtV::WORLD_KEPT, 1, TFALSE, TTRUE, TFALSE, TFALSE},  {"precision8", PrecisionSquirtV::WORLD_WOODS, 1, TFALSE, TTRUE, TFALSE, TFALSE},
    {"precision9", PrecisionSquirtV::WORLD_WOODS, 1, TFALSE, TTRUE, TFALSE, TFALSE}, {"precision10", PrecisionSquirtV::WORLD_WOODS, 1, TFALSE, TTRUE, TFALSE, TFALSE},
};

// Subtracts because Y points down: a goal at y 10 lifted by 1 gives y 9. The result's w is 1
// whatever the input held.
TVector4 PrecisionSquirtLifted(const TVector4& a_rPosition, TFLOAT a_fLift)
{
  return TVector4(a_rPosition.x, a_rPosition.y - a_fLift, a_rPosition.z, 1.0f);
}

APrecisionSquirtRules::GOAL_ACTION PrecisionSquirtSkip(const char* a_szName, TINT32 a_iCapacity)
{
  TUtil::Log(TUtil::LogType_Warning, "[precision] goal \"%s\" skipped: the course holds %d\n", a_szName, a_iCapacity);
  return APrecisionSquirtRules::GOAL_SKIPPED;
}

// Each cow goal is a waypoint, and the first of its kind also makes the cow. So "cow2" met three
// times gives GOAL_COW, then GOAL_COW_WAYPOINT twice, with three waypoints booked. A sixth goal of
// one kind is skipped and changes nothing.
APrecisionSquirtRules::GOAL_ACTION PrecisionSquirtCowGoal(APrecisionSquirtCourse& a_rCourse, const char* a_szName, TINT32 a_iKind,
                                                          const TVector4& a_rPosition)
{
  TINT32& rCount = a_rCourse.m_aiNumWaypoints[a_iKind];
  if (rCount >= APrecisionSquirtCourse::MAX_WAYPOINTS) return PrecisionSquirtSkip(a_szName, APrecisionSquirtCourse::MAX_WAYPOINTS);
  a_rCourse.m_aavWaypoints[a_iKind][rCount++] = PrecisionSquirtLifted(a_rPosition, APrecisionSquirtCourse::GOAL_LIFT);
  if (a_rCourse.m_abCow[a_iKind]) return APrecisionSquirtRules::GOAL_COW_WAYPOINT;
  a_rCourse.m_abCow[a_iKind] = TTRUE;
  return APrecisionSquirtRules::GOAL_COW;
}

}  // namespace

namespace APrecisionSquirtRules {

// Level index 1 of kind 3 gives 8. Index 5 of kind 3 would give 12 and is cut to 9, so the result
// can index the variant tables directly.
TINT32 GetVariant(TINT32 a_iLevelIndex, TINT32 a_iKind)
{
  TINT32 iVariant = a_iLevelIndex;
  if (a_iKind == 2) iVariant += 6;
  if (a_iKind == 3) iVariant += 7;
  return iVariant < 0 ? 0 : (iVariant > 9 ? 9 : iVariant);
}

const APrecisionSquirtVariant& GetVariantSetup(TINT32 a_iVariant)
{
  return kPrecisionSquirtVariants[a_iVariant >= 0 && a_iVariant <= 9 ? a_iVariant : 0];
}

// The order of the tests decides. Shown results come first and leave every command to others, then
// a running pick-up swallows every command, and only after that does the command itself matter.
ROUTE RouteCommand(TINT32 a_iCommand, const CommandState& a_rState)
{
  if (a_rState.bResultsShown) return ROUTE_NOT_HANDLED;
  if (a_rState.bPickingUp) return ROUTE_CONSUMED;
  if (a_iCommand == COMMAND_INTERACT)
  {
    // The aimed launcher takes the interact command even while a unit is held, so this test must
    // stay ahead of the drop.
    if (a_rState.bAimedLauncher) return ROUTE_FRAMEWORK;
    return a_rState.bHoldingUnit ? ROUTE_DROP_UNIT : ROUTE_CONSUMED;
  }
  // Shooting needs empty hands and a round in play. Otherwise the command is consumed, so the
  // framework does not get to act on it.
  if (a_iCommand == COMMAND_SHOOT)
    return a_rState.bHoldingUnit || a_rState.ePhase != APrecisionSquirtGame::PHASE_PLAYING ? ROUTE_CONSUMED : ROUTE_FRAMEWORK;
  if (a_iCommand == COMMAND_SWITCH) return a_rState.bHoldingUnit && !a_rState.bAimedLauncher ? ROUTE_CONSUMED : ROUTE_FRAMEWORK;
  return ROUTE_FRAMEWORK;
}

// Matches names without regard to case and books the goal on the course. Counts only grow here, so
// a course must start from zeroed counts before its goals are read, or old spots and units use up
// the capacities.
GOAL_ACTION ProcessGoal(APrecisionSquirtCourse& a_rCourse, const char* a_szName, const TVector4& a_rPosition, TINT32& a_riCowKind)
{
  // Set before any return, so that a caller never sees a kind left over from an earlier goal.
  a_riCowKind = -1;
  if (!a_szName) return GOAL_NOTHING;
  static const char* const s_aszSpotGoals[APrecisionSquirtCourse::NUM_SPOT_LISTS] = {"target", "target2", "target3"};
  for (TINT32 iList = 0; iList < APrecisionSquirtCourse::NUM_SPOT_LISTS; iList++)
  {
    if (strcasecmp(a_szName, s_aszSpotGoals[iList]) != 0) continue;
    TINT32& rCount = a_rCourse.m_aiNumSpots[iList];
    if (rCount >= APrecisionSquirtCourse::MAX_SPOTS) return PrecisionSquirtSkip(a_szName, APrecisionSquirtCourse::MAX_SPOTS);
    a_rCourse.m_aavSpots[iList][rCount++] = PrecisionSquirtLifted(a_rPosition, APrecisionSquirtCourse::GOAL_LIFT);
    return GOAL_SPOT;
  }
  if (strcasecmp(a_szName, "coyote") == 0)
  {
    if (a_rCourse.m_iNumCoyotes >= APrecisionSquirtCourse::MAX_COYOTES) return PrecisionSquirtSkip(a_szName, APrecisionSquirtCourse::MAX_COYOTES);
    a_rCourse.m_iNumCoyotes++;
    return GOAL_COYOTE;
  }
  if (strcasecmp(a_szName, "racoon") == 0)
  {
    // Unlike the other goals, a raccoon past the capacity is not skipped. The count stays at 30
    // and the caller is told that the unit has no place in the list.
    if (a_rCourse.m_iNumRacoons >= APrecisionSquirtCourse::MAX_RACOONS) return GOAL_RACOON_UNTRACKED;
    a_rCourse.m_iNumRacoons++;
    return GOAL_RACOON;
  }
  if (strcasecmp(a_szName, "scarecrow") == 0)
  {
    if (a_rCourse.m_iNumScarecrows >= APrecisionSquirtCourse::MAX_SCARECROWS)
      return PrecisionSquirtSkip(a_szName, APrecisionSquirtCourse::MAX_SCARECROWS);
    a_rCourse.m_iNumScarecrows++;
    return GOAL_SCARECROW;
  }
  // The tests run left to right, and each makes the next read valid: a match on "cow" proves that
  // a_szName[3] exists, and a digit there proves that a_szName[4] does. The end test keeps "cow12"
  // from counting as "cow1".
  if (strncasecmp(a_szName, "cow", 3) == 0 && a_szName[3] >= '1' && a_szName[3] <= '4' && a_szName[4] == '\0')
  {
    const TINT32 iKind = a_szName[3] - '1';
    const GOAL_ACTION eAction = PrecisionSquirtCowGoal(a_rCourse, a_szName, iKind, a_rPosition);
    // A skipped goal leaves the kind at -1, as no waypoint was booked for it.
    if (eAction != GOAL_SKIPPED) a_riCowKind = iKind;
    return eAction;
  }
  return GOAL_NOTHING;
}

// Walks the lists as a ring. With 2, 0 and 1 spots, round 1 and five targets, targets 4 and 3 take
// the first list, target 2 the third, and targets 1 and 0 the first list again, one unit higher.
TINT32 PlaceTargets(const APrecisionSquirtCourse& a_rCourse, TINT32 a_iRound, TINT32 a_iCount, TVector4* a_pOut)
{
  TINT32 iSpots = 0;
  for (TINT32 iList = 0; iList < APrecisionSquirtCourse::NUM_SPOT_LISTS; iList++) iSpots += a_rCourse.m_aiNumSpots[iList];
  if (a_iCount <= 0 || !a_pOut) return 0;
  // The search for a spot below ends only if some list has one; with all three empty it would go
  // round for ever.
  if (iSpots == 0)
  {
    TUtil::Log(TUtil::LogType_Warning, "[precision] no target spots on the course: the targets stay parked\n");
    return 0;
  }
  if (a_iCount > APrecisionSquirtCourse::MAX_TARGETS) a_iCount = APrecisionSquirtCourse::MAX_TARGETS;
  // A round outside 1 to 3 starts on the first list.
  TINT32 iList = a_iRound >= 1 && a_iRound <= APrecisionSquirtCourse::NUM_SPOT_LISTS ? a_iRound - 1 : 0;
  TINT32 iIndex = 0;
  TINT32 aiPasses[APrecisionSquirtCourse::NUM_SPOT_LISTS] = {};
  for (TINT32 i = a_iCount - 1; i >= 0; i--)
  {
    // A loop and not a single test, because the next list may be empty too. Passes are counted per
    // list, so a list is lifted only by the number of times it has itself been used up.
    while (iIndex >= a_rCourse.m_aiNumSpots[iList])
    {
      iIndex = 0;
      aiPasses[iList]++;
      iList = (iList + 1) % APrecisionSquirtCourse::NUM_SPOT_LISTS;
    }
    a_pOut[i] = PrecisionSquirtLifted(a_rCourse.m_aavSpots[iList][iIndex], APrecisionSquirtCourse::GOAL_LIFT * TFLOAT(aiPasses[iList]));
    iIndex++;
  }
  return a_iCount;
}

// With 3 rows, variant 1 reads row 1 and variant 7 reads row 2, the last one. The result is never
// negative.
TINT32 TuningRow(TINT32 a_iNumRows, TINT32 a_iVariant)
{
  const TINT32 iRows = a_iNumRows < 1 ? 1 : a_iNumRows;
  const TINT32 iVariant = a_iVariant < 0 ? 0 : a_iVariant;
  return iRows - 1 < iVariant ? iRows - 1 : iVariant;
}

TINT32 GetRoundStatus(TFLOAT a_fElapsed, TFLOAT a_fTimeLimit, TINT32 a_iTargetsRemaining)
{
  // Time is tested first, so a round whose last target falls just as the limit is reached counts
  // as time up, not as cleared. A round with a limit of 0 is over at once.
  if (a_fElapsed >= a_fTimeLimit) return APrecisionSquirtGame::ROUND_TIME_UP;
  return a_iTargetsRemaining > 0 ? APrecisionSquirtGame::ROUND_IN_PROGRESS : APrecisionSquirtGame::ROUND_CLEARED;
}

void SetupRound(APrecisionSquirtGame& a_rGame, TBOOL a_bFirst, TINT32 a_iPreviousRoundTargets)
{
  a_rGame.m_bRestartPending = TFALSE;
  a_rGame.m_iCombo = 0;
  a_rGame.m_iHighestShot = 0;
  a_rGame.m_fComboTimer = 0.0f;
  // CheckGameOver has already advanced m_iRound when a later round is set up, so the targets added
  // here are those of the round just cleared. On round 1 the block below wipes the sum again.
  if (a_bFirst)
    a_rGame.m_iRound = 1;
  else
    a_rGame.m_iHitsBeforeRound += a_iPreviousRoundTargets;
  if (a_rGame.m_iRound == 1)
  {
    a_rGame.m_iScore = 0;
    a_rGame.m_iHitsBeforeRound = 0;
    a_rGame.m_iTimeBonus = 0;
  }
  // Zero remaining reads as a cleared round in GetRoundStatus, so the real count must be in place
  // before CheckGameOver next judges the round.
  a_rGame.m_iTargetsRemaining = 0;
  a_rGame.m_iLives = APrecisionSquirtGame::LIVES;
  a_rGame.m_eOutcome = APrecisionSquirtGame::ROUND_IN_PROGRESS;
  a_rGame.m_fPhaseTimer = 0.0f;
}

// The timer is not stopped at 0 but runs on below it, which keeps the combo at 0 until ScoreHit
// fills the timer again.
void UpdateCombo(APrecisionSquirtGame& a_rGame, TFLOAT a_fDeltaTime)
{
  a_rGame.m_fComboTimer -= a_fDeltaTime;
  if (a_rGame.m_fComboTimer <= 0.0f) a_rGame.m_iCombo = 0;
}

// Squirts 1, 2, 3 and 5 hitting within the combo time give combos 1, 2, 3 and 1, so 2 + 4 + 6 + 2
// = 14 points.
TINT32 ScoreHit(APrecisionSquirtGame& a_rGame, TINT32 a_iShot)
{
  a_rGame.m_iTargetsRemaining--;
  a_rGame.m_fComboTimer = APrecisionSquirtGame::COMBO_TIME;
  // Measured both ways from the highest squirt so far: after squirt 4, a late hit by squirt 3
  // keeps the combo, while one by squirt 2 restarts it. It must be taken before m_iHighestShot
  // moves on.
  const TINT32 iGap = std::abs(a_iShot - a_rGame.m_iHighestShot);
  if (a_iShot > a_rGame.m_iHighestShot) a_rGame.m_iHighestShot = a_iShot;
  if (iGap >= 2) a_rGame.m_iCombo = 0;
  a_rGame.m_iCombo++;
  if (a_rGame.m_iCombo < 1) a_rGame.m_iCombo = 1;
  if (a_rGame.m_iCombo > APrecisionSquirtGame::MAX_COMBO) a_rGame.m_iCombo = APrecisionSquirtGame::MAX_COMBO;
  const TINT32 iPoints = APrecisionSquirtGame::POINTS_PER_COMBO * a_rGame.m_iCombo;
  a_rGame.m_iScore += iPoints;
  return iPoints;
}

TBOOL CheckGameOver(APrecisionSquirtGame& a_rGame, TFLOAT a_fElapsed, TFLOAT a_fTimeLimit)
{
  if (a_rGame.m_ePhase == APrecisionSquirtGame::PHASE_GAME_OVER) return TTRUE;
  // During the intermission the old round's clock and targets may still read as cleared; judging
  // them again would advance the round and add the bonus twice.
  if (a_rGame.m_ePhase == APrecisionSquirtGame::PHASE_INTERMISSION) return TFALSE;
  const TINT32 eStatus = GetRoundStatus(a_fElapsed, a_fTimeLimit, a_rGame.m_iTargetsRemaining);
  if (eStatus == APrecisionSquirtGame::ROUND_IN_PROGRESS) return TFALSE;
  if (eStatus == APrecisionSquirtGame::ROUND_CLEARED && a_rGame.m_iRound < a_rGame.m_iRoundCount)
  {
    a_rGame.m_iRound++;
    // The cast drops the fraction: a limit of 60 with 47.3 elapsed adds 12. A cleared status means
    // time was left, so the difference is above 0.
    a_rGame.m_iTimeBonus = TMath::AddClamped(a_rGame.m_iTimeBonus, TINT32(a_fTimeLimit - a_fElapsed));
    a_rGame.m_ePhase = APrecisionSquirtGame::PHASE_INTERMISSION;
    a_rGame.m_fPhaseTimer = 0.0f;
    return TFALSE;
  }
  // Reached by time up in any round or by clearing the last one. The last round's bonus is not
  // added here but by AddLastRoundBonus.
  a_rGame.m_ePhase = APrecisionSquirtGame::PHASE_GAME_OVER;
  a_rGame.m_eOutcome = eStatus;
  return TTRUE;
}

void AddLastRoundBonus(APrecisionSquirtGame& a_rGame, TBOOL a_bHighScorePending, TFLOAT a_fElapsed, TFLOAT a_fTimeLimit)
{
  // Time up beyond the limit adds nothing, as the difference would be negative.
  if (a_bHighScorePending && a_fTimeLimit >= a_fElapsed) a_rGame.m_iTimeBonus = TMath::AddClamped(a_rGame.m_iTimeBonus, TINT32(a_fTimeLimit - a_fElapsed));
}

TINT32 GetHits(const APrecisionSquirtGame& a_rGame, TINT32 a_iRoundTargets)
{
  // With 10 targets hit in earlier rounds and 5 of this round's 12 still standing, the result is
  // 10 + 12 - 5 = 17.
  return a_rGame.m_iHitsBeforeRound + a_iRoundTargets - a_rGame.m_iTargetsRemaining;
}

// a_pRows needs room for three rows. Variant 6 and any variant outside 0..9 return 0 and leave it
// untouched.
TINT32 GetResultRows(const APrecisionSquirtGame& a_rGame, TINT32 a_iHits, APrecisionSquirtRow* a_pRows)
{
  const TINT32 iVariant = a_rGame.m_iVariant;
  if (iVariant >= 0 && iVariant <= 5)
  {
    a_pRows[0] = {625, a_iHits};
    // Hits have a row of their own, so this one shows only the points beyond one per hit: three
    // hits at combos 1, 2 and 3 score 12 and show 9.
    a_pRows[1] = {636, a_rGame.m_iScore - a_iHits};
    a_pRows[2] = {606, a_rGame.m_iTimeBonus};
    return 3;
  }
  if (iVariant >= 7 && iVariant <= 9)
  {
    a_pRows[0] = {624, a_iHits};
    a_pRows[1] = {606, a_rGame.m_iTimeBonus};
    return 2;
  }
  return 0;
}

TINT32 GetChart(TINT32 a_iVariant)
{
  return a_iVariant >= 0 && a_iVariant < TINT32(sizeof(kPrecisionSquirtCharts) / sizeof(kPrecisionSquirtCharts[0])) ? kPrecisionSquirtCharts[a_iVariant]
                                                                                                                    : -1;
}

// The text is never handed to a printf function, so a stray '%' in it cannot read arguments that
// were not passed. "%d of %d" with 7 gives "7 of %d".
void FormatWithInteger(TWCHAR* a_pOut, TINT32 a_iSize, const TWCHAR* a_szText, TINT32 a_iValue)
{
  if (!a_pOut || a_iSize <= 0) return;
  TINT32 iOut = 0;
  TBOOL bUsed = TFALSE;
  // Stops one short of the size to keep room for the terminator; longer text is cut. A null text
  // gives an empty string.
  for (const TWCHAR* p = a_szText; p && *p && iOut < a_iSize - 1; p++)
  {
    if (!bUsed && p[0] == u'%' && (p[1] == u'd' || p[1] == u'i' || p[1] == u'u'))
    {
      // The longest value, -2147483648, takes 11 characters and a terminator, so it fits.
      char acDigits[16];
      const TINT32 iLength = snprintf(acDigits, sizeof(acDigits), p[1] == u'u' ? "%u" : "%d", a_iValue);
      for (TINT32 i = 0; i < iLength && iOut < a_iSize - 1; i++) a_pOut[iOut++] = TWCHAR(acDigits[i]);
      bUsed = TTRUE;
      // Steps over the letter; the loop's own step then leaves the pair behind.
      p++;
      continue;
    }
    a_pOut[iOut++] = *p;
  }
  a_pOut[iOut] = 0;
}

}  // namespace APrecisionSquirtRules
