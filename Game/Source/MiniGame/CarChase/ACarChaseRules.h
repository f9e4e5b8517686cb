// The car chase's rules: plain functions over the game's record. The level
// table and the names of its locators, the drivers' shared helpers, the
// race, the follow-the-kids and coin runs, the cops and the rival, the end
// messages and what the HUD shows.
#pragma once

#include "MiniGame/CarChase/ACarChaseGame.h"

namespace ACarChaseRules {

// Levels.
constexpr Vorlen::TINT32 NUM_LEVELS = 7;
constexpr Vorlen::TINT32 LEVEL_KIDS = 4;
constexpr Vorlen::TINT32 LEVEL_ESCAPE = 5;
constexpr Vorlen::TINT32 LEVEL_COINS = 6;
constexpr Vorlen::TINT32 RAW_LEVEL_STORY = 7;
constexpr Vorlen::TINT32 MAX_ROAD_BLOCKS = 25;
constexpr Vorlen::TINT32 NUM_BARRIERS = 6;
constexpr Vorlen::TFLOAT UNLIMITED_TIME = 99999.0f;
// Up is -y.
inline const Vorlen::TVector4 UP = Vorlen::TVector4(0.0f, -1.0f, 0.0f, 0.0f);

// Thresholds (squared horizontal distances unless named otherwise).
constexpr Vorlen::TFLOAT FINISH_DISTANCE_SQ = 1.0f;
constexpr Vorlen::TFLOAT KIDS_NEAR_SQ = 625.0f;
constexpr Vorlen::TFLOAT KIDS_FAR_SQ = 5625.0f;
constexpr Vorlen::TFLOAT KIDS_TOO_CLOSE_SQ = 100.0f;
constexpr Vorlen::TFLOAT PROXIMITY_TIME = 5.0f;
constexpr Vorlen::TFLOAT COIN_COLLECT_SQ = 9.0f;
constexpr Vorlen::TFLOAT COIN_SHOWN_SQ = 250000.0f;
constexpr Vorlen::TFLOAT TRACK_STEER_THRESHOLD = 0.08726647f;  // 5 degrees
constexpr Vorlen::TFLOAT CHASE_STEER_THRESHOLD = 0.17453294f;  // 10 degrees
constexpr Vorlen::TFLOAT WHEEL_TURN_LIMIT = 0.17453294f;

// Locale texts and cues.
constexpr Vorlen::TINT32 TEXT_WRONG_WAY = 1044;
constexpr Vorlen::TINT32 TEXT_TOO_CLOSE = 675;
constexpr Vorlen::TINT32 TEXT_TOO_FAR = 676;
constexpr Vorlen::TINT32 TEXT_CAUGHT = 672;
constexpr Vorlen::TINT32 TEXT_BUSTED = 673;
constexpr Vorlen::TINT32 TEXT_TIME_UP = 661;
constexpr Vorlen::TINT32 TEXT_COINS_DONE = 242;
constexpr Vorlen::TINT32 CUE_KIDS_FAILED = 411;
constexpr Vorlen::TINT32 CUE_COP_WARNING = 409;

struct LevelInfo
{
  const char* m_szSpline;
  Vorlen::TINT32 m_iNumRivals;
  Vorlen::TFLOAT m_fTimeLimit;
  // The road-block locator suffixes, up to the null entry.
  const char* const* m_pszRoadBlocks;
};

// The level the rules use for a raw level index: clamped to 0..6, raw 7
// gives 4.
Vorlen::TINT32 LevelOf(Vorlen::TINT32 a_iRawLevel);
// The level's row; a level outside 0..6 gives level 0's spline and road
// blocks with no rival and 300 s (and a_riLevel becomes 0).
const LevelInfo& GetLevelInfo(Vorlen::TINT32& a_riLevel);
Vorlen::TBOOL HasCops(Vorlen::TINT32 a_iRawLevel);
Vorlen::TBOOL HasRival(Vorlen::TINT32 a_iRawLevel);
Vorlen::TBOOL HasKids(Vorlen::TINT32 a_iRawLevel);
// Levels 1 and 3 run the track from its start locator 10 along it.
Vorlen::TBOOL IsReverseLevel(Vorlen::TINT32 a_iLevel);
// Whether barrier n shows in the level.
Vorlen::TBOOL IsBarrierShown(Vorlen::TINT32 a_iLevel, Vorlen::TINT32 a_iBarrier);
const char* GetBarrierLocator(Vorlen::TINT32 a_iBarrier);
// Locator names (written into a buffer of the given size).
void GetStartLocator(Vorlen::TINT32 a_iLevel, Vorlen::TINT32 a_iSlotNumber, char* a_szOut, Vorlen::TINT32 a_iSize);
void GetCopLocator(Vorlen::TINT32 a_iCop, char* a_szOut, Vorlen::TINT32 a_iSize);
void GetCoinLocator(Vorlen::TINT32 a_iCoin, char* a_szOut, Vorlen::TINT32 a_iSize);
void GetHotLapFile(Vorlen::TINT32 a_iLevel, char* a_szOut, Vorlen::TINT32 a_iSize);
// The track parameter of a distance along it (0 on a track of length 0).
Vorlen::TFLOAT ParameterOf(const ASpline& a_rTrack, Vorlen::TFLOAT a_fDistance);

// Helpers.
inline Vorlen::TFLOAT ClampTo(Vorlen::TFLOAT a_fValue, Vorlen::TFLOAT a_fMin, Vorlen::TFLOAT a_fMax)
{
  return a_fValue < a_fMin ? a_fMin : (a_fValue > a_fMax ? a_fMax : a_fValue);
}
inline Vorlen::TFLOAT Clamp01(Vorlen::TFLOAT a_fValue) { return ClampTo(a_fValue, 0.0f, 1.0f); }
Vorlen::TFLOAT DistanceSqXZ(const Vorlen::TVector4& a_rA, const Vorlen::TVector4& a_rB);
// The closest parameter within the radius; false (the car's last one kept)
// when the search finds nothing.
Vorlen::TBOOL FindParameter(const ASpline& a_rTrack, ACarChaseCar& a_rCar, Vorlen::TFLOAT a_fRadius);
// The profile's speed at the parameter: none at or before the first point
// or with fewer than two points; interpolated otherwise (the last pair
// beyond the end; an equal parameter pair gives the second speed).
Vorlen::TBOOL GetProfileSpeed(const ACarChaseProfile& a_rProfile, Vorlen::TFLOAT a_fParameter, Vorlen::TFLOAT& a_rfSpeed);
// Accelerating: the brake comes off first, then the throttle rises; else
// the reverse; 2 per second, within 0..1.
void RampThrottle(ACarChaseCar& a_rCar, Vorlen::TBOOL a_bAccelerate, Vorlen::TFLOAT a_fDeltaTime);
// The analog steering towards the aim: the flat angle, ±1 past the
// threshold; the car's pedals are handled as well (no ground, turned
// wheels).
Vorlen::TFLOAT SteerTowards(ACarChaseCar& a_rCar, const Vorlen::TVector4& a_rAim, Vorlen::TFLOAT a_fThreshold);
// Throttle 0, brake 1; out of reverse with its velocity zeroed.
void StopCar(ACarChaseCar& a_rCar);
// The look-ahead of a driver along the track.
Vorlen::TFLOAT LookAhead(Vorlen::TFLOAT a_fSpeed);

// The runs (the phase moves to 5 or 6).
void UpdateRace(ACarChaseGame& a_rGame, ACarChaseWorld& a_rWorld, Vorlen::TFLOAT a_fDeltaTime);
void UpdateFollowKids(ACarChaseGame& a_rGame, ACarChaseWorld& a_rWorld, Vorlen::TFLOAT a_fDeltaTime);
void UpdateCoins(ACarChaseGame& a_rGame, ACarChaseWorld& a_rWorld, Vorlen::TFLOAT a_fDeltaTime);

// The drivers (ACarChaseDrivers.cpp).
void UpdateCops(ACarChaseGame& a_rGame, ACarChaseWorld& a_rWorld, Vorlen::TFLOAT a_fDeltaTime);
void UpdateRivals(ACarChaseGame& a_rGame, ACarChaseWorld& a_rWorld, Vorlen::TFLOAT a_fDeltaTime);
void SpawnChasingCop(ACarChaseGame& a_rGame, ACarChaseWorld& a_rWorld);
void SpawnRoadBlockCop(ACarChaseGame& a_rGame, ACarChaseWorld& a_rWorld);

// The end: the message of a failed run's reason, and of a finished run.
Vorlen::TINT32 FailMessage(Vorlen::TINT32 a_eEndReason);
// 0 for the placing text of a race (then given by PlacingMessage).
Vorlen::TINT32 FinishMessage(Vorlen::TINT32 a_iLevel);
Vorlen::TINT32 PlacingMessage(Vorlen::TINT32 a_iPlace);
// The result: the high-score table of the level.
Vorlen::TINT32 HighScoreTable(Vorlen::TINT32 a_iLevel);

// The HUD: the speed readout, rivals ahead of the player on the track.
Vorlen::TINT32 SpeedReadout(Vorlen::TFLOAT a_fSpeed, Vorlen::TINT32 a_iLanguage);
Vorlen::TINT32 RivalsAhead(const ACarChaseGame& a_rGame);

// The chase camera's offset: towards (0, -3, -8) at the frame's rate, or
// towards (0, -3, -6) for 0.25 s after an up-shift past the second gear
// while accelerating; the gear is kept for the next frame.
inline const Vorlen::TVector4 CHASE_CAMERA_OFFSET = Vorlen::TVector4(0.0f, -3.0f, -8.0f, 0.0f);
inline const Vorlen::TVector4 GEAR_CAMERA_OFFSET = Vorlen::TVector4(0.0f, -3.0f, -6.0f, 0.0f);
constexpr Vorlen::TFLOAT GEAR_CAMERA_TIME = 0.25f;
Vorlen::TVector4 BlendChaseOffset(const Vorlen::TVector4& a_rOffset, Vorlen::TBOOL a_bAccelerating, Vorlen::TINT32 a_iGear,
                                  Vorlen::TINT32& a_riLastGear, Vorlen::TFLOAT& a_rfGearTimer, Vorlen::TFLOAT a_fDeltaTime);

}  // namespace ACarChaseRules
