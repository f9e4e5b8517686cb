/*
 * Moves a fixed pool of cell entries between a free list and the grid's cells. Setup has to come
 * first: until then the inverse cell sizes are zero and every position falls into cell 0.
 * AssignHash threads the entries it takes onto the object's chain, RemoveHash walks that chain
 * back to the free list, and ForEachObjectInRange searches the cells under its circle. Nothing
 * here notices movement, so an object that moves or grows has to be assigned again to be found in
 * its new cells.
 */
#include "Physics/AObjectHash.h"

#include "Vorlen/TDebug.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

// Shared by all hashes because an object carries a single stamp; separate counters could reach the
// same value and hide an object from a query. It is raised before use, so the 0 of a new object
// does not count as seen.
TUINT32 AObjectHash::ms_uiQueryCounter = 0;

namespace {

// Cell coordinates are kept well inside the integers.
constexpr TFLOAT kCoordLimit = 16777216.0f;

}  // namespace

AHashedObjectAuto::~AHashedObjectAuto()
{
  AHashedObjectAuto::RemoveFromHash();
}

void AHashedObjectAuto::RemoveFromHash()
{
  if (AObjectHashMain* pHash = AObjectHashMain::GetSingleton()) pHash->RemoveHash(this);
}

AObjectHash::AObjectHash(TINT32 a_iNumEntries)
    : m_pEntries(TNULL),
      m_iNumEntries(0),
      m_fXOffset(0.0f),
      m_fZOffset(0.0f),
      m_fCellSizeX(0.0f),
      m_fCellSizeZ(0.0f),
      m_fInvCellSizeX(0.0f),
      m_fInvCellSizeZ(0.0f),
      m_apResults{},
      m_oOwner(std::this_thread::get_id())
{
  // A count of zero or less leaves the pool empty, and every assignment is then refused.
  if (a_iNumEntries > 0) m_pEntries = new CellObject[size_t(a_iNumEntries)];
  if (m_pEntries) m_iNumEntries = a_iNumEntries;
  for (TINT32 i = 0; i < m_iNumEntries; i++) m_oFreeList.InsertHead(&m_pEntries[i]);
}

AObjectHash::~AObjectHash()
{
  // The entries live in one block: unlink them all before the lists go.
  for (TNodeList<CellObject>& rCell : m_aCells)
  {
    // Clearing the head of each object matters because objects may outlive the hash: a later
    // RemoveHash would otherwise walk into the deleted block.
    while (!rCell.IsEmpty())
    {
      CellObject* pEntry = rCell.Head();
      rCell.Remove(pEntry);
      if (pEntry->m_pObject) pEntry->m_pObject->m_pHashHead = TNULL;
    }
  }
  m_oFreeList.RemoveAll();
  delete[] m_pEntries;
}

void AObjectHash::Setup(TFLOAT a_fMinX, TFLOAT a_fMinZ, TFLOAT a_fMaxX, TFLOAT a_fMaxZ, TINT32 a_iCellsX, TINT32 a_iCellsZ)
{
  // The negated minimum puts the lower edge at coordinate 0. With minimum -512, maximum 1024 and
  // 32 cells, a cell is 32 wide, and x = 100 gives 612 / 32 = 19.125, cell 19. Counts and maxima
  // must not be zero, since they end up as divisors.
  m_fXOffset = -a_fMinX;
  m_fZOffset = -a_fMinZ;
  m_fCellSizeX = a_fMaxX / TFLOAT(a_iCellsX);
  m_fCellSizeZ = a_fMaxZ / TFLOAT(a_iCellsZ);
  m_fInvCellSizeX = 1.0f / m_fCellSizeX;
  m_fInvCellSizeZ = 1.0f / m_fCellSizeZ;
}

TINT32 AObjectHash::CellCoord(TFLOAT a_fValue, TFLOAT a_fOffset, TFLOAT a_fInvCellSize)
{
  // The cast at the end truncates towards zero, which would put -0.5 and 0.5 in the same cell;
  // taking 1 off first turns -0.5 into -1.5 and so into cell -1. Assignment and query must share
  // this rounding to meet in the same cells.
  TFLOAT c = (a_fValue + a_fOffset) * a_fInvCellSize;
  if (c < 0.0f) c -= 1.0f;
  // Positions far outside (or not numbers) stay convertible.
  if (c != c) c = 0.0f;
  if (c > kCoordLimit) c = kCoordLimit;
  if (c < -kCoordLimit) c = -kCoordLimit;
  return TINT32(c);
}

void AObjectHash::GetRange(TFLOAT a_fCentre, TFLOAT a_fRadius, TFLOAT a_fOffset, TFLOAT a_fInvCellSize, TINT32& a_riFirst, TINT32& a_riLast) const
{
  // With offset 0 and cells 10 wide, centre 25 and radius 8 reach from 17 to 33, which is cells 1
  // to 3.
  a_riFirst = CellCoord(a_fCentre - a_fRadius, a_fOffset, a_fInvCellSize);
  a_riLast = CellCoord(a_fCentre + a_fRadius, a_fOffset, a_fInvCellSize);
  // Past 64 coordinates the same table cells come round again.
  if (a_riLast - a_riFirst >= GRID_SIZE) a_riLast = a_riFirst + GRID_SIZE - 1;
}

AObjectHash::CellObject* AObjectHash::AssignHash(AHashedObject* a_pObject)
{
  TASSERT_TEXT(TDebug_IsValidAddress(a_pObject), "TDebug_IsValidAddress( a_pObject )", "TASSERT");
  if (!a_pObject) return TNULL;
  // The head is overwritten below, so entries still on the old chain would never find their way
  // back to the free list.
  RemoveHash(a_pObject);

  const TVector4& rPosition = *a_pObject->GetHashPosition();
  const TFLOAT fRadius = a_pObject->GetHashRadius();
  TINT32 iX0, iX1, iZ0, iZ1;
  GetRange(rPosition.x, fRadius, m_fXOffset, m_fInvCellSizeX, iX0, iX1);
  GetRange(rPosition.z, fRadius, m_fZOffset, m_fInvCellSizeZ, iZ0, iZ1);

  CellObject* pCellObject = TNULL;
  for (TINT32 iZ = iZ0; iZ <= iZ1; iZ++)
  {
    for (TINT32 iX = iX0; iX <= iX1; iX++)
    {
      // Entries already taken are kept, so when the pool runs dry the object can be found through
      // some of its cells only.
      if (m_oFreeList.IsEmpty())
      {
        TUtil::Log(TUtil::LogType_Error, "AObjectHash::AssignHash: Couldn't assign a hash since the free list is empty.\n");
        TASSERT(TFALSE);
        continue;
      }
      CellObject* pEntry = m_oFreeList.Head();
      m_oFreeList.Remove(pEntry);
      pEntry->m_pObject = a_pObject;
      pEntry->m_pNextOfObject = pCellObject;
      m_aCells[GetTableCell(iX, iZ)].InsertTail(pEntry);
      pCellObject = pEntry;
    }
  }
  TASSERT(pCellObject != TNULL);
  a_pObject->m_pHashHead = pCellObject;
  return pCellObject;
}

void AObjectHash::RemoveHash(AHashedObject* a_pObject)
{
  TASSERT_TEXT(TDebug_IsValidAddress(a_pObject), "TDebug_IsValidAddress( a_pObject )", "TASSERT");
  if (!a_pObject) return;
  CellObject* pEntry = a_pObject->m_pHashHead;
  while (pEntry)
  {
    // Read before the reset below clears the link that the walk follows.
    CellObject* pNext = pEntry->m_pNextOfObject;
    if (pEntry->IsLinked()) pEntry->Remove();
    pEntry->m_pObject = TNULL;
    pEntry->m_pNextOfObject = TNULL;
    m_oFreeList.InsertHead(pEntry);
    pEntry = pNext;
  }
  a_pObject->m_pHashHead = TNULL;
}

AHashedObject** AObjectHash::ForEachObjectInRange(const TVector4& a_rCentre, TFLOAT a_fRadius, TINT32& a_riCount, TBOOL a_bThreeD, TINT32 a_iMaximum)
{
  a_riCount = 0;
  // The result array is this thread's.
  if (!TVERIFY_MSG(m_oOwner == std::this_thread::get_id(), "AObjectHash: a query from another thread")) return m_apResults;

  // The array holds 20.
  TINT32 iMaximum = a_iMaximum;
  TASSERT(iMaximum <= MAX_RESULTS);
  // Keeps the writes inside m_apResults even where the assertion lets a larger value pass.
  if (iMaximum > MAX_RESULTS) iMaximum = MAX_RESULTS;

  const TUINT32 uiOld = ms_uiQueryCounter;
  ms_uiQueryCounter++;
  // After the largest value the counter wraps to 0, the stamp of an object no query has visited,
  // so it goes on from 1.
  if (ms_uiQueryCounter < uiOld) ms_uiQueryCounter = 1;
  const TUINT32 uiStamp = ms_uiQueryCounter;

  TINT32 iX0, iX1, iZ0, iZ1;
  GetRange(a_rCentre.x, a_fRadius, m_fXOffset, m_fInvCellSizeX, iX0, iX1);
  GetRange(a_rCentre.z, a_fRadius, m_fZOffset, m_fInvCellSizeZ, iZ0, iZ1);
  for (TINT32 iZ = iZ0; iZ <= iZ1; iZ++)
  {
    for (TINT32 iX = iX0; iX <= iX1; iX++)
    {
      // Coordinates 3 and 67 share a cell (67 & 63 is 3), so the entries here may belong to
      // distant objects, which the distance test removes.
      TNodeList<CellObject>& rCell = m_aCells[GetTableCell(iX, iZ)];
      for (CellObject* pEntry = rCell.Begin(); pEntry != rCell.End(); pEntry = pEntry->Next())
      {
        AHashedObject* pObject = pEntry->m_pObject;
        if (pObject->IsHashIgnored()) continue;
        if (pObject->GetQueryStamp() == uiStamp) continue;  // seen through another cell
        // Stamped before the distance test, so an object that fails it is not measured again in
        // its other cells.
        pObject->SetQueryStamp(uiStamp);
        const TVector4& rPosition = *pObject->GetHashPosition();
        const TFLOAT fRadius = pObject->GetHashRadius();
        const TFLOAT dx = rPosition.x - a_rCentre.x, dz = rPosition.z - a_rCentre.z;
        TFLOAT fDistSq = dx * dx + dz * dz;
        if (a_bThreeD)
        {
          const TFLOAT dy = rPosition.y - a_rCentre.y;
          fDistSq += dy * dy;
        }
        const TFLOAT fReach = fRadius + a_fRadius;
        // Circles that only touch do not count: radii 2 and 3 at distance 5 give 25 >= 25.
        if (fDistSq >= fReach * fReach) continue;
        m_apResults[a_riCount++] = pObject;
        // The search ends as soon as the limit is reached, so the results are the first met in
        // cell order, not the nearest.
        if (a_riCount >= iMaximum) return m_apResults;
      }
    }
  }
  return m_apResults;
}
