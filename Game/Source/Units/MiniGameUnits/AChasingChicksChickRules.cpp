/*
 * Turns the positions, velocities and state numbers a caller passes in into movement, camera, map,
 * respawn and animation values. Nothing is remembered between calls, so their order is free.
 * PullTowardPen and ScoreChick write their results through their arguments, into the caller's
 * velocity and the game record.
 */
#include "Units/MiniGameUnits/AChasingChicksChickRules.h"

#include "Math/TMath.h"
#include "Units/MiniGameUnits/AChasingChicksGame.h"

using namespace Vorlen;

TVector4 AChasingChicksChickRules::FleeVelocity(const TVector4& a_rChick, const TVector4& a_rChaser)
{
  // Height is ignored. With the chaser at the origin, a chick at x = 4 gets 3 along x, one at x =
  // 2 gets 1.5 and one at x = 1 gets -3.
  TVector4 vAway(a_rChick.x - a_rChaser.x, 0.0f, a_rChick.z - a_rChaser.z, 1.0f);
  TFLOAT fDistance = vAway.Magnitude();
  if (fDistance <= 0.0f) return TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  vAway.Multiply(1.0f / fDistance);
  if (fDistance < 1.5f)
    vAway.Multiply(-1.0f);
  else if (fDistance < 3.0f)
    vAway.Multiply(0.5f);
  vAway.Multiply(FLEE_SPEED);
  return vAway;
}

TBOOL AChasingChicksChickRules::IsInPen(const TVector4& a_rPen, const TVector4& a_rChick)
{
  return TVector4::DistanceSq(a_rPen, a_rChick) < 1.0f;
}

TBOOL AChasingChicksChickRules::PullTowardPen(const TVector4& a_rPen, const TVector4& a_rChick, TBOOL a_bLineClear, TFLOAT a_fDeltaTime,
                                              TVector4& a_rVelocity)
{
  TVector4 vToPen = a_rPen - a_rChick;
  TFLOAT fDistanceSq = vToPen.MagnitudeSq();
  // At the exact centre there is no direction to pull in, and the division below would be by zero.
  if (fDistanceSq >= 4.0f || fDistanceSq <= 0.0f) return TFALSE;
  if (TVector4::DotProduct3(vToPen, a_rVelocity) <= 0.0f || !a_bLineClear) return TFALSE;
  // Dividing by the distance makes the gain equal anywhere in range: a step of 0.02 s adds 2
  // units/s.
  a_rVelocity.Add(vToPen * (PEN_PULL * a_fDeltaTime / TMath::Sqrt(fDistanceSq)));
  return TTRUE;
}

AChasingChicksChickRules::CameraFollow AChasingChicksChickRules::ThrowCameraFollow(const TVector4& a_rVelocity)
{
  CameraFollow oFollow = {TFALSE, 0.0f, TFALSE, 0.0f};
  TFLOAT fHorizontal = a_rVelocity.MagnitudeXZ();
  if (fHorizontal <= 0.0f) return oFollow;
  // The angle comes from twice the y speed over the flat speed: 4 flat and a y of 2 give 45
  // degrees, so the camera gets angle 56 and distance (0.2 + 1) * 5 = 6.
  TFLOAT fElevation = TMath::ATan2(2.0f * a_rVelocity.y / fHorizontal, 1.0f) * (180.0f / TMath::PI);
  if (fElevation > 0.0f)
  {
    oFollow.bAngle = TTRUE;
    oFollow.fAngle = fElevation + 11.0f;
  }
  oFollow.bDistance = TTRUE;
  oFollow.fDistance = (TMath::Abs(a_rVelocity.y) * 0.1f + 1.0f) * 5.0f;
  return oFollow;
}

void AChasingChicksChickRules::ScoreChick(AChasingChicksGame& a_rGame, TINT32 a_iSlot, TINT32 a_iValue)
{
  if (a_iSlot < 0 || a_iSlot >= AChasingChicksGame::MAX_PLAYERS) return;
  AChasingChicksPlayerRecord& rPlayer = a_rGame.aPlayers[a_iSlot];
  rPlayer.iScore += a_iValue;
  for (TINT32 i = 0; i < AChasingChicksGame::NUM_KINDS; i++)
    if (a_rGame.aiKindValue[i] == a_iValue) rPlayer.aiKindCount[i]++;
}

TBOOL AChasingChicksChickRules::IsShownOnMap(TBOOL a_bOnMap, TINT32 a_iHumanState)
{
  return a_bOnMap && (a_iHumanState == 0 || a_iHumanState == 5);
}

TBOOL AChasingChicksChickRules::IsRespawnPointOpen(const TVector4& a_rPoint, const TVector4& a_rPlayer, const TVector4& a_rFacing)
{
  TVector4 vToPoint(a_rPoint.x - a_rPlayer.x, 0.0f, a_rPoint.z - a_rPlayer.z, 1.0f);
  if (vToPoint.Magnitude() > RESPAWN_FAR) return TTRUE;
  // Zero or less means beside, behind or right at the player. A point 10 units straight ahead is
  // closed.
  return TVector4::DotProduct3(vToPoint, TVector4(a_rFacing.x, 0.0f, a_rFacing.z, 1.0f)) <= 0.0f;
}

TINT32 AChasingChicksChickRules::ChooseRespawnPoint(const TVector4* a_pPoints, TINT32 a_iCount, TINT32 a_iStart, const TVector4& a_rPlayer,
                                                    const TVector4& a_rFacing)
{
  // With 5 points and start 3 the search runs 3, 4, 0, 1, 2. A result of 0 can also mean that
  // nothing was open or that there are no points at all.
  if (!a_pPoints || a_iCount <= 0) return 0;
  if (a_iStart < 0 || a_iStart >= a_iCount) a_iStart = 0;
  for (TINT32 i = a_iStart; i < a_iCount; i++)
    if (IsRespawnPointOpen(a_pPoints[i], a_rPlayer, a_rFacing)) return i;
  for (TINT32 i = 0; i < a_iStart; i++)
    if (IsRespawnPointOpen(a_pPoints[i], a_rPlayer, a_rFacing)) return i;
  return 0;
}

AChasingChicksChickRules::Loop AChasingChicksChickRules::LoopForState(TINT32 a_iState, TINT32 a_iMoveState)
{
  switch (a_iState)
  {
  case 2: return {"held_lp", PACE_OWN};
  case 3:
  case 4: return {"fly_lp", PACE_OWN};
  case 7: return {TNULL, PACE_OWN};
  // States not listed above take their loop from the steer's movement.
  default: break;
  }
  switch (a_iMoveState)
  {
  case 0: return {"idle_lp", PACE_OWN};
  case 1: return {"walk_lp", PACE_WALK};
  case 2:
  case 3: return {"run_lp", PACE_RUN};
  default: return {TNULL, PACE_OWN};
  }
}

TFLOAT AChasingChicksChickRules::LoopRate(Pace a_ePace, TFLOAT a_fSpeed, TFLOAT a_fWalkSpeed, TFLOAT a_fRunSpeed)
{
  const TFLOAT fMadeFor = a_ePace == PACE_WALK ? a_fWalkSpeed : a_ePace == PACE_RUN ? a_fRunSpeed : 0.0f;
  // A run loop made for 4 units/s plays at 0.75 when the steer moves at 3.
  return fMadeFor > 0.0f ? a_fSpeed / fMadeFor : 1.0f;
}
