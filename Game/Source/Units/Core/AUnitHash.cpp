/*
 * Files units in a wrapped grid of buckets over x and z, so that a range query looks only at
 * nearby cells. InsertUnit takes a free entry for each cell the unit's square touches and chains
 * the entries through the unit; RemoveUnit follows that chain to give them back. Entries do not
 * follow a moving unit, which has to be inserted again. Setup belongs before the first insert,
 * because entries already filed stay in the buckets of the old grid. Queries share one result
 * array, so a result lasts until the next query on the same hash.
 */
#include "Units/Core/AUnitHash.h"

#include <cmath>

#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AUnitHash, TObject, 0, 1)

TUINT32 AUnitHash::ms_uiQueryCounter = 0;

namespace {

// Cells beyond this distance from 0 are treated as this far: the cell index
// stays an integer and walks along an axis stay short.
constexpr TFLOAT kCellLimit = 1.0e8f;

// A range of cells along one axis, cut to one turn of the buckets: cells 64
// apart share a bucket, so a second turn reaches no bucket the first missed.
TINT32 LastCell(TINT32 a_iFirst, TINT32 a_iLast)
{
  // With 64 buckets per axis, cells 10 to 100 are cut to 10 to 73.
  return (a_iLast - a_iFirst >= AUnitHash::BUCKETS_PER_AXIS) ? a_iFirst + AUnitHash::BUCKETS_PER_AXIS - 1 : a_iLast;
}

}  // namespace

AUnitHash::AUnitHash()
    : m_pManager(TNULL), m_fOffsetX(0.0f), m_fOffsetZ(0.0f), m_fInverseCellSizeX(1.0f), m_fInverseCellSizeZ(1.0f), m_aResults()
{
  for (TINT32 i = 0; i < MAX_NUM_ENTRIES; i++) m_oFreeEntries.InsertTail(&m_aEntries[i]);
}

AUnitHash::~AUnitHash()
{
  // The entries belong to m_aEntries and not to the lists, so the lists are emptied before their
  // own destructors run.
  for (TINT32 i = 0; i < NUM_BUCKETS; i++) m_aBuckets[i].RemoveAll();
  m_oFreeEntries.RemoveAll();
}

void AUnitHash::Setup(AUnitManager* a_pManager, TFLOAT a_fMinX, TFLOAT a_fMinZ, TFLOAT a_fMaxX, TFLOAT a_fMaxZ, TINT32 a_iCellsX, TINT32 a_iCellsZ)
{
  m_pManager = a_pManager;
  m_fOffsetX = -a_fMinX;
  m_fOffsetZ = -a_fMinZ;
  const TFLOAT fCellSizeX = a_fMaxX / TFLOAT(a_iCellsX);
  const TFLOAT fCellSizeZ = a_fMaxZ / TFLOAT(a_iCellsZ);
  m_fInverseCellSizeX = 1.0f / fCellSizeX;
  m_fInverseCellSizeZ = 1.0f / fCellSizeZ;
}

TINT32 AUnitHash::GetCell(TFLOAT a_fCoordinate, TFLOAT a_fOffset, TFLOAT a_fInverseSize)
{
  TFLOAT fValue = (a_fCoordinate + a_fOffset) * a_fInverseSize;
  // The integer cast rounds towards zero, which would merge the cells on both sides of 0. With the
  // shift, -0.5 becomes -1.5 and lands in cell -1, while 0.5 stays in cell 0.
  if (fValue < 0.0f) fValue = fValue - 1.0f;
  // Not a number, or too far out for an integer.
  if (std::isnan(fValue)) return 0;
  if (fValue <= -kCellLimit) return -TINT32(kCellLimit);
  if (fValue >= kCellLimit) return TINT32(kCellLimit);
  return TINT32(fValue);
}

AUnitHashEntry* AUnitHash::InsertUnit(AUnit* a_pUnit)
{
  // Removing first makes this the way to refile a moved unit too. A unit without a steer therefore
  // ends up out of the hash.
  RemoveUnit(a_pUnit);
  ASteer* pSteer = a_pUnit ? a_pUnit->GetSteer() : TNULL;
  if (!pSteer) return TNULL;

  const TVector4& rPosition = pSteer->GetPositionRef();
  const TFLOAT fRadius = pSteer->GetHashRadius();
  const TINT32 iX0 = GetCellX(rPosition.x - fRadius), iX1 = GetCellX(rPosition.x + fRadius);
  const TINT32 iZ0 = GetCellZ(rPosition.z - fRadius), iZ1 = GetCellZ(rPosition.z + fRadius);

  AUnitHashEntry* pLast = TNULL;
  // Both loops stop when the free list runs dry; the unit is then filed in fewer cells, or in none
  // with a null result.
  for (TINT32 iZ = iZ0; iZ <= iZ1 && !m_oFreeEntries.IsEmpty(); iZ++)
  {
    for (TINT32 iX = iX0; iX <= iX1 && !m_oFreeEntries.IsEmpty(); iX++)
    {
      AUnitHashEntry* pEntry = m_oFreeEntries.Remove(m_oFreeEntries.Head());
      pEntry->m_pUnit = a_pUnit;
      // Each entry points to the one made before it, so the last one made heads the unit's chain.
      pEntry->m_pNextOfUnit = pLast;
      m_aBuckets[GetBucketIndex(iX, iZ)].InsertTail(pEntry);
      pLast = pEntry;
    }
  }
  a_pUnit->m_pHashEntries = pLast;
  return pLast;
}

void AUnitHash::RemoveUnit(AUnit* a_pUnit)
{
  if (!a_pUnit) return;
  for (AUnitHashEntry* pEntry = a_pUnit->m_pHashEntries; pEntry;)
  {
    // The link is read before it is cleared below, or the walk would end after one entry.
    AUnitHashEntry* pNext = pEntry->m_pNextOfUnit;
    if (pEntry->IsLinked()) pEntry->Remove();
    pEntry->m_pUnit = TNULL;
    pEntry->m_pNextOfUnit = TNULL;
    m_oFreeEntries.InsertHead(pEntry);
    pEntry = pNext;
  }
  a_pUnit->m_pHashEntries = TNULL;
}

AUnitHashResult* AUnitHash::FindUnitsInRange(const TVector4& a_rCentre, TFLOAT a_fRadius, TUINT32& a_ruiCount, TBOOL a_bUse3D,
                                             TINT32 a_iMaxResults, TBOOL a_bBruteForce, t_Filter a_fnFilter)
{
  // The result array holds 420.
  TASSERT(a_iMaxResults >= 1 && a_iMaxResults <= MAX_NUM_RESULTS);
  if (a_iMaxResults < 1) a_iMaxResults = 1;
  if (a_iMaxResults > MAX_NUM_RESULTS) a_iMaxResults = MAX_NUM_RESULTS;

  // A unit counts as seen when its mark equals the counter. After the counter wraps, old marks
  // could match again, so all are reset to 0 and counting restarts at 1.
  if (++ms_uiQueryCounter == 0)
  {
    ms_uiQueryCounter = 1;
    if (m_pManager) m_pManager->ResetQueryMarks(0);
  }
  a_ruiCount = 0;

  // The brute-force path walks the manager's whole list, so it also finds units that were never
  // hashed, and it skips those marked for deletion itself.
  if (a_bBruteForce)
  {
    if (!m_pManager) return m_aResults;
    AUnitManager::UnitList& rUnits = m_pManager->GetUnitList();
    for (AUnit* pUnit = rUnits.Begin(); pUnit != rUnits.End(); pUnit = pUnit->Next())
    {
      if (pUnit->IsMarkedForDeletion()) continue;
      if (a_fnFilter && !a_fnFilter(pUnit)) continue;
      if (!TestUnit(pUnit, a_rCentre, a_fRadius, a_bUse3D, a_ruiCount, a_iMaxResults)) break;
    }
    return m_aResults;
  }

  // Cells are chosen by x and z even for a 3D query; height matters only in TestUnit.
  const TINT32 iX0 = GetCellX(a_rCentre.x - a_fRadius), iX1 = LastCell(iX0, GetCellX(a_rCentre.x + a_fRadius));
  const TINT32 iZ0 = GetCellZ(a_rCentre.z - a_fRadius), iZ1 = LastCell(iZ0, GetCellZ(a_rCentre.z + a_fRadius));
  for (TINT32 iZ = iZ0; iZ <= iZ1; iZ++)
  {
    for (TINT32 iX = iX0; iX <= iX1; iX++)
    {
      const EntryList& rBucket = m_aBuckets[GetBucketIndex(iX, iZ)];
      for (AUnitHashEntry* pEntry = rBucket.Begin(); pEntry != rBucket.End(); pEntry = pEntry->Next())
      {
        AUnit* pUnit = pEntry->m_pUnit;
        // The filter runs before the mark is checked, so it can be called several times for a unit
        // filed in several cells.
        if (a_fnFilter && !a_fnFilter(pUnit)) continue;
        if (!TestUnit(pUnit, a_rCentre, a_fRadius, a_bUse3D, a_ruiCount, a_iMaxResults)) return m_aResults;
      }
    }
  }
  return m_aResults;
}

TBOOL AUnitHash::TestUnit(AUnit* a_pUnit, const TVector4& a_rCentre, TFLOAT a_fRadius, TBOOL a_bUse3D, TUINT32& a_ruiCount, TINT32 a_iMaxResults)
{
  if (a_pUnit->GetFlags() & AUnit::STATE_HIDDEN) return TTRUE;
  if (TUINT32(a_pUnit->GetQueryMark()) == ms_uiQueryCounter) return TTRUE;
  // Marking comes before the distance test, so a unit that fails it is not measured again in the
  // next cell.
  a_pUnit->SetQueryMark(TINT32(ms_uiQueryCounter));

  ASteer* pSteer = a_pUnit->GetSteer();
  if (!pSteer) return TTRUE;
  const TVector4& rPosition = pSteer->GetPositionRef();
  const TFLOAT fRadius = pSteer->GetHashRadius();
  const TFLOAT fX = rPosition.x - a_rCentre.x, fZ = rPosition.z - a_rCentre.z;
  TFLOAT fDistanceSq = fX * fX + fZ * fZ;
  if (a_bUse3D)
  {
    const TFLOAT fY = rPosition.y - a_rCentre.y;
    fDistanceSq += fY * fY;
  }
  const TFLOAT fReach = fRadius + a_fRadius;
  const TFLOAT fReachSq = fReach * fReach;
  // Units whose circles overlap the range count, not just those with their centre in it. Merely
  // touching is not enough: radii 1 and 4 reach 5, and an offset of 3 and 4 gives 25 against 25, a
  // miss.
  if (fReachSq > fDistanceSq)
  {
    m_aResults[a_ruiCount].m_pUnit = a_pUnit;
    m_aResults[a_ruiCount].m_fValue = fReachSq - fRadius * fRadius;
    a_ruiCount++;
    // False means the result limit is reached and ends the search; a rejected unit still returns
    // true.
    if (a_ruiCount == TUINT32(a_iMaxResults)) return TFALSE;
  }
  return TTRUE;
}
