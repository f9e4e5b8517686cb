// The precision squirt's record of a game: rounds, combo and score, and its
// course (the spot lists the targets stand on, the cows' waypoints, how many
// of each unit the goals made), with the rules as plain functions over it
// so that they run without an engine.
//
// Y points down: a spot one unit higher has y - 1.
#pragma once

#include "Core/Types.h"
#include "Math/TVector4.h"

struct APrecisionSquirtGame
{
  enum PHASE : Vorlen::TINT32
  {
    PHASE_PLAYING = 0,
    PHASE_INTERMISSION = 3,
    PHASE_GAME_OVER = 4,
    PHASE_COUNTDOWN = 5,
  };
  enum ROUND_STATUS : Vorlen::TINT32
  {
    ROUND_CLEARED = 0,
    ROUND_TIME_UP = 1,
    ROUND_IN_PROGRESS = 3,
  };

  static constexpr Vorlen::TINT32 MAX_COMBO = 5;
  static constexpr Vorlen::TINT32 POINTS_PER_COMBO = 2;
  static constexpr Vorlen::TFLOAT COMBO_TIME = 3.0f;
  static constexpr Vorlen::TFLOAT INTERMISSION_TIME = 5.0f;
  static constexpr Vorlen::TFLOAT RESULTS_DELAY = 6.0f;
  static constexpr Vorlen::TINT32 LIVES = 4;

  Vorlen::TINT32 m_iVariant = 0;
  Vorlen::TINT32 m_iRoundCount = 1;
  Vorlen::TINT32 m_iHitsBeforeRound = 0;
  Vorlen::TINT32 m_iRound = 1;
  Vorlen::TINT32 m_iLives = 0;
  Vorlen::TINT32 m_iTargetsRemaining = 0;
  Vorlen::TINT32 m_ePhase = PHASE_PLAYING;
  Vorlen::TINT32 m_eOutcome = ROUND_IN_PROGRESS;
  Vorlen::TINT32 m_iCombo = 0;
  Vorlen::TINT32 m_iHighestShot = 0;
  Vorlen::TINT32 m_iScore = 0;
  Vorlen::TINT32 m_iTimeBonus = 0;
  Vorlen::TFLOAT m_fComboTimer = 0.0f;
  Vorlen::TFLOAT m_fPhaseTimer = 0.0f;
  Vorlen::TBOOL m_bRestartPending = TFALSE;
};

// The course the network's goals lay out.
struct APrecisionSquirtCourse
{
  static constexpr Vorlen::TINT32 NUM_SPOT_LISTS = 3;
  static constexpr Vorlen::TINT32 MAX_SPOTS = 50;
  static constexpr Vorlen::TINT32 MAX_TARGETS = 50;
  static constexpr Vorlen::TINT32 MAX_COYOTES = 25;
  static constexpr Vorlen::TINT32 MAX_RACOONS = 30;
  static constexpr Vorlen::TINT32 MAX_SCARECROWS = 11;
  static constexpr Vorlen::TINT32 NUM_COW_KINDS = 4;
  static constexpr Vorlen::TINT32 MAX_WAYPOINTS = 5;
  // Units and spots stand this far above their goal.
  static constexpr Vorlen::TFLOAT GOAL_LIFT = 1.0f;

  Vorlen::TVector4 m_aavSpots[NUM_SPOT_LISTS][MAX_SPOTS] = {};
  Vorlen::TINT32 m_aiNumSpots[NUM_SPOT_LISTS] = {};
  Vorlen::TINT32 m_iNumCoyotes = 0;
  Vorlen::TINT32 m_iNumRacoons = 0;
  Vorlen::TINT32 m_iNumScarecrows = 0;
  Vorlen::TBOOL m_abCow[NUM_COW_KINDS] = {};
  Vorlen::TVector4 m_aavWaypoints[NUM_COW_KINDS][MAX_WAYPOINTS] = {};
  Vorlen::TINT32 m_aiNumWaypoints[NUM_COW_KINDS] = {};
};

// One row of the results: a locale text and its value.
struct APrecisionSquirtRow
{
  Vorlen::TINT32 iText;
  Vorlen::TINT32 iValue;
};

// What a variant plays on.
struct APrecisionSquirtVariant
{
  enum WORLD : Vorlen::TINT32
  {
    WORLD_FARM = 0,
    // The world and sky stay as they are.
    WORLD_KEPT = 1,
    WORLD_WOODS = 2,
  };
  const char* szNetwork;
  Vorlen::TINT32 eWorld;
  Vorlen::TINT32 iRounds;
  Vorlen::TBOOL bIntro;
  Vorlen::TBOOL bLivesHud;
  // The intro's origin turned a quarter turn.
  Vorlen::TBOOL bQuarterTurn;
  // The charity actors and coins.
  Vorlen::TBOOL bCharity;
};

namespace APrecisionSquirtRules {

// Commands of the input map the game reads.
constexpr Vorlen::TINT32 COMMAND_INTERACT = 53;
constexpr Vorlen::TINT32 COMMAND_SHOOT = 55;
constexpr Vorlen::TINT32 COMMAND_SWITCH = 67;

// The variant: the level index, plus 6 for a descriptor of kind 2, plus 7
// for kind 3, within 0..9.
Vorlen::TINT32 GetVariant(Vorlen::TINT32 a_iLevelIndex, Vorlen::TINT32 a_iKind);
// The variant's network, world, rounds, intro and HUD (0..9; outside, 0's).
const APrecisionSquirtVariant& GetVariantSetup(Vorlen::TINT32 a_iVariant);

// Where a command goes.
enum ROUTE : Vorlen::TINT32
{
  ROUTE_NOT_HANDLED = 0,
  ROUTE_CONSUMED,
  // To the framework's command handling.
  ROUTE_FRAMEWORK,
  // The held unit is let go (thrown ahead at 1.6), then consumed.
  ROUTE_DROP_UNIT,
};
struct CommandState
{
  Vorlen::TBOOL bResultsShown;
  Vorlen::TBOOL bPickingUp;
  Vorlen::TBOOL bAimedLauncher;
  Vorlen::TBOOL bHoldingUnit;
  Vorlen::TINT32 ePhase;
};
ROUTE RouteCommand(Vorlen::TINT32 a_iCommand, const CommandState& a_rState);

// What a network goal makes.
enum GOAL_ACTION : Vorlen::TINT32
{
  GOAL_NOTHING = 0,
  GOAL_SPOT,
  GOAL_COYOTE,
  GOAL_RACOON,
  // Spawned but not kept: the raccoons' list is full.
  GOAL_RACOON_UNTRACKED,
  GOAL_COW,
  GOAL_COW_WAYPOINT,
  GOAL_SCARECROW,
  // Past a capacity: skipped, with a warning.
  GOAL_SKIPPED,
};

// The goal's name read and booked on the course; a_riCowKind is the cow's
// kind (0-3) for the cow goals, else -1. The position is the goal's.
GOAL_ACTION ProcessGoal(APrecisionSquirtCourse& a_rCourse, const char* a_szName, const Vorlen::TVector4& a_rPosition, Vorlen::TINT32& a_riCowKind);

// The spots of a round's a_iCount targets, for the targets a_iCount - 1 down
// to 0 (a_pOut[i] is target i's): from the round's list on, wrapping to the
// next list when one runs out, each further pass one unit higher. The
// number placed: all, or 0 when no list has a spot (they stay parked).
Vorlen::TINT32 PlaceTargets(const APrecisionSquirtCourse& a_rCourse, Vorlen::TINT32 a_iRound, Vorlen::TINT32 a_iCount, Vorlen::TVector4* a_pOut);

// The tuning row of the variant: min(rows - 1, variant), rows below 1
// counting as 1, a negative variant as 0.
Vorlen::TINT32 TuningRow(Vorlen::TINT32 a_iNumRows, Vorlen::TINT32 a_iVariant);

Vorlen::TINT32 GetRoundStatus(Vorlen::TFLOAT a_fElapsed, Vorlen::TFLOAT a_fTimeLimit, Vorlen::TINT32 a_iTargetsRemaining);

// The round's record at its set-up (before the targets are placed): the
// counters of round 1 start again on a first set-up.
void SetupRound(APrecisionSquirtGame& a_rGame, Vorlen::TBOOL a_bFirst, Vorlen::TINT32 a_iPreviousRoundTargets);

// The combo timer runs down; at 0 the combo ends.
void UpdateCombo(APrecisionSquirtGame& a_rGame, Vorlen::TFLOAT a_fDeltaTime);
// A hit by squirt a_iShot counted: one target fewer, the combo timer full,
// the combo kept by the same or the next squirt and restarted by a gap of
// two or more. The points scored (2 x combo).
Vorlen::TINT32 ScoreHit(APrecisionSquirtGame& a_rGame, Vorlen::TINT32 a_iShot);

// The end of a round, as the framework asks it each frame: true once the
// game is over. A cleared round that is not the last adds its whole seconds
// left, moves on a round and starts the intermission.
Vorlen::TBOOL CheckGameOver(APrecisionSquirtGame& a_rGame, Vorlen::TFLOAT a_fElapsed, Vorlen::TFLOAT a_fTimeLimit);

// The results take the last round's whole seconds left, once a game (while
// the high score is pending).
void AddLastRoundBonus(APrecisionSquirtGame& a_rGame, Vorlen::TBOOL a_bHighScorePending, Vorlen::TFLOAT a_fElapsed, Vorlen::TFLOAT a_fTimeLimit);
// Targets hit over the game.
Vorlen::TINT32 GetHits(const APrecisionSquirtGame& a_rGame, Vorlen::TINT32 a_iRoundTargets);
// The results' rows of the variant; their number (at most 3).
Vorlen::TINT32 GetResultRows(const APrecisionSquirtGame& a_rGame, Vorlen::TINT32 a_iHits, APrecisionSquirtRow* a_pRows);
// The high-score chart of the variant, -1 for none.
Vorlen::TINT32 GetChart(Vorlen::TINT32 a_iVariant);

// A text of the game's own (never a locale text) with one integer: its first
// %d, %i or %u shows the value; every other '%' is printed as it stands.
// Always terminated.
void FormatWithInteger(Vorlen::TWCHAR* a_pOut, Vorlen::TINT32 a_iSize, const Vorlen::TWCHAR* a_szText, Vorlen::TINT32 a_iValue);

}  // namespace APrecisionSquirtRules
