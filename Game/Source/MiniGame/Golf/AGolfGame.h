// Golf's shared record: the course and its holes as the data file gives
// them, the players with their gophers and balls, the hole's phase, the
// swing meter's values and the timers of a hole's end; and the rules that
// decide from them, as plain functions, so that they run without an engine.
//
// The world's y axis points down: "up" is -y, a ball below the hole point
// has the greater y.
#pragma once

#include <stddef.h>

#include "Core/Types.h"
#include "Math/TVector4.h"

// A course as it lies in the data file (little-endian, 152 bytes).
struct AGolfCourseData
{
  Vorlen::TINT32 m_aiHoles[18];
  Vorlen::TFLOAT m_afTimeLimits[18];
  Vorlen::TINT32 m_iNumHoles;
  Vorlen::TUINT8 m_bStrokeCourse;
  Vorlen::TUINT8 m_bBucks;
  Vorlen::TUINT8 m_aucPad[2];
};
static_assert(sizeof(AGolfCourseData) == 152, "a course record is 152 bytes");
static_assert(offsetof(AGolfCourseData, m_afTimeLimits) == 72, "time limits at 72");
static_assert(offsetof(AGolfCourseData, m_iNumHoles) == 144, "hole count at 144");
static_assert(offsetof(AGolfCourseData, m_bStrokeCourse) == 148, "stroke flag at 148");
static_assert(offsetof(AGolfCourseData, m_bBucks) == 149, "bucks flag at 149");

// A hole's tee-shot bounce values as they lie in the file (0: the default).
struct AGolfHoleData
{
  Vorlen::TFLOAT m_fRestitution;
  Vorlen::TFLOAT m_fImpactFriction;
  Vorlen::TFLOAT m_fRollThreshold;
  Vorlen::TFLOAT m_fRollingFriction;
};
static_assert(sizeof(AGolfHoleData) == 16, "a hole record is 16 bytes");

// What a ball steers with: bounce, friction and its fall.
struct AGolfBallParams
{
  Vorlen::TFLOAT m_fRestitution = 0.25f;
  Vorlen::TFLOAT m_fImpactFriction = 0.4f;
  Vorlen::TFLOAT m_fRollThreshold = 0.2f;
  Vorlen::TFLOAT m_fRollingFriction = 0.3f;
  Vorlen::TFLOAT m_fGravity = 9.8f;
  Vorlen::TINT32 m_iBounceCue = 123;
  Vorlen::TBOOL m_bImpactSounds = TFALSE;
};

struct AGolfPlayer
{
  enum GopherState : Vorlen::TINT32
  {
    GOPHER_ROAMING = 0,
    GOPHER_HOLDING = 1,
    GOPHER_WINDING_UP = 2,
  };
  enum BallState : Vorlen::TINT32
  {
    BALL_LOOSE = 0,
    BALL_CARRIED = 1,
    BALL_THROWN_BACK = 2,
    BALL_FLOATING = 3,
    BALL_FINISHED = 4,
  };

  Vorlen::TVector4 m_vRescuePosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TVector4 m_vRescueVelocity = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 0.0f);
  // Where the ball was last frame (the out-of-bounds and water sweeps).
  Vorlen::TVector4 m_vPreviousBall = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TFLOAT m_fStickX = 0.0f;
  Vorlen::TFLOAT m_fStickY = 0.0f;
  Vorlen::TFLOAT m_fDigitalX = 0.0f;
  Vorlen::TFLOAT m_fDigitalY = 0.0f;
  Vorlen::TFLOAT m_fWindUpTime = 0.0f;
  Vorlen::TFLOAT m_fSwingPower = 0.0f;
  Vorlen::TFLOAT m_fBallTimer = 0.0f;
  Vorlen::TINT32 m_iCarriedBall = -1;
  Vorlen::TINT32 m_iStrokes = 0;
  Vorlen::TINT32 m_iScore = 0;
  Vorlen::TINT32 m_iGopherState = GOPHER_ROAMING;
  Vorlen::TINT32 m_iBallState = BALL_LOOSE;
  Vorlen::TBOOL m_bShootPressed = TFALSE;
  Vorlen::TBOOL m_bShootReleased = TFALSE;
};

struct AGolfGame
{
  static constexpr Vorlen::TINT32 MAX_HOLES = 18;
  static constexpr Vorlen::TINT32 MAX_PLAYERS = 4;
  static constexpr Vorlen::TINT32 NUM_ZONES = 4;
  static constexpr Vorlen::TINT32 START_TRIES = 5;

  enum Phase : Vorlen::TINT32
  {
    PHASE_FLY_OVER = 0,
    PHASE_ADDRESS = 1,
    PHASE_POWER = 2,
    PHASE_ACCURACY = 3,
    PHASE_DOWNSWING = 4,
    PHASE_FLIGHT = 5,
    PHASE_PLAY = 6,
    PHASE_ENDED = 7,
  };

  AGolfCourseData m_oCourse = {};
  AGolfHoleData m_aHoles[MAX_HOLES] = {};
  Vorlen::TBOOL m_bCourseLoaded = TFALSE;
  AGolfPlayer m_aPlayers[MAX_PLAYERS];
  Vorlen::TINT32 m_iNumPlayers = 1;
  Vorlen::TINT32 m_iCurrentPlayer = 0;
  Vorlen::TINT32 m_iHoleIndex = -1;
  Vorlen::TINT32 m_iTries = START_TRIES;
  Vorlen::TINT32 m_iPhase = PHASE_FLY_OVER;
  Vorlen::TUINT8 m_aucUsedSpots[NUM_ZONES] = {};
  // The swing: its first error and the sum the zone is picked by.
  Vorlen::TFLOAT m_fFirstError = 0.0f;
  Vorlen::TFLOAT m_fSwingError = 0.0f;
  Vorlen::TFLOAT m_fIdleTimer = 0.0f;
  Vorlen::TFLOAT m_fTeeShotWait = 0.0f;
  Vorlen::TFLOAT m_fAllFinishedTime = 0.0f;
  Vorlen::TFLOAT m_fOutOfAllowanceTime = 0.0f;
  Vorlen::TFLOAT m_fCameraHold = 0.0f;
  Vorlen::TFLOAT m_fElapsedTime = 0.0f;
  Vorlen::TFLOAT m_fTimeLimit = 0.0f;
  Vorlen::TBOOL m_bPopupShown = TFALSE;
  Vorlen::TBOOL m_bReloadHole = TFALSE;
  Vorlen::TBOOL m_bStarted = TFALSE;
  Vorlen::TBOOL m_bPlayFinished = TFALSE;
  Vorlen::TBOOL m_bCourseCompleted = TFALSE;
  Vorlen::TBOOL m_bHoleFailed = TFALSE;
  Vorlen::TBOOL m_bZoomOut = TFALSE;
  Vorlen::TBOOL m_bZoomIn = TFALSE;
  Vorlen::TBOOL m_bCameraOnBall = TFALSE;
  Vorlen::TBOOL m_bAllowanceHandled = TFALSE;
  Vorlen::TBOOL m_bTimeStopped = TFALSE;
};

// The rules: plain functions over the record.
namespace AGolfRules {

constexpr Vorlen::TFLOAT PI = 3.14159265f;
constexpr Vorlen::TFLOAT POWER_TARGET = 0.8f;
constexpr Vorlen::TFLOAT ACCURACY_TARGET = 0.2f;
constexpr Vorlen::TFLOAT ON_TARGET = 0.05f;
constexpr Vorlen::TFLOAT GRAVITY = 9.8f;
constexpr Vorlen::TFLOAT LAUNCH_ANGLE = 0.7853982f;
constexpr Vorlen::TFLOAT TEE_SHOT_STOP_TIME = 12.0f;
constexpr Vorlen::TFLOAT TEE_SHOT_REST_SPEED = 0.2f;
constexpr Vorlen::TFLOAT BELOW_COURSE = 10.0f;
constexpr Vorlen::TFLOAT GOPHER_SPEED = 5.0f;
constexpr Vorlen::TFLOAT HOLE_DISTANCE_SQ = 0.1f;
constexpr Vorlen::TINT32 NUM_POWER_CHUNKS = 36;
// Open play's ball: whatever the file says.
constexpr AGolfBallParams PLAY_BALL = {0.7f, 0.0f, 0.2f, 0.3f, 9.8f, 123, TTRUE};

// The course's hole number at the current position (1-18; 1 before the
// first hole).
Vorlen::TINT32 GetHoleNumber(const AGolfGame& a_rGame);
// The hole record of a hole number (clamped to the table).
const AGolfHoleData& GetHoleData(const AGolfGame& a_rGame, Vorlen::TINT32 a_iHole);
// The course position after the current one, 0 after the last.
Vorlen::TINT32 NextHoleIndex(const AGolfGame& a_rGame);
// The terrain row a hole plays (hole + 2).
constexpr Vorlen::TINT32 GetTerrain(Vorlen::TINT32 a_iHole) { return a_iHole + 2; }
// Holes 10 and on show the sock flag; every flag but hole 6's is turned by pi.
constexpr Vorlen::TBOOL IsSockFlag(Vorlen::TINT32 a_iHole) { return a_iHole >= 10; }
constexpr Vorlen::TBOOL IsFlagTurned(Vorlen::TINT32 a_iHole) { return a_iHole != 6; }
// The hole's windmill and its speed; null for none.
const char* GetWindmill(Vorlen::TINT32 a_iHole, Vorlen::TFLOAT& a_rfSpeed);
// The ball's bounce cue on a hole.
Vorlen::TINT32 GetBounceCue(Vorlen::TINT32 a_iHole);

// The next player's turn: false while one is left; true (player -1) when
// every player has had his.
Vorlen::TBOOL NextPlayer(AGolfGame& a_rGame);

// The swing meter: the rising power, fixed by a second press at 0.5 or
// more, or at full power; true when fixed (the first error stored).
Vorlen::TBOOL StepPower(AGolfGame& a_rGame, Vorlen::TBOOL a_bPressed, Vorlen::TFLOAT a_fDeltaTime);
// The falling power, fixed by a third press at 0.5 or less, or at zero;
// true when fixed (the error sum stored).
Vorlen::TBOOL StepAccuracy(AGolfGame& a_rGame, Vorlen::TBOOL a_bPressed, Vorlen::TFLOAT a_fDeltaTime);
Vorlen::TINT32 GetZone(Vorlen::TFLOAT a_fSwingError);
// A free spot of the zone (marked as taken) from random picks 0-3; a zone
// whose four spots are taken is freed first.
Vorlen::TINT32 TakeSpot(AGolfGame& a_rGame, Vorlen::TINT32 a_iZone, Vorlen::TINT32 (*a_fnRandom)(void*), void* a_pRandom);
// "zone%1d_%02d" of a zone and spot.
void GetZoneLocator(Vorlen::TINT32 a_iZone, Vorlen::TINT32 a_iSpot, char* a_szOut, Vorlen::TINT32 a_iSize);
// The launch from a_rFrom that lands on a_rTo at 45 degrees; a target above
// that line gets the steepest launch the clamp allows.
Vorlen::TVector4 GetLaunchVelocity(const Vorlen::TVector4& a_rFrom, const Vorlen::TVector4& a_rTo);
// A tee shot's flight, a frame: the ball fallen below the course is teed
// again; a ball at rest or rolling for 12 s is stopped, and a second later
// the next turn follows.
enum TeeFlight : Vorlen::TINT32
{
  FLIGHT_WAIT = 0,
  FLIGHT_RETEE = 1,
  FLIGHT_STOP = 2,
  FLIGHT_NEXT = 3,
};
TeeFlight StepTeeFlight(AGolfGame& a_rGame, Vorlen::TFLOAT a_fBallY, Vorlen::TFLOAT a_fBallSpeed, Vorlen::TFLOAT a_fDeltaTime);
// The tee shot's ball from the hole's values (0 keeps the default).
AGolfBallParams GetTeeBall(const AGolfHoleData& a_rHole, Vorlen::TINT32 a_iHoleNumber);

// Open play.
void MapStick(Vorlen::TFLOAT& a_rfX, Vorlen::TFLOAT& a_rfY);
// The stick for the frame from the stick or the pad's digital values.
void ReadStick(AGolfPlayer& a_rPlayer, Vorlen::TBOOL a_bCourseOver);
Vorlen::TFLOAT GetStrikeSpeed(Vorlen::TFLOAT a_fWindUpTime);
Vorlen::TFLOAT GetPickUpReach(Vorlen::TFLOAT a_fBallRadius);
Vorlen::TFLOAT GetBallGravity(Vorlen::TFLOAT a_fHeightAboveGround, Vorlen::TBOOL a_bRising);
Vorlen::TFLOAT GetRollingFriction(Vorlen::TINT32 a_iSurface);
Vorlen::TBOOL HasHoled(const Vorlen::TVector4& a_rBall, const Vorlen::TVector4& a_rHole);
// The strike of player a_iStriker's gopher: his strokes, the owner's ball
// loose again; the owner.
Vorlen::TINT32 Strike(AGolfGame& a_rGame, Vorlen::TINT32 a_iStriker);
// The power pointer's chunk ring: chunks filled, a chunk's alpha (0-255).
Vorlen::TFLOAT GetChunksFilled(Vorlen::TFLOAT a_fWindUpTime);
Vorlen::TINT32 GetChunkAlpha(Vorlen::TFLOAT a_fFilled, Vorlen::TINT32 a_iChunk);
// A chunk's colour: its alpha, red full, green falling round the ring.
Vorlen::TUINT32 GetChunkColour(Vorlen::TFLOAT a_fFilled, Vorlen::TINT32 a_iChunk);
// The pointer's turn about Y for a facing (0 along +z).
Vorlen::TFLOAT GetPointerYaw(const Vorlen::TVector4& a_rFacing);
// A flat quad's corners, (-s, +s), (-s, -s), (+s, +s), (+s, -s) in x and z,
// turned by the yaw about Y around the centre.
void GetPowerQuad(const Vorlen::TVector4& a_rCentre, Vorlen::TFLOAT a_fYaw, Vorlen::TFLOAT a_fHalfSize, Vorlen::TVector4 a_avOut[4]);

// A ball pointer in open play, a frame: the time loose grows; lit once the
// ball has been loose for more than a second.
Vorlen::TBOOL StepBallPointer(AGolfPlayer& a_rPlayer, Vorlen::TFLOAT a_fDeltaTime);

// Scoring.
Vorlen::TINT32 GetMaxStrokes(Vorlen::TINT32 a_iHole);
Vorlen::TBOOL IsCourseOver(const AGolfGame& a_rGame);
// Points for holing out in a_iStrokes of a_iMax (the table's index kept
// within 0-17).
Vorlen::TINT32 GetStrokePoints(Vorlen::TINT32 a_iStrokes, Vorlen::TINT32 a_iMax);
Vorlen::TINT32 GetTimePoints(Vorlen::TFLOAT a_fTimeLimit, Vorlen::TFLOAT a_fElapsed);
// The owner's ball holes out: its points, the hole passed; with one player
// a hole in one gives a try.
Vorlen::TINT32 ScoreHoledBall(AGolfGame& a_rGame, Vorlen::TINT32 a_iOwner);
// A ball that cannot reach the hole once the allowance is used up.
Vorlen::TBOOL IsBallDead(Vorlen::TINT32 a_iBallState, Vorlen::TFLOAT a_fSpeed, Vorlen::TFLOAT a_fOutOfAllowanceTime, Vorlen::TBOOL a_bAwayFromHole);
// A failed hole costs a try (one player); true when that was the last.
Vorlen::TBOOL LoseTry(AGolfGame& a_rGame);
// The first player with the highest score.
Vorlen::TINT32 GetWinner(const AGolfGame& a_rGame);
// The high-score record of a level; -1 for none.
Vorlen::TINT32 GetHighScoreRecord(Vorlen::TINT32 a_iLevel);

// The off-screen marker: its turn for a point relative to the screen's
// centre, and the point moved onto the border within the half sizes.
Vorlen::TFLOAT GetMarkerTurn(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY);
Vorlen::TBOOL IsOnScreen(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY, Vorlen::TFLOAT a_fHalfWidth, Vorlen::TFLOAT a_fHalfHeight);
void MoveToBorder(Vorlen::TFLOAT& a_rfX, Vorlen::TFLOAT& a_rfY, Vorlen::TFLOAT a_fHalfWidth, Vorlen::TFLOAT a_fHalfHeight, Vorlen::TFLOAT a_fMarkerHalfWidth,
                  Vorlen::TFLOAT a_fMarkerHalfHeight);

}  // namespace AGolfRules
