// The bike race's track: waypoints, crossings, the finish line, progress,
// ranking and respawn points; the HUD's place, lap and wrong-way rules and
// the pickups' ranges.
#include <float.h>
#include <stdio.h>
#include <string.h>

#include "Math/TMath.h"
#include "Math/TVector2.h"
#include "MiniGame/BikeRace/ABikeRaceGame.h"

using namespace Vorlen;

namespace {

// Measures a closed loop of waypoints and keeps each biker's progress on it. LoadWaypoints fills
// in the points; BuildTrack then derives the directions, segment count and crossings that the
// other rules read, so it must run again after any change to the points. UpdateProgress takes
// positions from the ABikeRaceWorld and raises segments, waypoints and laps in the ABikeRaceGame
// record, which ranking, lap display and respawning read. Entry i of the directions and crossings
// stands for the stretch from waypoint i - 1 to waypoint i, entry 0 for the closing stretch from
// the last to the first.
void BikeRaceWaypointName(char (&a_rszName)[8], TINT32 a_iIndex)
{
  // Three digits at most: the track holds fewer than 1000.
  const int iIndex = a_iIndex < 0 ? 0 : a_iIndex > 999 ? 999 : int(a_iIndex);
  // The prefix, three digits and the terminator take 7 of the 8 bytes: index 7 gives wp_007.
  snprintf(a_rszName, sizeof(a_rszName), "wp_%.3i", iIndex);
}

TINT32 BikeRaceClamp(TINT32 a_iValue, TINT32 a_iLow, TINT32 a_iHigh)
{
  return a_iValue < a_iLow ? a_iLow : (a_iValue > a_iHigh ? a_iHigh : a_iValue);
}

TVector2 BikeRaceXZ(const TVector4& a_rPoint)
{
  return TVector2(a_rPoint.x, a_rPoint.z);
}

// Pairs stretches that cross in the XZ plane, each with at most one partner, the first found: if 3
// and 17 cross, entry 3 holds 17 and entry 17 holds 3. Readers take -1 as no crossing, so the
// whole array is reset first.
void BikeRaceFindCrossings(ABikeRaceTrack& a_rTrack)
{
  const TINT32 iCount = a_rTrack.m_iCount;
  for (TINT32 i = 0; i < ABikeRaceTrack::MAX_WAYPOINTS; i++) a_rTrack.m_aiCrossings[i] = -1;
  for (TINT32 k = 0; k < iCount; k++)
  {
    if (a_rTrack.m_aiCrossings[k] != -1) continue;
    const TINT32 iPrevious = k == 0 ? iCount - 1 : k - 1;
    const TVector2 vA0 = BikeRaceXZ(a_rTrack.m_avWaypoints[iPrevious]), vA1 = BikeRaceXZ(a_rTrack.m_avWaypoints[k]);
    // Stretch k + 1 shares a waypoint with k and would count as meeting it, so the search starts
    // at k + 2. The iPrevious test skips the other neighbour, which matters for k = 0, where that
    // is the last index.
    for (TINT32 l = k + 2; l < iCount; l++)
    {
      if (a_rTrack.m_aiCrossings[l] != -1 || l == iPrevious) continue;
      if (!TMath::SegmentsIntersect2D(vA0, vA1, BikeRaceXZ(a_rTrack.m_avWaypoints[l - 1]), BikeRaceXZ(a_rTrack.m_avWaypoints[l]))) continue;
      a_rTrack.m_aiCrossings[k] = l;
      a_rTrack.m_aiCrossings[l] = k;
      break;
    }
  }
}

// Segment check and lap check of one biker. A waypoint counts for his
// segment only once his progress along the track has reached it, and the
// line only once every waypoint is behind him (his next is the closing
// copy of the first, or one past it where the line lies beyond the first):
// a lap is the whole track ridden in order, never a spot near the line
// where two segments meet, nor a ride back to the end of the track. A
// biker whose race is over counts no more.
void BikeRaceBikerProgress(ABikeRaceGame& a_rGame, ABikeRaceWorld& a_rWorld, TINT32 a_iBiker)
{
  const ABikeRaceTrack& rTrack = a_rGame.m_oTrack;
  ABikeRaceBiker& rBiker = a_rGame.m_aBikers[a_iBiker];
  if (rBiker.m_iLaps >= a_rGame.m_iLaps) return;
  const TVector4 vPosition = a_rWorld.GetPosition(a_iBiker);
  const TINT32 iFirst = rBiker.m_iSegment * ABikeRaceTrack::SEGMENT_SIZE;
  // Limits the search to his own segment, to existing waypoints and to his next one: with his next
  // at 7, index 7 can count but 8 cannot.
  const TINT32 iEnd = TMath::Min(TMath::Min(iFirst + ABikeRaceTrack::SEGMENT_SIZE, rTrack.m_iCount), rBiker.m_iWaypoint + 1);
  for (TINT32 j = iFirst; j < iEnd; j++)
  {
    if (TVector4::DistanceSqXZ(vPosition, rTrack.m_avWaypoints[j]) >= 25.0f) continue;
    rBiker.m_iSegment++;
    // Applies while the player's waypoint still lies in the segment just left. As j never exceeds
    // that waypoint, it moves on by one at most: j = 7 with waypoint 7 gives 8. Rivals' waypoints
    // are not raised here.
    if (a_iBiker == 0 && rBiker.m_iWaypoint < rBiker.m_iSegment * ABikeRaceTrack::SEGMENT_SIZE) rBiker.m_iWaypoint = TMath::Max(rBiker.m_iWaypoint, j + 1);
    break;
  }
  // The line test below holds anywhere on the line's far side, so these conditions are what make
  // it count once a lap. Clearing segment and waypoint afterwards makes him ride the whole loop
  // again.
  if (rBiker.m_iSegment < rTrack.m_iSegments - 1 || rTrack.m_iCount < 1 || rBiker.m_iWaypoint < rTrack.m_iCount) return;
  if (!ABikeRaceRules::HasCrossedFinishLine(rTrack.m_oFinishLine, vPosition)) return;
  rBiker.m_iSegment = 0;
  rBiker.m_iWaypoint = 0;
  rBiker.m_iLaps++;
  if (rBiker.m_iLaps != a_rGame.m_iLaps) return;
  if (a_iBiker > 0)
  {
    a_rGame.m_aRivals[a_iBiker - 1].m_iState = ABikeRaceRival::STATE_FINISHED;
    a_rWorld.StopRiding(a_iBiker, TFALSE);
    return;
  }
  a_rGame.m_bGameOver = TTRUE;
  a_rGame.m_bPlayerWon = TTRUE;
  // UpdateProgress handles the player before the rivals, so a rival who finishes in the same call
  // is not yet marked and the player still wins.
  for (TINT32 i = 0; i < a_rGame.m_iNumRivals; i++)
  {
    if (a_rGame.m_aRivals[i].m_iState == ABikeRaceRival::STATE_FINISHED) a_rGame.m_bPlayerWon = TFALSE;
  }
  a_rGame.m_fGameOverTimer = 0.0f;
}

// The player's waypoint advances once he has passed the end of his
// segment and heads along the next.
void BikeRaceAdvancePlayer(ABikeRaceGame& a_rGame, ABikeRaceWorld& a_rWorld)
{
  const ABikeRaceTrack& rTrack = a_rGame.m_oTrack;
  if (rTrack.m_iCount < 2) return;
  ABikeRaceBiker& rPlayer = a_rGame.m_aBikers[0];
  const TINT32 w = ABikeRaceRules::WrapWaypoint(rTrack, rPlayer.m_iWaypoint);
  const TVector4 vPosition = a_rWorld.GetPosition(0);
  const TINT32 iPrevious = w == 0 ? rTrack.m_iCount - 1 : w - 1;
  const TVector4 d = vPosition - rTrack.m_avWaypoints[iPrevious];
  const TVector4& b = rTrack.m_avDirections[w];
  const TFLOAT c = b.x * d.x + b.z * d.z;
  // Asks whether he is past the end of the stretch without dividing: on a stretch of (10, 0), an
  // offset of (8, 1) gives c = 80 against 100 and fails, while (11, 1) gives 110 and passes.
  if (c <= 0.0f || b.x * b.x + b.z * b.z > c) return;
  const TVector4 e = vPosition - rTrack.m_avWaypoints[w];
  // w may be the count itself, the closing copy of waypoint 0; the modulo then picks direction 1,
  // which leaves from waypoint 0.
  const TVector4& n = rTrack.m_avDirections[(w + 1) % rTrack.m_iCount];
  if (n.x * e.x + n.z * e.z > 0.0f) rPlayer.m_iWaypoint++;
}

}  // namespace

namespace ABikeRaceRules {

// The source is chosen once, by whether the terrain has wp_000, and the two are never mixed.
// Reading stops at the first missing number, so a gap after wp_011 leaves 12 waypoints whatever
// follows. Without a source the track is built empty.
void LoadWaypoints(ABikeRaceTrack& a_rTrack, FindPoint a_pfnTerrain, void* a_pTerrain, FindPoint a_pfnNetwork, void* a_pNetwork)
{
  a_rTrack.m_iCount = 0;
  char szName[8];
  BikeRaceWaypointName(szName, 0);
  TVector4 vPoint;
  const TBOOL bTerrain = a_pfnTerrain && a_pfnTerrain(a_pTerrain, szName, vPoint);
  FindPoint pfnFind = bTerrain ? a_pfnTerrain : a_pfnNetwork;
  void* pContext = bTerrain ? a_pTerrain : a_pNetwork;
  while (pfnFind && a_rTrack.m_iCount < ABikeRaceTrack::MAX_READ_WAYPOINTS && pfnFind(pContext, szName, vPoint))
  {
    a_rTrack.m_avWaypoints[a_rTrack.m_iCount++] = vPoint;
    BikeRaceWaypointName(szName, a_rTrack.m_iCount);
  }
  BuildTrack(a_rTrack);
}

void BuildTrack(ABikeRaceTrack& a_rTrack)
{
  const TINT32 iCount = BikeRaceClamp(a_rTrack.m_iCount, 0, ABikeRaceTrack::MAX_READ_WAYPOINTS);
  a_rTrack.m_iCount = iCount;
  for (TINT32 i = 0; i < iCount; i++) a_rTrack.m_avWaypoints[i].y = 0.0f;
  // If a segment held 10 waypoints, 25 would give 3 segments, the last one short, and 30 would
  // give 4, the last one empty.
  a_rTrack.m_iSegments = iCount / ABikeRaceTrack::SEGMENT_SIZE + 1;
  // Closes the loop with a copy of the first waypoint, so the arrays need one entry more than the
  // count and index iCount can be used without a special case.
  a_rTrack.m_avWaypoints[iCount] = a_rTrack.m_avWaypoints[0];
  for (TINT32 i = 1; i <= iCount; i++)
  {
    TVector4& rDirection = a_rTrack.m_avDirections[i];
    rDirection = a_rTrack.m_avWaypoints[i] - a_rTrack.m_avWaypoints[i - 1];
    rDirection.w = a_rTrack.m_avWaypoints[i].w;
  }
  // The closing direction has just been worked out at iCount, so this has to follow the loop.
  a_rTrack.m_avDirections[0] = a_rTrack.m_avDirections[iCount];
  BikeRaceFindCrossings(a_rTrack);
}

// A side test with no memory of movement: the point must be on the negative side of the line's
// second axis, and between 2 units along its first axis and 10 units against it. With unit axes,
// an offset of -4 along the first gives t = (2 + 4) / 12 = 0.5 and passes; an offset of 3 gives a
// negative t and fails.
TBOOL HasCrossedFinishLine(const TMatrix44& a_rLine, const TVector4& a_rPoint)
{
  TVector4 vX, vY;
  a_rLine.GetBasisVector4(0, vX);
  a_rLine.GetBasisVector4(1, vY);
  const TVector4& vT = a_rLine.GetTranslation();
  if (TVector4::DotProduct3(vY, a_rPoint) - TVector4::DotProduct3(vY, vT) >= 0.0f) return TFALSE;
  const TVector4 vStart = vT + vX * 2.0f;
  const TVector4 vLine = vX * -12.0f;
  const TFLOAT fLengthSq = vLine.MagnitudeSq();
  // A line whose first axis has no length would divide by zero below.
  if (fLengthSq <= 0.0f) return TFALSE;
  const TFLOAT t = TVector4::DotProduct3(a_rPoint - vStart, vLine) / fLengthSq;
  return t > 0.0f && t < 1.0f;
}

void UpdateProgress(ABikeRaceGame& a_rGame, ABikeRaceWorld& a_rWorld)
{
  for (TINT32 i = 0; i <= a_rGame.m_iNumRivals; i++)
  {
    if (a_rWorld.HasBike(i)) BikeRaceBikerProgress(a_rGame, a_rWorld, i);
  }
  // Comes after the lap checks, so a waypoint gained here counts towards a lap on the next call.
  BikeRaceAdvancePlayer(a_rGame, a_rWorld);
}

// Compares laps, then waypoints, then the distance along the stretch both are riding. Of two equal
// bikers neither is ahead, whichever is passed first.
TBOOL IsAhead(const ABikeRaceGame& a_rGame, ABikeRaceWorld& a_rWorld, TINT32 a_iA, TINT32 a_iB)
{
  const ABikeRaceBiker& rA = a_rGame.m_aBikers[a_iA];
  const ABikeRaceBiker& rB = a_rGame.m_aBikers[a_iB];
  if (rA.m_iLaps != rB.m_iLaps) return rA.m_iLaps > rB.m_iLaps;
  if (rA.m_iWaypoint != rB.m_iWaypoint) return rA.m_iWaypoint > rB.m_iWaypoint;
  const ABikeRaceTrack& rTrack = a_rGame.m_oTrack;
  if (rTrack.m_iCount < 1) return TFALSE;
  const TINT32 w = WrapWaypoint(rTrack, rA.m_iWaypoint);
  const TVector4& vFrom = rTrack.m_avWaypoints[w == 0 ? rTrack.m_iCount - 1 : w - 1];
  const TVector4& vTo = rTrack.m_avWaypoints[w];
  return TMath::DistanceAlongSegment(a_rWorld.GetPosition(a_iA), vFrom, vTo) > TMath::DistanceAlongSegment(a_rWorld.GetPosition(a_iB), vFrom, vTo);
}

// Gives -1 for an empty track; on equal distances the lower index wins. The closing copy is not
// looked at.
TINT32 FindClosestWaypoint(const ABikeRaceTrack& a_rTrack, const TVector4& a_rPoint)
{
  TINT32 iBest = -1;
  TFLOAT fBest = FLT_MAX;
  for (TINT32 i = 0; i < a_rTrack.m_iCount; i++)
  {
    const TFLOAT fDistance = TVector4::DistanceSq(a_rPoint, a_rTrack.m_avWaypoints[i]);
    if (fDistance < fBest)
    {
      fBest = fDistance;
      iBest = i;
    }
  }
  return iBest;
}

// Index -1 asks for the waypoint before the biker's next one, or the closest waypoint if there is
// no terrain there. Other indices wrap both ways: with 40 waypoints, 41 becomes 1 and -2 becomes
// 38. When it returns false the outputs are untouched.
TBOOL GetRespawnPoint(const ABikeRaceGame& a_rGame, ABikeRaceWorld& a_rWorld, TINT32 a_iBiker, TINT32 a_iIndex, TVector4& a_rPosition,
                      TVector4& a_rDirection)
{
  const ABikeRaceTrack& rTrack = a_rGame.m_oTrack;
  if (rTrack.m_iCount < 2) return TFALSE;
  TINT32 iIndex = a_iIndex;
  if (iIndex == -1)
  {
    if (a_iBiker < 0 || a_iBiker > a_rGame.m_iNumRivals) return TFALSE;
    iIndex = WrapWaypoint(rTrack, a_rGame.m_aBikers[a_iBiker].m_iWaypoint) - 1;
    if (iIndex < 0) iIndex = rTrack.m_iCount - 1;
    if (!a_rWorld.HasTerrainAt(rTrack.m_avWaypoints[iIndex])) iIndex = FindClosestWaypoint(rTrack, a_rWorld.GetPosition(a_iBiker));
  }
  iIndex = ((iIndex % rTrack.m_iCount) + rTrack.m_iCount) % rTrack.m_iCount;
  const TINT32 iNext = iIndex + 1 >= rTrack.m_iCount ? 0 : iIndex + 1;
  a_rPosition = rTrack.m_avWaypoints[iIndex];
  a_rDirection = rTrack.m_avWaypoints[iNext] - rTrack.m_avWaypoints[iIndex];
  a_rDirection.w = rTrack.m_avWaypoints[iNext].w;
  a_rDirection.Normalise();
  // Only the direction is fitted to the ground; the position keeps the height of 0 that BuildTrack
  // gave the waypoint.
  a_rDirection = a_rWorld.AlignToGround(a_rPosition, a_rDirection);
  return TTRUE;
}

// The count itself is kept, as it names the closing copy: with 40 waypoints, 40 stays 40, 41
// becomes 1 and 80 becomes 0. Negative indices and an empty track give 0.
TINT32 WrapWaypoint(const ABikeRaceTrack& a_rTrack, TINT32 a_iIndex)
{
  if (a_rTrack.m_iCount < 1) return 0;
  if (a_iIndex < 0) return 0;
  return a_iIndex > a_rTrack.m_iCount ? a_iIndex % a_rTrack.m_iCount : a_iIndex;
}

// Counts the rivals the player is not ahead of, so 0 is first place and a tie goes against him.
TINT32 GetPlace(const ABikeRaceGame& a_rGame, ABikeRaceWorld& a_rWorld)
{
  TINT32 iPlace = 0;
  for (TINT32 i = 1; i <= a_rGame.m_iNumRivals; i++)
  {
    if (!IsAhead(a_rGame, a_rWorld, 0, i)) iPlace++;
  }
  return iPlace;
}

TINT32 GetShownLap(const ABikeRaceGame& a_rGame)
{
  // In a race of two laps, 0, 1 and 2 laps ridden show as 1, 2 and 2. The inner maximum keeps the
  // upper limit from dropping below the lower.
  return BikeRaceClamp(a_rGame.m_aBikers[0].m_iLaps + 1, 1, TMath::Max(1, a_rGame.m_iLaps));
}

TBOOL UpdateWrongWay(ABikeRaceGame& a_rGame, ABikeRaceWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  const ABikeRaceTrack& rTrack = a_rGame.m_oTrack;
  const TINT32 iCount = rTrack.m_iCount;
  if (iCount < 2)
  {
    a_rGame.m_fWrongWayTimer = 0.0f;
    return TFALSE;
  }
  const TVector4 vPosition = a_rWorld.GetPosition(0);
  TFLOAT fT;
  TINT32 iSegment = 0;
  // Begins with the closing stretch as 0, so that the index found fits the directions and
  // crossings.
  TFLOAT fBest = TMath::PointSegmentDistanceSq(vPosition, rTrack.m_avWaypoints[iCount - 1], rTrack.m_avWaypoints[0], fT);
  for (TINT32 s = 0; s + 1 < iCount; s++)
  {
    const TFLOAT fDistance = TMath::PointSegmentDistanceSq(vPosition, rTrack.m_avWaypoints[s], rTrack.m_avWaypoints[s + 1], fT);
    if (fDistance < fBest)
    {
      fBest = fDistance;
      iSegment = s + 1;
    }
  }
  TVector4 vTrack = rTrack.m_avDirections[iSegment];
  vTrack.y = 0.0f;
  if (vTrack.MagnitudeSq() <= 0.0f)
    vTrack = TVector4(0.0f, 0.0f, 1.0f, 0.0f);
  else
    vTrack.Normalise();
  // At most a right angle from the track: the right way.
  if (TVector4::DotProduct3(vTrack, a_rWorld.GetForward(0)) >= 0.0f || rTrack.m_aiCrossings[iSegment] != -1)
  {
    // At a crossing the closest stretch may be the other road, so its direction proves nothing.
    // The reset means that wrong-way time has to build up without a break.
    a_rGame.m_fWrongWayTimer = 0.0f;
    return TFALSE;
  }
  a_rGame.m_fWrongWayTimer += a_fDeltaTime;
  return a_rGame.m_fWrongWayTimer > WRONG_WAY_TIME;
}

LOCATOR_KIND ClassifyLocator(const char* a_szName)
{
  // Captures the pointer without reading it, so it may stand before the null check.
  auto Starts = [a_szName](const char* a_szPrefix) { return strncmp(a_szName, a_szPrefix, strlen(a_szPrefix)) == 0; };
  if (!a_szName) return LOCATOR_NONE;
  if (Starts("bikejump1") || Starts("emojump_01")) return LOCATOR_JUMP;
  // Berries share the coins' prefix and need the longer test here: coin_04 is a berry, coin_01 a
  // coin.
  if (Starts("coin")) return Starts("coin_04") ? LOCATOR_BERRY : LOCATOR_COIN;
  if (Starts("aircoin")) return LOCATOR_AIR_COIN;
  return LOCATOR_NONE;
}

TBOOL IsCoinShown(const TVector4& a_rCoin, const TVector4& a_rPlayer)
{
  return TVector4::DistanceSqXZ(a_rCoin, a_rPlayer) <= COIN_SHOWN_RANGE_SQ;
}

TBOOL IsInPickupRange(const TVector4& a_rItem, const TVector4& a_rPlayer)
{
  return TVector4::DistanceSq(a_rItem, a_rPlayer) < PICKUP_RANGE_SQ;
}

// The timer holds the berry's whole state: below -1 taken, above 0 away, from 0 down to -1 growing
// back, and exactly -1 fully grown. BERRY_BOOST and BERRY_BACK are each returned on the one call
// that makes the change. A taken berry waits, its timer unchanged, until the fade has begun.
BERRY_STEP UpdateBerry(TFLOAT& a_rfTimer, TFLOAT a_fDeltaTime, TBOOL a_bFadeBegun, TFLOAT& a_rfScale)
{
  a_rfScale = 1.0f;
  if (a_rfTimer < -1.0f)
  {
    if (!a_bFadeBegun) return BERRY_TAKEN;
    a_rfTimer = BERRY_RESPAWN_TIME;
    return BERRY_BOOST;
  }
  if (a_rfTimer > 0.0f)
  {
    a_rfTimer -= a_fDeltaTime;
    if (a_rfTimer > 0.0f) return BERRY_AWAY;
    a_rfTimer = 0.0f;
    return BERRY_BACK;
  }
  if (a_rfTimer > -1.0f)
  {
    // Stopping at -1 matters, since anything lower would read as taken. From -0.25, a step of 0.05
    // gives -0.3 and a scale of 0.3.
    a_rfTimer = TMath::Max(-1.0f, a_rfTimer - a_fDeltaTime);
    a_rfScale = -a_rfTimer;
  }
  return BERRY_ON_TRACK;
}

}  // namespace ABikeRaceRules
