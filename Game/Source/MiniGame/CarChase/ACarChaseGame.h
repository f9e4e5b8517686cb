// The car chase's shared record: the level, the run's phase and counters,
// the four cars (player, two cops, rival) as the rules see them, the cop
// and rival drivers, the kids on bikes, the coins and the track; and what
// the rules ask of the scene, so that they run without an engine.
//
// Every distance test is horizontal and squared (DistanceSqXZ): 2500 is
// 50 m. A car's record is read from its vehicle before the rules run and
// its throttle, brake and steering are written back after them.
#pragma once

#include <vector>

#include "Core/Types.h"
#include "Helpers/ASpline.h"
#include "Math/TVector4.h"

// One point of a hot-lap speed profile: a track parameter and a speed.
struct ACarChaseProfilePoint
{
  Vorlen::TFLOAT m_fParameter;
  Vorlen::TFLOAT m_fSpeed;
};
typedef std::vector<ACarChaseProfilePoint> ACarChaseProfile;

struct ACarChaseCar
{
  enum RaceState : Vorlen::TINT32
  {
    RACE_NONE = 0,
    RACE_FINISHED = 1,
    RACE_RACING = 3,
    RACE_OUT = 4,
  };
  // Drive directions of the vehicle (its gear): 0 reverse, 1 neutral,
  // forward above.
  static constexpr Vorlen::TINT32 REVERSE = 0;
  static constexpr Vorlen::TINT32 NEUTRAL = 1;

  Vorlen::TBOOL m_bExists = TFALSE;
  Vorlen::TBOOL m_bShown = TTRUE;
  Vorlen::TVector4 m_vPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  // Unit forward direction.
  Vorlen::TVector4 m_vForward = Vorlen::TVector4(0.0f, 0.0f, 1.0f, 0.0f);
  Vorlen::TFLOAT m_fSpeed = 0.0f;
  Vorlen::TFLOAT m_fThrottle = 0.0f;
  Vorlen::TFLOAT m_fBrake = 0.0f;
  Vorlen::TINT32 m_iDriveDirection = NEUTRAL;
  Vorlen::TBOOL m_bReverseAllowed = TTRUE;
  Vorlen::TINT32 m_iWheelsOnGround = 4;
  // The average steering angle of the third and fourth wheels.
  Vorlen::TFLOAT m_fWheelSteerAngle = 0.0f;
  Vorlen::TINT32 m_iRaceState = RACE_NONE;
  Vorlen::TBOOL m_bWinner = TFALSE;
  Vorlen::TINT32 m_iPlace = 0;
  // The last track parameter found for the car (kept when a search finds
  // nothing).
  Vorlen::TFLOAT m_fParameter = 0.0f;
  // The driver's analog steering of this frame, when m_bSteered is set.
  Vorlen::TFLOAT m_fSteering = 0.0f;
  Vorlen::TBOOL m_bSteered = TFALSE;
  // Its velocity goes to zero on write-back (a stop out of reverse, a
  // catch).
  Vorlen::TBOOL m_bHalt = TFALSE;
};

struct ACarChaseKid
{
  Vorlen::TBOOL m_bExists = TFALSE;
  Vorlen::TVector4 m_vPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TVector4 m_vForward = Vorlen::TVector4(0.0f, 0.0f, 1.0f, 0.0f);
  Vorlen::TFLOAT m_fParameter = 0.0f;
  Vorlen::TFLOAT m_fSpeed = 0.0f;
};

struct ACarChaseCoin
{
  Vorlen::TBOOL m_bExists = TFALSE;
  Vorlen::TVector4 m_vPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TBOOL m_bCollected = TFALSE;
};

class ACarChaseWorld;

// The driver of one cop car: parked, following the track, chasing along a
// trail of the player's positions, caught, lost or done after a catch.
class ACarChaseCopDriver
{
public:
  enum Mode : Vorlen::TINT32
  {
    MODE_PARKED = 0,
    MODE_FOLLOW_TRACK = 1,
    MODE_CHASE = 2,
    MODE_CAUGHT = 3,
    MODE_LOST = 4,
    MODE_DONE = 5,
  };
  static constexpr Vorlen::TINT32 MAX_BREADCRUMBS = 100;

  void Configure(Vorlen::TFLOAT a_fSpacing) { m_fBreadcrumbSpacing = a_fSpacing; }
  void SetMode(Vorlen::TINT32 a_eMode, Vorlen::TINT32 a_iValue)
  {
    m_eMode = a_eMode;
    m_iModeValue = a_iValue;
  }
  // Stores the track and empties the trail.
  void SetTrack(const ASpline* a_pTrack)
  {
    m_pTrack = a_pTrack;
    m_iNumBreadcrumbs = 0;
  }
  // Ignored nearer than the spacing to the newest point; the oldest goes
  // when the trail is full.
  void AddBreadcrumb(const Vorlen::TVector4& a_rPosition);
  // The mode's step; the mode after it. The steering goes to the cop's
  // record (m_fSteering).
  Vorlen::TINT32 Update(ACarChaseCar& a_rCop, const ACarChaseCar& a_rPlayer, ACarChaseWorld& a_rWorld, Vorlen::TFLOAT a_fDeltaTime);

  Vorlen::TINT32 GetMode() const { return m_eMode; }
  Vorlen::TINT32 GetNumBreadcrumbs() const { return m_iNumBreadcrumbs; }
  const Vorlen::TVector4& GetBreadcrumb(Vorlen::TINT32 a_iIndex) const { return m_avBreadcrumbs[a_iIndex]; }
  Vorlen::TFLOAT GetBreadcrumbSpacing() const { return m_fBreadcrumbSpacing; }
  Vorlen::TFLOAT GetLostTimer() const { return m_fLostTimer; }

private:
  void FollowTrack(ACarChaseCar& a_rCop, const ACarChaseCar& a_rPlayer);
  void FollowTarget(ACarChaseCar& a_rCop, const ACarChaseCar& a_rPlayer, ACarChaseWorld& a_rWorld, Vorlen::TFLOAT a_fDeltaTime);
  Vorlen::TBOOL FindAim(const ACarChaseCar& a_rCop, const ACarChaseCar& a_rPlayer, ACarChaseWorld& a_rWorld, Vorlen::TVector4& a_rAim);

  Vorlen::TINT32 m_eMode = MODE_PARKED;
  Vorlen::TINT32 m_iModeValue = 0;
  Vorlen::TFLOAT m_fBreadcrumbSpacing = 4.0f;
  Vorlen::TINT32 m_iNumBreadcrumbs = 0;
  Vorlen::TVector4 m_avBreadcrumbs[MAX_BREADCRUMBS];
  const ASpline* m_pTrack = TNULL;
  Vorlen::TFLOAT m_fLostTimer = 0.0f;
};

// The rival's driver: steers along the track ahead of its closest point.
class ACarChaseSplineFollower
{
public:
  void SetTrack(const ASpline* a_pTrack)
  {
    m_pTrack = a_pTrack;
    m_fParameter = 0.0f;
  }
  void SetMode(Vorlen::TINT32 a_iMode) { m_iMode = a_iMode; }
  Vorlen::TINT32 GetMode() const { return m_iMode; }
  Vorlen::TFLOAT GetParameter() const { return m_fParameter; }
  // The steering to the rival's record.
  void Update(ACarChaseCar& a_rRival);

private:
  const ASpline* m_pTrack = TNULL;
  Vorlen::TFLOAT m_fParameter = 0.0f;
  Vorlen::TINT32 m_iMode = 0;
};

struct ACarChaseGame
{
  enum Slot : Vorlen::TINT32
  {
    SLOT_PLAYER = 0,
    SLOT_COP1 = 1,
    SLOT_COP2 = 2,
    SLOT_RIVAL = 3,
  };
  enum Phase : Vorlen::TINT32
  {
    PHASE_STARTED = 0,
    PHASE_READY = 2,
    PHASE_RUNNING = 4,
    PHASE_FAILED = 5,
    PHASE_FINISHED = 6,
    PHASE_ENDING = 7,
    PHASE_IDLE = 8,
    PHASE_RESULTS = 9,
  };
  enum EndReason : Vorlen::TINT32
  {
    END_NONE = 0,
    END_BUSTED = 2,
    END_TIME_UP = 3,
    END_TOO_CLOSE = 4,
    END_TOO_FAR = 6,
  };
  static constexpr Vorlen::TINT32 NUM_CARS = 4;
  static constexpr Vorlen::TINT32 NUM_COPS = 2;
  static constexpr Vorlen::TINT32 NUM_KIDS = 3;
  static constexpr Vorlen::TINT32 NUM_COINS = 125;
  static constexpr Vorlen::TINT32 NUM_LIVES = 5;
  static constexpr Vorlen::TFLOAT COP_RESPAWN_TIME = 10.0f;

  Vorlen::TINT32 m_iRawLevel = 0;
  Vorlen::TINT32 m_iLevel = 0;
  Vorlen::TINT32 m_ePhase = PHASE_STARTED;
  Vorlen::TINT32 m_eEndReason = END_NONE;
  Vorlen::TINT32 m_iFinishOrder = 0;
  Vorlen::TINT32 m_iNumPlayersFinished = 0;
  Vorlen::TINT32 m_iNumPlayers = 1;
  Vorlen::TINT32 m_iNumSplineFollowers = 0;
  Vorlen::TINT32 m_iNumCarsFinished = 0;
  Vorlen::TINT32 m_iCoinsCollected = 0;
  Vorlen::TINT32 m_iLives = NUM_LIVES;
  Vorlen::TBOOL m_bControlsEnabled = TFALSE;
  Vorlen::TFLOAT m_fRaceTime = 0.0f;
  Vorlen::TFLOAT m_fFinishTime = 0.0f;
  Vorlen::TFLOAT m_fRivalFinishTime = 0.0f;
  Vorlen::TFLOAT m_fTimeLimit = 0.0f;
  // Makes every run's time limit 99999 s; cleared at insertion.
  Vorlen::TBOOL m_bUnlimitedTime = TFALSE;
  Vorlen::TFLOAT m_fCopRespawnTimer = COP_RESPAWN_TIME;
  Vorlen::TFLOAT m_fRivalSpeedScale = 1.0f;
  Vorlen::TFLOAT m_fProximityTimer = 0.0f;
  Vorlen::TVector4 m_vFinishPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  ASpline m_oTrack;
  ACarChaseCar m_aCars[NUM_CARS];
  ACarChaseCopDriver m_aCopDrivers[NUM_COPS];
  ACarChaseSplineFollower m_oRivalDriver;
  ACarChaseKid m_aKids[NUM_KIDS];
  ACarChaseCoin m_aCoins[NUM_COINS];
  // The hot-lap speed profile (empty: none).
  ACarChaseProfile m_oProfile;
  // The close-to-the-kids cue and the cops' warning cue (-1 none), and the
  // cops' warning timers (they restart with each run).
  Vorlen::TINT32 m_iKidsCue = -1;
  Vorlen::TINT32 m_iWarningCue = -1;
  Vorlen::TFLOAT m_afWarningTimers[NUM_COPS] = {};

  ACarChaseCar& Player() { return m_aCars[SLOT_PLAYER]; }
  const ACarChaseCar& Player() const { return m_aCars[SLOT_PLAYER]; }
  ACarChaseCar& Rival() { return m_aCars[SLOT_RIVAL]; }
};

// What the rules ask of the scene. Every operation does nothing by default.
class ACarChaseWorld
{
public:
  virtual ~ACarChaseWorld() = default;
  // The message line: a locale text.
  virtual void ShowMessage(Vorlen::TINT32 a_iText) {}
  // Cues: a handle (-1 none); stopping -1 does nothing.
  virtual Vorlen::TINT32 PlayCue(Vorlen::TINT32 a_iCue, const Vorlen::TVector4& a_rPosition) { return -1; }
  virtual Vorlen::TBOOL IsCuePlaying(Vorlen::TINT32 a_iHandle) { return TFALSE; }
  virtual void StopCue(Vorlen::TINT32 a_iHandle) {}
  virtual void MoveCue(Vorlen::TINT32 a_iHandle, const Vorlen::TVector4& a_rPosition) {}
  virtual Vorlen::TVector4 GetCameraPosition() { return Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f); }
  // A terrain ray: the distance to the hit within the length, false on none.
  virtual Vorlen::TBOOL CollideRay(const Vorlen::TVector4& a_rFrom, const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT a_fLength,
                                   Vorlen::TFLOAT& a_rfDistance)
  {
    return TFALSE;
  }
  // The car's steer's teleport (the record follows), its velocity, its
  // visibility and map icon, its siren, and ten 0.04 s steps to settle it.
  virtual void TeleportCar(Vorlen::TINT32 a_iSlot, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection) {}
  virtual void SetCarVelocity(Vorlen::TINT32 a_iSlot, const Vorlen::TVector4& a_rVelocity) {}
  virtual void ShowCar(Vorlen::TINT32 a_iSlot, Vorlen::TBOOL a_bShown) {}
  virtual void ShowCarIcon(Vorlen::TINT32 a_iSlot, Vorlen::TBOOL a_bShown) {}
  virtual void SetSiren(Vorlen::TINT32 a_iSlot, Vorlen::TBOOL a_bOn) {}
  virtual void SettleCar(Vorlen::TINT32 a_iSlot) {}
  // The flashing light icon and the lives display.
  virtual void ShowLightIcon(Vorlen::TBOOL a_bShown) {}
  virtual void LoseLife() {}
  // The coins: the collect effect, map icon and shadow, the turn.
  virtual void CollectCoin(Vorlen::TINT32 a_iCoin) {}
  virtual void ShowCoinIcon(Vorlen::TINT32 a_iCoin, Vorlen::TBOOL a_bShown) {}
  virtual Vorlen::TBOOL IsCoinVisible(Vorlen::TINT32 a_iCoin) { return TFALSE; }
  virtual void TurnCoin(Vorlen::TINT32 a_iCoin, Vorlen::TFLOAT a_fAngle) {}
  virtual void SetKidSpeed(Vorlen::TINT32 a_iKid, Vorlen::TFLOAT a_fSpeed) {}
};
