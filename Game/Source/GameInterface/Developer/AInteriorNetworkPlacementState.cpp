/*
 * Edits an interior network in place: its area corners, area costs and goals. EditNetwork picks
 * the network and resets the selection, the history and the height cache. The button methods then
 * turn a press into a selection and a long hold into a drag, which runs through MoveItem and, for
 * corners, MoveCorners and the rebuild methods that keep bounds and normals in step. Items are
 * named by area and index, so a change to the corner numbering has to drop the stored ones. Save
 * writes the result as text.
 */
#include "GameInterface/Developer/AInteriorNetworkPlacementState.h"

#include <cmath>
#include <cstdlib>

#include "Debug/AWorldDebugDraw.h"
#include "Math/TMatrix44.h"
#include "Plugins/PDebug/crExecutor.h"
#include "TGUI/TGUIWidget.h"
#include "Terrain/ATerrainInterface.h"
#include "Terrain/ATerrainLocatorList.h"
#include "UnitMovement/PathfindingNetworks/AInteriorArea.h"
#include "UnitMovement/PathfindingNetworks/AInteriorGoal.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "Vorlen/TUtil.h"
#include "Win32/Win32RegularFile.h"

using namespace Vorlen;

TDEFINE_CLASS(AInteriorNetworkPlacementState, AGameState, 0, 1)

TString8 AInteriorNetworkPlacementState::ms_strSavePath;

const char* const AInteriorNetworkPlacementState::ms_apFacingTexts[NUM_FACINGS] = {"Facing: POSX", "Facing: POSZ", "Facing: NEGX", "Facing: NEGZ"};
// One quarter turn per row, in the same order as the texts above; CycleGoalFacing steps through
// them by index.
const TFLOAT AInteriorNetworkPlacementState::ms_afFacings[NUM_FACINGS][2] = {{1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}, {0.0f, -1.0f}};

namespace {

// Areas hold their own copies of a shared corner, so the editor recognises a common point by its
// place. Both axes must differ by less than SAME_PLACE, which makes the test a square and not a
// circle.
TBOOL NetworkEditSamePlace(TFLOAT a_fX0, TFLOAT a_fZ0, TFLOAT a_fX1, TFLOAT a_fZ1)
{
  return std::fabs(a_fX0 - a_fX1) < AInteriorNetworkPlacementState::SAME_PLACE && std::fabs(a_fZ0 - a_fZ1) < AInteriorNetworkPlacementState::SAME_PLACE;
}

const char* NetworkEditName(const TPString8& a_rName)
{
  return a_rName.IsEmpty() ? "" : a_rName.GetCString();
}

}  // namespace

AInteriorNetworkPlacementState::AInteriorNetworkPlacementState()
{
  SetInputMapIfKnown("AInteriorNetworkPlacementState");
}

AInteriorNetworkPlacementState::~AInteriorNetworkPlacementState()
{
  AWorldDebugDraw* pDebugDraw = AWorldDebugDraw::GetSingleton();
  // Only its own registration is cleared, so an editor set since then stays.
  if (pDebugDraw && pDebugDraw->GetEditor() == this) pDebugDraw->SetEditor(TNULL);
  delete[] m_pfCornerHeights;
  delete[] m_piCornerHeightBase;
}

// Null without a network or for an index out of range, so callers can pass -1 for "no area".
AInteriorArea* AInteriorNetworkPlacementState::GetArea(TINT32 a_iArea) const
{
  return m_pNetwork && m_pNetwork->IsValidArea(a_iArea) ? m_pNetwork->GetNode(a_iArea) : TNULL;
}

void AInteriorNetworkPlacementState::ClearHistory()
{
  // Entries name corners by index and place, which mean nothing after a deletion or in another
  // network.
  m_iNumUndo = 0;
  m_iRedoDepth = 0;
}

// Lays the corner heights of all areas end to end, with the start of each area in
// m_piCornerHeightBase. Areas with 4, 3 and 5 corners start at 0, 4 and 7 and need 12 entries. The
// heights begin as unknown and are filled in by GetCornerHeight.
void AInteriorNetworkPlacementState::RebuildHeightCache()
{
  delete[] m_pfCornerHeights;
  delete[] m_piCornerHeightBase;
  m_pfCornerHeights = TNULL;
  m_piCornerHeightBase = TNULL;
  if (!m_pNetwork) return;
  const TINT32 iNumAreas = m_pNetwork->GetNumAreas();
  m_piCornerHeightBase = new TINT32[iNumAreas > 0 ? iNumAreas : 1];
  TINT32 iTotal = 0;
  for (TINT32 i = 0; i < iNumAreas; i++)
  {
    m_piCornerHeightBase[i] = iTotal;
    iTotal += m_pNetwork->GetNode(i)->m_iNumCorners;
  }
  m_pfCornerHeights = new TFLOAT[iTotal > 0 ? iTotal : 1];
  for (TINT32 i = 0; i < (iTotal > 0 ? iTotal : 1); i++) m_pfCornerHeights[i] = AInteriorGoal::UNKNOWN_HEIGHT;
}

void AInteriorNetworkPlacementState::EditNetwork(AInteriorNetwork* a_pNetwork)
{
  // A network without data is treated like none at all.
  m_pNetwork = a_pNetwork && a_pNetwork->HasData() ? a_pNetwork : TNULL;
  // The old items and area numbers belong to the previous network.
  m_oHover = m_oSelection = m_oDrag = Item();
  m_iHoverArea = m_iSelectedArea = -1;
  ClearHistory();
  RebuildHeightCache();
  if (!m_pNetwork)
  {
    TUtil::Log(TUtil::LogType_Warning, "[networkedit] no network to edit\n");
    RefreshPanel();
    return;
  }
  const char* szName = NetworkEditName(m_pNetwork->GetName());
  WidenText(m_wszUnitName, TEXT_LENGTH, szName);
  SetLabel("UnitName", m_wszUnitName);
  TUtil::Log(TUtil::LogType_Info, "[networkedit] network %s: %d areas, %d goals\n", szName, m_pNetwork->GetNumAreas(), m_pNetwork->GetNumGoals());
  RefreshPanel();
}

void AInteriorNetworkPlacementState::InvalidateCornerHeight(TINT32 a_iArea, TINT32 a_iCorner)
{
  // The corner index is not checked; callers pass one that was valid when the cache was built.
  if (m_pfCornerHeights && m_piCornerHeightBase && m_pNetwork->IsValidArea(a_iArea))
    m_pfCornerHeights[m_piCornerHeightBase[a_iArea] + a_iCorner] = AInteriorGoal::UNKNOWN_HEIGHT;
}

TFLOAT AInteriorNetworkPlacementState::GetCornerHeight(TINT32 a_iArea, TINT32 a_iCorner)
{
  AInteriorArea* pArea = GetArea(a_iArea);
  if (!pArea || a_iCorner < 0 || a_iCorner >= pArea->m_iNumCorners) return 0.0f;
  TFLOAT* pfEntry = m_pfCornerHeights ? &m_pfCornerHeights[m_piCornerHeightBase[a_iArea] + a_iCorner] : TNULL;
  // UNKNOWN_HEIGHT marks an entry not asked for yet. Any other value is returned without a new
  // floor query, so whoever moves a corner must call InvalidateCornerHeight.
  if (pfEntry && *pfEntry != AInteriorGoal::UNKNOWN_HEIGHT) return *pfEntry;
  const AInteriorAreaEdge& rCorner = pArea->GetEdge(a_iCorner);
  TVector4 vPoint(rCorner.m_fX, 0.0f, rCorner.m_fZ, 1.0f);
  m_pNetwork->GetFloorHeight(a_iArea, vPoint, 0);
  if (pfEntry) *pfEntry = vPoint.y;
  return vPoint.y;
}

TVector4 AInteriorNetworkPlacementState::GetItemPosition(const Item& a_rItem)
{
  // An item that doesn't exist gives an all-zero vector, w included, while a corner comes back
  // with w 1.
  if (!m_pNetwork) return TVector4(0.0f, 0.0f, 0.0f, 0.0f);
  if (a_rItem.m_iKind == ITEM_CORNER)
  {
    AInteriorArea* pArea = GetArea(a_rItem.m_iArea);
    if (!pArea || a_rItem.m_iIndex < 0 || a_rItem.m_iIndex >= pArea->m_iNumCorners) return TVector4(0.0f, 0.0f, 0.0f, 0.0f);
    const AInteriorAreaEdge& rCorner = pArea->GetEdge(a_rItem.m_iIndex);
    return TVector4(rCorner.m_fX, GetCornerHeight(a_rItem.m_iArea, a_rItem.m_iIndex), rCorner.m_fZ, 1.0f);
  }
  AInteriorGoal* pGoal = a_rItem.m_iKind == ITEM_GOAL ? m_pNetwork->GetGoalRecord(a_rItem.m_iIndex) : TNULL;
  TVector4 vOut(0.0f, 0.0f, 0.0f, 0.0f);
  if (pGoal) pGoal->GetPosition(vOut);
  return vOut;
}

void AInteriorNetworkPlacementState::SnapToCorner(const TVector2& a_rOld, TFLOAT& a_rX, TFLOAT& a_rZ) const
{
  // A squared distance: 0.25 means within half a unit. A corner 0.3 away lowers it to 0.09, so a
  // later one has to be closer still.
  TFLOAT fBest = 0.25f;
  // Distances are measured from the requested point, while a_rX and a_rZ already hold the best
  // corner so far.
  const TFLOAT fX = a_rX, fZ = a_rZ;
  for (TINT32 a = 0; a < m_pNetwork->GetNumAreas(); a++)
  {
    const AInteriorArea* pArea = m_pNetwork->GetNode(a);
    for (TINT32 c = 0; c < pArea->m_iNumCorners; c++)
    {
      const AInteriorAreaEdge& rCorner = pArea->GetEdge(c);
      // Leaves out the moved point itself and its copies in other areas, or a short move would
      // snap straight back.
      if (NetworkEditSamePlace(rCorner.m_fX, rCorner.m_fZ, a_rOld.x, a_rOld.y)) continue;
      const TFLOAT fDX = rCorner.m_fX - fX, fDZ = rCorner.m_fZ - fZ;
      if (fDX * fDX + fDZ * fDZ >= fBest) continue;
      fBest = fDX * fDX + fDZ * fDZ;
      a_rX = rCorner.m_fX;
      a_rZ = rCorner.m_fZ;
    }
  }
}

TBOOL AInteriorNetworkPlacementState::SnapToLocator(TFLOAT& a_rX, TFLOAT& a_rZ) const
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  ATerrainLocatorList* pList = pTerrain ? pTerrain->GetLocatorList() : TNULL;
  if (!pList) return TFALSE;
  TFLOAT fBest = 1.0f;
  TBOOL bFound = TFALSE;
  for (TINT32 i = 0; i < pList->GetNumLocators(); i++)
  {
    const ATerrainLocator* pLocator = pList->GetLocator(i);
    if (!pLocator) continue;
    TMatrix44 oMatrix;
    pLocator->GetMatrix(oMatrix);
    // Basis vector 3 is the matrix's translation, here the locator's place.
    const TVector4& rAt = oMatrix.AsBasisVector4(3);
    const TFLOAT fDX = rAt.x - a_rX, fDZ = rAt.z - a_rZ;
    if (fDX * fDX + fDZ * fDZ >= fBest) continue;
    fBest = fDX * fDX + fDZ * fDZ;
    a_rX = rAt.x;
    a_rZ = rAt.z;
    bFound = TTRUE;
  }
  return bFound;
}

// Moves a corner or a goal to a point, after any snapping. A corner takes along its copies in the
// other areas; a goal moves alone and may change its area.
void AInteriorNetworkPlacementState::MoveItem(const Item& a_rItem, TFLOAT a_fX, TFLOAT a_fZ, TBOOL a_bRecord)
{
  if (!m_pNetwork) return;
  TFLOAT fX = a_fX, fZ = a_fZ;
  // Locators come first, so for a corner the search in SnapToCorner starts from the locator's
  // place.
  if (m_bLocatorSnap) SnapToLocator(fX, fZ);
  if (a_rItem.m_iKind == ITEM_CORNER)
  {
    AInteriorArea* pArea = GetArea(a_rItem.m_iArea);
    if (!pArea || a_rItem.m_iIndex < 0 || a_rItem.m_iIndex >= pArea->m_iNumCorners) return;
    const AInteriorAreaEdge& rCorner = pArea->GetEdge(a_rItem.m_iIndex);
    // Copied by value, because rCorner refers to the very corner MoveCorners changes and the undo
    // entry needs the old place.
    const TVector2 vOld(rCorner.m_fX, rCorner.m_fZ);
    if (IsChecked("PointSnap")) SnapToCorner(vOld, fX, fZ);
    MoveCorners(vOld.x, vOld.y, fX, fZ);
    // Records the point after snapping, not the one asked for.
    if (a_bRecord) PushUndo(a_rItem, vOld, TVector2(fX, fZ));
    return;
  }
  AInteriorGoal* pGoal = a_rItem.m_iKind == ITEM_GOAL ? m_pNetwork->GetGoalRecord(a_rItem.m_iIndex) : TNULL;
  if (!pGoal) return;
  const TVector2 vOld(pGoal->m_fX, pGoal->m_fZ);
  pGoal->m_fX = fX;
  pGoal->m_fZ = fZ;
  // The stored floor height belongs to the old place.
  pGoal->m_fFloorY = AInteriorGoal::UNKNOWN_HEIGHT;
  const TINT32 iArea = m_pNetwork->GetAreaIndexAt2D(TVector2(fX, fZ));
  // A goal dropped outside the areas keeps its last one.
  if (iArea >= 0) pGoal->m_iArea = iArea;
  if (a_bRecord) PushUndo(a_rItem, vOld, TVector2(fX, fZ));
}

// Moves each corner found at the old place, in whatever area, so that neighbours sharing the point
// stay joined.
void AInteriorNetworkPlacementState::MoveCorners(TFLOAT a_fOldX, TFLOAT a_fOldZ, TFLOAT a_fNewX, TFLOAT a_fNewZ)
{
  if (!m_pNetwork) return;
  for (TINT32 a = 0; a < m_pNetwork->GetNumAreas(); a++)
  {
    AInteriorArea* pArea = m_pNetwork->GetNode(a);
    AInteriorAreaEdge* pCorners = pArea->m_pCorners.Get();
    TBOOL bMoved = TFALSE;
    for (TINT32 c = 0; c < pArea->m_iNumCorners; c++)
    {
      if (!NetworkEditSamePlace(pCorners[c].m_fX, pCorners[c].m_fZ, a_fOldX, a_fOldZ)) continue;
      pCorners[c].m_fX = a_fNewX;
      pCorners[c].m_fZ = a_fNewZ;
      InvalidateCornerHeight(a, c);
      bMoved = TTRUE;
    }
    if (!bMoved) continue;
    RebuildArea(a);
    // The index wraps at MAX_CHANGED_AREAS; past that, newer entries take the place of the oldest.
    m_aiChangedAreas[m_iNumChangedAreas % MAX_CHANGED_AREAS] = a;
    m_iNumChangedAreas++;
  }
  const TINT32 iCount = m_iNumChangedAreas < MAX_CHANGED_AREAS ? m_iNumChangedAreas : MAX_CHANGED_AREAS;
  // A second pass, because a corner normal adds up edge normals from several areas, and those must
  // all be rebuilt first.
  for (TINT32 i = 0; i < iCount; i++) RebuildAreaNormals(m_aiChangedAreas[i]);
  m_iNumChangedAreas = 0;
}

void AInteriorNetworkPlacementState::RebuildArea(TINT32 a_iArea)
{
  AInteriorArea* pArea = GetArea(a_iArea);
  // Fewer than three corners enclose nothing.
  if (!pArea || pArea->m_iNumCorners <= 2) return;
  AInteriorAreaEdge* pCorners = pArea->m_pCorners.Get();
  const TINT32 n = pArea->m_iNumCorners;
  // The shoelace sum, whose sign gives the winding. The unit square (0,0), (1,0), (1,1), (0,1)
  // gives 2; walked the other way it gives -2.
  TFLOAT fTwiceArea = 0.0f;
  for (TINT32 i = 0; i < n; i++)
  {
    const AInteriorAreaEdge& rA = pCorners[i];
    const AInteriorAreaEdge& rB = pCorners[(i + 1) % n];
    fTwiceArea += rA.m_fX * rB.m_fZ - rB.m_fX * rA.m_fZ;
  }
  // Turns the edge normals inward for either winding. In that square the first edge runs along x
  // and gets the normal (0, 1), towards the inside; in the reversed square the sign flips it to
  // the same side.
  const TFLOAT fSign = fTwiceArea < 0.0f ? -1.0f : 1.0f;
  pArea->m_fMinX = pArea->m_fMaxX = pCorners[0].m_fX;
  pArea->m_fMinZ = pArea->m_fMaxZ = pCorners[0].m_fZ;
  TFLOAT fSumX = 0.0f, fSumZ = 0.0f;
  for (TINT32 i = 0; i < n; i++)
  {
    AInteriorAreaEdge& rA = pCorners[i];
    const AInteriorAreaEdge& rB = pCorners[(i + 1) % n];
    const TFLOAT fDX = rB.m_fX - rA.m_fX, fDZ = rB.m_fZ - rA.m_fZ;
    const TFLOAT fLength = std::sqrt(fDX * fDX + fDZ * fDZ);
    // An edge with both ends at one place has no direction; it keeps its old normal instead of
    // dividing by zero.
    if (fLength > 0.0001f)
    {
      rA.m_fNormalX = -fDZ / fLength * fSign;
      rA.m_fNormalZ = fDX / fLength * fSign;
    }
    if (rA.m_fX < pArea->m_fMinX) pArea->m_fMinX = rA.m_fX;
    if (rA.m_fX > pArea->m_fMaxX) pArea->m_fMaxX = rA.m_fX;
    if (rA.m_fZ < pArea->m_fMinZ) pArea->m_fMinZ = rA.m_fZ;
    if (rA.m_fZ > pArea->m_fMaxZ) pArea->m_fMaxZ = rA.m_fZ;
    fSumX += rA.m_fX;
    fSumZ += rA.m_fZ;
  }
  // A centre that is still inside stays where it was; only one left outside is replaced, by the
  // mean of the corners.
  if (!pArea->ContainsPoint(pArea->GetCentre2D()))
  {
    pArea->m_fCentreX = fSumX / TFLOAT(n);
    pArea->m_fCentreZ = fSumZ / TFLOAT(n);
  }
}

// Gives all corners at this place one common normal: the sum of the normals of the walls that meet
// there, brought to length 1. Walls with normals (1, 0) and (0, 1) give about (0.71, 0.71).
void AInteriorNetworkPlacementState::RebuildVertexNormal(TFLOAT a_fX, TFLOAT a_fZ)
{
  TFLOAT fSumX = 0.0f, fSumZ = 0.0f;
  for (TINT32 a = 0; a < m_pNetwork->GetNumAreas(); a++)
  {
    const AInteriorArea* pArea = m_pNetwork->GetNode(a);
    const TINT32 n = pArea->m_iNumCorners;
    for (TINT32 c = 0; c < n; c++)
    {
      const AInteriorAreaEdge& rStart = pArea->GetEdge(c);
      const AInteriorAreaEdge& rEnd = pArea->GetEdge((c + 1) % n);
      // Edges that are not walls don't count, so an opening has no pull on the corner.
      if (!rStart.IsWall()) continue;
      if (!NetworkEditSamePlace(rStart.m_fX, rStart.m_fZ, a_fX, a_fZ) && !NetworkEditSamePlace(rEnd.m_fX, rEnd.m_fZ, a_fX, a_fZ)) continue;
      fSumX += rStart.m_fNormalX;
      fSumZ += rStart.m_fNormalZ;
    }
  }
  const TFLOAT fLength = std::sqrt(fSumX * fSumX + fSumZ * fSumZ);
  // Zero when no wall touches the place or when the normals cancel out.
  const TFLOAT fNormalX = fLength > 0.0001f ? fSumX / fLength : 0.0f;
  const TFLOAT fNormalZ = fLength > 0.0001f ? fSumZ / fLength : 0.0f;
  for (TINT32 a = 0; a < m_pNetwork->GetNumAreas(); a++)
  {
    AInteriorArea* pArea = m_pNetwork->GetNode(a);
    AInteriorAreaEdge* pCorners = pArea->m_pCorners.Get();
    for (TINT32 c = 0; c < pArea->m_iNumCorners; c++)
    {
      if (!NetworkEditSamePlace(pCorners[c].m_fX, pCorners[c].m_fZ, a_fX, a_fZ)) continue;
      pCorners[c].m_fCornerNormalX = fNormalX;
      pCorners[c].m_fCornerNormalZ = fNormalZ;
    }
  }
}

void AInteriorNetworkPlacementState::RebuildAreaNormals(TINT32 a_iArea)
{
  AInteriorArea* pArea = GetArea(a_iArea);
  for (TINT32 c = 0; pArea && c < pArea->m_iNumCorners; c++) RebuildVertexNormal(pArea->GetEdge(c).m_fX, pArea->GetEdge(c).m_fZ);
}

// Removes the point from the areas that have it and returns whether at least one changed. The
// caller has to drop stored items and history afterwards, since the later corners get new indices.
TBOOL AInteriorNetworkPlacementState::DeleteCorner(const Item& a_rItem)
{
  AInteriorArea* pItemArea = a_rItem.m_iKind == ITEM_CORNER ? GetArea(a_rItem.m_iArea) : TNULL;
  if (!pItemArea || a_rItem.m_iIndex < 0 || a_rItem.m_iIndex >= pItemArea->m_iNumCorners) return TFALSE;
  // Taken before the loop, which shifts the corners and would change what the item's index refers
  // to.
  const TFLOAT fX = pItemArea->GetEdge(a_rItem.m_iIndex).m_fX, fZ = pItemArea->GetEdge(a_rItem.m_iIndex).m_fZ;
  TINT32 iDeleted = 0;
  for (TINT32 a = 0; a < m_pNetwork->GetNumAreas(); a++)
  {
    AInteriorArea* pArea = m_pNetwork->GetNode(a);
    AInteriorAreaEdge* pCorners = pArea->m_pCorners.Get();
    const TINT32 n = pArea->m_iNumCorners;
    TINT32 c = 0;
    while (c < n && !NetworkEditSamePlace(pCorners[c].m_fX, pCorners[c].m_fZ, fX, fZ)) c++;
    // A triangle is left whole, so a shared point can vanish from one area and stay in another.
    if (c == n || n <= 3) continue;
    // Edge i runs from corner i to the next, so the edge before the deleted corner takes over its
    // end. For corner 0 of 4 this is corner 3.
    AInteriorAreaEdge& rPrevious = pCorners[(c + n - 1) % n];
    // The two edges become one; a portal only when both were the same one.
    if (rPrevious.m_iNeighbour != pCorners[c].m_iNeighbour) rPrevious.m_iNeighbour = -1;
    for (TINT32 k = c; k + 1 < n; k++) pCorners[k] = pCorners[k + 1];
    // The corners after c have moved down one slot, so none of the cached heights are kept. Done
    // for the old count; the last slot then lies unused, as the bases don't change.
    for (TINT32 k = 0; k < n; k++) InvalidateCornerHeight(a, k);
    pArea->m_iNumCorners = n - 1;
    RebuildArea(a);
    RebuildAreaNormals(a);
    iDeleted++;
  }
  TUtil::Log(TUtil::LogType_Info, "[networkedit] deleted the corner at (%.2f, %.2f) from %d areas\n", fX, fZ, iDeleted);
  return iDeleted > 0;
}

void AInteriorNetworkPlacementState::DeleteSelectedCorner()
{
  if (m_oSelection.m_iKind != ITEM_CORNER || !DeleteCorner(m_oSelection)) return;
  m_oSelection = m_oHover = Item();
  ClearHistory();
  RefreshPanel();
}

void AInteriorNetworkPlacementState::ChangeCost(TINT32 a_iSign, const char* a_szStep)
{
  // A selected corner stands for its area; otherwise the area picked by a click on empty floor is
  // used.
  const TINT32 iArea = m_oSelection.m_iKind == ITEM_CORNER ? m_oSelection.m_iArea : m_iSelectedArea;
  AInteriorArea* pArea = GetArea(iArea);
  if (!pArea) return;
  // A given step is kept for later calls that pass none.
  if (a_szStep) m_fCostStep = TFLOAT(atof(a_szStep));
  const TFLOAT fCost = pArea->m_fCostFactor + m_fCostStep * TFLOAT(a_iSign);
  // Stops at zero: 0.3 lowered by a step of 0.5 gives 0, not -0.2.
  pArea->m_fCostFactor = fCost > 0.0f ? fCost : 0.0f;
  RefreshPanel();
}

TINT32 AInteriorNetworkPlacementState::GetNearestFacing(TFLOAT a_fX, TFLOAT a_fZ)
{
  TINT32 iBest = 0;
  // Below any dot product of two unit vectors, so the first facing is taken to start with. For
  // (0.8, -0.6) the dots are 0.8, -0.6, -0.8 and 0.6, which picks POSX; on a tie the earlier one
  // stays.
  TFLOAT fBest = -2.0f;
  for (TINT32 i = 0; i < NUM_FACINGS; i++)
  {
    const TFLOAT fDot = a_fX * ms_afFacings[i][0] + a_fZ * ms_afFacings[i][1];
    if (fDot > fBest)
    {
      fBest = fDot;
      iBest = i;
    }
  }
  return iBest;
}

void AInteriorNetworkPlacementState::CycleGoalFacing()
{
  AInteriorGoal* pGoal = m_pNetwork && m_oSelection.m_iKind == ITEM_GOAL ? m_pNetwork->GetGoalRecord(m_oSelection.m_iIndex) : TNULL;
  if (!pGoal) return;
  // A free facing is first rounded to the nearest axis, then turned one step; NEGZ wraps round to
  // POSX.
  const TINT32 iNext = (GetNearestFacing(pGoal->m_vFacing.x, pGoal->m_vFacing.z) + 1) % NUM_FACINGS;
  pGoal->m_vFacing.x = ms_afFacings[iNext][0];
  pGoal->m_vFacing.z = ms_afFacings[iNext][1];
  RefreshPanel();
}

void AInteriorNetworkPlacementState::PushUndo(const Item& a_rItem, const TVector2& a_rFrom, const TVector2& a_rTo)
{
  // A new move ends the redo branch: with 5 entries and 2 undone, 3 remain and the new one becomes
  // the fourth.
  m_iNumUndo -= m_iRedoDepth;
  m_iRedoDepth = 0;
  if (m_iNumUndo >= MAX_UNDO)
  {
    // When full, the oldest entry falls out to make room at the end.
    for (TINT32 i = 1; i < MAX_UNDO; i++) m_aUndo[i - 1] = m_aUndo[i];
    m_iNumUndo = MAX_UNDO - 1;
  }
  m_aUndo[m_iNumUndo++] = UndoEntry{a_rItem, a_rFrom, a_rTo};
}

void AInteriorNetworkPlacementState::Undo()
{
  if (m_iRedoDepth >= m_iNumUndo) return;
  m_iRedoDepth++;
  // Undone entries stay in the array, and m_iRedoDepth counts them from the end. With 5 entries
  // the first undo reads index 4 and the next index 3.
  const UndoEntry oEntry = m_aUndo[m_iNumUndo - m_iRedoDepth];
  // MoveCorners finds the corners by the place they were moved to and skips MoveItem's snapping,
  // so they return exactly to the stored point.
  if (oEntry.m_oItem.m_iKind == ITEM_CORNER)
    MoveCorners(oEntry.m_vTo.x, oEntry.m_vTo.y, oEntry.m_vFrom.x, oEntry.m_vFrom.y);
  else
    MoveItem(oEntry.m_oItem, oEntry.m_vFrom.x, oEntry.m_vFrom.y, TFALSE);
  TUtil::Log(TUtil::LogType_Info, "[networkedit] undo: (%.2f, %.2f) back to (%.2f, %.2f)\n", oEntry.m_vTo.x, oEntry.m_vTo.y, oEntry.m_vFrom.x,
             oEntry.m_vFrom.y);
}

void AInteriorNetworkPlacementState::Redo()
{
  if (m_iRedoDepth <= 0) return;
  // Read before the depth drops, which gives the entry undone last.
  const UndoEntry oEntry = m_aUndo[m_iNumUndo - m_iRedoDepth];
  m_iRedoDepth--;
  if (oEntry.m_oItem.m_iKind == ITEM_CORNER)
    MoveCorners(oEntry.m_vFrom.x, oEntry.m_vFrom.y, oEntry.m_vTo.x, oEntry.m_vTo.y);
  else
    MoveItem(oEntry.m_oItem, oEntry.m_vTo.x, oEntry.m_vTo.y, TFALSE);
}

// Needs a network: m_pNetwork is used unchecked, and Save makes sure of it.
void AInteriorNetworkPlacementState::WriteDump(FILE* a_pFile) const
{
  fprintf(a_pFile, "; Quelbrook interior network editor dump\n");
  fprintf(a_pFile, "network \"%s\" areas %d goals %d special %d\n", NetworkEditName(m_pNetwork->GetName()), m_pNetwork->GetNumAreas(),
          m_pNetwork->GetNumGoals(), m_pNetwork->GetNumSpecialEntries());
  for (TINT32 a = 0; a < m_pNetwork->GetNumAreas(); a++)
  {
    const AInteriorArea* pArea = m_pNetwork->GetNode(a);
    const char* szName = pArea->m_szName.Get();
    fprintf(a_pFile, "area %d \"%s\" flags 0x%x height %.3f cost %.3f corners %d\n", a, szName ? szName : "", pArea->m_uiFlags,
            double(pArea->m_fFloorHeight), double(pArea->m_fCostFactor), pArea->m_iNumCorners);
    for (TINT32 c = 0; c < pArea->m_iNumCorners; c++)
    {
      const AInteriorAreaEdge& rCorner = pArea->GetEdge(c);
      fprintf(a_pFile, "  corner %.3f %.3f neighbour %d\n", double(rCorner.m_fX), double(rCorner.m_fZ), rCorner.m_iNeighbour);
    }
  }
  for (TINT32 g = 0; g < m_pNetwork->GetNumGoals(); g++)
  {
    const AInteriorGoal* pGoal = m_pNetwork->GetGoalRecord(g);
    const char* szName = pGoal->m_szName.Get();
    fprintf(a_pFile, "goal %d \"%s\" position %.3f %.3f facing %.3f %.3f area %d\n", g, szName ? szName : "", double(pGoal->m_fX),
            double(pGoal->m_fZ), double(pGoal->m_vFacing.x), double(pGoal->m_vFacing.z), pGoal->m_iArea);
  }
}

TBOOL AInteriorNetworkPlacementState::Save()
{
  // The console variable's text when it exists (setting a text calls no
  // change callback), else the path set directly.
  const crCVar* pVariable = crExecutor_IsInitialised() ? crExecutor_FindVariable("editor.network_save_path") : TNULL;
  // A text variable wins over ms_strSavePath even when its text is empty, and then nothing is
  // written.
  const char* szPath = pVariable && pVariable->m_uiType == CR_CVAR_STRING ? pVariable->GetString() : ms_strSavePath.GetString();
  if (!szPath || !szPath[0] || !m_pNetwork)
  {
    TUtil::Log(TUtil::LogType_Warning, "[networkedit] Save: editor.network_save_path is empty, nothing written\n");
    return TFALSE;
  }
  FILE* pFile = Win32Layer::OpenRegularStream(szPath, "w");
  if (!pFile)
  {
    TUtil::Log(TUtil::LogType_Warning, "[networkedit] Save: can't write %s\n", szPath);
    return TFALSE;
  }
  WriteDump(pFile);
  fclose(pFile);
  TUtil::Log(TUtil::LogType_Info, "[networkedit] saved %s to %s\n", NetworkEditName(m_pNetwork->GetName()), szPath);
  return TTRUE;
}

void AInteriorNetworkPlacementState::OnButtonDown(TINT32 a_iButton)
{
  if (a_iButton < 0 || a_iButton > 1) return;
  m_abButtonDown[a_iButton] = TTRUE;
  // Both buttons are tracked as down, but only button 0 selects, and not during a drag.
  if (a_iButton != 0 || m_eMode != MODE_SELECT) return;
  if (m_oHover.m_iKind == ITEM_NONE)
  {
    m_oSelection = Item();
    // Item and area exclude each other: a press on empty floor selects the hovered area and clears
    // the item, and a press on an item clears the area.
    m_iSelectedArea = m_iHoverArea;
  }
  else
  {
    m_oSelection = m_oHover;
    m_iSelectedArea = -1;
  }
  RefreshPanel();
}

void AInteriorNetworkPlacementState::OnButtonHeld(TINT32 a_iButton, const TVector4* a_pGround)
{
  if (a_iButton != 0) return;
  if (m_eMode == MODE_SELECT)
  {
    // A drag needs the selected item still under the pointer and a hold longer than
    // DRAG_HOLD_TIME, so a short click only selects.
    if (m_oSelection.m_iKind == ITEM_NONE || m_oSelection != m_oHover || m_afButtonHeld[0] <= DRAG_HOLD_TIME) return;
    m_oDrag = m_oSelection;
    const TVector4 vAt = GetItemPosition(m_oDrag);
    // Kept for the undo entry, since the moves made during the drag are not recorded.
    m_vDragStart = TVector2(vAt.x, vAt.z);
    m_eMode = MODE_DRAG;
    // Stays disabled until OnButtonUp ends the drag.
    if (m_pDialog) m_pDialog->SetEnabled(TFALSE);
    return;
  }
  // Without a ground point the item waits where it is.
  if (a_pGround) MoveItem(m_oDrag, a_pGround->x, a_pGround->z, TFALSE);
}

void AInteriorNetworkPlacementState::OnButtonUp(TINT32 a_iButton)
{
  if (a_iButton < 0 || a_iButton > 1) return;
  m_abButtonDown[a_iButton] = TFALSE;
  if (a_iButton != 0 || m_eMode != MODE_DRAG) return;
  // Read back from the item, because snapping may have put it somewhere other than under the
  // pointer. The whole drag becomes one undo entry.
  const TVector4 vAt = GetItemPosition(m_oDrag);
  PushUndo(m_oDrag, m_vDragStart, TVector2(vAt.x, vAt.z));
  TUtil::Log(TUtil::LogType_Info, "[networkedit] moved %s %d (area %d) from (%.2f, %.2f) to (%.2f, %.2f)\n",
             m_oDrag.m_iKind == ITEM_GOAL ? "goal" : "point", m_oDrag.m_iIndex, m_oDrag.m_iArea, m_vDragStart.x, m_vDragStart.y, vAt.x, vAt.z);
  m_oDrag = Item();
  m_eMode = MODE_SELECT;
  if (m_pDialog) m_pDialog->SetEnabled(TTRUE);
  RefreshPanel();
}
