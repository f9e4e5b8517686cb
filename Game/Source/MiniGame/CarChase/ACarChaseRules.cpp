/*
 * Keeps the level table and decides how a chase run ends. UpdateRace, UpdateFollowKids and
 * UpdateCoins read positions from the game record, write timers, counters and the phase back into
 * it, and send texts, sounds and coin changes to the world. Progress along the track is a spline
 * parameter stored in the car: FindParameter refreshes it, and the finish test, the kids run and
 * RivalsAhead work from the stored value. UpdateCoins only collects; the coin level ends through
 * the clock in UpdateRace. The steering and pedal helpers change just the car they are given.
 */
#include "MiniGame/CarChase/ACarChaseRules.h"

#include <stdio.h>

#include "Math/TMath.h"

using namespace Vorlen;

namespace {

// A level row holds a bare pointer with no length, so the closing TNULL is the sole mark of a
// list's end. Levels 0 and 5 and the out-of-range row share this list.
const char* const kCarChaseRoadBlocksDefault[] = {"21_00", "2_00", "2_01", "3_00", TNULL};
const char* const kCarChaseRoadBlocksLevel1[] = {"8_00", "8_02", "2_03", "2_02", "3_02", "10_01", TNULL};
const char* const kCarChaseRoadBlocksLevel2[] = {"21_00", "8_00", "8_02", TNULL};
const char* const kCarChaseRoadBlocksLevel3[] = {"2_03", "2_02", "3_02", TNULL};
const char* const kCarChaseRoadBlocksLevel4[] = {"3_01", "3_02", "10_01", "8_01", "8_03", "19_00", "21_02", TNULL};
const char* const kCarChaseRoadBlocksNone[] = {TNULL};

// Indexed by level, so the order of rows matters. The rival count is 1 for levels 0 to 3, which
// agrees with HasRival; change the two together.
const ACarChaseRules::LevelInfo kCarChaseLevels[ACarChaseRules::NUM_LEVELS] = {
    {"track01_spline", 1, 100.0f, kCarChaseRoadBlocksDefault}, {"track02_spline", 1, 300.0f, kCarChaseRoadBlocksLevel1},
    {"track03_spline", 1, 300.0f, kCarChaseRoadBlocksLevel2},  {"track04_spline", 1, 300.0f, kCarChaseRoadBlocksLevel3},
    {"track05_spline", 0, 300.0f, kCarChaseRoadBlocksLevel4},  {"track01_spline", 0, 300.0f, kCarChaseRoadBlocksDefault},
    {"track01_spline", 0, 300.0f, kCarChaseRoadBlocksNone},
};
const ACarChaseRules::LevelInfo kCarChaseOutOfRangeLevel = {"track01_spline", 0, 300.0f, kCarChaseRoadBlocksDefault};

const char* const kCarChaseBarrierLocators[ACarChaseRules::NUM_BARRIERS] = {"spline3barrier1", "spline3barrier2", "spline3barrier3",
                                                                     "spline4barrier1", "spline5barrier",  "roadblock_10_00"};

// The car has crossed the finish: its place, state, pedals and steering.
void CarChaseFinishCar(ACarChaseGame& a_rGame, ACarChaseCar& a_rCar)
{
  // Raised before it is copied, so the first car home gets place 1. Player and rival share the
  // counter.
  a_rGame.m_iFinishOrder++;
  a_rCar.m_iPlace = a_rGame.m_iFinishOrder;
  a_rCar.m_iRaceState = ACarChaseCar::RACE_FINISHED;
  a_rCar.m_fThrottle = 0.0f;
  a_rCar.m_fBrake = 1.0f;
  a_rCar.m_fSteering = 0.0f;
  a_rCar.m_bSteered = TTRUE;
  // Tested before the count goes up, so only the first car to finish sees 0 and becomes the
  // winner.
  if (a_rGame.m_iNumCarsFinished == 0) a_rCar.m_bWinner = TTRUE;
  a_rGame.m_iNumCarsFinished++;
}

// The car's track point and the finish test; false when the search found
// nothing (no test this frame).
TBOOL CarChaseTrackPoint(ACarChaseGame& a_rGame, ACarChaseCar& a_rCar, TVector4& a_rPoint, TVector4& a_rTangent)
{
  if (!ACarChaseRules::FindParameter(a_rGame.m_oTrack, a_rCar, 1000.0f)) return TFALSE;
  a_rGame.m_oTrack.GetPositionAndDirection(a_rCar.m_fParameter, a_rPoint, a_rTangent);
  return TTRUE;
}

void CarChaseRacePlayer(ACarChaseGame& a_rGame, ACarChaseWorld& a_rWorld)
{
  ACarChaseCar& rCar = a_rGame.Player();
  if (!rCar.m_bExists || rCar.m_iRaceState == ACarChaseCar::RACE_FINISHED) return;
  // Rewritten each frame until the player finishes; the early return above then freezes it at the
  // finishing frame's time.
  a_rGame.m_fFinishTime = a_rGame.m_fRaceTime;
  TVector4 vPoint, vTangent;
  if (!CarChaseTrackPoint(a_rGame, rCar, vPoint, vTangent)) return;
  // Measures from the closest point on the track, not from the car, so a car running wide of the
  // line still finishes once that point is within 1 unit of the finish.
  if (ACarChaseRules::DistanceSqXZ(vPoint, a_rGame.m_vFinishPosition) <= ACarChaseRules::FINISH_DISTANCE_SQ)
  {
    a_rGame.m_iNumPlayersFinished++;
    a_rGame.m_bControlsEnabled = TFALSE;
    rCar.m_bReverseAllowed = TFALSE;
    CarChaseFinishCar(a_rGame, rCar);
    return;
  }
  // A negative dot product means the nose points against the track's direction. Reverse gear is
  // left out because a car backing up while facing that way is moving along the track.
  const TFLOAT fDot = rCar.m_vForward.x * vTangent.x + rCar.m_vForward.z * vTangent.z;
  if (fDot < 0.0f && rCar.m_iDriveDirection != ACarChaseCar::REVERSE) a_rWorld.ShowMessage(ACarChaseRules::TEXT_WRONG_WAY);
}

// The rival takes a place but does not add to m_iNumPlayersFinished, so its finish leaves the race
// running for the player.
void CarChaseRaceRival(ACarChaseGame& a_rGame)
{
  ACarChaseCar& rCar = a_rGame.Rival();
  if (!rCar.m_bExists || rCar.m_iRaceState == ACarChaseCar::RACE_FINISHED) return;
  a_rGame.m_fRivalFinishTime = a_rGame.m_fRaceTime;
  TVector4 vPoint, vTangent;
  if (!CarChaseTrackPoint(a_rGame, rCar, vPoint, vTangent)) return;
  if (ACarChaseRules::DistanceSqXZ(vPoint, a_rGame.m_vFinishPosition) <= ACarChaseRules::FINISH_DISTANCE_SQ) CarChaseFinishCar(a_rGame, rCar);
}

void CarChaseFailKidsRun(ACarChaseGame& a_rGame, TINT32 a_eReason)
{
  a_rGame.Player().m_iRaceState = ACarChaseCar::RACE_OUT;
  a_rGame.m_fFinishTime = 0.0f;
  a_rGame.m_eEndReason = a_eReason;
  a_rGame.m_ePhase = ACarChaseGame::PHASE_FAILED;
}

}  // namespace

namespace ACarChaseRules {

TINT32 LevelOf(TINT32 a_iRawLevel)
{
  // Must come before the clamp, which would turn raw 7 into 6, the coin level.
  if (a_iRawLevel == RAW_LEVEL_STORY) return LEVEL_KIDS;
  return a_iRawLevel < 0 ? 0 : (a_iRawLevel > LEVEL_COINS ? LEVEL_COINS : a_iRawLevel);
}

const LevelInfo& GetLevelInfo(TINT32& a_riLevel)
{
  if (a_riLevel >= 0 && a_riLevel < NUM_LEVELS) return kCarChaseLevels[a_riLevel];
  a_riLevel = 0;
  return kCarChaseOutOfRangeLevel;
}

// These three take the raw level, not the result of LevelOf, so raw 7 has to be named beside level
// 4. Cops appear on levels 0 to 3 and 5.
TBOOL HasCops(TINT32 a_iRawLevel) { return a_iRawLevel != LEVEL_KIDS && a_iRawLevel != LEVEL_COINS && a_iRawLevel != RAW_LEVEL_STORY; }
TBOOL HasRival(TINT32 a_iRawLevel) { return a_iRawLevel < LEVEL_KIDS; }
TBOOL HasKids(TINT32 a_iRawLevel) { return a_iRawLevel == LEVEL_KIDS || a_iRawLevel == RAW_LEVEL_STORY; }
TBOOL IsReverseLevel(TINT32 a_iLevel) { return a_iLevel == 1 || a_iLevel == 3; }

TBOOL IsBarrierShown(TINT32 a_iLevel, TINT32 a_iBarrier)
{
  // The barrier numbers index kCarChaseBarrierLocators: level 3, for instance, shows entries 3 and
  // 5, "spline4barrier1" and "roadblock_10_00".
  switch (a_iLevel)
  {
    case 2: return a_iBarrier >= 0 && a_iBarrier <= 2;
    case 3: return a_iBarrier == 3 || a_iBarrier == 5;
    case 4: return a_iBarrier == 4;
    default: return TFALSE;
  }
}

const char* GetBarrierLocator(TINT32 a_iBarrier) { return a_iBarrier >= 0 && a_iBarrier < NUM_BARRIERS ? kCarChaseBarrierLocators[a_iBarrier] : ""; }

void GetStartLocator(TINT32 a_iLevel, TINT32 a_iSlotNumber, char* a_szOut, TINT32 a_iSize)
{
  // Tracks count from 1, so level 2 with slot 3 gives "track03_start3". Level 5 reuses track 1,
  // and level 6 starts at track 5's locators although its table row names track 1's spline.
  const TINT32 iTrack = a_iLevel == LEVEL_ESCAPE ? 1 : (a_iLevel == LEVEL_COINS ? 5 : a_iLevel + 1);
  snprintf(a_szOut, size_t(a_iSize), "track0%d_start%d", int(iTrack), int(a_iSlotNumber));
}

void GetCopLocator(TINT32 a_iCop, char* a_szOut, TINT32 a_iSize)
{
  snprintf(a_szOut, size_t(a_iSize), a_iCop < 10 ? "copcar_0%d" : "copcar_%d", int(a_iCop));
}

void GetCoinLocator(TINT32 a_iCoin, char* a_szOut, TINT32 a_iSize)
{
  // Only 2 to 9 are padded: coin 1 gives "coin_1", coin 2 "coin_02" and coin 10 "coin_10". Cop
  // names differ, as cop 1 gives "copcar_01".
  snprintf(a_szOut, size_t(a_iSize), a_iCoin >= 2 && a_iCoin <= 9 ? "coin_0%d" : "coin_%d", int(a_iCoin));
}

void GetHotLapFile(TINT32 a_iLevel, char* a_szOut, TINT32 a_iSize)
{
  snprintf(a_szOut, size_t(a_iSize), "Data/MiniGameData/carchasedata/hotlap%d.kvz", int(a_iLevel + 1));
}

TFLOAT ParameterOf(const ASpline& a_rTrack, TFLOAT a_fDistance)
{
  const TFLOAT fLength = a_rTrack.GetLength();
  return fLength > 0.0f ? a_fDistance / fLength : 0.0f;
}

TFLOAT DistanceSqXZ(const TVector4& a_rA, const TVector4& a_rB)
{
  const TFLOAT fX = a_rB.x - a_rA.x;
  const TFLOAT fZ = a_rB.z - a_rA.z;
  return fX * fX + fZ * fZ;
}

TBOOL FindParameter(const ASpline& a_rTrack, ACarChaseCar& a_rCar, TFLOAT a_fRadius)
{
  const TFLOAT fU = a_rTrack.FindClosestParameter(a_rCar.m_vPosition, a_fRadius);
  // A negative parameter is the search's sign for nothing found.
  if (fU < 0.0f) return TFALSE;
  a_rCar.m_fParameter = fU;
  return TTRUE;
}

TBOOL GetProfileSpeed(const ACarChaseProfile& a_rProfile, TFLOAT a_fParameter, TFLOAT& a_rfSpeed)
{
  const size_t uiCount = a_rProfile.size();
  if (uiCount < 2 || a_fParameter <= a_rProfile[0].m_fParameter) return TFALSE;
  // Finds the pair around the parameter and relies on points in ascending order. Stopping at the
  // last index makes the final pair serve anything beyond the end, where the clamped ratio holds
  // the last speed. With points (0.2, 10) and (0.6, 30), parameter 0.3 gives ratio 0.25 and speed
  // 15.
  size_t i = 1;
  while (i < uiCount - 1 && a_rProfile[i].m_fParameter < a_fParameter) i++;
  const ACarChaseProfilePoint& rFrom = a_rProfile[i - 1];
  const ACarChaseProfilePoint& rTo = a_rProfile[i];
  const TFLOAT fSpan = rTo.m_fParameter - rFrom.m_fParameter;
  TFLOAT fRatio = fSpan > 0.0f ? (a_fParameter - rFrom.m_fParameter) / fSpan : 1.0f;
  fRatio = Clamp01(fRatio);
  a_rfSpeed = TMath::Lerp(rFrom.m_fSpeed, rTo.m_fSpeed, fRatio);
  return TTRUE;
}

void RampThrottle(ACarChaseCar& a_rCar, TBOOL a_bAccelerate, TFLOAT a_fDeltaTime)
{
  // The references let one piece of code serve both directions. Only one pedal moves per call, so
  // from full brake it takes 0.5 s to release and another 0.5 s to reach full throttle. The clamps
  // below catch a step that overshoots 0 or 1.
  TFLOAT& rfRising = a_bAccelerate ? a_rCar.m_fThrottle : a_rCar.m_fBrake;
  TFLOAT& rfFalling = a_bAccelerate ? a_rCar.m_fBrake : a_rCar.m_fThrottle;
  if (rfFalling > 0.0f)
    rfFalling -= 2.0f * a_fDeltaTime;
  else if (rfRising < 1.0f)
    rfRising += 2.0f * a_fDeltaTime;
  a_rCar.m_fBrake = Clamp01(a_rCar.m_fBrake);
  a_rCar.m_fThrottle = Clamp01(a_rCar.m_fThrottle);
}

TFLOAT SteerTowards(ACarChaseCar& a_rCar, const TVector4& a_rAim, TFLOAT a_fThreshold)
{
  TVector4 vForward(a_rCar.m_vForward.x, 0.0f, a_rCar.m_vForward.z, 0.0f);
  TVector4 vDirection(a_rAim.x - a_rCar.m_vPosition.x, 0.0f, a_rAim.z - a_rCar.m_vPosition.z, 0.0f);
  TFLOAT fAngle = 0.0f;
  // With the aim right on the car, or no horizontal heading, there is no angle to measure and the
  // steering stays 0.
  if (vForward.NormaliseMag() > 0.0f && vDirection.NormaliseMag() > 0.0f)
  {
    // Rounding can push the dot product of two unit vectors slightly past 1, where the arc cosine
    // is undefined.
    fAngle = TMath::ACos(ClampTo(TVector4::DotProduct3(vForward, vDirection), -1.0f, 1.0f));
    // The arc cosine has no sign, so the flat cross product supplies the side: facing +z, an aim
    // towards +x keeps a positive angle and one towards -x turns negative.
    if (vDirection.z * vForward.x - vForward.z * vDirection.x > 0.0f) fAngle = -fAngle;
    if (fAngle > a_fThreshold) fAngle = 1.0f;
    if (fAngle < -a_fThreshold) fAngle = -1.0f;
  }
  // Overwrites pedals set earlier in the frame, so a driver has to set them before steering for
  // this to hold. Fewer than three wheels on the ground releases both.
  if (a_rCar.m_iWheelsOnGround < 3)
  {
    a_rCar.m_fThrottle = 0.0f;
    a_rCar.m_fBrake = 0.0f;
  }
  else if (TMath::Abs(a_rCar.m_fWheelSteerAngle) > WHEEL_TURN_LIMIT && a_rCar.m_iDriveDirection > ACarChaseCar::NEUTRAL)
  {
    a_rCar.m_fThrottle *= 0.25f;
  }
  a_rCar.m_fSteering = fAngle;
  a_rCar.m_bSteered = TTRUE;
  return fAngle;
}

void StopCar(ACarChaseCar& a_rCar)
{
  a_rCar.m_fThrottle = 0.0f;
  a_rCar.m_fBrake = 1.0f;
  // In any other gear the brake does the stopping and the speed is left alone; only a reversing
  // car is halted at once.
  if (a_rCar.m_iDriveDirection != ACarChaseCar::REVERSE) return;
  a_rCar.m_bHalt = TTRUE;
  a_rCar.m_fSpeed = 0.0f;
  a_rCar.m_iDriveDirection = ACarChaseCar::NEUTRAL;
}

// Half a second of travel plus 10 units: speed 20 looks 20 units ahead, and a standing car still
// looks 10 ahead.
TFLOAT LookAhead(TFLOAT a_fSpeed) { return a_fSpeed / 60.0f * 30.0f + 10.0f; }

void UpdateRace(ACarChaseGame& a_rGame, ACarChaseWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  a_rGame.m_fRaceTime += a_fDeltaTime;
  if (a_rGame.m_iLevel != LEVEL_COINS)
  {
    CarChaseRacePlayer(a_rGame, a_rWorld);
    CarChaseRaceRival(a_rGame);
  }
  // Checked before the time limit, so a player who crosses the line in the frame the time runs out
  // still finishes.
  if (a_rGame.m_iNumPlayersFinished >= a_rGame.m_iNumPlayers)
  {
    a_rGame.m_ePhase = ACarChaseGame::PHASE_FINISHED;
    return;
  }
  if (a_rGame.m_fRaceTime < a_rGame.m_fTimeLimit) return;
  // Running out of time is the normal end of the coin level and counts as a win, whatever the
  // number of coins.
  if (a_rGame.m_iLevel == LEVEL_COINS)
  {
    a_rGame.m_ePhase = ACarChaseGame::PHASE_FINISHED;
    a_rGame.Player().m_bWinner = TTRUE;
    return;
  }
  a_rGame.m_eEndReason = ACarChaseGame::END_TIME_UP;
  a_rGame.m_ePhase = ACarChaseGame::PHASE_FAILED;
}

void UpdateFollowKids(ACarChaseGame& a_rGame, ACarChaseWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  ACarChaseCar& rPlayer = a_rGame.Player();
  const ACarChaseKid& rLead = a_rGame.m_aKids[0];
  // Distance is taken to kid 1, while progress along the track is compared with kid 0. The squared
  // limits stand for 10, 25 and 75 units.
  const TFLOAT fDistance = DistanceSqXZ(rPlayer.m_vPosition, a_rGame.m_aKids[1].m_vPosition);
  if (fDistance < KIDS_NEAR_SQ)
  {
    a_rWorld.ShowMessage(TEXT_TOO_CLOSE);
    a_rGame.m_fProximityTimer += a_fDeltaTime;
    FindParameter(a_rGame.m_oTrack, rPlayer, 300.0f);
    const TBOOL bBehind = rPlayer.m_fParameter < rLead.m_fParameter;
    // Within 25 units the player has 5 s to drop back, but coming within 10 units or drawing level
    // with the lead kid fails at once.
    if (a_rGame.m_fProximityTimer >= PROXIMITY_TIME || !bBehind || fDistance <= KIDS_TOO_CLOSE_SQ)
    {
      a_rWorld.StopCue(a_rGame.m_iKidsCue);
      a_rGame.m_iKidsCue = -1;
      a_rWorld.PlayCue(CUE_KIDS_FAILED, a_rWorld.GetCameraPosition());
      CarChaseFailKidsRun(a_rGame, ACarChaseGame::END_TOO_CLOSE);
      return;
    }
  }
  else if (fDistance > KIDS_NEAR_SQ && fDistance < KIDS_FAR_SQ)
  {
    // Only the band between the limits clears the timer, which the too-close and too-far branches
    // share.
    a_rGame.m_fProximityTimer = 0.0f;
  }
  else
  {
    a_rWorld.ShowMessage(TEXT_TOO_FAR);
    a_rGame.m_fProximityTimer += a_fDeltaTime;
    if (a_rGame.m_fProximityTimer >= PROXIMITY_TIME)
    {
      CarChaseFailKidsRun(a_rGame, ACarChaseGame::END_TOO_FAR);
      return;
    }
  }
  // The run is won when the lead kid reaches the end of the track. The failures above return
  // first, so they take precedence in the same frame.
  if (rLead.m_fParameter < 1.0f) return;
  rPlayer.m_iRaceState = ACarChaseCar::RACE_FINISHED;
  rPlayer.m_bWinner = TTRUE;
  for (TINT32 i = 0; i < ACarChaseGame::NUM_KIDS; i++)
  {
    a_rGame.m_aKids[i].m_fSpeed = 0.0f;
    if (a_rGame.m_aKids[i].m_bExists) a_rWorld.SetKidSpeed(i, 0.0f);
  }
  a_rGame.m_ePhase = ACarChaseGame::PHASE_FINISHED;
}

void UpdateCoins(ACarChaseGame& a_rGame, ACarChaseWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  const TVector4& rPlayer = a_rGame.Player().m_vPosition;
  for (TINT32 i = 0; i < ACarChaseGame::NUM_COINS; i++)
  {
    ACarChaseCoin& rCoin = a_rGame.m_aCoins[i];
    if (!rCoin.m_bExists) continue;
    if (!rCoin.m_bCollected)
    {
      const TFLOAT fDistance = DistanceSqXZ(rPlayer, rCoin.m_vPosition);
      if (fDistance < COIN_COLLECT_SQ)
      {
        rCoin.m_bCollected = TTRUE;
        a_rGame.m_iCoinsCollected++;
        a_rWorld.CollectCoin(i);
        a_rWorld.ShowCoinIcon(i, TFALSE);
      }
      else
      {
        // The icon shows for uncollected coins up to 500 units away; collecting takes less than 3.
        a_rWorld.ShowCoinIcon(i, fDistance <= COIN_SHOWN_SQ);
      }
    }
    // Outside the collected test, so a collected coin keeps turning for as long as the world still
    // shows it.
    if (a_rWorld.IsCoinVisible(i)) a_rWorld.TurnCoin(i, 2.0f * a_fDeltaTime);
  }
}

TINT32 FailMessage(TINT32 a_eEndReason)
{
  // Reasons without a case of their own fall through to the time-up text.
  switch (a_eEndReason)
  {
    case 0:
    case 1: return 671;
    case ACarChaseGame::END_BUSTED: return TEXT_BUSTED;
    case 4:
    case 5: return TEXT_CAUGHT;
    case ACarChaseGame::END_TOO_FAR: return 674;
    default: return TEXT_TIME_UP;
  }
}

TINT32 FinishMessage(TINT32 a_iLevel)
{
  if (a_iLevel == LEVEL_KIDS || a_iLevel == LEVEL_ESCAPE) return 325;
  return a_iLevel == LEVEL_COINS ? TEXT_COINS_DONE : 0;
}

// Places 1 to 3 give texts 657 to 659; anything else, 0 included, gives 660.
TINT32 PlacingMessage(TINT32 a_iPlace) { return a_iPlace >= 1 && a_iPlace <= 3 ? 656 + a_iPlace : 660; }

TINT32 HighScoreTable(TINT32 a_iLevel) { return 46 + a_iLevel; }

// The fraction is cut off, not rounded: 10.5 reads 23 for language 0 and 37 for the others.
TINT32 SpeedReadout(TFLOAT a_fSpeed, TINT32 a_iLanguage) { return TINT32(a_fSpeed * (a_iLanguage == 0 ? 2.2f : 3.6f)); }

TINT32 RivalsAhead(const ACarChaseGame& a_rGame)
{
  const ACarChaseCar& rRival = a_rGame.m_aCars[ACarChaseGame::SLOT_RIVAL];
  // Compares stored parameters, so the answer is as recent as the last successful FindParameter
  // for each car.
  const TINT32 iAhead = rRival.m_bExists && rRival.m_fParameter > a_rGame.Player().m_fParameter ? 1 : 0;
  return iAhead > 4 ? 4 : iAhead;
}

TVector4 BlendChaseOffset(const TVector4& a_rOffset, TBOOL a_bAccelerating, TINT32 a_iGear, TINT32& a_riLastGear, TFLOAT& a_rfGearTimer,
                          TFLOAT a_fDeltaTime)
{
  // Needs the previous frame's gear, so a_riLastGear is updated only at the end. Going from 2 to 3
  // starts the timer; 1 to 2 does not.
  if (a_bAccelerating && a_iGear > a_riLastGear && a_iGear > 2) a_rfGearTimer = GEAR_CAMERA_TIME;
  TVector4 vTarget = CHASE_CAMERA_OFFSET;
  if (a_rfGearTimer > 0.0f)
  {
    vTarget = GEAR_CAMERA_OFFSET;
    a_rfGearTimer -= a_fDeltaTime;
  }
  TVector4 vOffset = a_rOffset;
  // The frame time serves as the blend ratio, so a frame of 1/60 s covers about 1.7% of the
  // remaining gap and the camera eases in.
  vOffset.Lerp4(vTarget, a_fDeltaTime);
  a_riLastGear = a_iGear;
  return vOffset;
}

}  // namespace ACarChaseRules
