// Chicken launch's record: the turn's phase, the bash, the flight (steering,
// speed, boosts, rings and coins), the impact and the scores; and what the
// rules ask of the scene, so that they run without an engine. The range runs
// along -z, -y is up, the lane's centre is x = 0.
#pragma once

#include "Core/Types.h"
#include "Math/TMatrix44.h"
#include "Math/TVector4.h"
#include "MiniGame/ChickenLaunch/AChickenFireData.h"

struct AChickenFireInput
{
  Vorlen::TFLOAT m_fX = 0.0f;
  Vorlen::TFLOAT m_fY = 0.0f;
  Vorlen::TBOOL m_bPressed = TFALSE;
  Vorlen::TBOOL m_bJump = TFALSE;
};

struct AChickenFireGame
{
  enum PHASE : Vorlen::TINT32
  {
    PHASE_READY = 0,
    PHASE_BASHING = 1,
    PHASE_OVER_POWER_FAIL = 3,
    PHASE_UNDER_POWER_FAIL = 4,
    PHASE_THROW = 5,
    PHASE_AWAIT_RELEASE = 6,
    PHASE_TUMBLE = 8,
    PHASE_FLYING = 9,
    PHASE_BOARD_IMPACT = 10,
    PHASE_STUCK_ON_BOARD = 11,
    PHASE_END_CAMERA = 13,
    PHASE_SHOW_RESULTS = 14,
    PHASE_FAIL_SEQUENCE = 15,
    PHASE_JUDGE = 16,
    PHASE_STALL_DIVE = 17,
    PHASE_CRASHED = 18,
    PHASE_OUT_OF_RANGE = 19,
    PHASE_RESULTS = 20,
    PHASE_TUMBLE_FALL = 21,
    PHASE_AWAIT_COUNTDOWN = 22,
    PHASE_GROUND_TUMBLE = 23,
    PHASE_SETTLED = 24,
  };
  // The cue slots.
  enum CUE_SLOT : Vorlen::TINT32
  {
    CUE_WIND = 0,
    CUE_UNUSED = 1,
    CUE_TICK = 2,
    CUE_BEEP = 3,
    CUE_BASH = 4,
    CUE_AMBIENT_1 = 5,
    CUE_AMBIENT_2 = 6,
    CUE_IMPACT = 7,
    CUE_BOOST = 8,
    CUE_FALL = 9,
    NUM_CUES = 10,
  };
  static constexpr Vorlen::TINT32 MAX_PLAYERS = 4;
  static constexpr Vorlen::TINT32 MAX_RINGS = 200;
  static constexpr Vorlen::TINT32 MAX_COINS = 241;
  static constexpr Vorlen::TINT32 MAX_BOOSTS = 5;
  static constexpr Vorlen::TINT32 MAX_OBJECT_HITS = 64;
  static constexpr Vorlen::TFLOAT BASH_TIME = 4.0f;
  static constexpr Vorlen::TFLOAT LAUNCH_POWER = 1.25f;
  static constexpr Vorlen::TFLOAT LANE_HALF_WIDTH = 30.0f;
  static constexpr Vorlen::TFLOAT LANE_LIMIT = 43.0f;
  static constexpr Vorlen::TFLOAT PASS_RADIUS = 2.5f;

  Vorlen::TVector4 m_vTarget = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TVector4 m_vChicken = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TVector4 m_vPrevious = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TVector4 m_vDirection = Vorlen::TVector4(0.0f, 0.0f, -1.0f, 0.0f);
  Vorlen::TFLOAT m_fPitchRate = 0.0f;
  Vorlen::TFLOAT m_fTurnRate = 0.0f;
  Vorlen::TFLOAT m_fBank = 0.0f;
  Vorlen::TFLOAT m_fPower = 0.0f;
  Vorlen::TFLOAT m_fPhaseTime = 0.0f;
  Vorlen::TFLOAT m_fInnerRadius = 0.0f;
  Vorlen::TFLOAT m_fRingWidth = 0.0f;
  Vorlen::TINT32 m_iPlayerCount = 1;
  Vorlen::TINT32 m_iCurrentPlayer = 0;
  Vorlen::TINT32 m_iRingsPassed = 0;
  Vorlen::TINT32 m_iCoinsPassed = 0;
  Vorlen::TINT32 m_iBonus = 0;
  Vorlen::TINT32 m_iScore = -1;
  Vorlen::TINT32 m_iRingPoints = 0;
  Vorlen::TINT32 m_aiCues[NUM_CUES] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  Vorlen::TINT32 m_iPhase = PHASE_AWAIT_COUNTDOWN;
  AChickenFireInput m_aInput[MAX_PLAYERS];
  Vorlen::TFLOAT m_fStallTime = 0.0f;
  Vorlen::TBOOL m_bReleased = TFALSE;
  AChickenFireTuning m_oTuning;
  Vorlen::TBOOL m_bBoosting = TFALSE;
  Vorlen::TFLOAT m_fTimer = 0.0f;
  Vorlen::TINT32 m_iLastWholeSecond = 4;
  Vorlen::TFLOAT m_fSceneTime = 0.0f;
  Vorlen::TFLOAT m_fShake = 0.0f;
  Vorlen::TFLOAT m_fStep = 0.0f;
  Vorlen::TFLOAT m_fLabelTime = 0.2f;
  Vorlen::TINT32 m_iBoostsLeft = 0;
  Vorlen::TINT32 m_iLevel = 2;
  Vorlen::TFLOAT m_fFlightTime = 0.0f;
  Vorlen::TINT32 m_iTimeBonus = 0;
  // A barn or target-zone hit this turn.
  Vorlen::TBOOL m_bSuccess = TFALSE;
  // Whether a warning (lane, heading, stall) was on in the last limits check.
  Vorlen::TBOOL m_bWarning = TFALSE;
  // The rings (sorted by z, largest first) and the coins.
  Vorlen::TVector4 m_avRings[MAX_RINGS] = {};
  Vorlen::TINT32 m_iNumRings = 0;
  Vorlen::TVector4 m_avCoins[MAX_COINS] = {};
  Vorlen::TINT32 m_iNumCoins = 0;
  // The players' points over the turns of a cycle, and who takes part.
  Vorlen::TINT32 m_aiPoints[MAX_PLAYERS] = {};
  Vorlen::TBOOL m_abActive[MAX_PLAYERS] = {};

  AChickenFireInput& GetInput() { return m_aInput[m_iCurrentPlayer >= 0 && m_iCurrentPlayer < MAX_PLAYERS ? m_iCurrentPlayer : 0]; }
  // Inserted where it keeps the list sorted by z, largest first (after
  // equal z): its place; -1 (a warning, nothing kept) when the list is full.
  Vorlen::TINT32 AddRing(const Vorlen::TVector4& a_rPosition);
  Vorlen::TINT32 AddCoin(const Vorlen::TVector4& a_rPosition);
};

// A hit of a ray: its distance, its surface's (mesh group's) name and the
// surface's type (18 water); for collision objects their flags and normal,
// and for a tree's the places of its foliage.
struct AChickenFireHit
{
  static constexpr Vorlen::TINT32 MAX_LEAVES = 8;
  Vorlen::TFLOAT m_fDistance = -1.0f;
  const char* m_szSurface = "";
  Vorlen::TINT32 m_iType = 0;
  Vorlen::TUINT32 m_uiFlags = 0;
  Vorlen::TVector4 m_vNormal = Vorlen::TVector4(0.0f, -1.0f, 0.0f, 0.0f);
  Vorlen::TBOOL m_bTree = TFALSE;
  Vorlen::TINT32 m_iNumLeaves = 0;
  Vorlen::TVector4 m_avLeaves[MAX_LEAVES] = {};
};

// What the rules ask of the scene; every operation does nothing by default.
class AChickenFireWorld
{
public:
  virtual ~AChickenFireWorld() = default;
  // Sounds: a cue at the chicken (or a position) with a volume; its handle.
  virtual Vorlen::TINT32 PlayCue(Vorlen::TINT32 a_iCue, const Vorlen::TVector4& a_rPosition, Vorlen::TFLOAT a_fVolume) { return -1; }
  // A cue with no place.
  virtual Vorlen::TINT32 PlayCueEx(Vorlen::TINT32 a_iCue, Vorlen::TFLOAT a_fVolume) { return -1; }
  virtual Vorlen::TBOOL IsCueUsed(Vorlen::TINT32 a_iHandle) { return TFALSE; }
  virtual void StopCue(Vorlen::TINT32 a_iHandle, Vorlen::TBOOL a_bFade) {}
  virtual void MoveCue(Vorlen::TINT32 a_iHandle, const Vorlen::TVector4& a_rPosition) {}
  virtual void SetForcedMusic(Vorlen::TINT32 a_iMusic) {}
  virtual void ClearForcedMusic(Vorlen::TBOOL a_bFade) {}
  // The forced music plays now, not at the music's next choice.
  virtual void ApplyForcedMusic() {}
  // The chicken's animations, by the flight table's index (-1 none):
  // queued unless playing; the speed of one playing.
  virtual void PlayChicken(Vorlen::TINT32 a_iAnimation) {}
  virtual Vorlen::TBOOL IsChickenPlaying(Vorlen::TINT32 a_iAnimation) { return TFALSE; }
  virtual void SetChickenSpeed(Vorlen::TINT32 a_iAnimation, Vorlen::TFLOAT a_fSpeed) {}
  // The gauge: its countdown number and its message (a locale text id).
  virtual void SetCountdown(Vorlen::TINT32 a_iNumber) {}
  virtual void SetGaugeMessage(Vorlen::TINT32 a_iText) {}
  // The centre message (a locale text id; -1 the boost prompt) or none.
  virtual void ShowMessage(Vorlen::TINT32 a_iText) {}
  virtual void HideMessage() {}
  virtual void ShowFeathers(Vorlen::TINT32 a_iCount) {}
  virtual void ShowBonus(Vorlen::TINT32 a_iBonus) {}
  // The HUD mask cleared, the portrait and the feathers hidden.
  virtual void HideHud() {}
  // Rings (both models), coins.
  virtual void SetRingOpacity(Vorlen::TINT32 a_iRing, Vorlen::TFLOAT a_fOpacity) {}
  virtual Vorlen::TFLOAT GetRingOpacity(Vorlen::TINT32 a_iRing) { return 1.0f; }
  virtual void SpinRing(Vorlen::TINT32 a_iRing, Vorlen::TFLOAT a_fAngle) {}
  virtual void SpinCoin(Vorlen::TINT32 a_iCoin, Vorlen::TFLOAT a_fAngle) {}
  virtual void CollectCoin(Vorlen::TINT32 a_iCoin) {}
  // Boost feathers at the wings; released (effects forgotten).
  virtual void StartBoostFeathers() {}
  virtual void ReleaseBoostFeathers() {}
  // The boost feathers blow along the direction (up -Y).
  virtual void TurnBoostFeathers(const Vorlen::TVector4& a_rDirection) {}
  // The nearest terrain hit below 50 of a ray (false when none); the hits
  // of a ray against the collision objects but the chicken's (at most
  // a_iMaxHits, in the order found; their number).
  virtual Vorlen::TBOOL CastTerrain(const Vorlen::TVector4& a_rFrom, const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT a_fLength, AChickenFireHit& a_rHit) { return TFALSE; }
  virtual Vorlen::TINT32 CastObjects(const Vorlen::TVector4& a_rFrom, const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT a_fLength, AChickenFireHit* a_pHits,
                                     Vorlen::TINT32 a_iMaxHits)
  {
    return 0;
  }
  // The sum of the contact normals of a 0.5 sphere facing against the
  // direction (not normalised; zero when none).
  virtual Vorlen::TVector4 GetContactNormalSum(const Vorlen::TVector4& a_rCentre, const Vorlen::TVector4& a_rDirection) { return Vorlen::TVector4(0.0f, 0.0f, 0.0f, 0.0f); }
  // A 0.5 sphere pushed out of the ground.
  virtual void PushOutSphere(Vorlen::TVector4& a_rCentre) {}
  // An effect by name at a position in a direction.
  virtual void CreateEffect(const char* a_szEffect, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection) {}
  virtual void Splash(const Vorlen::TVector4& a_rPoint) {}
  virtual void Rumble() {}
  // Ulric beside the board, playing an animation.
  virtual void ShowUlric(const char* a_szAnimation) {}
  // The chicken's model placed looking along a direction; hidden.
  virtual void PlaceChicken(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection) {}
  // In flight: the model's transform (AChickenFireRules::GetFlightTransform)
  // and the unit's steering at the position.
  virtual void PlaceFlyingChicken(const Vorlen::TMatrix44& a_rTransform) {}
  virtual void HideChicken() {}
  // A range locator's position, and an axis of it reversed (0 to 2); false
  // when there is no such locator.
  virtual Vorlen::TBOOL GetLocator(const char* a_szName, Vorlen::TVector4& a_rPosition) { return TFALSE; }
  virtual Vorlen::TBOOL GetLocatorAxis(const char* a_szName, Vorlen::TINT32 a_iAxis, Vorlen::TVector4& a_rAxis) { return TFALSE; }
  // A 0.5 sphere swept along a direction: false when it hits nothing.
  virtual Vorlen::TBOOL SweepSphere(const Vorlen::TVector4& a_rFrom, const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT a_fLength, AChickenFireHit& a_rHit) { return TFALSE; }
  // The throw wound back (pressed this frame: phase time 0) or unwound.
  virtual void ScrubPullBack(Vorlen::TFLOAT a_fDeltaTime, Vorlen::TFLOAT a_fPhaseTime) {}
  // The cameras of the flight: following, turned after the launch, chasing
  // along the ground.
  virtual void UpdateFollowCamera(Vorlen::TFLOAT a_fDeltaTime) {}
  virtual void UpdateTumbleCamera(Vorlen::TFLOAT a_fDeltaTime) {}
  virtual void UpdateChaseCamera(Vorlen::TFLOAT a_fFactor) {}
  // The camera moved by the offset, looking at the chicken.
  virtual void ShakeCamera(const Vorlen::TVector4& a_rOffset) {}
  // The end camera at "end_cam_pos" looking at "end_cam_lookat", its field
  // of view 60 degrees; the score card of a score (-1 none).
  virtual void PlaceEndCamera() {}
  virtual void ShowScoreCard(Vorlen::TINT32 a_iScore) {}
  // The time of day's override "OrmondRange".
  virtual void SetRangeLighting() {}
  // The tumble is over at level 4: the charity actors stand still.
  virtual void OnTumbleOver() {}
  virtual Vorlen::TFLOAT RandomFloat() { return 0.5f; }
  // The camera shake's direction, from the state's own random source: an
  // angle in [0, 2 pi).
  virtual Vorlen::TFLOAT RandomShakeAngle() { return 0.0f; }
};

// The rules: plain functions over the record.
namespace AChickenFireRules {

// Chicken animation indices.
enum ANIMATION : Vorlen::TINT32
{
  ANIM_FLIGHT_LOOP = 0,
  ANIM_LAUNCH_PULL_BACK = 1,
  ANIM_LAUNCH = 2,
  ANIM_FLIGHT_TUMBLE = 3,
  ANIM_FLIGHT_FLAP = 4,
  ANIM_FLIGHT_FLAP_2 = 5,
  ANIM_FLIGHT_FLAP_FAST = 6,
  ANIM_FLIGHT_DIVE = 7,
  ANIM_PRELAUNCH = 8,
  ANIM_IMPACT = 9,
  ANIM_PRELAUNCH_HOLD = 10,
  ANIM_POST_IMPACT_SUCCESS = 11,
  ANIM_POST_IMPACT_FAIL = 12,
  ANIM_SLIDE = 13,
  ANIM_IMPACT_TO_TUMBLE = 14,
  ANIM_TUMBLE_END = 15,
  ANIM_TUMBLE_END_HIT = 16,
  ANIM_IMPACT_WOBBLE = 17,
  NUM_ANIMATIONS = 18,
};
// The animation's name; null outside the table.
const char* GetAnimationName(Vorlen::TINT32 a_iAnimation);

// The bash: the first press (Ready), each frame of it, and the judgement
// (its phase and the forced music).
void StartBash(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld);
void UpdateBash(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, Vorlen::TFLOAT a_fDeltaTime);
void Judge(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld);
// The release: the chicken leaves the hand tumbling.
void Release(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld);
// Every cue stopped (faded), the forced music cleared.
void StopSounds(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, Vorlen::TBOOL a_bFade);
// The record's part of a turn's start: the turn's scores booked (advance)
// or the cycle restarted, the flight values reset.
void StartTurn(AChickenFireGame& a_rGame, Vorlen::TBOOL a_bAdvance);
// The result rows of the turn: ring points, (score + 1) x 10, time bonus.
void GetResultRows(const AChickenFireGame& a_rGame, Vorlen::TINT32 a_aiRows[3]);
// The high-score table of a level index (-1 none).
Vorlen::TINT32 GetHighScoreTable(Vorlen::TINT32 a_iLevelIndex);

// Flight (AChickenFireGameFlight.cpp).
Vorlen::TFLOAT Lerp(Vorlen::TFLOAT a_fA, Vorlen::TFLOAT a_fB, Vorlen::TFLOAT a_fT);
// The side axis: the horizontal perpendicular of the direction.
Vorlen::TVector4 GetSideAxis(const Vorlen::TVector4& a_rDirection);
// v rotated about the unit axis by the angle.
Vorlen::TVector4 Rotate(const Vorlen::TVector4& a_rVector, const Vorlen::TVector4& a_rAxis, Vorlen::TFLOAT a_fAngle);
// The direction turned toward the target: their look orientations
// interpolated spherically by the fraction.
void SlerpDirection(Vorlen::TVector4& a_rDirection, const Vorlen::TVector4& a_rTarget, Vorlen::TFLOAT a_fT);
Vorlen::TVector4 GetFallDirection(const Vorlen::TVector4& a_rDirection);
// The travel speed of a power: power x 30 within [10, 60].
Vorlen::TFLOAT GetSpeed(Vorlen::TFLOAT a_fPower);
void UpdateFlight(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, Vorlen::TFLOAT a_fDeltaTime);
// The unsteered fall: the chicken placed, the follow camera after it.
void UpdateGlide(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, Vorlen::TFLOAT a_fDeltaTime);
// True when it changed the phase.
Vorlen::TBOOL CheckFlightLimits(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, Vorlen::TFLOAT a_fDeltaTime);
void StartBoost(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld);
void MissTarget(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld);
void UpdateRings(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, Vorlen::TFLOAT a_fDeltaTime);
void UpdateCoins(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, Vorlen::TFLOAT a_fDeltaTime);
// The flight phases (the camera is the state's).
void UpdateTumble(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, Vorlen::TFLOAT a_fDeltaTime);
void UpdateFlying(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, Vorlen::TFLOAT a_fDeltaTime);
void UpdateStallDive(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, Vorlen::TFLOAT a_fDeltaTime);
// The look orientation of a direction (its third axis the direction, up
// -y) as a quaternion.
Vorlen::TQuaternion GetLookOrientation(const Vorlen::TVector4& a_rDirection);
// The flying chicken's transform at a position: roll x (look x base), base
// a quarter turn about +x, look the orientation looking along -direction,
// roll a turn about the direction.
void GetFlightTransform(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT a_fRoll, Vorlen::TMatrix44& a_rOut);
// The chicken placed at its position along its direction, rolled by its
// bank as far as its power (up to 1) allows.
void PlaceChickenInFlight(const AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld);

// Impacts (AChickenFireGameImpacts.cpp).
enum OUTCOME : Vorlen::TINT32
{
  OUTCOME_NONE = 0,
  OUTCOME_BOARD = 1,
  OUTCOME_WATER = 2,
  OUTCOME_BOUNCE = 3,
  OUTCOME_TOWER = 4,
  OUTCOME_BARN = 15,
  OUTCOME_DONE = 16,
};
// A zone's value (5 to 14), 0 for any other name.
Vorlen::TINT32 GetTargetZoneValue(const char* a_szSurface);
// The board's score of a distance from the centre (0 to 9).
Vorlen::TINT32 GetBoardScore(Vorlen::TFLOAT a_fDistance, Vorlen::TFLOAT a_fInnerRadius, Vorlen::TFLOAT a_fRingWidth);
Vorlen::TINT32 CheckCollision(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, Vorlen::TFLOAT& a_rfDistance);
void HitBoard(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, Vorlen::TFLOAT a_fDistance);
void HitBarn(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, Vorlen::TFLOAT a_fDistance);
void HitTargetZone(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, Vorlen::TINT32 a_iValue);
// The outcome of a flight frame acted on; false for none (0).
Vorlen::TBOOL ActOnOutcome(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, Vorlen::TINT32 a_iOutcome, Vorlen::TFLOAT a_fDistance);
void SplashIntoWater(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, Vorlen::TFLOAT a_fDistance, Vorlen::TBOOL a_bHideMessage);
void UpdateTumbleFall(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, Vorlen::TFLOAT a_fDeltaTime);
void UpdateGroundTumble(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, Vorlen::TFLOAT a_fDeltaTime);
// The first frame on the board; the shake and the slide down it; the end
// camera with the score card.
void BoardImpact(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld);
void UpdateStuck(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, Vorlen::TFLOAT a_fDeltaTime);
void UpdateEndCamera(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, Vorlen::TFLOAT a_fDeltaTime);
// The speed of the slide down the board, kept over the program's life.
Vorlen::TFLOAT GetSlideSpeed();
// The impact cue (130) unless it sounds.
void PlayImpactCue(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld);

}  // namespace AChickenFireRules
