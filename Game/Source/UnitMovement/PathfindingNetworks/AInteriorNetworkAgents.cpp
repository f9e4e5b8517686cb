// What steering calls to move a unit's agent through an interior network:
// placing it, planning a route, pulling the route through its portals into
// the next point to steer at, moving it while sliding along walls, and
// pushing it off the walls.
#include <cfloat>

#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"

#include "Services/ACameraService.h"

using namespace Vorlen;

namespace {

// World z goes into the y of the 2D vector, so each y of a TVector2 below is a z in the world.
TVector2 XZ(const TVector4& a_rVector)
{
  return TVector2(a_rVector.x, a_rVector.z);
}

}  // namespace

// Placing

TINT32 AInteriorNetwork::AttachAgent(AInteriorNetworkAgent& a_rAgent, AUnit* a_pUnit, const TVector4& a_rPosition)
{
  // The unit is registered before the placing is judged, so it counts as an occupant whether the
  // answer is 1 or 2.
  RegisterUnit(a_pUnit);
  TINT32 iArea = GetAreaIndexAt2D(XZ(a_rPosition));
  if (iArea >= 0 && GetNode(iArea)->ContainsCircle(a_rPosition, a_rAgent.m_fRadius, TTRUE))
  {
    a_rAgent.Place(a_rPosition, iArea);
    return 1;
  }
  // Either no area holds the point or the agent's circle does not fit there. A point inside an
  // area keeps that area; otherwise the one with the nearest centre takes the agent.
  if (iArea < 0) iArea = GetNearestAreaByCentre(a_rPosition);
  if (iArea < 0)
  {
    a_rAgent.Place(a_rPosition, 0);
    a_rAgent.m_oPath.Reset();
    return 2;
  }
  // The agent is not moved. Its route becomes this single area with the centre as both waypoint
  // and destination, so that steering brings it in from the wall. Place empties the route, so it
  // has to come before PushFront.
  a_rAgent.Place(a_rPosition, iArea);
  TVector4 vCentre;
  GetNode(iArea)->GetCentre(vCentre);
  AInteriorNetworkPath& rPath = a_rAgent.m_oPath;
  rPath.Reset();
  rPath.PushFront(TUINT16(iArea));
  rPath.m_vWaypoint = vCentre;
  rPath.m_vDestination = vCentre;
  rPath.m_vFacing = TVector4::VEC_ZERO;
  return 2;
}

TBOOL AInteriorNetwork::DetachAgent(AInteriorNetworkAgent& a_rAgent, AUnit* a_pUnit)
{
  a_rAgent.m_oPath.Reset();
  UnregisterUnit(a_pUnit);
  return TTRUE;
}

// The agent stays where it is, loses its route and takes the area as given; a_rOutPosition
// receives the unchanged position.
TBOOL AInteriorNetwork::SetAgentArea(AInteriorNetworkAgent& a_rAgent, TINT32 a_iArea, TVector4& a_rOutPosition)
{
  a_rAgent.m_oPath.Reset();
  a_rOutPosition = a_rAgent.m_vPosition;
  a_rAgent.Place(a_rOutPosition, a_iArea);
  return TTRUE;
}

TBOOL AInteriorNetwork::WarpToGoal(AInteriorNetworkAgent& a_rAgent, AInteriorGoal* a_pGoal, TVector4& a_rOutPosition, TVector4& a_rOutFacing)
{
  if (!a_pGoal) return TFALSE;
  a_pGoal->GetPosition(a_rOutPosition);
  a_rOutFacing = a_pGoal->GetFacing();
  // Flattened before it is normalised, so the facing has length 1 in the XZ plane: (0.6, 0.8, 0)
  // becomes (0.6, 0, 0) and then (1, 0, 0).
  a_rOutFacing.y = 0.0f;
  a_rOutFacing.Normalise();
  const TINT32 iArea = a_pGoal->GetAreaIndex();
  a_rAgent.Place(a_rOutPosition, iArea);
  a_rAgent.m_oPath.Reset();
  // The route is the goal's area alone, with the goal as waypoint and destination, so the agent
  // has already arrived. A goal outside the areas leaves the route empty.
  if (IsValidArea(iArea)) a_rAgent.m_oPath.PushFront(TUINT16(iArea));
  a_rAgent.m_oPath.SetTargets(a_rOutPosition, a_rOutPosition, a_rOutFacing);
  return TTRUE;
}

TBOOL AInteriorNetwork::WarpToGoalNamed(AInteriorNetworkAgent& a_rAgent, const TPString8& a_rName, TVector4& a_rOutPosition, TVector4& a_rOutFacing)
{
  AInteriorGoal* pGoal = GetRandomFreeGoal(a_rName);
  return pGoal && WarpToGoal(a_rAgent, pGoal, a_rOutPosition, a_rOutFacing);
}

TBOOL AInteriorNetwork::WarpToArea(AInteriorNetworkAgent& a_rAgent, TINT32 a_iArea, TVector4& a_rOutPosition, TVector4& a_rOutFacing)
{
  const AInteriorArea* pArea = GetNode(a_iArea);
  if (!pArea) return TFALSE;
  a_rAgent.m_oPath.Reset();
  pArea->GetCentre(a_rOutPosition);
  // An area has no facing of its own, so the agent faces along +X. Unlike after WarpToGoal, the
  // route stays empty.
  a_rOutFacing = TVector4::VEC_POSX;
  a_rAgent.Place(a_rOutPosition, a_iArea);
  return TTRUE;
}

// Tests against the area the agent stands in, whichever area lies under the position, and answers
// false for an agent outside the network. A radius of 1 with a scale of 0.5 tests a circle of 0.5.
TBOOL AInteriorNetwork::FitsAt(const AInteriorNetworkAgent& a_rAgent, const TVector4& a_rPosition, TBOOL a_bWallsOnly, TFLOAT a_fRadiusScale) const
{
  const AInteriorArea* pArea = GetNode(a_rAgent.m_iArea);
  return pArea && pArea->ContainsCircle(a_rPosition, a_rAgent.m_fRadius * a_fRadiusScale, a_bWallsOnly);
}

// Planning

TBOOL AInteriorNetwork::FindPathToPoint2D(AInteriorNetworkAgent& a_rAgent, const TVector2& a_rTarget, TINT32 a_iTargetArea, const TVector4* a_pFacing)
{
  // The search writes the route into the agent and the smoothing reads it from there, so the order
  // is fixed. When either fails, the waypoint becomes the agent's own position, which leaves it
  // nothing to walk towards.
  if (FindPath(a_rAgent.m_iArea, a_iTargetArea, a_rAgent.m_oPath) && SmoothPathTo2D(a_rAgent, a_rTarget, a_pFacing)) return TTRUE;
  a_rAgent.m_oPath.m_vWaypoint = a_rAgent.m_vPosition;
  return TFALSE;
}

TBOOL AInteriorNetwork::FindPathToPoint(AInteriorNetworkAgent& a_rAgent, const TVector4& a_rTarget, TINT32 a_iTargetArea, const TVector4* a_pFacing)
{
  if (FindPath(a_rAgent.m_iArea, a_iTargetArea, a_rAgent.m_oPath) && SmoothPathTo(a_rAgent, a_rTarget, a_pFacing)) return TTRUE;
  a_rAgent.m_oPath.m_vWaypoint = a_rAgent.m_vPosition;
  return TFALSE;
}

TBOOL AInteriorNetwork::SeekPoint(AInteriorNetworkAgent& a_rAgent, const TVector4& a_rTarget)
{
  // The height decides between areas that lie above each other: with floors at 0 and 3, a target
  // at y 3.1 belongs to the upper one. Without an area there, the old route is left alone.
  const TINT32 iArea = FindNearestFloorArea(a_rTarget);
  if (iArea == -1) return TFALSE;
  return FindPathToPoint(a_rAgent, a_rTarget, iArea, TNULL);
}

TBOOL AInteriorNetwork::SeekArea(AInteriorNetworkAgent& a_rAgent, TINT32 a_iArea)
{
  if (!FindPath(a_rAgent.m_iArea, a_iArea, a_rAgent.m_oPath)) return TFALSE;
  TVector4 vTarget;
  GetNode(a_iArea)->GetRandomPosition(vTarget);
  return SmoothPathTo(a_rAgent, vTarget, TNULL);
}

TBOOL AInteriorNetwork::SeekAreaNamed(AInteriorNetworkAgent& a_rAgent, const TPString8& a_rName)
{
  const NameEntry* pEntry = FindEntry(m_pAreaNameLookup, a_rName);
  TINT32 iReached = -1;
  // One search covers all areas of the name and iReached tells which one it ended in; the target
  // must be drawn from that area, as the route leads to no other.
  if (!pEntry || !FindPathToAny(a_rAgent.m_iArea, pEntry->m_piIndices, pEntry->m_iCount, a_rAgent.m_oPath, iReached)) return TFALSE;
  TVector4 vTarget;
  GetNode(iReached)->GetRandomPosition(vTarget);
  return SmoothPathTo(a_rAgent, vTarget, TNULL);
}

TBOOL AInteriorNetwork::Wander(AInteriorNetworkAgent& a_rAgent)
{
  if (m_iNumAreas <= 0) return TFALSE;
  TVector2 vTarget;
  // With a single area there is nothing to choose. Otherwise up to 50 random areas are tried until
  // one can be reached; an auxiliary pick is skipped but uses up a try.
  if (m_iNumAreas < 2)
  {
    GetNode(0)->GetRandomPoint(vTarget);
    if (FindPathToPoint2D(a_rAgent, vTarget, 0, TNULL)) return TTRUE;
  }
  else
  {
    for (TINT32 i = 0; i < 50; i++)
    {
      const TINT32 iArea = PickRandomArea(TTRUE);
      const AInteriorArea* pArea = GetNode(iArea);
      if (!pArea || pArea->IsAuxiliary()) continue;
      a_rAgent.m_oPath.Reset();
      pArea->GetRandomPoint(vTarget);
      if (FindPathToPoint2D(a_rAgent, vTarget, iArea, TNULL)) return TTRUE;
    }
  }
  // Last resort after the failed tries: a random point in the area the agent already stands in.
  const AInteriorArea* pOwn = GetNode(a_rAgent.m_iArea);
  if (!pOwn) return TFALSE;
  a_rAgent.m_oPath.Reset();
  pOwn->GetRandomPoint(vTarget);
  return FindPathToPoint2D(a_rAgent, vTarget, a_rAgent.m_iArea, TNULL);
}

TBOOL AInteriorNetwork::SeekGoal(AInteriorNetworkAgent& a_rAgent, AInteriorGoal* a_pGoal, TBOOL a_bUseFacing)
{
  if (!a_pGoal) return TFALSE;
  TVector4 vTarget;
  a_pGoal->GetPosition(vTarget);
  // The facing is copied into the route by SmoothPathTo; a null pointer makes it the zero vector
  // there.
  return FindPathToPoint(a_rAgent, vTarget, a_pGoal->GetAreaIndex(), a_bUseFacing ? &a_pGoal->GetFacing() : TNULL);
}

TBOOL AInteriorNetwork::SeekGoalNamed(AInteriorNetworkAgent& a_rAgent, const TPString8& a_rName, TBOOL a_bUseFacing)
{
  AInteriorGoal* pGoal = GetRandomFreeGoal(a_rName);
  return pGoal && SeekGoal(a_rAgent, pGoal, a_bUseFacing);
}

TBOOL AInteriorNetwork::SeekFarthestGoal(AInteriorNetworkAgent& a_rAgent, const TPString8& a_rName, const TVector4& a_rFrom)
{
  AInteriorGoal* pGoal = GetFarthestGoal(a_rName, a_rFrom);
  if (!pGoal) return TFALSE;
  TVector4 vTarget;
  pGoal->GetPosition(vTarget);
  return FindPathToPoint(a_rAgent, vTarget, pGoal->GetAreaIndex(), TNULL);
}

TBOOL AInteriorNetwork::SeekGoalAlternatePoint(AInteriorNetworkAgent& a_rAgent, TINT32 a_iGoal)
{
  const AInteriorGoal* pGoal = GetGoalRecord(a_iGoal);
  if (!pGoal || !pGoal->HasAlternatePoint()) return TFALSE;
  const TVector2 vTarget = pGoal->GetAlternatePoint();
  // The alternate point has no height, so its area is looked up in the plane alone and its y comes
  // from that area's floor.
  return FindPathToPoint2D(a_rAgent, vTarget, GetAreaIndexAt2D(vTarget), TNULL);
}

// Following

TBOOL AInteriorNetwork::ClipToPortal(TVector2& a_rA, TVector2& a_rB, const TVector2& a_rPoint, TVector2& a_rOut, TFLOAT a_fMinHalfWidth, TFLOAT a_fMargin)
{
  // With a minimum half width of 1.1 and a margin of 1.6, a portal of length 4 keeps its middle
  // 0.8, one of length 3 shrinks to its midpoint, and one of 2.2 or less is refused. The refusal
  // also keeps an edge of length 0 away from the division below.
  const TFLOAT fLength = TVector2::Distance(a_rA, a_rB);
  TFLOAT fShrink = a_fMargin;
  if (fLength <= 2.0f * a_fMargin)
  {
    if (fLength <= 2.0f * a_fMinHalfWidth) return TFALSE;
    fShrink = fLength / 2.0f;
  }
  const TVector2 u((a_rB.x - a_rA.x) / fLength, (a_rB.y - a_rA.y) / fLength);
  a_rA = a_rA + TVector2(u.x * fShrink, u.y * fShrink);
  a_rB = a_rB - TVector2(u.x * fShrink, u.y * fShrink);

  // t is the distance of the point's projection from the shrunk corner a. Before a the answer is
  // a, past b it is b, and between them it is the projection. The shrunk corners go back to the
  // caller too, and FindWaypoint narrows its funnel with them.
  const TFLOAT t = TVector2::DotProduct(a_rPoint - a_rA, u);
  if (t < 0.0f)
    a_rOut = a_rA;
  else if (TVector2::DotProduct(a_rPoint - a_rB, u) <= 0.0f)
    a_rOut = a_rA + TVector2(u.x * t, u.y * t);
  else
    a_rOut = a_rB;
  return TTRUE;
}

TBOOL AInteriorNetwork::FindWaypoint(const AInteriorNetworkPath& a_rPath, TFLOAT a_fRadius, const TVector2& a_rFrom, const TVector2& a_rTo, TVector2& a_rOut,
                                     TINT32& a_riOutArea) const
{
  const TINT32 n = a_rPath.GetNumAreas();
  if (n <= 0) return TFALSE;
  const AInteriorArea* pCurrent = GetNode(a_rPath.GetArea(0));
  if (!pCurrent) return TFALSE;
  // The funnel starts at the agent and holds what can still be reached in a straight line through
  // the portals passed so far. Each portal further along the route that stays in it replaces
  // a_rOut, so the agent steers at the farthest point it can head for directly.
  AInteriorFunnel oFunnel(a_rFrom);
  TBOOL bFound = TFALSE;

  for (TINT32 i = 0; n > 1; i++)
  {
    const TINT32 iNext = a_rPath.GetArea(i + 1);
    const AInteriorArea* pNext = GetNode(iNext);
    if (!pNext) break;
    TFLOAT fBest = FLT_MAX;
    // Several edges can lead to the same neighbour. Each edge's point is tested against the funnel
    // as it was on entering this area, because an earlier edge may have narrowed or closed oFunnel
    // by then.
    const AInteriorFunnel oAreaFunnel = oFunnel;
    TBOOL bPortal = TFALSE;
    const TINT32 iCorners = pCurrent->GetNumCorners();
    for (TINT32 e = 0; e < iCorners; e++)
    {
      if (pCurrent->GetEdge(e).m_iNeighbour != iNext) continue;
      TVector2 a = pCurrent->GetEdge(e).GetCorner(), b = pCurrent->GetEdge((e + 1) % iCorners).GetCorner();
      TVector2 q;
      // For a radius of 0.5 the portal must be longer than 1.2, and the point stays 0.8 from both
      // ends; from 1.2 to 1.6 only the midpoint is left.
      if (!ClipToPortal(a, b, a_rFrom, q, a_fRadius + 0.1f, a_fRadius * 1.6f)) continue;
      const TFLOAT d = TVector2::Distance(q, a_rFrom);
      if (d >= fBest) continue;
      fBest = d;
      if (!oAreaFunnel.ContainsPoint(q))
      {
        oFunnel.Close();
        continue;
      }
      TVector2 c;
      // On true the way to q is clear of corners, so q is the waypoint and the portal narrows the
      // funnel for the next area. Otherwise c is the point to steer at first, and the funnel is
      // closed because the straight line ends there.
      if (pCurrent->AvoidCorners(a_rFrom, q, a_fRadius, c, &oFunnel))
      {
        a_rOut = q;
        a_riOutArea = pCurrent->GetIndex();
        bFound = TTRUE;
        bPortal = TTRUE;
        oFunnel.NarrowTo(a, b);
      }
      else if (oAreaFunnel.ContainsPoint(c))
      {
        a_rOut = c;
        a_riOutArea = pCurrent->GetIndex();
        bFound = TTRUE;
        bPortal = TTRUE;
        oFunnel.Close();
      }
    }
    if (!bPortal) oFunnel.Close();
    pCurrent = pNext;
    // The last portal leads into entry n - 1, so the walk ends once that area is current: with
    // three entries, i runs over 0 and 1. A closed funnel ends it earlier, and the last a_rOut
    // stands.
    if (!bPortal || oFunnel.IsClosed() || i + 1 >= n - 1) break;
  }

  // The target is tried after the portals and wins over them when it can be seen. For a route of
  // one area the loop did nothing, and the funnel is still as it was made.
  if (oFunnel.ContainsPoint(a_rTo))
  {
    TVector2 c;
    if (pCurrent->AvoidCorners(a_rFrom, a_rTo, a_fRadius, c, TNULL))
    {
      a_rOut = a_rTo;
      a_riOutArea = pCurrent->GetIndex();
      return TTRUE;
    }
    if (oFunnel.ContainsPoint(c))
    {
      a_rOut = c;
      a_riOutArea = pCurrent->GetIndex();
      return TTRUE;
    }
  }
  // A portal point found on the way is good enough. A single area offers nothing more, so a hidden
  // target there means failure.
  if (bFound || n <= 1) return bFound;
  // No portal point was usable. The agent is sent to the centre of the second area, unless the
  // route ends in the area it begins in.
  if (a_rPath.GetArea(0) == a_rPath.GetArea(n - 1)) return TFALSE;
  const AInteriorArea* pSecond = GetNode(a_rPath.GetArea(1));
  if (!pSecond) return TFALSE;
  a_riOutArea = pSecond->GetIndex();
  a_rOut = pSecond->GetCentre2D();
  return TTRUE;
}

TVector4 AInteriorNetwork::FloorPoint(TINT32 a_iArea, const TVector2& a_rPoint) const
{
  // The y of 0 is only a placeholder that GetFloorHeight replaces.
  TVector4 vPoint(a_rPoint.x, 0.0f, a_rPoint.y, 1.0f);
  GetFloorHeight(a_iArea, vPoint, 0);
  return vPoint;
}

TBOOL AInteriorNetwork::SmoothPathTo2D(AInteriorNetworkAgent& a_rAgent, const TVector2& a_rTarget, const TVector4* a_pFacing)
{
  AInteriorNetworkPath& rPath = a_rAgent.m_oPath;
  TVector2 vWaypoint;
  TINT32 iWaypointArea = -1;
  // The targets are written only once there is a waypoint, so a failure here leaves the route's
  // former ones in place.
  if (!FindWaypoint(rPath, a_rAgent.m_fRadius, XZ(a_rAgent.m_vPosition), a_rTarget, vWaypoint, iWaypointArea)) return TFALSE;
  rPath.m_vWaypoint = FloorPoint(iWaypointArea, vWaypoint);
  // A 2D target has no height, so it gets the floor of the route's last area.
  rPath.m_vDestination = FloorPoint(rPath.GetArea(rPath.GetNumAreas() - 1), a_rTarget);
  rPath.m_vFacing = a_pFacing ? *a_pFacing : TVector4::VEC_ZERO;
  return TTRUE;
}

TBOOL AInteriorNetwork::SmoothPathTo(AInteriorNetworkAgent& a_rAgent, const TVector4& a_rTarget, const TVector4* a_pFacing)
{
  AInteriorNetworkPath& rPath = a_rAgent.m_oPath;
  TVector2 vWaypoint;
  TINT32 iWaypointArea = -1;
  if (!FindWaypoint(rPath, a_rAgent.m_fRadius, XZ(a_rAgent.m_vPosition), XZ(a_rTarget), vWaypoint, iWaypointArea)) return TFALSE;
  rPath.m_vWaypoint = FloorPoint(iWaypointArea, vWaypoint);
  // Unlike in SmoothPathTo2D, the target keeps the height it came with.
  rPath.m_vDestination = a_rTarget;
  rPath.m_vFacing = a_pFacing ? *a_pFacing : TVector4::VEC_ZERO;
  return TTRUE;
}

void AInteriorNetwork::UpdateAgentArea(AInteriorNetworkAgent& a_rAgent) const
{
  AInteriorNetworkPath& rPath = a_rAgent.m_oPath;
  const TVector2 vPosition = XZ(a_rAgent.m_vPosition);
  // The first area of the route that holds the agent becomes the front. With the route 4, 7, 9 and
  // the agent in 7, i is 1 and the 4 is dropped. Off the route, neither area nor route changes.
  for (TINT32 i = 0; i < rPath.GetNumAreas(); i++)
  {
    const AInteriorArea* pArea = GetNode(rPath.GetArea(i));
    if (!pArea || !pArea->ContainsPoint(vPosition)) continue;
    a_rAgent.m_iArea = pArea->GetIndex();
    rPath.PopFront(i);
    return;
  }
}

TBOOL AInteriorNetwork::UpdateAgent(AInteriorNetworkAgent& a_rAgent)
{
  AInteriorNetworkPath& rPath = a_rAgent.m_oPath;
  const TVector4 vOld = rPath.m_vWaypoint;
  if (rPath.GetNumAreas() > 0 || rPath.HasSearchFailed())
  {
    // FindAuxiliaryAreaAhead sets this index; while it is not -1, each update plans the route anew
    // instead of following it.
    if (rPath.m_iAuxiliaryIndex != -1) return Repath(a_rAgent);

    const TVector2 vPosition = XZ(a_rAgent.m_vPosition);
    TINT32 iFound = -1;
    for (TINT32 i = 0; i < rPath.GetNumAreas() && iFound < 0; i++)
    {
      const AInteriorArea* pArea = GetNode(rPath.GetArea(i));
      if (pArea && pArea->ContainsPoint(vPosition)) iFound = i;
    }
    // The agent has left its route. An empty route with its failure flag set also ends up here,
    // and Repath then changes nothing and answers false.
    if (iFound < 0) return Repath(a_rAgent);
    a_rAgent.m_iArea = rPath.GetArea(iFound);
    // FindWaypoint takes entry 0 as the area the agent stands in, so the areas behind it must go
    // first.
    rPath.PopFront(iFound);

    TVector2 vWaypoint;
    TINT32 iWaypointArea = -1;
    if (FindWaypoint(rPath, a_rAgent.m_fRadius, vPosition, XZ(rPath.m_vDestination), vWaypoint, iWaypointArea))
      rPath.m_vWaypoint = FloorPoint(iWaypointArea, vWaypoint);
  }
  // The limit is squared: the waypoint has to move more than 0.001 in XZ. A change of height alone
  // does not count.
  return TVector4::DistanceSqXZ(rPath.m_vWaypoint, vOld) > 0.000001f;
}

TBOOL AInteriorNetwork::Repath(AInteriorNetworkAgent& a_rAgent)
{
  AInteriorNetworkPath& rPath = a_rAgent.m_oPath;
  const TVector4 vOld = rPath.m_vWaypoint;
  if (rPath.GetNumAreas() > 0)
  {
    // A route to a goal reads the goal's position afresh, since goal heights can change after
    // loading, and looks up the area from it.
    AInteriorGoal* pGoal = rPath.m_iGoalIndex != -1 ? GetGoalRecord(rPath.m_iGoalIndex) : TNULL;
    if (pGoal)
    {
      TVector4 vTarget;
      pGoal->GetPosition(vTarget);
      const TVector4 vFacing = pGoal->GetFacing();
      FindPathToPoint(a_rAgent, vTarget, FindNearestFloorArea(vTarget), &vFacing);
    }
    else
    {
      // A copy, because the search and the smoothing rewrite the very path that holds the
      // destination.
      const TVector4 vTarget = rPath.m_vDestination;
      FindPathToPoint(a_rAgent, vTarget, rPath.GetArea(rPath.GetNumAreas() - 1), TNULL);
    }
  }
  return TVector4::DistanceSqXZ(rPath.m_vWaypoint, vOld) > 0.000001f;
}

TBOOL AInteriorNetwork::FindAuxiliaryAreaAhead(AInteriorNetworkPath& a_rPath, TINT32 a_iLookAhead) const
{
  // Looks no further than the route goes: a look-ahead of 3 on a route of two areas checks both.
  // The index found is what makes UpdateAgent replan.
  const TINT32 iEnd = a_iLookAhead < a_rPath.GetNumAreas() ? a_iLookAhead : a_rPath.GetNumAreas();
  for (TINT32 i = 0; i < iEnd; i++)
  {
    const AInteriorArea* pArea = GetNode(a_rPath.GetArea(i));
    if (!pArea || !pArea->IsAuxiliary()) continue;
    a_rPath.m_iAuxiliaryIndex = i;
    return TTRUE;
  }
  a_rPath.m_iAuxiliaryIndex = -1;
  return TFALSE;
}

// Moving

void AInteriorNetwork::MoveAgent(AInteriorNetworkAgent& a_rAgent, TVector4& a_rTarget, TVector2* a_pPush, TBOOL a_bSnapToFloor)
{
  TVector2 vLocalPush;
  TVector2& rPush = a_pPush ? *a_pPush : vLocalPush;
  rPush.Set(0.0f, 0.0f);

  const AInteriorArea* pStart = GetNode(a_rAgent.m_iArea);
  TINT32 iArea = a_rAgent.m_iArea;
  if (pStart)
  {
    AInteriorMoveQuery oQuery;
    oQuery.m_vStart = XZ(a_rAgent.m_vPosition);
    oQuery.m_iStartArea = a_rAgent.m_iArea;
    oQuery.m_vEnd = XZ(a_rTarget);
    oQuery.m_fRadius = a_rAgent.m_fRadius;
    AInteriorVisitedSet oVisited;
    TINT32 iSlides = 0;
    for (TINT32 iPasses = 0; iPasses < 5;)
    {
      // What the last pass found is dropped, while the start, end, area and radius set for this
      // pass have to remain.
      oQuery.Reset();
      oVisited.Clear();
      const AInteriorArea* pArea = GetNode(oQuery.m_iStartArea);
      if (!pArea) break;
      pArea->CollectCrossings(oQuery, oVisited);
      if (!oQuery.m_bBlocked) break;

      iSlides++;
      const TVector2 vWall = oQuery.m_vWallNormal, vSlide = oQuery.m_vSlideNormal;
      // t is how much of the movement left runs along the wall. With both normals (0, 1) and (2,
      // -1) left to go, the tangent is (1, 0) and t is 2, so the new end lies 2 further along x
      // and the part into the wall is lost.
      const TFLOAT t = TVector2::DotProduct(oQuery.m_vEnd - oQuery.m_vResult, TVector2(vSlide.y, -vSlide.x));
      const TVector2 vNewEnd = oQuery.m_vResult + TVector2(vWall.y * t, -vWall.x * t);
      rPush += vWall;
      // The next pass starts where this one was stopped, in the area it had reached by then.
      oQuery.m_iStartArea = oQuery.GetEndArea();
      oQuery.m_vStart = oQuery.m_vResult;
      oQuery.m_vEnd = vNewEnd;
      iPasses++;
    }
    // Dividing by the square weakens the push as walls add up: one normal counts in full, while
    // (1, 0) and (0, 1) give (0.25, 0.25). Without a slide there is nothing to divide.
    if (iSlides > 0) rPush.Multiply(1.0f / TFLOAT(iSlides * iSlides));
    // The result of the last pass counts even if it was blocked; the slide worked out after a
    // fifth pass is not walked.
    iArea = oQuery.GetEndArea();
    a_rTarget.x = oQuery.m_vResult.x;
    a_rTarget.z = oQuery.m_vResult.y;
  }
  // An agent outside the network moves where it is told.

  if (a_bSnapToFloor && IsNearCamera(a_rTarget)) GetFloorHeight(iArea, a_rTarget, a_rAgent.m_uiCollisionMask);
  a_rAgent.m_iArea = iArea;
  AInteriorNetworkPath& rPath = a_rAgent.m_oPath;
  // Only a step into the very next area is followed here. An agent further along is found by
  // UpdateAgent, which looks through the whole route.
  if (rPath.GetNumAreas() > 1 && rPath.GetArea(1) == iArea) rPath.PopFront(1);
  a_rAgent.m_vPosition = a_rTarget;
}

void AInteriorNetwork::CorrectPosition(AInteriorNetworkAgent& a_rAgent, TVector4& a_rPosition, TVector2& a_rCorrection, TBOOL a_bSnapToFloor)
{
  a_rCorrection.Set(0.0f, 0.0f);
  TINT32 iArea = FindNearestFloorArea(a_rPosition);
  if (iArea == -1) iArea = a_rAgent.m_iArea;
  const AInteriorArea* pArea = GetNode(iArea);
  // With no area to correct against, the position and the agent stay as they are and the
  // correction is 0.
  if (!pArea) return;
  const TVector2 vStart = XZ(a_rPosition);
  TVector2 vPoint = vStart;
  const TINT32 n = pArea->GetNumCorners();
  // A push off one wall can bring the point too close to another, so the walls are gone through
  // again until a pass pushes nothing.
  for (TINT32 iPass = 0; iPass < 5; iPass++)
  {
    TBOOL bPushed = TFALSE;
    for (TINT32 i = 0; i < n; i++)
    {
      const AInteriorAreaEdge& rEdge = pArea->GetEdge(i);
      if (!rEdge.IsWall()) continue;
      const TVector2 vA = rEdge.GetCorner(), vB = pArea->GetEdge((i + 1) % n).GetCorner();
      const TVector2 vAlong = vB - vA;
      const TFLOAT fLengthSq = TVector2::DotProduct(vAlong, vAlong);
      // Only the wall's own stretch: its corners are left to its neighbours.
      const TFLOAT t = fLengthSq > 0.0f ? TVector2::DotProduct(vPoint - vA, vAlong) / fLengthSq : -1.0f;
      // An edge of length 0 was given t = -1 and drops out here.
      if (t < 0.0f || t > 1.0f) continue;
      const TVector2 vNormal = rEdge.GetNormal();
      // The distance from the wall along its normal, negative behind it. With a radius of 1, a
      // point at 0.4 is pushed by 0.6 and one at -0.2 by 1.2, so both end up exactly 1 away.
      const TFLOAT fInside = TVector2::DotProduct(vPoint - vA, vNormal);
      if (fInside >= a_rAgent.m_fRadius) continue;
      vPoint += TVector2(vNormal.x * (a_rAgent.m_fRadius - fInside), vNormal.y * (a_rAgent.m_fRadius - fInside));
      bPushed = TTRUE;
    }
    if (!bPushed) break;
  }
  a_rCorrection = vPoint - vStart;
  a_rPosition.x = vPoint.x;
  a_rPosition.z = vPoint.y;
  if (a_bSnapToFloor) GetFloorHeight(iArea, a_rPosition, a_rAgent.m_uiCollisionMask);
  // The push may have carried the point over a shared edge, so the area is looked up again, after
  // the floor height is set because the lookup depends on y.
  const TINT32 iNow = FindNearestFloorArea(a_rPosition);
  a_rAgent.m_iArea = iNow != -1 ? iNow : iArea;
  a_rAgent.m_vPosition = a_rPosition;
  AInteriorNetworkPath& rPath = a_rAgent.m_oPath;
  if (rPath.GetNumAreas() > 1 && rPath.GetArea(1) == a_rAgent.m_iArea) rPath.PopFront(1);
}

TBOOL AInteriorNetwork::IsNearCamera(const TVector4& a_rPosition)
{
  const TMatrix44* pCamera = ACameraService::Get().GetCameraMatrix();
  if (!pCamera) return TFALSE;
  const TMatrix44& rMatrix = *pCamera;
  const TVector4& rCamera = rMatrix.GetTranslation();
  const TFLOAT fDistanceSq = TVector4::DistanceSqXZ(a_rPosition, rCamera);
  if (fDistanceSq >= 10000.0f) return TFALSE;
  // This close the direction says little, and at distance 0 there is none to normalise.
  if (fDistanceSq <= 1.0f) return TTRUE;
  TVector2 v(a_rPosition.x - rCamera.x, a_rPosition.z - rCamera.z);
  const TVector4& rForward = rMatrix.AsBasisVector4(2);
  const TVector2 vForward(rForward.x, rForward.z);
  if (TVector2::DotProduct(v, vForward) <= 0.0f) return TFALSE;
  v.Normalize();
  // The forward vector is flattened but not normalised, so a tilted camera accepts a narrower
  // angle: about 72 degrees to each side when level, about 53 when pitched by 60, where the flat
  // part has length 0.5.
  return TVector2::DotProduct(v, vForward) > 0.3f;
}
