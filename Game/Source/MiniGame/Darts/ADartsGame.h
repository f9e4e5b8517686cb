// The darts game's shared record: the player (yellow plates) against the
// barman (blue plates), ten darts each a round, alternating, up to three
// rounds while the player leads; the dart being thrown and its aim; and
// what the rules ask of the scene, so that they run without an engine.
#pragma once

#include "Core/Types.h"
#include "Math/TVector4.h"
#include "MiniGame/Darts/ADartBoard.h"
#include "MiniGame/Darts/ADartsData.h"

// The states of a dart.
enum ADartState : Vorlen::TINT32
{
  DART_PREPARE = 0,
  DART_FIRST_AXIS = 1,
  DART_SECOND_AXIS = 2,
  DART_THROW = 3,
  DART_COMPUTER_PLAN = 4,
  DART_COMPUTER_TARGET = 5,
  DART_COMPUTER_AIM = 6,
  DART_RELEASE = 9,
  DART_WAIT = 10,
  DART_FLIGHT = 11,
  DART_SETTLE = 12,
};

struct ADartThrow
{
  Vorlen::TINT32 m_iState = DART_PREPARE;
  Vorlen::TINT32 m_iPoints = 0;
  Vorlen::TINT32 m_iRing = ADartHit::NO_RING;
  Vorlen::TBOOL m_bAttached = TFALSE;
  Vorlen::TBOOL m_bFlying = TFALSE;
  Vorlen::TBOOL m_bStuck = TFALSE;
  Vorlen::TVector4 m_vVelocity = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 0.0f);
  Vorlen::TVector4 m_vPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TFLOAT m_fScale = 1.0f;
  Vorlen::TFLOAT m_fSpin = 0.0f;

  void Reset() { *this = ADartThrow(); }
};

struct ADartsPlayer
{
  static constexpr Vorlen::TINT32 NUM_DARTS = 10;

  ADartThrow m_aDarts[NUM_DARTS];
  Vorlen::TINT32 m_iTotal = 0;
  Vorlen::TINT32 m_iBonusTotal = 0;
  Vorlen::TINT32 m_iThrown = 0;
  Vorlen::TINT32 m_aiRoundScores[3] = {};
  Vorlen::TINT32 m_aiCategoryScores[3] = {};
  Vorlen::TINT32 m_iComputer = 0;
  Vorlen::TINT32 m_iColour = 1;
  Vorlen::TINT32 m_iGender = 0;
  Vorlen::TINT32 m_iLastBonus = 0;
  Vorlen::TFLOAT m_fPopupAlpha = 0.0f;

  ADartThrow& CurrentDart() { return m_aDarts[CurrentIndex()]; }
  const ADartThrow& CurrentDart() const { return m_aDarts[CurrentIndex()]; }
  Vorlen::TINT32 CurrentIndex() const { return m_iThrown < 0 ? 0 : m_iThrown >= NUM_DARTS ? NUM_DARTS - 1 : m_iThrown; }
};

struct ADartsGame
{
  static constexpr Vorlen::TINT32 NUM_ROUNDS = 3;
  static constexpr Vorlen::TFLOAT START_PAUSE = 3.0f;

  ADartsPlayer m_aPlayers[2];
  ADartHit m_oHit;
  // The spare dart: it stands where the thrown dart meets the board and,
  // once that dart sticks in a ring, turns with it until the next dart; the
  // aim HUD's marker follows it.
  ADartThrow m_oSpare;
  Vorlen::TINT32 m_iCurrentPlayer = 0;
  Vorlen::TINT32 m_iRound = 0;
  Vorlen::TBOOL m_bGameOver = TFALSE;
  Vorlen::TBOOL m_bCogsTurn = TFALSE;
  Vorlen::TBOOL m_bStartPause = TFALSE;
  Vorlen::TFLOAT m_fStartPause = 0.0f;
  // Timers of the dart.
  Vorlen::TFLOAT m_fDelay = 0.0f;
  Vorlen::TFLOAT m_fFlightTimer = 0.0f;
  Vorlen::TFLOAT m_fSettleTimer = 0.0f;
  Vorlen::TVector4 m_vFlightStart = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  // The aim: the two swing timers and presses, the time limits.
  Vorlen::TFLOAT m_fSwing1 = 0.0f;
  Vorlen::TFLOAT m_fSwing2 = 0.0f;
  Vorlen::TBOOL m_bPress1 = TFALSE;
  Vorlen::TBOOL m_bPress2 = TFALSE;
  Vorlen::TFLOAT m_fTimeA = 0.0f;
  Vorlen::TFLOAT m_fTimeB = 0.0f;
  // The computer's aim.
  Vorlen::TFLOAT m_fComputerTime1 = 0.0f;
  Vorlen::TFLOAT m_fComputerTime2 = 0.0f;
  Vorlen::TFLOAT m_fErrorU = 0.0f;
  Vorlen::TFLOAT m_fErrorV = 0.0f;
  Vorlen::TFLOAT m_fTargetU = 0.0f;
  Vorlen::TFLOAT m_fTargetV = 0.0f;
  Vorlen::TFLOAT m_fComputerClock = 0.0f;

  ADartsPlayer& Current() { return m_aPlayers[m_iCurrentPlayer & 1]; }
  const ADartsPlayer& Current() const { return m_aPlayers[m_iCurrentPlayer & 1]; }
  ADartThrow& CurrentDart() { return Current().CurrentDart(); }
  const ADartThrow& CurrentDart() const { return Current().CurrentDart(); }
};

// What the rules ask of the scene.
struct ADartsWorld
{
  virtual ~ADartsWorld() = default;
  // A cue at the thrower; at the dart thrown.
  virtual void PlayCue(Vorlen::TINT32 a_iCue) {}
  virtual void PlayCueAtDart(Vorlen::TINT32 a_iCue) { PlayCue(a_iCue); }
  virtual Vorlen::TVector4 GetCameraPosition() { return Vorlen::TVector4(-20.0f, 0.0f, 0.0f, 1.0f); }
  // Where the dart in hand is when the arm lets go.
  virtual Vorlen::TVector4 GetDartPosition() { return GetCameraPosition(); }
  // A random value in [min, max].
  virtual Vorlen::TFLOAT Random(Vorlen::TFLOAT a_fMin, Vorlen::TFLOAT a_fMax) { return (a_fMin + a_fMax) * 0.5f; }
  // The dart's steps, for the HUD, the arm and the dart's model.
  virtual void OnDartPrepared() {}
  virtual void OnDartShown() {}
  virtual void OnAim() {}
  virtual void OnFirstAxisFixed() {}
  virtual void OnSecondAxisFixed() {}
  virtual void OnThrow() {}
  virtual void OnFlight(const ADartThrow& a_rDart) {}
  virtual void OnArrival() {}
  virtual void OnSettle(Vorlen::TFLOAT a_fTimer) {}
  virtual void OnBonus(Vorlen::TINT32 a_iPlayer, Vorlen::TINT32 a_iBonus) {}
  virtual void OnScores() {}
  virtual void OnTurn(Vorlen::TINT32 a_iPrevious, Vorlen::TINT32 a_iCurrent) {}
  // A new round has begun (the board is reset by the rules).
  virtual void OnRoundStart(Vorlen::TINT32 a_iRound) {}
};

namespace ADartsRules {

constexpr Vorlen::TINT32 TEXT_ROUND = 994;
constexpr Vorlen::TINT32 HIGH_SCORE_TABLE = 41;
constexpr Vorlen::TFLOAT PRESS_GUARD = 0.1f;

// The start of a round: every total and dart cleared, player 0 to throw,
// the 3-second pause.
void StartRoundPlayers(ADartsGame& a_rGame);
// The board's speeds and multiplier for the game's round.
void StartRoundBoard(ADartsGame& a_rGame, ADartBoard& a_rBoard, const ADartsData& a_rData);
// One frame after the board has moved: the pause, the round's end, the
// current dart's step.
void Update(ADartsGame& a_rGame, ADartBoard& a_rBoard, const ADartsData& a_rData, ADartsWorld& a_rWorld, Vorlen::TFLOAT a_fDeltaTime);
// The arm let go of the dart.
void Release(ADartsGame& a_rGame, ADartsWorld& a_rWorld);
// The current player's press from a slot; false when it is not taken here.
Vorlen::TBOOL Press(ADartsGame& a_rGame, Vorlen::TINT32 a_iSlot);
// The time bonus of a dart aimed for the time, for the player.
Vorlen::TINT32 TimeBonus(Vorlen::TFLOAT a_fTimeA, Vorlen::TFLOAT a_fTimeB, Vorlen::TFLOAT a_fAimTime, const ADartsRoundData& a_rFirst,
                         Vorlen::TINT32 a_iPlayer);
// Unit direction from the camera to the aim's point.
Vorlen::TVector4 ComputeAimRay(Vorlen::TFLOAT a_fU, Vorlen::TFLOAT a_fV, const Vorlen::TVector4& a_rCamera);
// Whether the player won: leading after the last round played.
Vorlen::TBOOL IsWon(const ADartsGame& a_rGame);
// Player 0's round scores of the rounds played, and their sum.
Vorlen::TINT32 ResultTotal(const ADartsGame& a_rGame);
// Where a dart stands on the board: a dart stuck in a ring goes round with
// it, its place turned about the board's axis (x) by its spin.
Vorlen::TVector4 PlacedDartPosition(const ADartThrow& a_rDart);
// A dart stuck in a ring turns with it.
void TurnWithRing(ADartThrow& a_rDart, const ADartBoard& a_rBoard, Vorlen::TFLOAT a_fDeltaTime);
// Whether the aim HUD's marker follows the spare dart: from the throw
// (once its step has run) to the next dart.
Vorlen::TBOOL IsSpareFollowed(const ADartsGame& a_rGame);
// Whether the scene places the player's dart on the board: every dart but
// those not thrown yet (a thrown dart is back in its prepare state once it
// has settled) and those riding a falling plate.
Vorlen::TBOOL IsDartPlaced(const ADartsPlayer& a_rPlayer, Vorlen::TINT32 a_iDart);
// A dart as a falling plate names it: its thrower * 10 + its index.
inline Vorlen::TINT32 DartId(Vorlen::TINT32 a_iPlayer, Vorlen::TINT32 a_iDart) { return (a_iPlayer & 1) * ADartsPlayer::NUM_DARTS + a_iDart; }
// The dart of that id (null for none): it rides its plate by the offset.
ADartThrow* RidePlate(ADartsGame& a_rGame, Vorlen::TINT32 a_iDartId, const Vorlen::TVector4& a_rOffset);

}  // namespace ADartsRules
