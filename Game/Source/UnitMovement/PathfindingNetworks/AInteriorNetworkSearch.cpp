// The path search of the interior networks: A* over the areas' links on the
// shared search table.
#include <cfloat>

#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/PathfindingNetworks/AInteriorSearchNode.h"

using namespace Vorlen;

namespace {

// A zero a_iCount matches nothing and leaves a_piGoals unread, so FindPathToAny may pass a null
// list on as a count of 0.
TBOOL IsGoal(TINT32 a_iArea, const TINT32* a_piGoals, TINT32 a_iCount)
{
  for (TINT32 i = 0; i < a_iCount; i++)
    if (a_piGoals[i] == a_iArea) return TTRUE;
  return TFALSE;
}

}  // namespace

// The straight-line distance between centres to the nearest goal. Goals without a node are
// skipped, and with none left the result stays FLT_MAX. An area at or past m_iNumPrimaryAreas also
// gets FLT_MAX, which is a poor estimate and not a refusal: RunSearch still opens it.
TFLOAT AInteriorNetwork::EstimateCost(TINT32 a_iArea, const TINT32* a_piGoalAreas, TINT32 a_iCount) const
{
  const AInteriorArea* pArea = GetNode(a_iArea);
  if (!pArea || a_iArea >= m_iNumPrimaryAreas) return FLT_MAX;
  TFLOAT fBest = FLT_MAX;
  for (TINT32 i = 0; i < a_iCount; i++)
  {
    const AInteriorArea* pGoal = GetNode(a_piGoalAreas[i]);
    if (!pGoal) continue;
    const TFLOAT fDistance = TVector2::Distance(pArea->GetCentre2D(), pGoal->GetCentre2D());
    if (fDistance < fBest) fBest = fDistance;
  }
  return fBest;
}

TBOOL AInteriorNetwork::FindPath(TINT32 a_iStartArea, TINT32 a_iGoalArea, AInteriorNetworkPath& a_rPath) const
{
  TINT32 iReached;
  return RunSearch(a_iStartArea, &a_iGoalArea, 1, a_rPath, iReached);
}

TBOOL AInteriorNetwork::FindPathToAny(TINT32 a_iStartArea, const TINT32* a_piGoalAreas, TINT32 a_iCount, AInteriorNetworkPath& a_rPath,
                                      TINT32& a_riReachedGoal) const
{
  if (!a_piGoalAreas || a_iCount < 0) a_iCount = 0;
  return RunSearch(a_iStartArea, a_piGoalAreas, a_iCount, a_rPath, a_riReachedGoal);
}

TBOOL AInteriorNetwork::RunSearch(TINT32 a_iStartArea, const TINT32* a_piGoalAreas, TINT32 a_iCount, AInteriorNetworkPath& a_rPath,
                                  TINT32& a_riReachedGoal) const
{
  // Shared by the failing exits. It does not touch a_riReachedGoal, so callers may read that only
  // after TTRUE.
  auto Fail = [&a_rPath]() {
    a_rPath.Clear();
    a_rPath.m_uiFlags |= AInteriorNetworkPath::FLAG_SEARCH_FAILED;
    return TFALSE;
  };
  // An agent outside the network finds no route.
  if (!IsValidArea(a_iStartArea)) return Fail();
  // A start that is itself a goal gives a one-area route and never claims the shared table.
  if (IsGoal(a_iStartArea, a_piGoalAreas, a_iCount))
  {
    a_riReachedGoal = a_iStartArea;
    a_rPath.Clear();
    a_rPath.PushFront(TUINT16(a_iStartArea));
    return TTRUE;
  }

  AInteriorSearchTable* pTable = AInteriorSearchTable::Begin();
  if (!pTable) return Fail();
  pTable->Reset();
  // The cost factor scales the estimate only, not the link costs: an estimate of 12 with factor
  // 1.5 opens the start with f = 18.
  pTable->Open(a_iStartArea, EstimateCost(a_iStartArea, a_piGoalAreas, a_iCount) * GetNode(a_iStartArea)->GetCostFactor());

  TINT32 iReached = -1;
  while (iReached < 0)
  {
    const AInteriorSearchNode* pCurrent = pTable->Pop();
    if (!pCurrent) break;
    const AInteriorArea* pArea = GetNode(pCurrent->m_iArea);
    for (TINT32 i = 0; i < pArea->GetNumLinks(); i++)
    {
      const AInteriorAreaLink& rLink = pArea->GetLink(i);
      const AInteriorArea* pNext = GetNode(rLink.m_iArea);
      if (!pNext || !pNext->IsRoutable()) continue;
      pTable->Relax(rLink.m_iArea, pCurrent->m_iArea, rLink.m_fCost + pCurrent->m_fG,
                    EstimateCost(rLink.m_iArea, a_piGoalAreas, a_iCount) * pNext->GetCostFactor());
      // The search ends when a link first touches a goal, not when the goal is popped, so the
      // route need not be the cheapest. The test must follow Relax, which stores the parent that
      // the walk back needs.
      if (IsGoal(rLink.m_iArea, a_piGoalAreas, a_iCount))
      {
        iReached = rLink.m_iArea;
        break;
      }
    }
  }

  a_rPath.Clear();
  if (iReached < 0)
  {
    AInteriorSearchTable::End(pTable);
    return Fail();
  }
  // From the goal back along the parents; every area is on the route once.
  TINT32 iArea = iReached;
  // Parents run from goal to start, so pushing to the front puts the route in travel order: with 7
  // reached from 4 and 4 from start 2, the pushes 7, 4, 2 give 2, 4, 7. The step limit ends the
  // walk should the parents ever form a loop.
  for (TINT32 iSteps = 0; iArea != a_iStartArea && iSteps < AInteriorSearchTable::NUM_NODES; iSteps++)
  {
    a_rPath.PushFront(TUINT16(iArea));
    iArea = pTable->GetNode(iArea).m_iParent;
    if (!IsValidArea(iArea)) break;
  }
  AInteriorSearchTable::End(pTable);
  // A walk that broke off short of the start leaves a partial route, which Fail empties.
  if (iArea != a_iStartArea) return Fail();
  a_rPath.PushFront(TUINT16(a_iStartArea));
  a_riReachedGoal = iReached;
  return TTRUE;
}
