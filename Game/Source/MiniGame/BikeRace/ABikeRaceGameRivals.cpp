// The bike race's rivals: waypoint following, the rubber band that keeps
// the pack near the player, stuck and sharp-turn states, ramps and taunts.
#include <math.h>
#include <stdlib.h>

#include "Math/TMath.h"
#include "MiniGame/BikeRace/ABikeRaceGame.h"

using namespace Vorlen;

namespace {

typedef ABikeRaceRival BikeRaceRival;

// Steps back one entry and wraps below zero: with 40 waypoints, 0 gives 39 and 40 gives 39.
TINT32 BikeRacePrevious(const ABikeRaceTrack& a_rTrack, TINT32 a_iWaypoint)
{
  return a_iWaypoint - 1 < 0 ? a_iWaypoint - 1 + a_rTrack.m_iCount : a_iWaypoint - 1;
}

void BikeRaceNextWaypoint(ABikeRaceGame& a_rGame, ABikeRaceWorld& a_rWorld, TINT32 a_iBiker)
{
  a_rGame.m_aBikers[a_iBiker].m_iWaypoint++;
  a_rWorld.SetSeekTarget(a_iBiker, ABikeRaceRules::GetSeekTarget(a_rGame, a_iBiker));
}

// Moves a rival on in two ways: its steer has stopped seeking, or its place projected on the
// current segment has reached the segment's end. The second test uses the waypoint as the first
// one left it, so one call can advance twice.
void BikeRaceFollowWaypoints(ABikeRaceGame& a_rGame, ABikeRaceWorld& a_rWorld, TINT32 a_iBiker)
{
  const ABikeRaceTrack& rTrack = a_rGame.m_oTrack;
  BikeRaceRival& rRival = a_rGame.m_aRivals[a_iBiker - 1];
  if (!a_rWorld.IsSeeking(a_iBiker) && rRival.m_iState != BikeRaceRival::STATE_FINISHED)
  {
    // While backing off, the target may be a point short of the waypoint, so the end of the seek
    // only resumes driving; counting it as a waypoint reached would skip one.
    if (rRival.m_iState == BikeRaceRival::STATE_REVERSING || rRival.m_iState == BikeRaceRival::STATE_REVERSED)
    {
      rRival.m_iState = BikeRaceRival::STATE_DRIVING;
    }
    else
    {
      a_rGame.m_aBikers[a_iBiker].m_iWaypoint++;
      if (rRival.m_iState == BikeRaceRival::STATE_TURN_BRAKING)
      {
        rRival.m_iState = BikeRaceRival::STATE_DRIVING;
        rRival.m_fTimer = 0.0f;
      }
    }
    a_rWorld.SetSeekTarget(a_iBiker, ABikeRaceRules::GetSeekTarget(a_rGame, a_iBiker));
  }
  const TINT32 w = ABikeRaceRules::WrapWaypoint(rTrack, a_rGame.m_aBikers[a_iBiker].m_iWaypoint);
  TFLOAT t = 0.0f;
  TMath::PointSegmentDistanceSq(a_rWorld.GetPosition(a_iBiker), rTrack.m_avWaypoints[BikeRacePrevious(rTrack, w)], rTrack.m_avWaypoints[w], t);
  // This also catches a rival that passes wide of its waypoint while its steer still seeks it. It
  // applies to a finished rival too, which the block above leaves alone.
  if (t >= 1.0f) BikeRaceNextWaypoint(a_rGame, a_rWorld, a_iBiker);
}

// The rival whose lap-and-waypoint distance to the player is smallest.
TINT32 BikeRaceAnchor(const ABikeRaceGame& a_rGame)
{
  const ABikeRaceBiker& rPlayer = a_rGame.m_aBikers[0];
  TINT32 iAnchor = 1, iBest = 0x7fffffff;
  for (TINT32 i = 1; i <= a_rGame.m_iNumRivals; i++)
  {
    const ABikeRaceBiker& rRival = a_rGame.m_aBikers[i];
    // Laps are turned into waypoints so that the line does not split neighbours: with 40
    // waypoints, a player on lap 1 at 3 and a rival on lap 0 at 38 are 40 + 3 - 38 = 5 apart. On a
    // tie the lower rival stays.
    const TINT32 iDistance = abs((rPlayer.m_iLaps - rRival.m_iLaps) * a_rGame.m_oTrack.m_iCount + rPlayer.m_iWaypoint - rRival.m_iWaypoint);
    if (iDistance < iBest)
    {
      iBest = iDistance;
      iAnchor = i;
    }
  }
  return iAnchor;
}

// The angle in radians, from 0 to pi. A vector without length gives 0, which the caller reads as
// no turn; the clamp keeps rounding from pushing the cosine outside the range of ACos.
TFLOAT BikeRaceAngle(const TVector4& a_rA, const TVector4& a_rB)
{
  const TFLOAT fLengths = a_rA.Magnitude() * a_rB.Magnitude();
  if (fLengths <= 0.0f) return 0.0f;
  return TMath::ACos(TMath::Max(-1.0f, TMath::Min(1.0f, TVector4::DotProduct3(a_rA, a_rB) / fLengths)));
}

// Starts 2 s of backing off and, where the segment has room, aims 5 units beyond the rival's place
// along it. On a segment 20 long, a rival at 8 gets a target at 13; one at 16 would need 21, so it
// keeps the target it had.
void BikeRaceStuckTimeOut(ABikeRaceGame& a_rGame, ABikeRaceWorld& a_rWorld, TINT32 a_iBiker)
{
  const ABikeRaceTrack& rTrack = a_rGame.m_oTrack;
  BikeRaceRival& rRival = a_rGame.m_aRivals[a_iBiker - 1];
  rRival.m_iState = BikeRaceRival::STATE_REVERSING;
  rRival.m_fTimer = 2.0f;
  // Without a track the rival backs off with no target.
  if (rTrack.m_iCount < 1) return;
  const TINT32 w = ABikeRaceRules::WrapWaypoint(rTrack, a_rGame.m_aBikers[a_iBiker].m_iWaypoint);
  const TVector4& vFrom = rTrack.m_avWaypoints[BikeRacePrevious(rTrack, w)];
  const TVector4& vTo = rTrack.m_avWaypoints[w];
  const TFLOAT a = TMath::DistanceAlongSegment(a_rWorld.GetPosition(a_iBiker), vFrom, vTo) + 5.0f;
  TVector4 vDirection = vTo - vFrom;
  const TFLOAT fLength = vDirection.Magnitude();
  if (fLength <= a) return;
  vDirection.Normalise();
  a_rWorld.SetSeekTarget(a_iBiker, vFrom + vDirection * a);
}

// Steps the driving state once. Below speed 1 a driving rival becomes stuck; if it has not passed
// speed 1 before the 2 s run out, it reverses for 2 s, then counts as reversed until its seek ends
// or it slows down and is stuck again.
void BikeRaceRivalState(ABikeRaceGame& a_rGame, ABikeRaceWorld& a_rWorld, TINT32 a_iBiker, TFLOAT a_fDeltaTime)
{
  const ABikeRaceTrack& rTrack = a_rGame.m_oTrack;
  BikeRaceRival& rRival = a_rGame.m_aRivals[a_iBiker - 1];
  const TFLOAT fSpeed = a_rWorld.GetSpeed(a_iBiker);
  const TINT32 iState = rRival.m_iState;
  const TBOOL bDriving = iState == BikeRaceRival::STATE_DRIVING || iState == BikeRaceRival::STATE_BAND_BRAKING || iState == BikeRaceRival::STATE_DRIVING_TOO;
  if ((bDriving || iState == BikeRaceRival::STATE_REVERSED) && fSpeed < 1.0f)
  {
    // The backing off may have replaced the seek target with a point along the segment, so the
    // waypoint is set again before the next wait.
    if (iState == BikeRaceRival::STATE_REVERSED) a_rWorld.SetSeekTarget(a_iBiker, ABikeRaceRules::GetSeekTarget(a_rGame, a_iBiker));
    rRival.m_iState = BikeRaceRival::STATE_STUCK;
    rRival.m_fTimer = 2.0f;
    return;
  }
  switch (iState)
  {
    case BikeRaceRival::STATE_STUCK:
      if (fSpeed > 1.0f)
      {
        rRival.m_iState = BikeRaceRival::STATE_DRIVING;
        rRival.m_fTimer = 0.0f;
        return;
      }
      rRival.m_fTimer -= a_fDeltaTime;
      if (rRival.m_fTimer < 0.0f) BikeRaceStuckTimeOut(a_rGame, a_rWorld, a_iBiker);
      return;
    case BikeRaceRival::STATE_TURN_BRAKING:
      rRival.m_fTimer -= a_fDeltaTime;
      // Brakes until the speed drops below 2 or the 1 s is used up, whichever comes first;
      // reaching the waypoint ends it as well.
      if (fSpeed >= 2.0f && rRival.m_fTimer > 0.0f)
      {
        a_rWorld.SetThrottleOverride(a_iBiker, -1.0f);
        return;
      }
      rRival.m_iState = BikeRaceRival::STATE_DRIVING;
      rRival.m_fTimer = 0.0f;
      return;
    case BikeRaceRival::STATE_REVERSING:
      rRival.m_fTimer -= a_fDeltaTime;
      if (rRival.m_fTimer >= 0.0f)
      {
        a_rWorld.SetThrottleOverride(a_iBiker, -1.0f);
        return;
      }
      rRival.m_iState = BikeRaceRival::STATE_REVERSED;
      rRival.m_fTimer = 0.0f;
      return;
    default:
      break;
  }
  if (!bDriving || rTrack.m_iCount < 1) return;
  // The waypoints lie at height 0: the distance is taken across the ground.
  const TINT32 w = ABikeRaceRules::WrapWaypoint(rTrack, a_rGame.m_aBikers[a_iBiker].m_iWaypoint);
  // Only within 8 units of the waypoint is the coming turn weighed.
  if (TVector4::DistanceSqXZ(a_rWorld.GetPosition(a_iBiker), rTrack.m_avWaypoints[w]) >= 64.0f) return;
  TVector4 vHeading = a_rWorld.GetVelocity(a_iBiker);
  // Below a speed of 0.1 the velocity gives no dependable heading, so the facing stands in for it.
  if (vHeading.MagnitudeSq() < 0.01f) vHeading = a_rWorld.GetForward(a_iBiker);
  // The direction of the segment leaving the waypoint. The wrap also holds at the closing entry:
  // with 40 waypoints, w = 39 reads entry 0, the closing segment, and w = 40 reads entry 1.
  const TFLOAT fTurn = BikeRaceAngle(vHeading, rTrack.m_avDirections[(w + 1) % rTrack.m_iCount]);
  const TFLOAT fLow = a_rWorld.GetLowSpeed(a_iBiker), fHigh = a_rWorld.GetHighSpeed(a_iBiker);
  // Above the high engine speed a turn of more than 90 degrees calls for braking; between the low
  // and the high speed it takes about 119.
  if ((fSpeed > fHigh && fTurn > TMath::HALF_PI) || (fSpeed > fLow && fSpeed <= fHigh && fTurn > ABikeRaceRules::SHARP_TURN))
  {
    rRival.m_iState = BikeRaceRival::STATE_TURN_BRAKING;
    rRival.m_fTimer = 1.0f;
  }
}

// Makes the rival jump at the first ramp it is on: on the ramp's +Y side, less than 5 units from a
// 4-unit line along its -X axis, and strictly between that line's ends. The 10-unit test first
// drops far ramps cheaply.
void BikeRaceRamps(ABikeRaceWorld& a_rWorld, TINT32 a_iBiker)
{
  const TVector4 vPosition = a_rWorld.GetPosition(a_iBiker);
  for (TINT32 j = 0; j < a_rWorld.GetNumJumps(); j++)
  {
    const TMatrix44 oRamp = a_rWorld.GetJump(j);
    TVector4 vX, vY;
    oRamp.GetBasisVector4(0, vX);
    oRamp.GetBasisVector4(1, vY);
    const TVector4& vT = oRamp.GetTranslation();
    if (TVector4::DistanceSq(vPosition, vT) >= 100.0f) continue;
    TFLOAT t = 0.0f;
    const TFLOAT fDistanceSq = TMath::PointSegmentDistanceSq(vPosition, vT, vT - vX * 4.0f, t);
    const TVector4 vP = vT - vX * (5.0f * t);
    if (TVector4::DotProduct3(vPosition - vP, vY) > 0.0f && fDistanceSq < 25.0f && t > 0.0f && t < 1.0f)
    {
      a_rWorld.Jump(a_iBiker);
      return;
    }
  }
}

// Runs the taunt from one signed timer: above 0 it counts down the cooldown, 0 is ready, and below
// 0 it counts up to the moment of the taunt. With steps of 0.25 s, an overtake sets -0.5, the next
// call gives -0.25 and the one after reaches 0 and plays.
void BikeRaceTaunt(ABikeRaceGame& a_rGame, ABikeRaceWorld& a_rWorld, TINT32 a_iBiker, TFLOAT a_fDeltaTime)
{
  BikeRaceRival& rRival = a_rGame.m_aRivals[a_iBiker - 1];
  if (rRival.m_fTauntCooldown > 0.0f) rRival.m_fTauntCooldown = TMath::Max(0.0f, rRival.m_fTauntCooldown - a_fDeltaTime);
  const TBOOL bWas = rRival.m_bPlayerAhead;
  const TBOOL bNow = ABikeRaceRules::IsAhead(a_rGame, a_rWorld, 0, a_iBiker);
  rRival.m_bPlayerAhead = bNow;
  // Only the change from player ahead to player behind starts a taunt. One that falls within the
  // cooldown is lost, since the stored flag has already moved on.
  if (bWas && !bNow && rRival.m_fTauntCooldown <= 0.0f)
  {
    rRival.m_fTauntCooldown = -ABikeRaceRules::TAUNT_DELAY;
    return;
  }
  if (rRival.m_fTauntCooldown >= 0.0f) return;
  // The player took the lead back during the delay, so the taunt is dropped without a cooldown.
  if (bNow)
  {
    rRival.m_fTauntCooldown = 0.0f;
    return;
  }
  rRival.m_fTauntCooldown += a_fDeltaTime;
  if (rRival.m_fTauntCooldown < 0.0f) return;
  // The last cue's handle is shared by the rivals, so a taunt that would overlap another is
  // dropped, again without a cooldown.
  if (a_rWorld.IsCueUsed(a_rGame.m_iLastTauntCue))
  {
    rRival.m_fTauntCooldown = 0.0f;
    return;
  }
  a_rGame.m_iLastTauntCue = a_rWorld.PlayTaunt(a_iBiker, ABikeRaceRules::RIVAL_TAUNT_CUES[a_iBiker - 1]);
  rRival.m_fTauntCooldown = ABikeRaceRules::TAUNT_COOLDOWN;
}

// The catch-up move of a rival far behind its place, made only out of view
// and never past the player: a move into the next lap is weighed with the
// lap it reaches.
void BikeRaceCatchUp(ABikeRaceGame& a_rGame, ABikeRaceWorld& a_rWorld, TINT32 a_iRival, TINT32 a_iDiff)
{
  const TINT32 iCount = a_rGame.m_oTrack.m_iCount;
  ABikeRaceBiker& rRival = a_rGame.m_aBikers[a_iRival];
  const ABikeRaceBiker& rPlayer = a_rGame.m_aBikers[0];
  // Aims five waypoints short of the due place. With 40 waypoints, a rival on lap 0 at 30 with a
  // difference of 20 gets 45, which the loop below turns into waypoint 5 of lap 1.
  TINT32 iTarget = rRival.m_iWaypoint + a_iDiff - 5;
  TINT32 iLaps = rRival.m_iLaps;
  for (; iTarget >= iCount; iTarget -= iCount) iLaps++;
  const TINT32 iPlayerProgress = iCount * rPlayer.m_iLaps + rPlayer.m_iWaypoint;
  const TINT32 iRivalProgress = iCount * rRival.m_iLaps + rRival.m_iWaypoint;
  if (abs(iTarget - rPlayer.m_iWaypoint) % iCount < 2) return;
  // Compares total progress: a rival level with or behind the player must still be behind after
  // the move. In the example above, a player on lap 1 at 9 stands at 49 and the target at 45, so
  // the move may go on.
  if (iPlayerProgress >= iRivalProgress && iTarget + iCount * iLaps >= iPlayerProgress) return;
  TVector4 vPosition, vDirection;
  if (!ABikeRaceRules::GetRespawnPoint(a_rGame, a_rWorld, -1, iTarget, vPosition, vDirection)) return;
  if (a_rWorld.IsOnScreen(a_iRival, vPosition)) return;
  // The record changes only after the last refusal, so a refused move leaves the rival as it was.
  rRival.m_iLaps = iLaps;
  rRival.m_iWaypoint = iTarget;
  rRival.m_iSegment = iTarget / ABikeRaceTrack::SEGMENT_SIZE + 1;
  a_rWorld.PutAt(a_iRival, vPosition, vDirection);
  // The rival now stands on the target waypoint, so it must head for the next one; this has to
  // come before the seek target is read.
  rRival.m_iWaypoint++;
  BikeRaceRival& rState = a_rGame.m_aRivals[a_iRival - 1];
  rState.m_iState = BikeRaceRival::STATE_DRIVING;
  a_rWorld.SetSeekTarget(a_iRival, ABikeRaceRules::GetSeekTarget(a_rGame, a_iRival));
  // Cleared so that being moved does not count as overtaking the player and set off a taunt.
  rState.m_bPlayerAhead = TFALSE;
}

}  // namespace

namespace ABikeRaceRules {

TVector4 GetSeekTarget(const ABikeRaceGame& a_rGame, TINT32 a_iBiker)
{
  return a_rGame.m_oTrack.m_avWaypoints[WrapWaypoint(a_rGame.m_oTrack, a_rGame.m_aBikers[a_iBiker].m_iWaypoint)];
}

// Holds a rival near a place a_iOffset waypoints from its reference: far behind it may be moved
// up, ahead it coasts, and a little behind it is sped up.
void UpdateRubberBand(ABikeRaceGame& a_rGame, ABikeRaceWorld& a_rWorld, TINT32 a_iRival, TINT32 a_iReference, TINT32 a_iOffset)
{
  BikeRaceRival& rState = a_rGame.m_aRivals[a_iRival - 1];
  // A finished rival keeps its mark: the band no longer pulls it.
  if (rState.m_iState >= BikeRaceRival::STATE_FINISHED || a_rGame.m_oTrack.m_iCount < 2) return;
  const ABikeRaceBiker& rRival = a_rGame.m_aBikers[a_iRival];
  const ABikeRaceBiker& rReference = a_rGame.m_aBikers[a_iReference];
  // Positive when the rival is behind its due place, negative when ahead. With 40 waypoints,
  // offset 1, the reference on lap 1 at 3 and the rival on lap 0 at 38, it is 1 + 3 + 40 - 38 = 6,
  // enough for a catch-up.
  const TINT32 iDiff = a_iOffset + rReference.m_iWaypoint + (rReference.m_iLaps - rRival.m_iLaps) * a_rGame.m_oTrack.m_iCount - rRival.m_iWaypoint;
  if (iDiff > 5 && !a_rWorld.IsMoveBlocked(a_iRival)) BikeRaceCatchUp(a_rGame, a_rWorld, a_iRival, iDiff);
  // Read after the catch-up, which may have just set the rival back to driving.
  const TINT32 iState = rState.m_iState;
  if (iState == BikeRaceRival::STATE_STUCK || iState == BikeRaceRival::STATE_REVERSING || iState == BikeRaceRival::STATE_REVERSED) return;
  const TFLOAT fSpeed = a_rWorld.GetSpeed(a_iRival);
  const TFLOAT fTop = a_rWorld.GetTopSpeed(a_iRival);
  if (iState == BikeRaceRival::STATE_BAND_BRAKING)
  {
    // Coasts down to 60% of top speed, or 40% when more than five waypoints ahead: for a top speed
    // of 20, that is 12 or 8.
    const TFLOAT fLimit = fTop * (iDiff < -5 ? 0.4f : 0.6f);
    if (fSpeed >= fLimit)
      a_rWorld.SetThrottleOverride(a_iRival, 0.0f);
    else
      rState.m_iState = BikeRaceRival::STATE_DRIVING;
    return;
  }
  if ((iDiff < -5 && fSpeed > 0.6f * fTop) || (iDiff < -2 && fSpeed > 0.8f * a_rWorld.GetLowSpeed(a_iRival)))
  {
    a_rWorld.SetThrottleOverride(a_iRival, 0.0f);
    rState.m_iState = BikeRaceRival::STATE_BAND_BRAKING;
    return;
  }
  // Needs some boost left: the top-up to 0.1 keeps a boost going but does not start one from zero.
  if (iDiff >= 2 && a_rWorld.GetBoost(a_iRival) > 0.0f)
  {
    if (iDiff > 3) a_rWorld.SetBoost(a_iRival, 0.1f);
    a_rWorld.SetThrottleOverride(a_iRival, 2.0f);
  }
}

// Waypoints come first, so that the band compares up-to-date progress; the driving states follow
// the band, so a braking rival's throttle is asked for after the band's.
void UpdateRivals(ABikeRaceGame& a_rGame, ABikeRaceWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  const TINT32 iRivals = a_rGame.m_iNumRivals;
  if (a_rGame.m_oTrack.m_iCount >= 1)
  {
    for (TINT32 i = 1; i <= iRivals; i++)
    {
      if (a_rWorld.HasBike(i)) BikeRaceFollowWaypoints(a_rGame, a_rWorld, i);
    }
  }
  if (iRivals > 0)
  {
    const TINT32 j = BikeRaceAnchor(a_rGame);
    // The rival nearest the player is due one waypoint ahead of it, and the others line up
    // outwards from that one, two apart by index. With rival 2 nearest, rival 3 is due two ahead
    // of it and rival 1 two behind. Working outwards means that each reference has had its own
    // catch-up first.
    UpdateRubberBand(a_rGame, a_rWorld, j, 0, 1);
    for (TINT32 k = j + 1; k <= iRivals; k++) UpdateRubberBand(a_rGame, a_rWorld, k, k - 1, 2);
    for (TINT32 k = j - 1; k >= 1; k--) UpdateRubberBand(a_rGame, a_rWorld, k, k + 1, -2);
  }
  for (TINT32 i = 1; i <= iRivals; i++)
  {
    if (!a_rWorld.HasBike(i)) continue;
    BikeRaceRivalState(a_rGame, a_rWorld, i, a_fDeltaTime);
    BikeRaceRamps(a_rWorld, i);
  }
  // After the game is over the rivals drive on but no longer taunt.
  if (a_rGame.m_bGameOver) return;
  for (TINT32 i = 1; i <= iRivals; i++) BikeRaceTaunt(a_rGame, a_rWorld, i, a_fDeltaTime);
}

}  // namespace ABikeRaceRules
