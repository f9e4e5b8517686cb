/*
 * Draws interior networks, unit steering and terrain locators as debug shapes around the camera.
 * Render is the entry for each frame: it refills the height budget and runs the passes whose
 * switch is on, and an active editor brings in the network pass by itself. That pass gets its
 * corner heights from GetVertexHeight, which asks the editor, then the network's cache, then the
 * floor itself while the budget lasts, so a new network can fill in over several frames. Caches
 * are recognised by address, so they should be released when their network goes. The other passes
 * keep nothing between frames.
 */
#include "Debug/AWorldDebugDraw.h"

#include <cstring>

#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "Debug/ADebugStatsOverlay.h"
#include "GameInterface/Developer/AInteriorNetworkPlacementState.h"
#include "Math/TMatrix44.h"
#include "Plugins/PDebug/PDebugDraw.h"
#include "Terrain/ATerrainInterface.h"
#include "Terrain/ATerrainLocatorList.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AVisibleUnit.h"

using namespace Vorlen;

namespace AWorldDebugDrawSteps {

// A point lifted a little off its floor (world y grows downwards, so the
// lines show above the ground instead of under it).
TVector4 Lifted(TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fZ, TFLOAT a_fLift = AWorldDebugDraw::LIFT)
{
  return TVector4(a_fX, a_fY - a_fLift, a_fZ, 1.0f);
}

// The x-z distance from the point to the box (0 inside), squared.
TFLOAT BoxDistanceSqXZ(const AInteriorArea& a_rArea, const TVector4& a_rPoint)
{
  // Each axis counts only when the point lies outside the box on it. For a box from 0 to 10 on
  // both axes, the point (13, 14) gives 3 and 4, so 25. Callers compare with a squared radius and
  // need no root.
  TFLOAT fDX = 0.0f, fDZ = 0.0f;
  if (a_rPoint.x < a_rArea.m_fMinX) fDX = a_rArea.m_fMinX - a_rPoint.x;
  else if (a_rPoint.x > a_rArea.m_fMaxX) fDX = a_rPoint.x - a_rArea.m_fMaxX;
  if (a_rPoint.z < a_rArea.m_fMinZ) fDZ = a_rArea.m_fMinZ - a_rPoint.z;
  else if (a_rPoint.z > a_rArea.m_fMaxZ) fDZ = a_rPoint.z - a_rArea.m_fMaxZ;
  return fDX * fDX + fDZ * fDZ;
}

// A path point at its own height when within 5 of the reference's, else at
// the reference's height.
TVector4 SnapHeight(const TVector4& a_rPoint, const TVector4& a_rReference)
{
  // Takes the lift off the path point because the reference is already lifted. With a reference at
  // 9.95, a point at 10 gives 9.95 and is kept, while one at 20 is 10 away and takes the
  // reference's height.
  const TFLOAT fY = a_rPoint.y - AWorldDebugDraw::LIFT;
  const TFLOAT fDelta = fY - a_rReference.y;
  return TVector4(a_rPoint.x, (fDelta <= 5.0f && fDelta >= -5.0f) ? fY : a_rReference.y, a_rPoint.z, 1.0f);
}

// The highlights the editor asks for on its own network.
struct Highlights
{
  TINT32 iSelectedArea = -1;
  TINT32 iHoverArea = -1;
  TBOOL bCost = TFALSE;
};

// Without an editor the defaults remain. Areas count from 0, so the -1 entries match none of them.
Highlights GetHighlights(AInteriorNetworkPlacementState* a_pEditor)
{
  Highlights oHighlights;
  if (!a_pEditor) return oHighlights;
  oHighlights.iSelectedArea = a_pEditor->GetSelectedArea();
  // A selected corner highlights the area it belongs to.
  if (a_pEditor->GetSelection().m_iKind == AInteriorNetworkPlacementState::ITEM_CORNER) oHighlights.iSelectedArea = a_pEditor->GetSelection().m_iArea;
  oHighlights.iHoverArea = a_pEditor->GetHoverArea();
  oHighlights.bCost = a_pEditor->IsCostHighlight();
  return oHighlights;
}

// The highlight colour of an area, 0 for none.
TUINT32 GetAreaHighlight(const Highlights& a_rHighlights, TINT32 a_iArea, TFLOAT a_fCost)
{
  // The order sets the priority: selection, then hover, then cost. 0 can stand for "none" because
  // the real colours all have full alpha.
  if (a_iArea == a_rHighlights.iSelectedArea) return AWorldDebugDraw::COLOUR_WHITE;
  if (a_iArea == a_rHighlights.iHoverArea) return AWorldDebugDraw::COLOUR_HOVER;
  if (a_rHighlights.bCost) return AWorldDebugDraw::GetCostColour(a_fCost);
  return 0;
}

}  // namespace AWorldDebugDrawSteps

using namespace AWorldDebugDrawSteps;

// Labels

void AWorldDebugDrawLabels::Insert(TFLOAT a_fDistanceSq, TINT32 a_iIndex)
{
  // Walks up from the end past the farther entries. An equal distance stops the walk, so the
  // earlier entry stays in front.
  TINT32 iSlot = m_iCount;
  while (iSlot > 0 && m_afDistanceSq[iSlot - 1] > a_fDistanceSq) iSlot--;
  // Reached when the list is full and the new entry is no nearer than the last one.
  if (iSlot >= MAX_LABELS) return;
  // A full list loses its last entry: with 6 entries and slot 2, entries 2 to 4 move to 3 to 5 and
  // the old 5 is overwritten. Otherwise the list grows by one.
  const TINT32 iLast = m_iCount < MAX_LABELS ? m_iCount : MAX_LABELS - 1;
  for (TINT32 i = iLast; i > iSlot; i--)
  {
    m_afDistanceSq[i] = m_afDistanceSq[i - 1];
    m_aiIndices[i] = m_aiIndices[i - 1];
  }
  m_afDistanceSq[iSlot] = a_fDistanceSq;
  m_aiIndices[iSlot] = a_iIndex;
  if (m_iCount < MAX_LABELS) m_iCount++;
}

TBOOL AWorldDebugDrawLabels::IsCandidate(const TVector4& a_rCamera, const TVector4& a_rForward, const TVector4& a_rPoint, TFLOAT& a_rDistanceSq)
{
  TVector4 vTo = a_rPoint - a_rCamera;
  a_rDistanceSq = vTo.MagnitudeSq();
  // The lower limit also keeps the division below away from zero. The squared distance is written
  // even when the point is rejected.
  if (a_rDistanceSq > AWorldDebugDraw::LABEL_RANGE * AWorldDebugDraw::LABEL_RANGE || a_rDistanceSq < 0.0001f) return TFALSE;
  // This is the cosine of the angle only if the forward vector has unit length. The limit of 0.9
  // is about 26 degrees to each side.
  const TFLOAT fCosine = (vTo.x * a_rForward.x + vTo.y * a_rForward.y + vTo.z * a_rForward.z) / TMath::Sqrt(a_rDistanceSq);
  return fCosine >= AWorldDebugDraw::LABEL_COSINE;
}

// Life

AWorldDebugDraw::AWorldDebugDraw() : m_pEditor(TNULL), m_iNumCaches(0), m_iHeightBudget(0)
{
  for (TBOOL& rSwitch : m_abSwitches) rSwitch = TFALSE;
  // Zeroed slots have null arrays, the state FreeHeightCache also leaves behind.
  memset(m_aCaches, 0, sizeof(m_aCaches));
}

AWorldDebugDraw::~AWorldDebugDraw()
{
  ReleaseHeightCaches(TNULL);
}

TBOOL AWorldDebugDraw::IsAnySwitchOn() const
{
  return m_abSwitches[SWITCH_NETWORKS] || m_abSwitches[SWITCH_STEERING] || m_abSwitches[SWITCH_LOCATORS];
}

AInteriorNetworkPlacementState* AWorldDebugDraw::GetActiveEditor() const
{
  // An editor without a network counts as inactive, so callers may use GetNetwork on the result
  // without a null check.
  return m_pEditor && m_pEditor->GetNetwork() ? m_pEditor : TNULL;
}

void AWorldDebugDraw::Render()
{
  AInteriorNetworkPlacementState* pEditor = GetActiveEditor();
  if (!IsAnySwitchOn() && !pEditor) return;
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACamera* pCamera = pCameras ? pCameras->GetCurrentCamera() : TNULL;
  if (!pCamera || !PDebugDraw_IsInitialised()) return;
  // The budget is shared by all the networks drawn in this call.
  m_iHeightBudget = HEIGHT_BUDGET;
  const TVector4 vCamera = pCamera->GetMatrix().GetTranslation();
  if (m_abSwitches[SWITCH_NETWORKS] || pEditor) RenderNetworks(vCamera);
  if (m_abSwitches[SWITCH_STEERING]) RenderSteering(vCamera);
  // Bone snapping in the editor shows the locators even with their switch off.
  if (m_abSwitches[SWITCH_LOCATORS] || (pEditor && pEditor->IsBoneSnap())) RenderLocators(pCamera);
}

// Networks

void AWorldDebugDraw::RenderNetworks(const TVector4& a_rCamera)
{
  AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton();
  if (!pNetworks) return;
  // An active editor replaces the normal view: only its network is drawn, at its own distance,
  // even when the networks switch is on.
  if (AInteriorNetworkPlacementState* pEditor = GetActiveEditor())
  {
    RenderNetwork(pEditor->GetNetwork(), a_rCamera, pEditor->GetDrawDistance());
    return;
  }
  for (AInteriorNetwork* pNetwork = pNetworks->GetFirstNetwork(); pNetwork; pNetwork = pNetworks->GetNextNetwork(pNetwork))
    RenderNetwork(pNetwork, a_rCamera, NETWORK_RANGE);
}

void AWorldDebugDraw::RenderNetwork(AInteriorNetwork* a_pNetwork, const TVector4& a_rCentre, TFLOAT a_fRadius)
{
  AWorldDebugDrawHeightCache* pCache = GetHeightCache(a_pNetwork);
  if (!pCache) return;
  AInteriorNetworkPlacementState* pEditor = GetActiveEditor();
  const TBOOL bEdited = pEditor && pEditor->GetNetwork() == a_pNetwork;
  const Highlights oHighlights = GetHighlights(bEdited ? pEditor : TNULL);
  for (TINT32 a = 0; a < a_pNetwork->GetNumAreas(); a++)
  {
    const AInteriorArea* pArea = a_pNetwork->GetNode(a);
    // Measured to the area's bounding box, so a large area is drawn while the centre is inside it,
    // however far its corners are.
    if (!pArea || BoxDistanceSqXZ(*pArea, a_rCentre) > a_fRadius * a_fRadius) continue;
    const TUINT32 uiHighlight = GetAreaHighlight(oHighlights, a, pArea->m_fCostFactor);
    const TUINT32 uiColour = uiHighlight ? uiHighlight : COLOUR_CYAN;
    const TINT32 iCorners = pArea->m_iNumCorners;
    TFLOAT fFirst = 0.0f;
    // Every triangle of the fill shares corner 0. Without its height there is no fill this frame,
    // but the outline below is still tried.
    if (iCorners >= 3 && GetVertexHeight(a_pNetwork, pCache, a, 0, fFirst))
    {
      // Keeps the colour and replaces its alpha: 0xFF00FFFF becomes 0x3000FFFF.
      const TUINT32 uiFill = (uiColour & 0x00FFFFFF) | 0x30000000;
      const AInteriorAreaEdge& rFirst = pArea->GetEdge(0);
      // A fan round corner 0: five corners give the triangles 0-1-2, 0-2-3 and 0-3-4.
      for (TINT32 j = 1; j + 1 < iCorners; j++)
      {
        TFLOAT fB, fC;
        // Only the triangle with an unknown height is left out. Known heights cost no budget, so
        // later frames get further.
        if (!GetVertexHeight(a_pNetwork, pCache, a, j, fB) || !GetVertexHeight(a_pNetwork, pCache, a, j + 1, fC)) continue;
        const AInteriorAreaEdge& rB = pArea->GetEdge(j);
        const AInteriorAreaEdge& rC = pArea->GetEdge(j + 1);
        PDebugDraw_AddTriangle(Lifted(rFirst.m_fX, fFirst, rFirst.m_fZ), Lifted(rB.m_fX, fB, rB.m_fZ), Lifted(rC.m_fX, fC, rC.m_fZ), uiFill, 0);
      }
    }
    for (TINT32 k = 0; k < iCorners; k++)
    {
      const AInteriorAreaEdge& rFrom = pArea->GetEdge(k);
      // The remainder closes the outline: with four corners, edge 3 runs back to corner 0.
      const AInteriorAreaEdge& rTo = pArea->GetEdge((k + 1) % iCorners);
      TFLOAT fFrom, fTo;
      if (!GetVertexHeight(a_pNetwork, pCache, a, k, fFrom) || !GetVertexHeight(a_pNetwork, pCache, a, (k + 1) % iCorners, fTo)) continue;
      const TVector4 vFrom = Lifted(rFrom.m_fX, fFrom, rFrom.m_fZ), vTo = Lifted(rTo.m_fX, fTo, rTo.m_fZ);
      const TBOOL bWall = rFrom.IsWall();
      // A highlight hides the difference between walls and portals in the line colour. The normals
      // below are still drawn for walls only.
      AddLine(vFrom, vTo, uiHighlight ? uiHighlight : (bWall ? COLOUR_CYAN : COLOUR_PORTAL));
      if (!bWall) continue;
      const TVector4 vMiddle((vFrom.x + vTo.x) * 0.5f, (vFrom.y + vTo.y) * 0.5f, (vFrom.z + vTo.z) * 0.5f, 1.0f);
      AddArrowLine(vMiddle, TVector4(vMiddle.x + rFrom.m_fNormalX * 0.75f, vMiddle.y, vMiddle.z + rFrom.m_fNormalZ * 0.75f, 1.0f), COLOUR_GREEN);
      if (rFrom.m_fCornerNormalX != 0.0f || rFrom.m_fCornerNormalZ != 0.0f)
        AddLine(vFrom, TVector4(vFrom.x + rFrom.m_fCornerNormalX * 0.4f, vFrom.y, vFrom.z + rFrom.m_fCornerNormalZ * 0.4f, 1.0f), COLOUR_GREEN);
    }
  }
  RenderNetworkGoals(a_pNetwork, a_rCentre, a_fRadius, bEdited);
  // bEdited is true only with an active editor, so pEditor needs no test of its own here.
  if (bEdited && pEditor->GetSelection().m_iKind == AInteriorNetworkPlacementState::ITEM_CORNER)
  {
    const TVector4 vPoint = pEditor->GetSelectionPosition();
    AddLine(vPoint, TVector4(vPoint.x, vPoint.y - 2.0f, vPoint.z, 1.0f), COLOUR_WHITE);
    AddCross(vPoint, 0.3f, COLOUR_WHITE);
  }
}

void AWorldDebugDraw::RenderNetworkGoals(AInteriorNetwork* a_pNetwork, const TVector4& a_rCentre, TFLOAT a_fRadius, TBOOL a_bEdited)
{
  const AInteriorNetworkPlacementState* pEditor = a_bEdited ? m_pEditor : TNULL;
  for (TINT32 g = 0; g < a_pNetwork->GetNumGoals(); g++)
  {
    AInteriorGoal* pGoal = a_pNetwork->GetGoalRecord(g);
    if (!pGoal) continue;
    // Tested on the record's own x and z, so the position is fetched only for goals in range.
    const TFLOAT fDX = pGoal->m_fX - a_rCentre.x, fDZ = pGoal->m_fZ - a_rCentre.z;
    if (fDX * fDX + fDZ * fDZ > a_fRadius * a_fRadius) continue;
    TVector4 vPosition;
    pGoal->GetPosition(vPosition);
    vPosition = Lifted(vPosition.x, vPosition.y, vPosition.z);
    TUINT32 uiColour = COLOUR_GREEN;
    if (pEditor)
    {
      const AInteriorNetworkPlacementState::Item oGoal = AInteriorNetworkPlacementState::Item::Goal(g);
      if (pEditor->GetSelection() == oGoal) uiColour = COLOUR_WHITE;
      else if (pEditor->GetHover().m_iKind == AInteriorNetworkPlacementState::ITEM_GOAL && pEditor->GetHover().m_iIndex == g) uiColour = COLOUR_HOVER;
    }
    AddLine(vPosition, TVector4(vPosition.x, vPosition.y - 1.5f, vPosition.z, 1.0f), uiColour);
    const TVector4& rFacing = pGoal->GetFacing();
    // A zero facing has no direction to normalise. The goal keeps its upright line and gets no
    // arrow.
    if (rFacing.x == 0.0f && rFacing.z == 0.0f) continue;
    TVector4 vFacing(rFacing.x, 0.0f, rFacing.z, 0.0f);
    vFacing.Normalise();
    PDebugDraw_AddArrow(vPosition, vFacing, 1.0f, uiColour, 1);
  }
}

// Heights

void AWorldDebugDraw::FreeHeightCache(AWorldDebugDrawHeightCache& a_rCache)
{
  delete[] a_rCache.m_pfHeights;
  delete[] a_rCache.m_piOffsets;
  // Clears the pointers too, so that freeing the slot again deletes only null, which does nothing.
  memset(&a_rCache, 0, sizeof(a_rCache));
}

void AWorldDebugDraw::ReleaseHeightCaches(AInteriorNetwork* a_pNetwork)
{
  // Runs backwards because the last cache fills the gap, and that one has already been looked at.
  // Removing B from A, B, C moves C to slot 1 and leaves a count of 2.
  for (TINT32 i = m_iNumCaches - 1; i >= 0; i--)
  {
    if (a_pNetwork && m_aCaches[i].m_pNetwork != a_pNetwork) continue;
    FreeHeightCache(m_aCaches[i]);
    m_iNumCaches--;
    if (i != m_iNumCaches)
    {
      m_aCaches[i] = m_aCaches[m_iNumCaches];
      // The arrays now belong to slot i. The old slot is cleared without deleting them, or both
      // slots would own the same memory.
      memset(&m_aCaches[m_iNumCaches], 0, sizeof(AWorldDebugDrawHeightCache));
    }
  }
}

// The returned pointer holds only until caches are next released or evicted, since that can move
// another network's cache into the slot.
AWorldDebugDrawHeightCache* AWorldDebugDraw::GetHeightCache(AInteriorNetwork* a_pNetwork)
{
  if (!a_pNetwork) return TNULL;
  for (TINT32 i = 0; i < m_iNumCaches; i++)
  {
    AWorldDebugDrawHeightCache& rCache = m_aCaches[i];
    if (rCache.m_pNetwork != a_pNetwork) continue;
    // A different data pointer or area count means the offsets no longer fit, so the cache is
    // dropped and built again below.
    if (rCache.m_pData == a_pNetwork->GetINetwork() && rCache.m_iNumAreas == a_pNetwork->GetNumAreas()) return &rCache;
    ReleaseHeightCaches(a_pNetwork);
    break;
  }
  // Slot 0 goes and the cache from slot 15 moves into it, which leaves slot 15 for the new one.
  if (m_iNumCaches >= MAX_HEIGHT_CACHES) ReleaseHeightCaches(m_aCaches[0].m_pNetwork);
  AWorldDebugDrawHeightCache& rCache = m_aCaches[m_iNumCaches++];
  BuildHeightCache(rCache, a_pNetwork);
  return &rCache;
}

void AWorldDebugDraw::BuildHeightCache(AWorldDebugDrawHeightCache& a_rCache, AInteriorNetwork* a_pNetwork)
{
  const TINT32 iAreas = a_pNetwork->GetNumAreas();
  a_rCache.m_pNetwork = a_pNetwork;
  a_rCache.m_pData = a_pNetwork->GetINetwork();
  a_rCache.m_iNumAreas = iAreas;
  a_rCache.m_piOffsets = new TINT32[iAreas > 0 ? iAreas : 1];
  TINT32 iTotal = 0;
  for (TINT32 a = 0; a < iAreas; a++)
  {
    // Running total of the corners: areas with 4, 3 and 5 corners start at 0, 4 and 7, so corner 2
    // of area 1 is entry 6.
    a_rCache.m_piOffsets[a] = iTotal;
    iTotal += a_pNetwork->GetNode(a)->m_iNumCorners;
  }
  if (iTotal < 1) iTotal = 1;
  a_rCache.m_pfHeights = new TFLOAT[iTotal];
  // Only marks the entries as unknown. The floor queries wait until GetVertexHeight asks for a
  // corner.
  for (TINT32 i = 0; i < iTotal; i++) a_rCache.m_pfHeights[i] = AWorldDebugDrawHeightCache::UNKNOWN;
}

// False means the height is not known yet and a_rHeight is untouched, so callers have to skip
// whatever needs it.
TBOOL AWorldDebugDraw::GetVertexHeight(AInteriorNetwork* a_pNetwork, AWorldDebugDrawHeightCache* a_pCache, TINT32 a_iArea, TINT32 a_iVertex,
                                       TFLOAT& a_rHeight)
{
  AInteriorNetworkPlacementState* pEditor = GetActiveEditor();
  // The edited network neither reads nor fills its cache and uses no budget.
  if (pEditor && pEditor->GetNetwork() == a_pNetwork)
  {
    a_rHeight = pEditor->GetVertexHeight(a_iArea, a_iVertex);
    return TTRUE;
  }
  // A reference into the cache, so the assignment further down stores the result for later frames.
  TFLOAT& rEntry = a_pCache->m_pfHeights[a_pCache->m_piOffsets[a_iArea] + a_iVertex];
  if (rEntry != AWorldDebugDrawHeightCache::UNKNOWN)
  {
    a_rHeight = rEntry;
    return TTRUE;
  }
  // With 300 unknown corners in view, 256 are computed in the first frame and the other 44 in the
  // next.
  if (m_iHeightBudget <= 0) return TFALSE;
  m_iHeightBudget--;
  const AInteriorAreaEdge& rCorner = a_pNetwork->GetNode(a_iArea)->GetEdge(a_iVertex);
  // The query works on this point in place: y goes in as 0 and is read back as the floor height.
  TVector4 vPoint(rCorner.m_fX, 0.0f, rCorner.m_fZ, 1.0f);
  a_pNetwork->GetFloorHeight(a_iArea, vPoint, 0);
  rEntry = vPoint.y;
  a_rHeight = vPoint.y;
  return TTRUE;
}

// Steering

ASteer* AWorldDebugDraw::GetShownSteer(AUnit* a_pUnit, TVector4& a_rPosition)
{
  ASteer* pSteer = a_pUnit->GetSteer();
  if (a_pUnit->IsMarkedForDeletion() || !pSteer) return TNULL;
  // Only an AVisibleUnit can be hidden. Other units skip this test, and the IsA check has to come
  // before the cast.
  if (a_pUnit->IsA(&TGetClass(AVisibleUnit)) && !static_cast<AVisibleUnit*>(a_pUnit)->IsVisible()) return TNULL;
  pSteer->GetPosition(a_rPosition);
  return pSteer;
}

void AWorldDebugDraw::RenderSteering(const TVector4& a_rCamera)
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  if (!pUnits) return;
  AUnitManager::UnitList& rList = pUnits->GetUnitList();
  for (AUnit* pUnit = rList.Begin(); pUnit != rList.End(); pUnit = pUnit->Next())
  {
    TVector4 vPosition;
    ASteer* pSteer = GetShownSteer(pUnit, vPosition);
    if (!pSteer || TVector4::DistanceSq(vPosition, a_rCamera) > UNIT_RANGE * UNIT_RANGE) continue;
    const TVector4 vAt = Lifted(vPosition.x, vPosition.y, vPosition.z);
    const TFLOAT fRadius = pSteer->GetRadius();
    if (fRadius > 0.0f)
    {
      TMatrix44 oPlacement = TMatrix44::IDENTITY;
      oPlacement.SetTranslation(vAt);
      PDebugDraw_AddCylinder(oPlacement, fRadius, 0.05f, COLOUR_RED_FILL, COLOUR_RED, TTRUE);
    }
    TVector4 vFacing;
    pSteer->GetFacing(vFacing);
    if (vFacing.x != 0.0f || vFacing.z != 0.0f)
    {
      TVector4 vHeading(vFacing.x, 0.0f, vFacing.z, 0.0f);
      vHeading.Normalise();
      // vAt is lifted already, so the arrow lies 0.55 above the unit's position. Its length is the
      // diameter but at least 1: a radius of 0.3 gives 1, one of 0.8 gives 1.6.
      PDebugDraw_AddArrow(Lifted(vAt.x, vAt.y, vAt.z, 0.5f), vHeading, fRadius * 2.0f > 1.0f ? fRadius * 2.0f : 1.0f, COLOUR_RED, 1);
    }
    // The path is read from AInteriorSteer, so other steers end with their radius and heading.
    if (!pSteer->IsA(&TGetClass(AInteriorSteer))) continue;
    AInteriorSteer* pInterior = static_cast<AInteriorSteer*>(pSteer);
    const AInteriorNetworkPath& rPath = pInterior->GetPathState().m_oPath;
    if (rPath.IsEmpty() || rPath.HasSearchFailed() || pInterior->GetSteerMode() == AInteriorSteer::MODE_STILL) continue;
    // 0.04 is 0.2 squared: a unit this close to its destination has no path worth showing.
    if (TVector4::DistanceSq(rPath.m_vDestination, vPosition) < 0.04f) continue;
    const TVector4 vNext = SnapHeight(rPath.m_vWaypoint, vAt), vEnd = SnapHeight(rPath.m_vDestination, vAt);
    // The first line leads to the current waypoint. The second goes straight from there to the
    // destination.
    AddLine(vAt, vNext, COLOUR_MAGENTA);
    AddLine(vNext, vEnd, COLOUR_PORTAL);
    if (rPath.m_vFacing.x != 0.0f || rPath.m_vFacing.z != 0.0f)
      AddArrowLine(vEnd, TVector4(vEnd.x + rPath.m_vFacing.x, vEnd.y, vEnd.z + rPath.m_vFacing.z, 1.0f), COLOUR_PORTAL);
  }
}

// Locators

void AWorldDebugDraw::RenderLocators(const ACamera* a_pCamera)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  ATerrainLocatorList* pList = pTerrain ? pTerrain->GetLocatorList() : TNULL;
  if (!pList || !pList->HasLocators()) return;
  TMatrix44 oPlacement;
  // Locator positions are relative to the list's transform, so each one goes through this matrix
  // before it is compared with the camera.
  pList->GetTransform().GetLocalMatrixImp(oPlacement);
  const TMatrix44& rCamera = a_pCamera->GetMatrix();
  const TVector4 vCamera = rCamera.GetTranslation();
  TVector4 vForward = rCamera.AsBasisVector4(2);
  // w is cleared so that it cannot affect the length. IsCandidate needs the unit vector.
  vForward.w = 0.0f;
  vForward.Normalise();

  // Labels are only collected in this loop, because the nearest six are not known until every
  // locator has been seen.
  AWorldDebugDrawLabels oLabels;
  const TVector4 vSize(0.25f, 0.25f, 0.25f, 0.0f);
  for (TINT32 i = 0; i < pList->GetNumLocators(); i++)
  {
    const ATerrainLocator* pLocator = pList->GetLocator(i);
    if (!pLocator) continue;
    TVector3 vWorld3;
    TMatrix44::TransformVector(vWorld3, oPlacement, pLocator->m_vPosition);
    const TVector4 vWorld(vWorld3.x, vWorld3.y, vWorld3.z, 1.0f);
    if (TVector4::DistanceSq(vWorld, vCamera) > LOCATOR_RANGE * LOCATOR_RANGE) continue;
    TMatrix44 oBox = TMatrix44::IDENTITY;
    oBox.SetTranslation(vWorld);
    PDebugDraw_AddBox(oBox, vSize, 0, COLOUR_LOCATOR, TTRUE);
    AddLine(vWorld, TVector4(vWorld.x, vWorld.y - 0.5f, vWorld.z, 1.0f), COLOUR_LOCATOR);
    TFLOAT fDistanceSq;
    if (AWorldDebugDrawLabels::IsCandidate(vCamera, vForward, vWorld, fDistanceSq)) oLabels.Insert(fDistanceSq, i);
  }

  ADebugStatsOverlay* pOverlay = ADebugStatsOverlay::GetSingleton();
  // Only the names need the overlay. The boxes and lines are queued by now.
  if (!pOverlay) return;
  for (TINT32 i = 0; i < oLabels.GetCount(); i++)
  {
    // Only locators that passed the null test above were inserted, so GetLocator is used without
    // another one.
    const TINT32 iLocator = oLabels.GetIndex(i);
    TVector3 vWorld3;
    TMatrix44::TransformVector(vWorld3, oPlacement, pList->GetLocator(iLocator)->m_vPosition);
    const char* szName = pList->GetLocatorName(iLocator);
    // The name sits 0.6 above the locator, just over the top of its 0.5 line.
    pOverlay->PrintAtWorld(a_pCamera, TVector4(vWorld3.x, vWorld3.y - 0.6f, vWorld3.z, 1.0f), szName ? szName : "", COLOUR_LABEL);
  }
}

// Helpers

TUINT32 AWorldDebugDraw::GetCostColour(TFLOAT a_fCost)
{
  // Maps costs 1 to 4 onto 0 to 1: a cost of 2.5 gives 0.5, so red and green are both 127 and the
  // colour is 0xFF7F7F00.
  TFLOAT t = (a_fCost - 1.0f) / 3.0f;
  // Written as a negated test so that a NaN also ends up as 0.
  if (!(t > 0.0f)) t = 0.0f;
  if (t > 1.0f) t = 1.0f;
  const TUINT32 uiRed = TUINT32(t * 255.0f), uiGreen = TUINT32((1.0f - t) * 255.0f);
  return 0xFF000000u | (uiRed << 16) | (uiGreen << 8);
}

void AWorldDebugDraw::AddLine(const TVector4& a_rFrom, const TVector4& a_rTo, TUINT32 a_uiColour)
{
  PDebugDraw_AddLine(a_rFrom, a_rTo, a_uiColour);
}

void AWorldDebugDraw::AddArrowLine(const TVector4& a_rFrom, const TVector4& a_rTo, TUINT32 a_uiColour)
{
  AddLine(a_rFrom, a_rTo, a_uiColour);
  const TFLOAT fBackX = a_rFrom.x - a_rTo.x, fBackZ = a_rFrom.z - a_rTo.z;
  const TFLOAT fLength = TMath::Sqrt(fBackX * fBackX + fBackZ * fBackZ);
  // A vertical or very short line has no direction in the x-z plane, so it stays without a head.
  if (fLength < 0.001f) return;
  // The strokes take 30% of the line's length up to 0.3: a length of 0.5 gives 0.15, a length of 2
  // gives 0.3.
  const TFLOAT fStroke = 0.3f * fLength < 0.3f ? 0.3f * fLength : 0.3f;
  const TFLOAT fX = fBackX / fLength * fStroke, fZ = fBackZ / fLength * fStroke;
  // Cosine and sine of 30 degrees, the angle between each stroke and the line.
  const TFLOAT fCos = 0.866f, fSin = 0.5f;
  for (const TFLOAT fSign : {1.0f, -1.0f})
  {
    // Turns the backward vector about the vertical axis. The sign changes only the sine terms,
    // which mirrors the second stroke.
    const TFLOAT fTurnedX = fX * fCos - fSign * fZ * fSin, fTurnedZ = fSign * fX * fSin + fZ * fCos;
    AddLine(a_rTo, TVector4(a_rTo.x + fTurnedX, a_rTo.y, a_rTo.z + fTurnedZ, 1.0f), a_uiColour);
  }
}

// The size is half a stroke: 0.3 draws a cross 0.6 wide, flat in the x-z plane.
void AWorldDebugDraw::AddCross(const TVector4& a_rCentre, TFLOAT a_fSize, TUINT32 a_uiColour)
{
  AddLine(TVector4(a_rCentre.x - a_fSize, a_rCentre.y, a_rCentre.z, 1.0f), TVector4(a_rCentre.x + a_fSize, a_rCentre.y, a_rCentre.z, 1.0f), a_uiColour);
  AddLine(TVector4(a_rCentre.x, a_rCentre.y, a_rCentre.z - a_fSize, 1.0f), TVector4(a_rCentre.x, a_rCentre.y, a_rCentre.z + a_fSize, 1.0f), a_uiColour);
}
