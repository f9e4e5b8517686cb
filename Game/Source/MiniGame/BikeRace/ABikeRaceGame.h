// The bike race's shared record: the track (waypoints closing the loop,
// segment directions, crossing links, the finish line), the four bikers'
// progress and the three rivals' driving states; and what the rules ask of
// the scene (the bikers' steers, the screen, the taunt cues), so that the
// rules run without an engine.
//
// Progress is measured in the XZ plane: every waypoint has y = 0. Up is -y.
#pragma once

#include "Core/Types.h"
#include "Math/TMatrix44.h"
#include "Math/TVector4.h"

struct ABikeRaceBiker
{
  // Segments of SEGMENT_SIZE waypoints passed in this lap, the next
  // waypoint to reach, the laps completed. The waypoint runs on past the
  // closing copy of the first until the line starts the next lap
  // (ABikeRaceRules::WrapWaypoint gives its entry in the table).
  Vorlen::TINT32 m_iSegment = 0;
  Vorlen::TINT32 m_iWaypoint = 0;
  Vorlen::TINT32 m_iLaps = 0;
};

struct ABikeRaceRival
{
  enum STATE : Vorlen::TINT32
  {
    STATE_DRIVING = 0,
    STATE_STUCK = 1,
    STATE_TURN_BRAKING = 2,
    STATE_BAND_BRAKING = 3,
    STATE_REVERSING = 4,
    STATE_REVERSED = 5,
    STATE_DRIVING_TOO = 6,
    STATE_FINISHED = 7,
  };

  Vorlen::TINT32 m_iState = STATE_DRIVING;
  Vorlen::TFLOAT m_fTimer = 0.0f;
  // Negative while a taunt is pending.
  Vorlen::TFLOAT m_fTauntCooldown = 0.0f;
  Vorlen::TBOOL m_bPlayerAhead = TFALSE;
};

struct ABikeRaceTrack
{
  static constexpr Vorlen::TINT32 MAX_WAYPOINTS = 256;
  // Read from the track; the table's last entry closes the loop.
  static constexpr Vorlen::TINT32 MAX_READ_WAYPOINTS = MAX_WAYPOINTS - 1;
  static constexpr Vorlen::TINT32 SEGMENT_SIZE = 10;

  Vorlen::TVector4 m_avWaypoints[MAX_WAYPOINTS] = {};
  // Entry i: waypoint i - waypoint i - 1 (the segment ending at i); entry 0
  // equals entry count.
  Vorlen::TVector4 m_avDirections[MAX_WAYPOINTS] = {};
  // The end waypoint of the segment this one crosses, or -1.
  Vorlen::TINT32 m_aiCrossings[MAX_WAYPOINTS] = {};
  Vorlen::TINT32 m_iCount = 0;
  Vorlen::TINT32 m_iSegments = 0;
  // The locator "bikefinishline" (rows X, Y, Z, translation).
  Vorlen::TMatrix44 m_oFinishLine = Vorlen::TMatrix44::IDENTITY;
};

struct ABikeRaceGame
{
  static constexpr Vorlen::TINT32 MAX_RIVALS = 3;
  static constexpr Vorlen::TINT32 MAX_BIKERS = MAX_RIVALS + 1;

  ABikeRaceTrack m_oTrack;
  ABikeRaceBiker m_aBikers[MAX_BIKERS];
  ABikeRaceRival m_aRivals[MAX_RIVALS];
  Vorlen::TINT32 m_iNumRivals = MAX_RIVALS;
  Vorlen::TINT32 m_iLaps = 2;
  Vorlen::TINT32 m_iLastTauntCue = 1;
  Vorlen::TFLOAT m_fGameOverTimer = 0.0f;
  Vorlen::TFLOAT m_fWrongWayTimer = 0.0f;
  Vorlen::TBOOL m_bGameOver = TFALSE;
  Vorlen::TBOOL m_bPlayerWon = TFALSE;
};

// What the rules ask of the scene; biker 0 is the player, 1 to 3 the
// rivals. Every operation does nothing by default.
class ABikeRaceWorld
{
public:
  virtual ~ABikeRaceWorld() = default;
  // Whether the biker's unit rides an ABikeSteer.
  virtual Vorlen::TBOOL HasBike(Vorlen::TINT32 a_iBiker) { return TFALSE; }
  virtual Vorlen::TVector4 GetPosition(Vorlen::TINT32 a_iBiker) { return Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f); }
  virtual Vorlen::TVector4 GetVelocity(Vorlen::TINT32 a_iBiker) { return Vorlen::TVector4(0.0f, 0.0f, 0.0f, 0.0f); }
  virtual Vorlen::TVector4 GetForward(Vorlen::TINT32 a_iBiker) { return Vorlen::TVector4(0.0f, 0.0f, 1.0f, 0.0f); }
  virtual Vorlen::TFLOAT GetSpeed(Vorlen::TINT32 a_iBiker) { return 0.0f; }
  // The vehicle's engine speeds (low, high) and top speed.
  virtual Vorlen::TFLOAT GetLowSpeed(Vorlen::TINT32 a_iBiker) { return 0.0f; }
  virtual Vorlen::TFLOAT GetHighSpeed(Vorlen::TINT32 a_iBiker) { return 0.0f; }
  virtual Vorlen::TFLOAT GetTopSpeed(Vorlen::TINT32 a_iBiker) { return 0.0f; }
  // The steer is still heading for its seek target.
  virtual Vorlen::TBOOL IsSeeking(Vorlen::TINT32 a_iBiker) { return TFALSE; }
  virtual void SetSeekTarget(Vorlen::TINT32 a_iBiker, const Vorlen::TVector4& a_rTarget) {}
  virtual void SetThrottleOverride(Vorlen::TINT32 a_iBiker, Vorlen::TFLOAT a_fThrottle) {}
  virtual Vorlen::TFLOAT GetBoost(Vorlen::TINT32 a_iBiker) { return 0.0f; }
  virtual void SetBoost(Vorlen::TINT32 a_iBiker, Vorlen::TFLOAT a_fBoost) {}
  virtual void Jump(Vorlen::TINT32 a_iBiker) {}
  virtual void StopRiding(Vorlen::TINT32 a_iBiker, Vorlen::TBOOL a_bHold) {}
  // The steer put at a place facing a direction.
  virtual void PutAt(Vorlen::TINT32 a_iBiker, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection) {}
  // The rival's model instance forbids moving it (its flag 1).
  virtual Vorlen::TBOOL IsMoveBlocked(Vorlen::TINT32 a_iBiker) { return TFALSE; }
  // The rival's model, put at the place, would be seen.
  virtual Vorlen::TBOOL IsOnScreen(Vorlen::TINT32 a_iBiker, const Vorlen::TVector4& a_rPosition) { return TTRUE; }
  // The terrain has a section at the point.
  virtual Vorlen::TBOOL HasTerrainAt(const Vorlen::TVector4& a_rPosition) { return TTRUE; }
  // The direction tilted to the ground under the place.
  virtual Vorlen::TVector4 AlignToGround(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection) { return a_rDirection; }
  // The taunt cue's handle still plays; a taunt played at a rival's unit.
  virtual Vorlen::TBOOL IsCueUsed(Vorlen::TINT32 a_iHandle) { return TFALSE; }
  virtual Vorlen::TINT32 PlayTaunt(Vorlen::TINT32 a_iBiker, Vorlen::TINT32 a_iCue) { return -1; }
  // The jump ramps: count and ramp transform (rows X, Y, Z, translation).
  virtual Vorlen::TINT32 GetNumJumps() { return 0; }
  virtual Vorlen::TMatrix44 GetJump(Vorlen::TINT32 a_iJump) { return Vorlen::TMatrix44::IDENTITY; }
};

// The rules: plain functions over the record.
namespace ABikeRaceRules {

constexpr Vorlen::TINT32 RIVAL_TAUNT_CUES[ABikeRaceGame::MAX_RIVALS] = {1953, 1955, 1954};
constexpr Vorlen::TFLOAT TAUNT_DELAY = 0.5f;
constexpr Vorlen::TFLOAT TAUNT_COOLDOWN = 15.0f;
constexpr Vorlen::TFLOAT WRONG_WAY_TIME = 2.0f;
constexpr Vorlen::TFLOAT SHARP_TURN = 2.0734513f;  // 0.66 pi
// Pickups: a coin is shown within 50 units (XZ), taken within 3; a berry
// comes back 16 s after its fade begins.
constexpr Vorlen::TFLOAT COIN_SHOWN_RANGE_SQ = 2500.0f;
constexpr Vorlen::TFLOAT PICKUP_RANGE_SQ = 9.0f;
constexpr Vorlen::TFLOAT BERRY_RESPAWN_TIME = 16.0f;
// A taken berry swirls to this HUD point (its place ahead of the camera),
// speeding up to its top speed until within the arrival distance, then
// fades out over the fade time.
constexpr Vorlen::TFLOAT BERRY_HUD_X = 50.0f;
constexpr Vorlen::TFLOAT BERRY_HUD_Y = 30.0f;
constexpr Vorlen::TFLOAT BERRY_FLIGHT_ACCELERATION = 12.0f;
constexpr Vorlen::TFLOAT BERRY_FLIGHT_TOP_SPEED = 20.0f;
constexpr Vorlen::TFLOAT BERRY_FLIGHT_ARRIVAL = 0.5f;
constexpr Vorlen::TFLOAT BERRY_FADE_TIME = 10.0f;

// Track. A point finder fills the position of a named locator or goal.
typedef Vorlen::TBOOL (*FindPoint)(void* a_pContext, const char* a_szName, Vorlen::TVector4& a_rOut);
// "wp_000", "wp_001"... from the terrain's locators, or, without "wp_000"
// there, from the network's goals; at most 255. Then BuildTrack.
void LoadWaypoints(ABikeRaceTrack& a_rTrack, FindPoint a_pfnTerrain, void* a_pTerrain, FindPoint a_pfnNetwork, void* a_pNetwork);
// From the first count waypoints: heights dropped, the loop closed, the
// segment count, the directions and the crossing links.
void BuildTrack(ABikeRaceTrack& a_rTrack);
// The point lies just past the finish line (on its -Y side, between 2
// units along +X and 10 along -X of the line's origin).
Vorlen::TBOOL HasCrossedFinishLine(const Vorlen::TMatrix44& a_rLine, const Vorlen::TVector4& a_rPoint);
// Segments and laps of every biker, the player's waypoint, the finish.
void UpdateProgress(ABikeRaceGame& a_rGame, ABikeRaceWorld& a_rWorld);
Vorlen::TBOOL IsAhead(const ABikeRaceGame& a_rGame, ABikeRaceWorld& a_rWorld, Vorlen::TINT32 a_iA, Vorlen::TINT32 a_iB);
// The nearest waypoint (3D), -1 without any.
Vorlen::TINT32 FindClosestWaypoint(const ABikeRaceTrack& a_rTrack, const Vorlen::TVector4& a_rPoint);
// Where a biker is put back: at waypoint index (-1: the biker's previous
// waypoint, or the nearest one when the terrain has no section there)
// facing the next. False, nothing set, under two waypoints.
Vorlen::TBOOL GetRespawnPoint(const ABikeRaceGame& a_rGame, ABikeRaceWorld& a_rWorld, Vorlen::TINT32 a_iBiker, Vorlen::TINT32 a_iIndex,
                              Vorlen::TVector4& a_rPosition, Vorlen::TVector4& a_rDirection);
// A biker's waypoint as an entry of the table (0 to count).
Vorlen::TINT32 WrapWaypoint(const ABikeRaceTrack& a_rTrack, Vorlen::TINT32 a_iIndex);

// Rivals: waypoints, rubber band, driving states, ramps and taunts.
void UpdateRivals(ABikeRaceGame& a_rGame, ABikeRaceWorld& a_rWorld, Vorlen::TFLOAT a_fDeltaTime);
void UpdateRubberBand(ABikeRaceGame& a_rGame, ABikeRaceWorld& a_rWorld, Vorlen::TINT32 a_iRival, Vorlen::TINT32 a_iReference,
                      Vorlen::TINT32 a_iOffset);
Vorlen::TVector4 GetSeekTarget(const ABikeRaceGame& a_rGame, Vorlen::TINT32 a_iBiker);

// HUD: the player's place (0 first), the lap shown, the wrong-way timer
// (true while the message is due).
Vorlen::TINT32 GetPlace(const ABikeRaceGame& a_rGame, ABikeRaceWorld& a_rWorld);
Vorlen::TINT32 GetShownLap(const ABikeRaceGame& a_rGame);
Vorlen::TBOOL UpdateWrongWay(ABikeRaceGame& a_rGame, ABikeRaceWorld& a_rWorld, Vorlen::TFLOAT a_fDeltaTime);

// Pickups. A coin far from the player is hidden; a near one is taken.
Vorlen::TBOOL IsCoinShown(const Vorlen::TVector4& a_rCoin, const Vorlen::TVector4& a_rPlayer);
Vorlen::TBOOL IsInPickupRange(const Vorlen::TVector4& a_rItem, const Vorlen::TVector4& a_rPlayer);
// A berry's timer: -1 waiting, -2 taken (its effects run), above 0 the
// seconds to its return, from -1 to 0 growing back.
enum BERRY_STEP : Vorlen::TINT32
{
  BERRY_TAKEN = 0,     // effects still running
  BERRY_BOOST = 1,     // its fade has begun: the boost is given
  BERRY_AWAY = 2,      // waiting to come back
  BERRY_BACK = 3,      // shown again at home
  BERRY_ON_TRACK = 4,  // on the track (scale out), may be taken
};
// A terrain locator's part in the race by its name's prefix.
enum LOCATOR_KIND : Vorlen::TINT32
{
  LOCATOR_NONE = 0,
  LOCATOR_JUMP = 1,      // "bikejump1...", "emojump_01..."
  LOCATOR_COIN = 2,      // "coin..."
  LOCATOR_AIR_COIN = 3,  // "aircoin..."
  LOCATOR_BERRY = 4,     // "coin_04..."
};
LOCATOR_KIND ClassifyLocator(const char* a_szName);
// A table of the capacity takes one more entry: the next index, or -1
// when it is full (the locator is left out).
inline Vorlen::TINT32 TakeSlot(Vorlen::TINT32& a_riCount, Vorlen::TINT32 a_iCapacity)
{
  return a_riCount < a_iCapacity ? a_riCount++ : -1;
}
BERRY_STEP UpdateBerry(Vorlen::TFLOAT& a_rfTimer, Vorlen::TFLOAT a_fDeltaTime, Vorlen::TBOOL a_bFadeBegun, Vorlen::TFLOAT& a_rfScale);

}  // namespace ABikeRaceRules
