// Gate crash's shared record: the four players on their posts, the gate
// swinging around the pivot, the serve, the scores and the pick-ups; and
// what the rules ask of the scene (animations, units, sounds, rumble, the
// life displays, the pick-ups), so that the rules run without an engine.
//
// Angles are radians around the pivot, measured from the initial look
// direction and wrapped into [-pi, pi]; up is -y (a jumping player's y is
// negative).
#pragma once

#include "Core/Types.h"
#include "Math/TVector4.h"

struct AGateCrashPlayer
{
  enum STATE : Vorlen::TINT32
  {
    STATE_STANDING = 0,
    STATE_JUMPING = 1,
    STATE_HIT = 2,
    STATE_KICKING = 3,
    STATE_FALLING_LEFT = 4,
    STATE_FALLING_RIGHT = 5,
    STATE_OUT = 6,
  };

  Vorlen::TVector4 m_vPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TINT32 m_iState = STATE_STANDING;
  Vorlen::TFLOAT m_fKickTimer = 0.0f;
  Vorlen::TFLOAT m_fVerticalSpeed = 0.0f;
  Vorlen::TFLOAT m_fAngle = 0.0f;
  Vorlen::TFLOAT m_fHitTimer = 0.0f;
  Vorlen::TINT32 m_iLives = 0;
  Vorlen::TBOOL m_bJumpPressed = TFALSE;
  Vorlen::TBOOL m_bActionPressed = TFALSE;
  Vorlen::TBOOL m_bJumpHeld = TFALSE;
  Vorlen::TBOOL m_bSplashed = TFALSE;
  Vorlen::TBOOL m_bCleared = TFALSE;
  Vorlen::TBOOL m_bDirectional = TFALSE;
  Vorlen::TBOOL m_bDirection = TFALSE;  // true: left

  Vorlen::TBOOL IsIn() const { return m_iState <= STATE_KICKING; }
};

struct AGateCrashGame
{
  static constexpr Vorlen::TINT32 NUM_PLAYERS = 4;
  static constexpr Vorlen::TINT32 NUM_HEAD_PICKUPS = 3;
  static constexpr Vorlen::TINT32 NUM_GATE_PICKUPS = 6;
  static constexpr Vorlen::TINT32 MAX_PICKUPS_SHOWN = 240;
  // Without a data file: every player's lives and every score.
  static constexpr Vorlen::TINT32 DEFAULT_LIVES = 3;
  static constexpr Vorlen::TINT32 DEFAULT_SCORE = 10;

  AGateCrashPlayer m_aPlayers[NUM_PLAYERS];
  Vorlen::TFLOAT m_fGateAngle = 0.0f;
  Vorlen::TFLOAT m_fGateSpeed = 0.0f;
  Vorlen::TINT32 m_iServer = -1;
  Vorlen::TFLOAT m_fGameOverTimer = 0.0f;
  Vorlen::TFLOAT m_fMinimumSpeed = 0.0f;
  Vorlen::TFLOAT m_fPreviousGateAngle = 0.0f;
  // The speed that took the gate from the previous angle to this one: the
  // sweep's way for every player of the frame.
  Vorlen::TFLOAT m_fSweepSpeed = 0.0f;
  Vorlen::TINT32 m_iPlayersIn = NUM_PLAYERS;
  Vorlen::TINT32 m_iLastKicker = -1;
  // Points per jump over the gate, per kick, per knock-out, per life left.
  Vorlen::TINT32 m_aiScores[4] = {DEFAULT_SCORE, DEFAULT_SCORE, DEFAULT_SCORE, DEFAULT_SCORE};
  // Player 0's counters.
  Vorlen::TINT32 m_iKicks = 0;
  Vorlen::TINT32 m_iJumps = 0;
  Vorlen::TINT32 m_iKnockOuts = 0;
  // The pick-up level (level index 1): head pick-ups above player 0 and
  // gate pick-ups riding the gate; a timer of -1 means out.
  Vorlen::TBOOL m_bPickupLevel = TFALSE;
  Vorlen::TFLOAT m_afHeadPickupTimers[NUM_HEAD_PICKUPS] = {};
  Vorlen::TFLOAT m_fGatePickupTimer = 0.0f;
  Vorlen::TINT32 m_iPickupsShown = 0;
  // Player 0's cheer: the female cue when set.
  Vorlen::TBOOL m_bPlayerFemale = TFALSE;
  Vorlen::TFLOAT m_fTime = 0.0f;
};

// What the rules ask of the scene. Every operation does nothing by default.
class AGateCrashWorld
{
public:
  virtual ~AGateCrashWorld() = default;
  // A player's unit's animations.
  virtual Vorlen::TBOOL IsPlaying(Vorlen::TINT32 a_iPlayer, const char* a_szAnimation) { return TFALSE; }
  virtual void Play(Vorlen::TINT32 a_iPlayer, const char* a_szAnimation) {}
  virtual void Stop(Vorlen::TINT32 a_iPlayer, const char* a_szAnimation) {}
  virtual void KillAnimations(Vorlen::TINT32 a_iPlayer) {}
  virtual Vorlen::TFLOAT GetAnimationDuration(Vorlen::TINT32 a_iPlayer, const char* a_szAnimation) { return 0.0f; }
  // The unit follows its record's position.
  virtual void MoveUnit(Vorlen::TINT32 a_iPlayer) {}
  // The height (y) of the unit's spine bone; false without one.
  virtual Vorlen::TBOOL GetSpineHeight(Vorlen::TINT32 a_iPlayer, Vorlen::TVector4& a_rOut) { return TFALSE; }
  // The serve: the server's "cb_llocator" angle around the pivot while he
  // serves; "ms_serve" played with the serve listener connected.
  virtual Vorlen::TBOOL GetServeAngle(Vorlen::TINT32 a_iServer, Vorlen::TFLOAT& a_rfAngle) { return TFALSE; }
  virtual Vorlen::TBOOL IsServeListening() { return TFALSE; }
  virtual void StartServe(Vorlen::TINT32 a_iServer) {}
  // Sounds, effects and rumble.
  virtual void PlayCue(Vorlen::TINT32 a_iCue, const Vorlen::TVector4& a_rPosition) {}
  virtual Vorlen::TBOOL IsSwishPlaying() { return TFALSE; }
  virtual void StartSwish() {}
  virtual void Splash(const Vorlen::TVector4& a_rPosition) {}
  virtual void Rumble(Vorlen::TINT32 a_iPlayer, Vorlen::TFLOAT a_fStrength) {}
  virtual Vorlen::TFLOAT Random() { return 1.0f; }
  // The life displays.
  virtual void ChangeLives(Vorlen::TINT32 a_iPlayer, Vorlen::TINT32 a_iDelta) {}
  virtual void HideSettledLives(Vorlen::TINT32 a_iPlayer) {}
  // The spectator animals.
  virtual void SpectatorsPlay(const char* a_szAnimation) {}
  // The pick-ups (0-2 head, 3-8 gate): collected, shown, hidden, placed.
  virtual void CollectPickup(Vorlen::TINT32 a_iPickup) {}
  virtual void ShowPickup(Vorlen::TINT32 a_iPickup, Vorlen::TBOOL a_bShown) {}
  virtual void PlacePickup(Vorlen::TINT32 a_iPickup, const Vorlen::TVector4& a_rPosition, Vorlen::TFLOAT a_fTurn) {}
  // A collected pick-up still on its way to the counter: it comes back only
  // a second after it has arrived.
  virtual Vorlen::TBOOL IsPickupFlying(Vorlen::TINT32 a_iPickup) { return TFALSE; }
};

// The rules: plain functions over the record.
namespace AGateCrashRules {

constexpr Vorlen::TFLOAT CROSS_ANGLE = 0.0872665f;    // 5 degrees
constexpr Vorlen::TFLOAT KICK_ANGLE = 0.2617994f;     // 15 degrees
constexpr Vorlen::TFLOAT LOOK_AWAY_ANGLE = 2.3561945f;  // 135 degrees
constexpr Vorlen::TFLOAT CLEAR_HEIGHT = -0.5f;
constexpr Vorlen::TFLOAT JUMP_SPEED = 12.0f;
constexpr Vorlen::TFLOAT KICK_TIME = 0.2f;
constexpr Vorlen::TFLOAT START_MINIMUM_SPEED = 1.2f;

Vorlen::TFLOAT Wrap(Vorlen::TFLOAT a_fAngle);
// The angle of the horizontal direction from the pivot to the point.
Vorlen::TFLOAT AngleAround(const Vorlen::TVector4& a_rPivot, const Vorlen::TVector4& a_rPoint);
// The direction of an angle (x and z; length 1).
Vorlen::TVector4 DirectionOf(Vorlen::TFLOAT a_fAngle);
Vorlen::TFLOAT GetGateDirection(const AGateCrashGame& a_rGame);
Vorlen::TBOOL IsGameOver(const AGateCrashGame& a_rGame);
// Player 0 is still standing at the end.
Vorlen::TBOOL IsWon(const AGateCrashGame& a_rGame);

// The serve's event: the gate turns away from the server at speed 1, from
// twice the crossing angle off him when it is still over him.
void OnServe(AGateCrashGame& a_rGame);
void UpdateServe(AGateCrashGame& a_rGame, AGateCrashWorld& a_rWorld);
void UpdatePlay(AGateCrashGame& a_rGame, AGateCrashWorld& a_rWorld, Vorlen::TFLOAT a_fDeltaTime);
void HitPlayer(AGateCrashGame& a_rGame, AGateCrashWorld& a_rWorld, Vorlen::TINT32 a_iPlayer);
// After the game: the gate slows to a stop within 2 s.
void SlowGate(AGateCrashGame& a_rGame, Vorlen::TFLOAT a_fDeltaTime);
// The pick-up level's pick-ups: shown after their timers, placed each frame.
void UpdatePickups(AGateCrashGame& a_rGame, AGateCrashWorld& a_rWorld, const Vorlen::TVector4& a_rPivot, Vorlen::TFLOAT a_fDeltaTime);

// The cue player m cheers with.
Vorlen::TINT32 GetCheerCue(const AGateCrashGame& a_rGame, Vorlen::TINT32 a_iPlayer);

}  // namespace AGateCrashRules
