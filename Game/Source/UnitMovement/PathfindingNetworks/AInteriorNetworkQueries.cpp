// The questions asked of a loaded interior network: areas under or around a
// point, random areas and orders, visible areas, goals by name, place or
// distance, and the units on the network.
#include <cfloat>
#include <cmath>
#include <thread>

#include "ARandom.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/Steering/AKinematicsObstructionUnit.h"
#include "Units/Core/AUnit.h"
#include "Units/Interaction/AInteractionManager.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TDebug.h"
#include "Vorlen/TMissingData.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

TRandom& InteriorNetworkQueriesGetRandom()
{
  if (ARandom* pRandom = ARandom::GetSingleton()) return pRandom->m_oRandom;
  // Static so that the fallback generator carries its state from call to call instead of starting
  // again each time.
  static TRandom s_oRandom;
  return s_oRandom;
}

// The visible-area search: entries of areas on two frontiers, and the
// free ones. One set serves every network, one search at a time.
struct VisibleEntry : public TGenericDList::TNode
{
  const AInteriorArea* m_pArea = TNULL;
};

// An entry is in one list at a time, or in none while its area is being expanded. The lists link
// the entries themselves, so a search needs no allocation.
struct VisibleSearch
{
  VisibleEntry m_aEntries[AInteriorNetwork::NUM_VISIBLE_ENTRIES];
  TGenericDList m_oFree;
  TGenericDList m_aLists[2];
  // Set when this static object is constructed, so the thread that does so is the one whose
  // searches are accepted.
  std::thread::id m_oOwner = std::this_thread::get_id();
  TBOOL m_bInUse = TFALSE;

  void EmptyLists()
  {
    m_oFree.RemoveAll();
    m_aLists[0].RemoveAll();
    m_aLists[1].RemoveAll();
  }
};

VisibleSearch s_oVisible;

}  // namespace

// Areas

TINT32 AInteriorNetwork::GetAreaIndex(const TPString8& a_rName) const
{
  // Several areas can share a name; the first index of the entry stands for them.
  const NameEntry* pEntry = FindEntry(m_pAreaNameLookup, a_rName);
  return pEntry ? pEntry->m_piIndices[0] : -1;
}

TINT32 AInteriorNetwork::GetAreaIndexAt(const TVector4& a_rPosition, TINT32 a_iHint) const
{
  const TVector2 vPoint(a_rPosition.x, a_rPosition.z);
  // Trying the hint first saves the scan while a caller stays in the same area. Where areas
  // overlap it also keeps the answer on the hinted one, while the scan would give the lowest
  // index.
  if (IsValidArea(a_iHint) && GetNode(a_iHint)->ContainsPoint(vPoint)) return a_iHint;
  return GetAreaIndexAt2D(vPoint);
}

TINT32 AInteriorNetwork::GetAreaIndexAt2D(const TVector2& a_rPoint) const
{
  for (TINT32 i = 0; i < m_iNumAreas; i++)
    if (GetNode(i)->ContainsPoint(a_rPoint)) return i;
  return -1;
}

TINT32 AInteriorNetwork::GetAreaIndexFitting(const TVector4& a_rPosition, TFLOAT a_fRadius, TINT32 a_iHint) const
{
  if (IsValidArea(a_iHint) && GetNode(a_iHint)->ContainsCircle(a_rPosition, a_fRadius, TFALSE)) return a_iHint;
  for (TINT32 i = 0; i < m_iNumAreas; i++)
    if (GetNode(i)->ContainsCircle(a_rPosition, a_fRadius, TFALSE)) return i;
  return -1;
}

TINT32 AInteriorNetwork::GetNearestAreaByCentre(const TVector4& a_rPosition) const
{
  TINT32 iBest = -1;
  TFLOAT fBest = FLT_MAX;
  const TVector2 vPoint(a_rPosition.x, a_rPosition.z);
  for (TINT32 i = 0; i < m_iNumAreas; i++)
  {
    const TFLOAT fDistance = TVector2::DistanceSq(vPoint, GetNode(i)->GetCentre2D());
    // The first area is taken whatever its distance, so only a network without areas gives -1. On
    // a tie the lower index stays.
    if (iBest >= 0 && !(fDistance < fBest)) continue;
    iBest = i;
    fBest = fDistance;
  }
  return iBest;
}

// Picks among the areas that contain the point, by how close their floor is to its y. The first
// such area is kept as a fallback even when its floor fails the 0.25 test; the best difference
// then stays at 100, so a later area that passes can replace it. For a point at y 2, a first area
// with its floor at 0 is kept, then loses to one with its floor at 1.9, since 1.9 + 0.25 > 2 and
// 0.1 < 100.
TINT32 AInteriorNetwork::FindNearestFloorArea(const TVector4& a_rPosition) const
{
  TINT32 iBest = -1;
  TFLOAT fBestDifference = 100.0f;
  for (TINT32 i = 0; i < m_iNumAreas; i++)
  {
    const AInteriorArea* pArea = GetNode(i);
    if (!pArea->ContainsPoint(a_rPosition)) continue;
    TVector4 vFloor = a_rPosition;
    GetFloorHeight(i, vFloor, 0);
    const TFLOAT fDifference = std::fabs(a_rPosition.y - vFloor.y);
    if (iBest < 0)
    {
      iBest = i;
      if (vFloor.y + 0.25f > a_rPosition.y) fBestDifference = fDifference;
      continue;
    }
    if (!pArea->HasFlag(AInteriorArea::FLAG_FLOOR_TERRAIN))
    {
      TVector4 vCentre;
      pArea->GetCentre(vCentre);
      // The two bounds can come in either order, so they are sorted. A centre y of -1 and a floor
      // height of 3 give -0.75 and -3.25, and the point must lie between them. Terrain floors skip
      // this check, as does the first area found.
      const TFLOAT a = vCentre.y + 0.25f, b = -pArea->GetFloorHeight() - 0.25f;
      const TFLOAT fLow = a < b ? a : b, fHigh = a < b ? b : a;
      if (a_rPosition.y < fLow || a_rPosition.y > fHigh) continue;
    }
    if (vFloor.y + 0.25f > a_rPosition.y && fDifference < fBestDifference)
    {
      iBest = i;
      fBestDifference = fDifference;
    }
  }
  return iBest;
}

TINT32 AInteriorNetwork::PickRandomArea(TBOOL a_bRoutableOnly) const
{
  if (m_iNumAreas <= 0) return -1;
  TRandom& rRandom = InteriorNetworkQueriesGetRandom();
  if (!a_bRoutableOnly) return rRandom.GetInt(TUINT32(m_iNumAreas));

  // Tries one draw among the primary areas, which hold the lowest indices, then twenty among all
  // areas, and builds a list only if those miss. Primary areas are therefore favoured, and the
  // choice is not uniform.
  if (m_iNumPrimaryAreas > 0)
  {
    const TINT32 a = rRandom.GetInt(TUINT32(m_iNumPrimaryAreas));
    if (GetNode(a)->IsRoutable()) return a;
  }
  for (TINT32 i = 0; i < 20; i++)
  {
    const TINT32 a = rRandom.GetInt(TUINT32(m_iNumAreas));
    if (GetNode(a)->IsRoutable()) return a;
  }
  TINT32 aiRoutable[MAX_SHUFFLED_AREAS];
  TINT32 iCount = 0;
  // Only the first MAX_SHUFFLED_AREAS routable areas can be drawn here. The list stays empty, and
  // the result is -1, only when no area is routable.
  for (TINT32 i = 0; i < m_iNumAreas && iCount < MAX_SHUFFLED_AREAS; i++)
    if (GetNode(i)->IsRoutable()) aiRoutable[iCount++] = i;
  if (iCount == 0) return -1;
  return aiRoutable[rRandom.GetInt(TUINT32(iCount))];
}

TVector4& AInteriorNetwork::GetRandomPosition(TVector4& a_rOut, TBOOL a_bRoutableOnly) const
{
  // When there is no area the output keeps its old value, and the return value does not show it.
  if (const AInteriorArea* pArea = GetNode(PickRandomArea(a_bRoutableOnly))) pArea->GetRandomPosition(a_rOut);
  return a_rOut;
}

TBOOL AInteriorNetwork::ShuffleAreas(TINT32* a_piOut) const
{
  if (!TVERIFY(a_piOut != TNULL)) return TFALSE;
  // Element 0 of the buffer is a count and the areas follow from element 1, so three areas may
  // come out as 3, 2, 0, 1. The old count is read to clear the old entries, so the caller must set
  // element 0 before the first call. The buffer needs room for the count plus as many as
  // MAX_SHUFFLED_AREAS entries.
  TINT32 iOld = a_piOut[0];
  if (iOld > MAX_SHUFFLED_AREAS) iOld = MAX_SHUFFLED_AREAS;
  for (TINT32 i = 1; i <= iOld; i++) a_piOut[i] = 0;
  a_piOut[0] = 0;

  struct Entry
  {
    TINT32 m_iArea;
    TINT32 m_iWeight;
  };
  Entry aEntries[MAX_SHUFFLED_AREAS];
  TINT32 iCount = 0, iTotal = 0;
  for (TINT32 i = 0; i < m_iNumAreas && iCount < MAX_SHUFFLED_AREAS; i++)
  {
    aEntries[iCount++] = {i, 1};
    iTotal++;
  }
  if (iCount == 0) return TFALSE;

  TRandom& rRandom = InteriorNetworkQueriesGetRandom();
  while (iCount > 0)
  {
    // A weighted draw: the entry whose running sum first exceeds r is taken. With four entries of
    // weight 1, r = 2 is first exceeded by the sum 3, at entry 2.
    const TINT32 r = rRandom.GetInt(TUINT32(iTotal));
    TINT32 iSum = 0, iPick = iCount - 1;
    for (TINT32 i = 0; i < iCount; i++)
    {
      iSum += aEntries[i].m_iWeight;
      if (iSum > r)
      {
        iPick = i;
        break;
      }
    }
    a_piOut[0]++;
    a_piOut[a_piOut[0]] = aEntries[iPick].m_iArea;
    iTotal -= aEntries[iPick].m_iWeight;
    // Closes the gap, so the first iCount entries are those not yet drawn and their weights add up
    // to iTotal.
    for (TINT32 i = iPick; i + 1 < iCount; i++) aEntries[i] = aEntries[i + 1];
    iCount--;
  }
  return TTRUE;
}

void AInteriorNetwork::ResetVisibleAreaSearch()
{
  s_oVisible.EmptyLists();
}

// Searches outwards along the area links, one level per round, for a routable area whose centre
// lies in the given direction and at least the minimum distance away. Areas that fail the
// direction test are not expanded, so the search spreads only through those that pass it. Visited
// areas are not marked: an area can be queued again, and the depth and the number of entries bound
// the work.
TBOOL AInteriorNetwork::FindVisibleArea(const TVector4& a_rFrom, TFLOAT a_fMinDistance, const TVector4& a_rDirection, TFLOAT a_fMinDot, TVector4& a_rOut,
                                        TBOOL a_bAllowNearest, TINT32 a_iDepth) const
{
  if (m_iNumAreas <= 0) return TFALSE;
  const TINT32 iStart = GetAreaIndexAt2D(TVector2(a_rFrom.x, a_rFrom.z));
  if (iStart < 0) return TFALSE;
  VisibleSearch& rSearch = s_oVisible;
  if (!TVERIFY_MSG(rSearch.m_oOwner == std::this_thread::get_id(), "AInteriorNetwork: a visible-area search from another thread")) return TFALSE;
  if (!TVERIFY_MSG(!rSearch.m_bInUse, "AInteriorNetwork: a visible-area search inside another")) return TFALSE;
  // The entries are shared by all networks, so a second search would overwrite this one. The
  // function must not return between here and the reset below, or later searches would be refused.
  rSearch.m_bInUse = TTRUE;

  rSearch.EmptyLists();
  // Entry 0 is left out because it holds the start area.
  for (TINT32 i = 1; i < NUM_VISIBLE_ENTRIES; i++) rSearch.m_oFree.InsertTail(&rSearch.m_aEntries[i]);
  rSearch.m_aEntries[0].m_pArea = GetNode(iStart);
  rSearch.m_aLists[0].InsertTail(&rSearch.m_aEntries[0]);
  TINT32 iCurrent = 0;
  TINT32 iBest = -1;
  TFLOAT fBestDistance = 0.0f;
  TBOOL bFound = TFALSE;

  for (TINT32 iLevel = 0; iLevel < a_iDepth && !bFound; iLevel++)
  {
    TGenericDList& rCurrent = rSearch.m_aLists[iCurrent];
    TGenericDList& rOther = rSearch.m_aLists[1 - iCurrent];
    while (!rCurrent.IsEmpty() && !bFound)
    {
      VisibleEntry* pEntry = static_cast<VisibleEntry*>(rCurrent.Head());
      pEntry->Remove();
      const AInteriorArea* pArea = pEntry->m_pArea;
      for (TINT32 i = 0; i < pArea->GetNumLinks(); i++)
      {
        const TINT32 iNext = pArea->GetLink(i).m_iArea;
        const AInteriorArea* pNext = GetNode(iNext);
        if (!pNext || !pNext->IsRoutable()) continue;
        TVector4 vCentre;
        pNext->GetCentre(vCentre);
        // With y at zero, both distance and direction are horizontal. For a direction of unit
        // length the dot product is a cosine, so a minimum of 0.5 admits centres within 60 degrees
        // of it.
        TVector4 v(vCentre.x - a_rFrom.x, 0.0f, vCentre.z - a_rFrom.z, vCentre.w);
        const TFLOAT fDistance = v.NormaliseMag();
        if (!(TVector4::DotProduct3(a_rDirection, v) > a_fMinDot)) continue;
        if (fDistance >= a_fMinDistance)
        {
          a_rOut = vCentre;
          bFound = TTRUE;
          break;
        }
        // The fallback is the farthest centre that falls short of the minimum. With a minimum of
        // 10 and centres at 4 and 7, the one at 7 is kept.
        if (a_bAllowNearest && fDistance > fBestDistance)
        {
          iBest = iNext;
          fBestDistance = fDistance;
        }
        // With no entry free, the neighbour has still been tested as a result, but its own links
        // will not be followed.
        if (!rSearch.m_oFree.IsEmpty())
        {
          VisibleEntry* pFree = static_cast<VisibleEntry*>(rSearch.m_oFree.Head());
          pFree->Remove();
          pFree->m_pArea = pNext;
          rOther.InsertTail(pFree);
        }
      }
      rSearch.m_oFree.InsertTail(pEntry);
    }
    // Unless a result was found, the current list has been drained, so it can collect the next
    // level.
    iCurrent = 1 - iCurrent;
  }

  rSearch.EmptyLists();
  rSearch.m_bInUse = TFALSE;
  if (bFound) return TTRUE;
  if (a_bAllowNearest && iBest != -1)
  {
    GetNode(iBest)->GetCentre(a_rOut);
    return TTRUE;
  }
  return TFALSE;
}

// Goals

AInteriorGoal* AInteriorNetwork::GetGoal(const TPString8& a_rName) const
{
  const NameEntry* pEntry = FindEntry(m_pGoalNameLookup, a_rName);
  // The first goal of the name. An unknown name is logged and asserted on, and goal 0 is returned
  // in its place.
  if (pEntry) return GetGoalRecord(pEntry->m_piIndices[0]);
  TUtil::Log(TUtil::LogType_Error, "Couldn't find goal %s\n", a_rName.GetCString());
  TASSERT(TFALSE);
  return GetGoalRecord(0);
}

// Falls back to goal 0 without a report, so the result alone does not tell whether the name
// exists.
AInteriorGoal* AInteriorNetwork::FindGoal(const char* a_szName) const
{
  const NameEntry* pEntry = a_szName ? FindEntry(m_pGoalNameLookup, TPString8(a_szName)) : TNULL;
  return GetGoalRecord(pEntry ? pEntry->m_piIndices[0] : 0);
}

AInteriorGoal* AInteriorNetwork::FindExistingGoal(const char* a_szName) const
{
  // HasGoal is asked first because FindGoal would hide an unknown name behind goal 0.
  if (a_szName && HasGoal(TPString8(a_szName))) return FindGoal(a_szName);
  TMissingData::Report(TMissingData::NETWORK_GOAL, a_szName);
  return TNULL;
}

TBOOL AInteriorNetwork::HasGoal(const TPString8& a_rName) const
{
  return FindEntry(m_pGoalNameLookup, a_rName) != TNULL;
}

TINT32 AInteriorNetwork::GetGoalCount(const TPString8& a_rName) const
{
  const NameEntry* pEntry = FindEntry(m_pGoalNameLookup, a_rName);
  return pEntry ? pEntry->m_iCount : 0;
}

// The index counts among the goals that share the name, not among all goals of the network.
AInteriorGoal* AInteriorNetwork::GetGoalByIndex(const TPString8& a_rName, TINT32 a_iIndex) const
{
  const NameEntry* pEntry = FindEntry(m_pGoalNameLookup, a_rName);
  if (!pEntry || a_iIndex < 0 || a_iIndex >= pEntry->m_iCount) return TNULL;
  return GetGoalRecord(pEntry->m_piIndices[a_iIndex]);
}

TINT32 AInteriorNetwork::CountGoalsMatching(const char* a_szText) const
{
  if (!m_pGoalNameLookup || !a_szText) return 0;
  TINT32 iCount = 0;
  // Counts names rather than goals: a matching name shared by three goals adds one.
  for (t_NameLookup::Iterator it = m_pGoalNameLookup->Begin(); it != m_pGoalNameLookup->End(); ++it)
    if (T2String8::FindString(it->first.GetCString(), a_szText)) iCount++;
  return iCount;
}

AInteriorGoal* AInteriorNetwork::GetGoalInArea(const TPString8& a_rName, TINT32 a_iArea) const
{
  const NameEntry* pEntry = FindEntry(m_pGoalNameLookup, a_rName);
  if (!pEntry) return TNULL;
  // A negative area means that any area will do.
  if (a_iArea < 0) return GetGoalRecord(pEntry->m_piIndices[0]);
  for (TINT32 i = 0; i < pEntry->m_iCount; i++)
  {
    AInteriorGoal* pGoal = GetGoalRecord(pEntry->m_piIndices[i]);
    if (pGoal->GetAreaIndex() == a_iArea) return pGoal;
  }
  return TNULL;
}

AInteriorGoal* AInteriorNetwork::GetRandomGoal(const TPString8& a_rName) const
{
  const NameEntry* pEntry = FindEntry(m_pGoalNameLookup, a_rName);
  if (!pEntry) return TNULL;
  return GetGoalRecord(pEntry->m_piIndices[InteriorNetworkQueriesGetRandom().GetInt(TUINT32(pEntry->m_iCount))]);
}

AInteriorGoal* AInteriorNetwork::GetRandomFreeGoal(const TPString8& a_rName) const
{
  const NameEntry* pEntry = FindEntry(m_pGoalNameLookup, a_rName);
  if (pEntry)
  {
    AInteriorGoal* apFreeGoals[MAX_FREE_GOALS];
    TINT32 iCount = 0;
    for (TINT32 i = 0; i < pEntry->m_iCount && iCount < MAX_FREE_GOALS; i++)
    {
      AInteriorGoal* pGoal = GetGoalRecord(pEntry->m_piIndices[i]);
      TVector4 vPosition;
      pGoal->GetPosition(vPosition);
      // A goal is free when no occupant is within 0.3 of it in XZ. Gathering stops at
      // MAX_FREE_GOALS, so free goals later in a long entry are not drawn.
      if (!FindOccupantNear(vPosition, 0.3f)) apFreeGoals[iCount++] = pGoal;
    }
    if (iCount > 0) return apFreeGoals[InteriorNetworkQueriesGetRandom().GetInt(TUINT32(iCount))];
  }
  // Reached when no goal is free, which yields an occupied one, or when the name is unknown, which
  // yields null.
  return GetRandomGoal(a_rName);
}

TBOOL AInteriorNetwork::ClosestGoal(const NameEntry* a_pEntry, const TVector4& a_rFrom, TBOOL a_bFarthest, AInteriorGoal*& a_rpGoal) const
{
  a_rpGoal = TNULL;
  if (!a_pEntry) return TFALSE;
  TFLOAT fBest = 0.0f;
  for (TINT32 i = 0; i < a_pEntry->m_iCount; i++)
  {
    AInteriorGoal* pGoal = GetGoalRecord(a_pEntry->m_piIndices[i]);
    TVector4 vPosition;
    pGoal->GetPosition(vPosition);
    const TFLOAT fDistance = TVector4::Distance(vPosition, a_rFrom);
    // The first goal is taken unconditionally, so the starting value of fBest is never compared.
    // Ties keep the earlier goal: for the farthest of distances 5, 8 and 8, the second goal wins.
    if (a_rpGoal && !(a_bFarthest ? fDistance > fBest : fDistance < fBest)) continue;
    a_rpGoal = pGoal;
    fBest = fDistance;
  }
  return a_rpGoal != TNULL;
}

AInteriorGoal* AInteriorNetwork::GetFarthestGoal(const TPString8& a_rName, const TVector4& a_rFrom) const
{
  // Needs no initial value, because ClosestGoal sets it before anything else.
  AInteriorGoal* pGoal;
  if (ClosestGoal(FindEntry(m_pGoalNameLookup, a_rName), a_rFrom, TTRUE, pGoal)) return pGoal;
  return GetRandomGoal(a_rName);
}

AInteriorGoal* AInteriorNetwork::FindNearestGoalNamed(const char* a_szName, const TVector4& a_rFrom) const
{
  if (!a_szName) return TNULL;
  AInteriorGoal* pBest = TNULL;
  TFLOAT fBest = 0.0f;
  // Walks the name of each goal instead of the lookup, since the comparison ignores case. Going
  // backwards with a strict comparison, the higher index wins a tie.
  for (TINT32 i = m_iNumGoals - 1; i >= 0; i--)
  {
    if (m_pGoalNames[i].GetString8().CompareNoCase(a_szName, -1) != 0) continue;
    AInteriorGoal* pGoal = GetGoalRecord(i);
    TVector4 vPosition;
    pGoal->GetPosition(vPosition);
    const TFLOAT fDistance = TVector4::DistanceSq(vPosition, a_rFrom);
    if (pBest && !(fDistance < fBest)) continue;
    pBest = pGoal;
    fBest = fDistance;
  }
  return pBest;
}

// Differs from FindNearestGoalNamed only in falling back to goal 0 instead of null.
AInteriorGoal* AInteriorNetwork::GetNearestGoalNamed(const char* a_szName, const TVector4& a_rFrom) const
{
  AInteriorGoal* pGoal = FindNearestGoalNamed(a_szName, a_rFrom);
  return pGoal ? pGoal : GetGoalRecord(0);
}

AInteriorGoal* AInteriorNetwork::FindNearestGoalContaining(const char* a_szText, const TVector4& a_rFrom) const
{
  if (!m_pGoalNameLookup || !a_szText) return GetGoalRecord(0);
  AInteriorGoal* pBest = TNULL;
  TFLOAT fBest = 0.0f;
  for (t_NameLookup::Iterator it = m_pGoalNameLookup->Begin(); it != m_pGoalNameLookup->End(); ++it)
  {
    if (it->second.m_iCount <= 0 || it->first.GetString8().Find(a_szText, 0) < 0) continue;
    // The first goal of a matching name stands for the whole name; its other goals are not
    // measured, even if one is nearer.
    AInteriorGoal* pGoal = GetGoalRecord(it->second.m_piIndices[0]);
    TVector4 vPosition;
    pGoal->GetPosition(vPosition);
    const TFLOAT fDistance = TVector4::DistanceSq(vPosition, a_rFrom);
    if (pBest && !(fDistance < fBest)) continue;
    pBest = pGoal;
    fBest = fDistance;
  }
  return pBest ? pBest : GetGoalRecord(0);
}

TBOOL AInteriorNetwork::StartGoalInteraction(TINT32 a_iGoal, AUnit* a_pUnit) const
{
  if (a_iGoal < 0 || a_iGoal >= m_iNumGoals) return TFALSE;
  const TPString8& rInteraction = m_pGoalInteractionNames[a_iGoal];
  // A goal without an interaction counts as success, even for a null unit, so this test has to
  // precede the one on the unit.
  if (rInteraction.IsEmpty()) return TTRUE;
  AInteractionManager* pInteractions = AInteractionManager::GetSingleton();
  if (!pInteractions || !a_pUnit) return TFALSE;
  return pInteractions->AssignInteractionToUnits(&a_pUnit, 1, rInteraction, 0x15) != TNULL;
}

// Occupants

void AInteriorNetwork::RegisterUnit(AUnit* a_pUnit)
{
  AKinematicsObstruction* pObstruction = a_pUnit ? a_pUnit->GetKinematicsObstruction() : TNULL;
  // The list holds a unit's obstruction, at most once, and does not own it. A unit must be
  // unregistered before its obstruction goes away, because FindOccupantNear reads every entry.
  if (!pObstruction || m_oOccupants.Find(pObstruction) != m_oOccupants.End()) return;
  TASSERT(!m_oOccupants.IsFull());
  if (m_oOccupants.IsFull()) return;
  m_oOccupants.PushBack(pObstruction);
}

void AInteriorNetwork::UnregisterUnit(AUnit* a_pUnit)
{
  AKinematicsObstruction* pObstruction = a_pUnit ? a_pUnit->GetKinematicsObstruction() : TNULL;
  if (pObstruction) m_oOccupants.FindAndErase(pObstruction);
}

TBOOL AInteriorNetwork::HasUnit(AUnit* a_pUnit) const
{
  AKinematicsObstruction* pObstruction = a_pUnit ? a_pUnit->GetKinematicsObstruction() : TNULL;
  if (!pObstruction) return TFALSE;
  AKinematicsObstructionList& rOccupants = const_cast<AKinematicsObstructionList&>(m_oOccupants);
  return rOccupants.Find(pObstruction) != rOccupants.End();
}

AKinematicsObstruction* AInteriorNetwork::FindOccupantNear(const TVector4& a_rPoint, TFLOAT a_fRadius) const
{
  AKinematicsObstruction* pBest = TNULL;
  TFLOAT fBest = 0.0f;
  for (TINT32 i = 0; i < m_oOccupants.Size(); i++)
  {
    AKinematicsObstruction* pOccupant = m_oOccupants[i];
    const TFLOAT fDistance = TVector4::DistanceSqXZ(pOccupant->GetPosition(), a_rPoint);
    if (pBest && !(fDistance < fBest)) continue;
    pBest = pOccupant;
    fBest = fDistance;
  }
  // The nearest occupant is found first and the radius applied afterwards, both squared: a radius
  // of 0.3 becomes 0.09. An occupant exactly on the radius is outside.
  return pBest && fBest < a_fRadius * a_fRadius ? pBest : TNULL;
}

TINT32 AInteriorNetwork::GetAreasInRandomOrder(TINT32* a_piOut, TINT32 a_iMax) const
{
  // The limit is applied before the shuffle: with 10 areas and a limit of 4, the result is areas 0
  // to 3 in some order, not four picked from all ten.
  const TINT32 iCount = a_piOut ? TMath::Min(m_iNumAreas, a_iMax) : 0;
  for (TINT32 i = 0; i < iCount; i++) a_piOut[i] = i;
  TRandom& rRandom = InteriorNetworkQueriesGetRandom();
  for (TINT32 i = iCount - 1; i > 0; i--)
  {
    // Drawing from 0 to i, with i included, lets an element stay in place, which gives each order
    // the same chance.
    const TINT32 j = rRandom.GetInt(TUINT32(i + 1));
    const TINT32 iSwap = a_piOut[i];
    a_piOut[i] = a_piOut[j];
    a_piOut[j] = iSwap;
  }
  return iCount;
}
