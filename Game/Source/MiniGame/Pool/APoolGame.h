// Barn pool's shared record: the two sides, whose visit it is, the groups,
// the shot's flags and the phase; and what the rules ask of the scene
// (messages, cues), so that the rules run without an engine. Eight-ball
// with a red group (1-7), the black (8) and a yellow group (9-15).
#pragma once

#include "Core/Types.h"
#include "Math/TVector4.h"

// Ball kinds and groups; KIND_NONE stands for no group or no contact.
enum APoolKind : Vorlen::TINT32
{
  POOL_KIND_CUE = 0,
  POOL_KIND_BLACK = 1,
  POOL_KIND_RED = 2,
  POOL_KIND_YELLOW = 3,
  POOL_KIND_NONE = 4,
};

// The phases of a frame.
enum APoolPhase : Vorlen::TINT32
{
  POOL_PHASE_START = 0,
  POOL_PHASE_ANNOUNCE_WINNER = 1,
  POOL_PHASE_WINNER_PAUSE = 3,
  POOL_PHASE_SHOW_RESULTS = 4,
  POOL_PHASE_RESOLVE = 5,
  POOL_PHASE_TURN_START = 7,
  POOL_PHASE_SHOW_CUE = 8,
  POOL_PHASE_AIMING = 9,
  POOL_PHASE_CHARGING = 10,
  POOL_PHASE_RELEASED = 12,
  POOL_PHASE_COMPUTER_PLANS = 13,
  POOL_PHASE_COMPUTER_14 = 14,
  POOL_PHASE_COMPUTER_SHOWS_CUE = 15,
  POOL_PHASE_COMPUTER_WAITS = 16,
  POOL_PHASE_COMPUTER_CHARGING = 17,
  POOL_PHASE_COMPUTER_18 = 18,
  POOL_PHASE_STRIKE_SETUP = 19,
  POOL_PHASE_STRIKING = 20,
  POOL_PHASE_AFTER_STRIKE = 21,
  POOL_PHASE_BALL_IN_HAND_SETUP = 22,
  POOL_PHASE_BALL_IN_HAND = 23,
  POOL_PHASE_COMPUTER_BALL_IN_HAND = 24,
  POOL_PHASE_RESULTS_SHOWN = 27,
  POOL_PHASE_MESSAGE_PAUSE = 28,
  POOL_PHASE_POT_PAUSE = 29,
};

struct APoolTeam
{
  static constexpr Vorlen::TINT32 COMPUTER_SLOT = 666;

  Vorlen::TINT32 m_iPotted = 0;
  Vorlen::TINT32 m_iShots = 0;
  Vorlen::TINT32 m_iGroup = POOL_KIND_NONE;
  Vorlen::TINT32 m_iPlayerCount = 1;
  Vorlen::TINT32 m_iCurrentPlayer = 0;
  Vorlen::TINT32 m_aiPlayers[2] = {0, COMPUTER_SLOT + 1};

  void Clear() { *this = APoolTeam(); }
  void SetPlayerCount(Vorlen::TINT32 a_iCount) { m_iPlayerCount = a_iCount < 1 ? 1 : a_iCount > 2 ? 2 : a_iCount; }
  Vorlen::TINT32 GetShooter() const { return m_aiPlayers[m_iCurrentPlayer & 1]; }
  Vorlen::TINT32 NextPlayerSlot() const { return m_aiPlayers[m_iCurrentPlayer + 1 >= m_iPlayerCount ? 0 : (m_iCurrentPlayer + 1) & 1]; }
  void AdvancePlayer() { m_iCurrentPlayer = m_iCurrentPlayer + 1 >= m_iPlayerCount ? 0 : m_iCurrentPlayer + 1; }
  void CountPottedBall(Vorlen::TINT32 a_iKind)
  {
    if (a_iKind == m_iGroup)
      m_iPotted++;
    else if (a_iKind == POOL_KIND_BLACK && m_iPotted == 7)
      m_iPotted = 8;
  }
  // What the side must hit first.
  Vorlen::TINT32 TargetKind() const { return m_iGroup != POOL_KIND_NONE && m_iPotted == 7 ? POOL_KIND_BLACK : m_iGroup; }
};

struct APoolGame
{
  static constexpr Vorlen::TINT32 NUM_BALLS = 16;
  static constexpr Vorlen::TINT32 NO_WINNER = 6;

  APoolTeam m_aTeams[2];
  Vorlen::TINT32 m_iCurrentTeam = 0;
  Vorlen::TINT32 m_iOtherTeam = 1;
  Vorlen::TINT32 m_iNextTeam = 1;
  Vorlen::TINT32 m_iOpenGroup = POOL_KIND_NONE;
  Vorlen::TINT32 m_iFirstHitKind = POOL_KIND_NONE;
  Vorlen::TINT32 m_iWinner = NO_WINNER;
  Vorlen::TBOOL m_bTeam0Won = TFALSE;
  // The shot's flags, cleared every frame.
  Vorlen::TBOOL m_bRedPotted = TFALSE;
  Vorlen::TBOOL m_bYellowPotted = TFALSE;
  Vorlen::TBOOL m_bCuePotted = TFALSE;
  Vorlen::TBOOL m_bBlackPotted = TFALSE;
  Vorlen::TBOOL m_bFirstHitFree = TTRUE;
  Vorlen::TBOOL m_bAimAhead = TTRUE;
  Vorlen::TBOOL m_bFirstPotShown = TFALSE;
  Vorlen::TINT32 m_iPhase = POOL_PHASE_START;
  Vorlen::TINT32 m_iPauseTarget = -1;
  Vorlen::TFLOAT m_fPauseTimer = 0.0f;
  Vorlen::TFLOAT m_fGameOverTimer = 0.0f;

  APoolTeam& Current() { return m_aTeams[m_iCurrentTeam & 1]; }
  const APoolTeam& Current() const { return m_aTeams[m_iCurrentTeam & 1]; }
  Vorlen::TBOOL IsComputerShooting() const { return Current().GetShooter() == APoolTeam::COMPUTER_SLOT; }
};

// What the rules ask of the scene.
struct APoolWorld
{
  enum Line : Vorlen::TINT32
  {
    LINE_TOP = 0,
    LINE_SECOND = 1,
    LINE_THIRD = 2,
  };

  virtual ~APoolWorld() = default;
  // A text on one of the HUD's fading lines (638 and 641 carry the main
  // profile's name).
  virtual void ShowLine(Vorlen::TINT32 a_iLine, Vorlen::TINT32 a_iText) {}
  // A cue at the black (or without a place).
  virtual void PlayCue(Vorlen::TINT32 a_iCue) {}
  virtual void ShowPottedCount(Vorlen::TINT32 a_iTeam) {}
  // The cue ball back on its start; the aim-point marker and the cue hidden.
  virtual void ReturnCueBall() {}
  virtual void HideCueAndMarker() {}
};

namespace APoolRules {

// Texts.
constexpr Vorlen::TINT32 TEXT_LEGAL_POT = 641;
constexpr Vorlen::TINT32 TEXT_FOUL = 642;
constexpr Vorlen::TINT32 TEXT_NO_CONTACT = 643;
constexpr Vorlen::TINT32 TEXT_CUE_POTTED = 645;
constexpr Vorlen::TINT32 TEXT_BLACK_POTTED = 646;
constexpr Vorlen::TINT32 TEXT_RED_POTTED = 647;
constexpr Vorlen::TINT32 TEXT_YELLOW_POTTED = 648;
constexpr Vorlen::TINT32 TEXT_BLACK_FIRST = 649;
constexpr Vorlen::TINT32 TEXT_RED_FIRST = 650;
constexpr Vorlen::TINT32 TEXT_YELLOW_FIRST = 651;
constexpr Vorlen::TINT32 TEXT_TWO_VISITS_0 = 638;
constexpr Vorlen::TINT32 TEXT_TWO_VISITS_1 = 639;
constexpr Vorlen::TINT32 TEXT_WIN_SCORE = 634;
constexpr Vorlen::TINT32 TEXT_LOSE_SCORE = 635;
constexpr Vorlen::TINT32 TEXT_ACCURACY = 636;
// Cues.
constexpr Vorlen::TINT32 CUE_POT = 295;
constexpr Vorlen::TINT32 CUE_POT_HUMAN = 299;
constexpr Vorlen::TINT32 CUE_COMPUTER_TURN = 302;
constexpr Vorlen::TFLOAT MESSAGE_PAUSE = 2.0f;
constexpr Vorlen::TFLOAT WINNER_PAUSE = 4.0f;

// A new frame: team 0 to break with ball in hand, an open table.
void ResetFrame(APoolGame& a_rGame);
// The sides by the human and computer player counts.
void SetUpTeams(APoolGame& a_rGame, Vorlen::TINT32 a_iHumans, Vorlen::TINT32 a_iComputers);
// The rack about the black spot (along world z), and the cue ball's start
// 0.03 behind the white spot along the axis.
void RackPositions(const Vorlen::TVector4& a_rBlackSpot, const Vorlen::TVector4& a_rWhiteSpot, const Vorlen::TVector4& a_rAxis,
                   Vorlen::TVector4 (&a_rOut)[APoolGame::NUM_BALLS]);
// The first group ball seen potted on an open table gives the groups.
void DecideGroups(APoolGame& a_rGame, Vorlen::TINT32 a_iKind);
// The shot's outcome once the balls rest: the phase is then 1, 7, 28 or 29.
void ResolveShot(APoolGame& a_rGame, APoolWorld& a_rWorld);
void PassTurnAfterFoul(APoolGame& a_rGame, APoolWorld& a_rWorld);
void ContinueAfterPot(APoolGame& a_rGame, APoolWorld& a_rWorld);
// Phases 28 and 29: after 2 s the pause target.
void UpdateMessagePause(APoolGame& a_rGame, Vorlen::TFLOAT a_fDeltaTime);

// Variant set-up: terrain row, opponent level and pocket radius.
struct Variant
{
  const char* m_szTerrain;
  Vorlen::TINT32 m_iTerrainRow;
  Vorlen::TINT32 m_iOpponentLevel;
  Vorlen::TFLOAT m_fPocketRadius;
  Vorlen::TBOOL m_bBoat;
};
Variant GetVariant(Vorlen::TINT32 a_iVariant);
// Results: (team 0 - team 1) * 100 in [0, 1000]; potted * 100 / shots in
// [1, 100] (1 without a shot); the high-score table of a variant.
Vorlen::TINT32 ScoreValue(Vorlen::TINT32 a_iPotted0, Vorlen::TINT32 a_iPotted1);
Vorlen::TINT32 AccuracyValue(Vorlen::TINT32 a_iPotted, Vorlen::TINT32 a_iShots);
Vorlen::TINT32 HighScoreTable(Vorlen::TINT32 a_iVariant);

}  // namespace APoolRules
