// Finds the units near a point without walking the unit list: a spatial hash
// over the ground plane (x and z). A unit is entered, as a circle of its
// steer's hash radius around its steer's position, in every cell that the
// circle's bounding square touches; cells wrap into 64 x 64 buckets, so the
// hash has no bounds. At most 420 cell memberships exist; inserting,
// removing and querying allocate nothing.
#pragma once

#include "Math/TVector4.h"
#include "Vorlen/TNodeList.h"
#include "Vorlen/TObject.h"

class AUnit;
class AUnitManager;

// One cell membership of one unit.
struct AUnitHashEntry : public Vorlen::TNodeList<AUnitHashEntry>::TNode
{
  AUnit* m_pUnit = TNULL;
  // The unit's next entry; null at the end of its chain.
  AUnitHashEntry* m_pNextOfUnit = TNULL;
};

// One query result: the unit and (R + r)^2 - r^2 for the query radius R and
// the unit's radius r.
struct AUnitHashResult
{
  AUnit* m_pUnit;
  Vorlen::TFLOAT m_fValue;
};

class AUnitHash : public Vorlen::TObject
{
  TDECLARE_CLASS(AUnitHash, Vorlen::TObject)

public:
  static constexpr Vorlen::TINT32 MAX_NUM_ENTRIES = 420;
  static constexpr Vorlen::TINT32 MAX_NUM_RESULTS = 420;
  static constexpr Vorlen::TINT32 BUCKETS_PER_AXIS = 64;
  static constexpr Vorlen::TINT32 NUM_BUCKETS = BUCKETS_PER_AXIS * BUCKETS_PER_AXIS;

  typedef Vorlen::TBOOL (*t_Filter)(AUnit* a_pUnit);
  typedef Vorlen::TNodeList<AUnitHashEntry> EntryList;

  AUnitHash();
  // Empties the lists without freeing their entries (they are the array's).
  ~AUnitHash() override;

  AUnitHash(const AUnitHash&) = delete;
  AUnitHash& operator=(const AUnitHash&) = delete;

  // Cells of maxX / cellsX by maxZ / cellsZ world units (the maximum, not the
  // width, is divided), offset so that the minimum corner is cell 0.
  void Setup(AUnitManager* a_pManager, Vorlen::TFLOAT a_fMinX, Vorlen::TFLOAT a_fMinZ, Vorlen::TFLOAT a_fMaxX, Vorlen::TFLOAT a_fMaxZ,
             Vorlen::TINT32 a_iCellsX, Vorlen::TINT32 a_iCellsZ);

  // Enters the unit anew at its steer's place; the head of its chain (null
  // when no entry was free or it has no steer). Cells beyond the free
  // entries are skipped.
  AUnitHashEntry* InsertUnit(AUnit* a_pUnit);
  void RemoveUnit(AUnit* a_pUnit);

  // The units whose circle overlaps the query circle (2D, or 3D distance),
  // at most a_iMaxResults (1 to 420) of them, each once; hidden units
  // (flag 0x20) are left out, and so are those the filter refuses. Brute
  // force walks the unit manager's list instead of the cells. The results
  // stay valid until the next query.
  AUnitHashResult* FindUnitsInRange(const Vorlen::TVector4& a_rCentre, Vorlen::TFLOAT a_fRadius, Vorlen::TUINT32& a_ruiCount,
                                    Vorlen::TBOOL a_bUse3D, Vorlen::TINT32 a_iMaxResults, Vorlen::TBOOL a_bBruteForce, t_Filter a_fnFilter);

  // The cell of a coordinate on one axis.
  static Vorlen::TINT32 GetCell(Vorlen::TFLOAT a_fCoordinate, Vorlen::TFLOAT a_fOffset, Vorlen::TFLOAT a_fInverseSize);
  Vorlen::TINT32 GetCellX(Vorlen::TFLOAT a_fX) const { return GetCell(a_fX, m_fOffsetX, m_fInverseCellSizeX); }
  Vorlen::TINT32 GetCellZ(Vorlen::TFLOAT a_fZ) const { return GetCell(a_fZ, m_fOffsetZ, m_fInverseCellSizeZ); }
  static Vorlen::TINT32 GetBucketIndex(Vorlen::TINT32 a_iCellX, Vorlen::TINT32 a_iCellZ)
  {
    return ((a_iCellX & (BUCKETS_PER_AXIS - 1)) << 6) + (a_iCellZ & (BUCKETS_PER_AXIS - 1));
  }
  const EntryList& GetBucket(Vorlen::TINT32 a_iIndex) const { return m_aBuckets[a_iIndex & (NUM_BUCKETS - 1)]; }
  Vorlen::TINT32 GetNumFreeEntries() const { return m_oFreeEntries.Count(); }

  // The counter of queries that every unit's query mark is compared with;
  // shared by all queries.
  static Vorlen::TUINT32 GetQueryCounter() { return ms_uiQueryCounter; }
  static void SetQueryCounter(Vorlen::TUINT32 a_uiCounter) { ms_uiQueryCounter = a_uiCounter; }

private:
  // Whether to go on: false once the maximum is reached.
  Vorlen::TBOOL TestUnit(AUnit* a_pUnit, const Vorlen::TVector4& a_rCentre, Vorlen::TFLOAT a_fRadius, Vorlen::TBOOL a_bUse3D,
                         Vorlen::TUINT32& a_ruiCount, Vorlen::TINT32 a_iMaxResults);

  AUnitManager* m_pManager;
  AUnitHashEntry m_aEntries[MAX_NUM_ENTRIES];
  EntryList m_oFreeEntries;
  Vorlen::TFLOAT m_fOffsetX;
  Vorlen::TFLOAT m_fOffsetZ;
  Vorlen::TFLOAT m_fInverseCellSizeX;
  Vorlen::TFLOAT m_fInverseCellSizeZ;
  EntryList m_aBuckets[NUM_BUCKETS];
  AUnitHashResult m_aResults[MAX_NUM_RESULTS];

  static Vorlen::TUINT32 ms_uiQueryCounter;
};
