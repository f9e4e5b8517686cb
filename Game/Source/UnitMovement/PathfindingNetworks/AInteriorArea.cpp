/*
 * Answers questions about one polygonal area in the XZ plane, where a TVector2's y carries Z: what
 * it contains, random points in it, where a move leaves it or meets a wall, and how a path keeps
 * off its corners. Edge i runs from its own corner to that of edge i + 1, wrapping at the end, and
 * its normal points inwards. CollectCrossings recurses through neighbouring areas and gathers its
 * findings in one shared query, while the visited set ends the recursion. The query must be Reset
 * after its end point is set, since Reset copies that point into the result.
 */
#include "UnitMovement/PathfindingNetworks/AInteriorArea.h"

#include <cfloat>
#include <cstring>

#include "ARandom.h"
#include "Math/TMath.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "Vorlen/TDebug.h"

using namespace Vorlen;

namespace {

// Positive when a_rV lies counter-clockwise of a_rU, with x right and y up: (1, 0) and (0, 1) give
// 1. The funnel uses just the sign, so directions need not be unit length.
TFLOAT InteriorAreaCross(const TVector2& a_rU, const TVector2& a_rV)
{
  return a_rU.x * a_rV.y - a_rU.y * a_rV.x;
}

TFLOAT InteriorAreaDot(const TVector2& a_rU, const TVector2& a_rV)
{
  return a_rU.x * a_rV.x + a_rU.y * a_rV.y;
}

TVector2 InteriorAreaNormalised(TVector2 a_vVector)
{
  a_vVector.Normalize();
  return a_vVector;
}

TVector2 Scaled(const TVector2& a_rVector, TFLOAT a_fScale)
{
  return TVector2(a_rVector.x * a_fScale, a_rVector.y * a_fScale);
}

// The game's random source; a private one while the game has none.
TRandom& InteriorAreaGetRandom()
{
  if (ARandom* pRandom = ARandom::GetSingleton()) return pRandom->m_oRandom;
  static TRandom s_oRandom;
  return s_oRandom;
}

}  // namespace

// Funnel

void AInteriorFunnel::NarrowLeft(const TVector2& a_rDirection)
{
  if (m_iState == STATE_NOT_OPENED)
  {
    m_vLeft = InteriorAreaNormalised(a_rDirection);
    // The first limit opens the funnel to a half-plane, everything clockwise of the left bound,
    // until a right limit cuts it down.
    m_vRight = Scaled(m_vLeft, -1.0f);
    m_iState = STATE_OPEN;
  }
  else if (m_iState == STATE_OPEN && InteriorAreaCross(m_vLeft, a_rDirection) < 0.0f)
  {
    // With left (0, 1) and right (1, 0), direction (1, 1) lies between them and becomes the new
    // left bound, normalised. Direction (1, -1) lies beyond the right bound, so nothing is left
    // and the funnel closes for good: no branch reopens it.
    if (InteriorAreaCross(m_vRight, a_rDirection) >= 0.0f)
      m_vLeft = InteriorAreaNormalised(a_rDirection);
    else
      m_iState = STATE_CLOSED;
  }
}

void AInteriorFunnel::NarrowRight(const TVector2& a_rDirection)
{
  // Mirror of NarrowLeft: either side may come first, and the opening half-plane then lies
  // counter-clockwise of the right bound.
  if (m_iState == STATE_NOT_OPENED)
  {
    m_vRight = InteriorAreaNormalised(a_rDirection);
    m_vLeft = Scaled(m_vRight, -1.0f);
    m_iState = STATE_OPEN;
  }
  else if (m_iState == STATE_OPEN && InteriorAreaCross(m_vRight, a_rDirection) > 0.0f)
  {
    if (InteriorAreaCross(m_vLeft, a_rDirection) <= 0.0f)
      m_vRight = InteriorAreaNormalised(a_rDirection);
    else
      m_iState = STATE_CLOSED;
  }
}

TBOOL AInteriorFunnel::ContainsDirection(const TVector2& a_rDirection) const
{
  // An unopened funnel has no limits yet and admits all directions, a closed one admits none.
  // Directions exactly on a bound count as inside.
  if (m_iState == STATE_NOT_OPENED) return TTRUE;
  if (m_iState != STATE_OPEN) return TFALSE;
  return InteriorAreaCross(m_vRight, a_rDirection) >= 0.0f && InteriorAreaCross(m_vLeft, a_rDirection) <= 0.0f;
}

// Visited set

void AInteriorVisitedSet::Clear()
{
  memset(m_auiWords, 0, sizeof(m_auiWords));
}

void AInteriorVisitedSet::Set(TINT32 a_iArea)
{
  if (a_iArea < 0 || a_iArea >= NUM_BITS) return;
  // Area 37 is bit 5 of word 1.
  m_auiWords[a_iArea >> 5] |= 1u << (a_iArea & 31);
}

TBOOL AInteriorVisitedSet::IsSet(TINT32 a_iArea) const
{
  // Areas the set cannot hold read as visited, so the recursion in CollectCrossings skips them
  // instead of entering them again and again.
  if (a_iArea < 0 || a_iArea >= NUM_BITS) return TTRUE;
  return (m_auiWords[a_iArea >> 5] & (1u << (a_iArea & 31))) != 0;
}

// Move query

AInteriorMoveQuery::AInteriorMoveQuery()
    : m_vStart(0.0f, 0.0f), m_iStartArea(-1), m_vEnd(0.0f, 0.0f), m_fRadius(0.0f), m_vWallNormal(0.0f, 0.0f), m_vSlideNormal(0.0f, 0.0f)
{
  Reset();
}

void AInteriorMoveQuery::Reset()
{
  m_bBlocked = TFALSE;
  // FLT_MAX stands for an unhindered move: GetEndArea then accepts the furthest crossing, and the
  // first wall met can replace it.
  m_fTravelled = FLT_MAX;
  m_vResult = m_vEnd;
  memset(m_aCrossings, 0, sizeof(m_aCrossings));
  m_iNumCrossings = 0;
}

TINT32 AInteriorMoveQuery::GetEndArea() const
{
  // Crossings are sorted by distance, so the first match from the back is the last area entered
  // before the move stopped. A blocked move has travelled 0, which no distance undercuts, and
  // stays in the start area.
  for (TINT32 i = m_iNumCrossings - 1; i >= 0; i--)
    if (m_aCrossings[i].m_fDistance < m_fTravelled) return m_aCrossings[i].m_iArea;
  return m_iStartArea;
}

void AInteriorMoveQuery::AddCrossing(TFLOAT a_fDistance, TINT32 a_iArea)
{
  // After every entry whose distance is less than or equal to the new one.
  TINT32 iLow = 0, iHigh = m_iNumCrossings;
  // Among distances 1, 3, 3 and 6 a new 3 goes to index 3, so equal distances keep the order in
  // which they were added.
  while (iLow < iHigh)
  {
    const TINT32 iMiddle = (iLow + iHigh) / 2;
    if (a_fDistance - m_aCrossings[iMiddle].m_fDistance >= 0.0f)
      iLow = iMiddle + 1;
    else
      iHigh = iMiddle;
  }
  TASSERT(m_iNumCrossings < MAX_NUM_CROSSINGS);
  // A full table drops the new crossing, because the shift below writes one entry past the current
  // count.
  if (m_iNumCrossings >= MAX_NUM_CROSSINGS) return;
  for (TINT32 i = m_iNumCrossings; i > iLow; i--) m_aCrossings[i] = m_aCrossings[i - 1];
  m_aCrossings[iLow].m_fDistance = a_fDistance;
  m_aCrossings[iLow].m_iArea = a_iArea;
  m_iNumCrossings++;
}

// Area

AInteriorNetwork* AInteriorArea::GetNetwork() const
{
  return AInteriorNetwork::FindNetworkOfRecord(this);
}

void AInteriorArea::GetCentre(TVector4& a_rOut) const
{
  // The height stays 0 when no network holds this record.
  a_rOut.Set(m_fCentreX, 0.0f, m_fCentreZ, 1.0f);
  if (AInteriorNetwork* pNetwork = GetNetwork()) pNetwork->GetFloorHeight(m_iIndex, a_rOut, 0);
}

TBOOL AInteriorArea::ContainsPoint(const TVector2& a_rPoint) const
{
  // The box test is strict, so a point on or just past the border can still lie on a portal edge
  // within tolerance; hence the second test instead of a plain false.
  if (!(m_fMinX < a_rPoint.x && a_rPoint.x < m_fMaxX && m_fMinZ < a_rPoint.y && a_rPoint.y < m_fMaxZ)) return IsOnSharedEdge(a_rPoint);
  const TINT32 n = m_iNumCorners;
  if (n < 3) return TFALSE;

  TBOOL bInside = TFALSE;
  const AInteriorAreaEdge* pPrevious = &GetEdge(n - 1);
  TBOOL bPreviousAbove = pPrevious->m_fZ >= a_rPoint.y;
  for (TINT32 i = 0; i < n; i++)
  {
    const AInteriorAreaEdge* pCurrent = &GetEdge(i);
    const TBOOL bAbove = pCurrent->m_fZ >= a_rPoint.y;
    if (bAbove == bPreviousAbove)
    {
      // A horizontal edge on the point's line holds the points between its ends.
      if (pPrevious->m_fZ == a_rPoint.y && pCurrent->m_fZ == a_rPoint.y)
      {
        const TFLOAT fLow = pPrevious->m_fX < pCurrent->m_fX ? pPrevious->m_fX : pCurrent->m_fX;
        const TFLOAT fHigh = pPrevious->m_fX < pCurrent->m_fX ? pCurrent->m_fX : pPrevious->m_fX;
        if (fLow <= a_rPoint.x && a_rPoint.x <= fHigh) return TTRUE;
      }
    }
    else
    {
      // Edges that span the point's line are counted by parity, and the side of the edge replaces
      // computing the crossing's x. In a counter-clockwise square from 0 to 10, point (5, 5)
      // toggles at the left edge alone and is inside; (15, 5) toggles at both upright edges and is
      // outside.
      const TBOOL bSide = InteriorAreaDot(a_rPoint - pPrevious->GetCorner(), pPrevious->GetNormal()) >= 0.0f;
      if (bSide != bAbove) bInside = !bInside;
    }
    pPrevious = pCurrent;
    bPreviousAbove = bAbove;
  }
  return bInside || IsOnSharedEdge(a_rPoint);
}

TBOOL AInteriorArea::IsOnSharedEdge(const TVector2& a_rPoint) const
{
  const TINT32 n = m_iNumCorners;
  if (n < 3) return TFALSE;
  const TFLOAT e = ON_EDGE_TOLERANCE;
  if (a_rPoint.x < m_fMinX - e || a_rPoint.x > m_fMaxX + e || a_rPoint.y < m_fMinZ - e || a_rPoint.y > m_fMaxZ + e) return TFALSE;
  for (TINT32 i = 0; i < n; i++)
  {
    const AInteriorAreaEdge& rEdge = GetEdge(i);
    // The tolerance applies to portals alone; a point just beyond a wall stays outside.
    if (rEdge.IsWall()) continue;
    const TVector2 vStart = rEdge.GetCorner();
    const TVector2 vAlong = GetEdge((i + 1) % n).GetCorner() - vStart;
    const TVector2 vToPoint = a_rPoint - vStart;
    const TFLOAT fLengthSq = InteriorAreaDot(vAlong, vAlong);
    // Position of the nearest point along the edge, clamped to its ends: for an edge from (0, 0)
    // to (10, 0), point (12, 0) gives 1.2, clamped to 1. An edge of no length uses its start
    // corner.
    TFLOAT t = fLengthSq > 0.0f ? InteriorAreaDot(vToPoint, vAlong) / fLengthSq : 0.0f;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const TVector2 vOff = vToPoint - Scaled(vAlong, t);
    if (InteriorAreaDot(vOff, vOff) <= e * e) return TTRUE;
  }
  return TFALSE;
}

TBOOL AInteriorArea::ContainsCircle(const TVector2& a_rCentre, TFLOAT a_fRadius, TBOOL a_bWallsOnly) const
{
  if (!ContainsPoint(a_rCentre)) return TFALSE;
  const TINT32 n = m_iNumCorners;
  for (TINT32 i = 0; i < n; i++)
  {
    const AInteriorAreaEdge& rEdge = GetEdge(i);
    // With a_bWallsOnly the circle may reach over a portal into the neighbour.
    if (a_bWallsOnly && !rEdge.IsWall()) continue;
    if (TMath::SegmentCircleOverlap2D(rEdge.GetCorner(), GetEdge((i + 1) % n).GetCorner(), a_fRadius, a_rCentre, TNULL)) return TFALSE;
  }
  return TTRUE;
}

TFLOAT AInteriorArea::GetSpecialHeight() const
{
  if (!HasFlag(FLAG_SPECIAL)) return 0.0f;
  const AInteriorNetwork* pNetwork = GetNetwork();
  return pNetwork ? pNetwork->GetSpecialHeight(m_iIndex) : 0.0f;
}

const TVector4* AInteriorArea::GetSpecialPoint(TINT32 a_iIndex) const
{
  const AInteriorNetwork* pNetwork = GetNetwork();
  return pNetwork ? pNetwork->GetSpecialPoint(m_iIndex, a_iIndex) : TNULL;
}

const AInteriorAreaLink* AInteriorArea::FindLink(TINT32 a_iArea) const
{
  const AInteriorAreaLink* pLinks = m_pLinks;
  if (!pLinks) return TNULL;
  for (TINT32 i = 0; i < m_iNumLinks; i++)
    if (pLinks[i].m_iArea == a_iArea) return &pLinks[i];
  return TNULL;
}

TBOOL AInteriorArea::IsAuxiliary() const
{
  const AInteriorNetwork* pNetwork = GetNetwork();
  // Primary areas hold the lowest indices, so the first auxiliary index equals their count.
  return pNetwork && m_iIndex >= pNetwork->GetNumPrimaryAreas();
}

void AInteriorArea::GetRandomPoint(TVector2& a_rOut) const
{
  const TVector2 vCentre(m_fCentreX, m_fCentreZ);
  const TINT32 n = m_iNumCorners;
  if (n < 3)
  {
    a_rOut = vCentre;
    return;
  }

  TRandom& rRandom = InteriorAreaGetRandom();
  // Starts at a random edge and tries the edges in turn; the modulo in the loop brings the + 1
  // back into range.
  TINT32 k = rRandom.GetInt(TUINT32(n)) + 1;
  const TFLOAT t = rRandom.GetFloat();
  TINT32 iTries = 0;
  TFLOAT fD1 = 0.0f, fD2 = 0.0f;
  for (;;)
  {
    const TINT32 i = k % n;
    k = i + 1;
    const TINT32 j = (i + 1) % n;
    // All edges have been tried once without a point far enough from the borders, so the centre
    // has to do.
    if (iTries == n)
    {
      a_rOut = vCentre;
      return;
    }
    iTries++;

    const AInteriorAreaEdge& rEdge = GetEdge(i);
    const TFLOAT d = InteriorAreaDot(vCentre - rEdge.GetCorner(), rEdge.GetNormal());
    // An edge nearer than 0.5 to the centre leaves no room and is skipped. fD1 and fD2 then keep
    // their zeros or the values of a failed try, so the test at the end cannot accept a point by
    // mistake.
    if (d >= 0.5f)
    {
      // Share of the way from edge to centre that gains a distance of 0.5: with d = 2 it is 0.25.
      // w runs from s to 1, so the point keeps at least that distance from this edge.
      const TFLOAT s = 0.5f / d;
      const TVector2 vCornerI = rEdge.GetCorner(), vCornerJ = GetEdge(j).GetCorner();
      a_rOut = vCornerI + Scaled(vCornerJ - vCornerI, t);
      const TFLOAT u = TFLOAT(double(rRandom.RandRaw() >> 1)) * 4.656613e-10f;
      const TFLOAT w = u * (1.0f - s) + s;
      a_rOut = a_rOut + Scaled(vCentre - a_rOut, w);
      // Near a corner the point may still be too close to an adjoining edge, so both neighbours of
      // edge i are measured too.
      const AInteriorAreaEdge& rPrevious = GetEdge(i == 0 ? n - 1 : i - 1);
      fD1 = InteriorAreaDot(a_rOut - vCornerI, rPrevious.GetNormal());
      fD2 = InteriorAreaDot(a_rOut - vCornerJ, GetEdge(j).GetNormal());
    }
    if (fD1 >= 0.5f && fD2 >= 0.5f) return;
  }
}

void AInteriorArea::GetRandomPosition(TVector4& a_rOut) const
{
  TVector2 vPoint;
  GetRandomPoint(vPoint);
  a_rOut.Set(vPoint.x, 0.0f, vPoint.y, 1.0f);
  if (AInteriorNetwork* pNetwork = GetNetwork()) pNetwork->GetFloorHeight(m_iIndex, a_rOut, 0);
}

void AInteriorArea::CollectCrossings(AInteriorMoveQuery& a_rQuery, AInteriorVisitedSet& a_rVisited) const
{
  const AInteriorNetwork* pNetwork = GetNetwork();
  if (!TVERIFY(pNetwork != TNULL)) return;
  // The network is looked up once here and handed down, which spares the recursion a lookup per
  // area.
  CollectCrossings(pNetwork, a_rQuery, a_rVisited);
}

void AInteriorArea::CollectCrossings(const AInteriorNetwork* a_pNetwork, AInteriorMoveQuery& a_rQuery, AInteriorVisitedSet& a_rVisited) const
{
  // Marked before the edges are walked, so that a neighbour does not recurse straight back.
  a_rVisited.Set(m_iIndex);
  const TINT32 n = m_iNumCorners;
  const TVector2 vMove = a_rQuery.m_vEnd - a_rQuery.m_vStart;
  for (TINT32 i = 0; i < n; i++)
  {
    const AInteriorAreaEdge& rEdge = GetEdge(i);
    const AInteriorAreaEdge& rNext = GetEdge((i + 1) % n);
    const TVector2 c = rEdge.GetCorner(), d = rNext.GetCorner();
    if (!TMath::SegmentsWithinDistance2D(a_rQuery.m_vStart, a_rQuery.m_vEnd, c, d, a_rQuery.m_fRadius)) continue;

    const TVector2 vNormal = rEdge.GetNormal();
    // An edge without a routable neighbour blocks like a wall.
    const AInteriorArea* pNeighbour = a_pNetwork->GetNode(rEdge.m_iNeighbour);
    if (!pNeighbour || !pNeighbour->IsRoutable())
    {
      const TFLOAT fIn = InteriorAreaDot(vMove, vNormal);
      // Moving along a wall or away from it does not block, so a body already touching it can
      // slide or leave.
      if (fIn >= 0.0f) continue;
      // The first wall is taken; a later one replaces it only when the move heads into it more
      // directly. A dot product of -0.9 displaces one of -0.3.
      const TBOOL bTake = a_rQuery.m_fTravelled > 0.0f || (a_rQuery.m_fTravelled == 0.0f && InteriorAreaDot(vMove, a_rQuery.m_vWallNormal) > fIn);
      if (!bTake) continue;

      // Contact anywhere along the move cancels it whole: the result is the start, not the point
      // of contact.
      a_rQuery.m_vResult = a_rQuery.m_vStart;
      a_rQuery.m_bBlocked = TTRUE;
      a_rQuery.m_fTravelled = 0.0f;
      a_rQuery.m_vWallNormal = InteriorAreaNormalised(vNormal);
      a_rQuery.m_vSlideNormal = a_rQuery.m_vWallNormal;

      // Near a corner the contact turns towards the corner's normal.
      const TFLOAT fD1 = TVector2::DistanceSq(c, a_rQuery.m_vStart), fD2 = TVector2::DistanceSq(d, a_rQuery.m_vStart);
      const TFLOAT fLimit = 4.0f * a_rQuery.m_fRadius * a_rQuery.m_fRadius;
      const AInteriorAreaEdge* pNear = TNULL;
      TFLOAT fNearSq = 0.0f;
      if (fD1 < fLimit && fD1 < fD2)
      {
        pNear = &rEdge;
        fNearSq = fD1;
      }
      else if (fD2 < fLimit && fD2 < fD1)
      {
        pNear = &rNext;
        fNearSq = fD2;
      }
      if (!pNear) continue;
      // Blend by distance to the corner: at one radius or less k is 0 and the corner's normal
      // rules, at two radii k is 1 and the wall's does. With radius 1 and distance 1.5 the two mix
      // half and half.
      TFLOAT k = TMath::Sqrt(fNearSq) / a_rQuery.m_fRadius - 1.0f;
      if (k < 0.0f) k = 0.0f;
      a_rQuery.m_vSlideNormal = InteriorAreaNormalised(vNormal + Scaled(pNear->GetCornerNormal() - vNormal, 1.0f - k));
      continue;
    }

    const TINT32 iArea = rEdge.m_iNeighbour;
    TVector2 vCross;
    // Recorded when the centre line itself leaves through this portal; coming back into the start
    // area is not recorded.
    if (InteriorAreaDot(vMove, vNormal) < 0.0f && iArea != a_rQuery.m_iStartArea && TMath::IntersectSegments2D(c, d, a_rQuery.m_vStart, a_rQuery.m_vEnd, vCross))
      a_rQuery.AddCrossing(TVector2::Distance(a_rQuery.m_vStart, vCross), iArea);
    // Recurses even when the centre line misses the portal, because the radius may still reach
    // walls of the neighbour.
    if (!a_rVisited.IsSet(pNeighbour->m_iIndex)) pNeighbour->CollectCrossings(a_pNetwork, a_rQuery, a_rVisited);
  }
}

TBOOL AInteriorArea::AvoidCorners(const TVector2& a_rFrom, const TVector2& a_rTo, TFLOAT a_fRadius, TVector2& a_rOut, AInteriorFunnel* a_pFunnel) const
{
  a_rOut = a_rTo;
  TBOOL bClear = TTRUE;
  if (!HasFlag(FLAG_AVOID_CORNERS)) return TTRUE;

  const TVector2 vDirection = a_rTo - a_rFrom;
  // Perpendicular to the path and one radius long: direction (0, 1) gives (radius, 0).
  const TVector2 vSide = Scaled(InteriorAreaNormalised(TVector2(vDirection.y, -vDirection.x)), a_fRadius);
  const TFLOAT fLengthSq = vDirection.MagnitudeSq();
  const TVector2 vCentre(m_fCentreX, m_fCentreZ);
  const TBOOL bCentreRight = TVector2::IsOnRight(a_rFrom, a_rTo, vCentre);

  const TINT32 n = m_iNumCorners;
  TINT32 iPrevious = n - 1;
  for (TINT32 i = 0; i < n; iPrevious = i, i++)
  {
    const AInteriorAreaEdge& rEdge = GetEdge(i);
    // A corner between two portals.
    if (!rEdge.IsWall() && !GetEdge(iPrevious).IsWall()) continue;
    const TVector2 p = rEdge.GetCorner();
    // Corners behind the start, or further from it than the target, cannot hinder this stretch.
    if (TVector2::DistanceSq(p, a_rFrom) > fLengthSq || InteriorAreaDot(p - a_rFrom, vDirection) < 0.0f) continue;

    const TBOOL a = TVector2::IsOnRight(a_rFrom, vCentre, p);
    const TBOOL b = TVector2::IsOnRight(vCentre, a_rTo, p);
    // Tells whether the corner lies right of the path bent through the centre. With the centre on
    // the right that path turns left there, so being right of either leg is enough; otherwise both
    // legs must agree.
    const TBOOL bSide = bCentreRight ? (a || b) : (a && b);
    // Shifts the corner by a radius towards the bent path; if that lands outside the area, it is
    // moved towards the centre instead.
    TVector2 q = bSide ? p - vSide : p + vSide;
    if (!ContainsPoint(q)) q = p + Scaled(InteriorAreaNormalised(vCentre - p), a_fRadius);

    // The straight line passes too close to a corner opposite the centre when the shifted point
    // falls on the centre's side of it. The target then becomes the shifted point that bends the
    // path furthest that way.
    if (bSide != bCentreRight && TVector2::IsOnRight(a_rFrom, a_rTo, q) == bCentreRight)
    {
      bClear = TFALSE;
      if (TVector2::IsOnRight(a_rFrom, a_rOut, q) == bCentreRight) a_rOut = q;
    }
    // The funnel is narrowed for corners that leave the straight line clear as well, since it
    // bounds later directions too.
    if (a_pFunnel)
    {
      if (bSide)
        a_pFunnel->NarrowRightTo(q);
      else
        a_pFunnel->NarrowLeftTo(q);
    }
  }
  return bClear;
}
