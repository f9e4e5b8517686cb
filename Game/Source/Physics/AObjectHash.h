// The world's broad phase: a 64 x 64 grid over x and z in which every
// hashed object holds one entry per cell its circle covers. Coordinates past
// the grid wrap round (only the low six bits of a cell coordinate count), so
// distant places share cells; queries compare real positions.
//
// Entries come from a block made at construction; queries fill the hash's
// own array of 20 results, which the next query overwrites. Both belong to
// the thread that made the hash, which the queries assert.
#pragma once

#include <thread>

#include "Core/Types.h"
#include "Math/TVector4.h"
#include "Physics/AHashedObject.h"
#include "Vorlen/TNodeList.h"
#include "Vorlen/TSingleton.h"

// One cell entry: linked into a cell's list or into the free list, and into
// the chain of its object's entries.
struct AObjectHashCellObject : public Vorlen::TNodeList<AObjectHashCellObject>::TNode
{
  AHashedObject* m_pObject = TNULL;
  AObjectHashCellObject* m_pNextOfObject = TNULL;
};

class AObjectHash
{
public:
  typedef AObjectHashCellObject CellObject;

  static constexpr Vorlen::TINT32 GRID_SIZE = 64;
  static constexpr Vorlen::TINT32 NUM_CELLS = GRID_SIZE * GRID_SIZE;
  static constexpr Vorlen::TINT32 MAX_RESULTS = 20;

  explicit AObjectHash(Vorlen::TINT32 a_iNumEntries);
  // Objects still hashed lose their entries (their chains are cleared).
  virtual ~AObjectHash();
  AObjectHash(const AObjectHash&) = delete;
  AObjectHash& operator=(const AObjectHash&) = delete;

  // The cell size is the maximum divided by the count (not the extent);
  // the grid always has 64 x 64 cells.
  void Setup(Vorlen::TFLOAT a_fMinX, Vorlen::TFLOAT a_fMinZ, Vorlen::TFLOAT a_fMaxX, Vorlen::TFLOAT a_fMaxZ, Vorlen::TINT32 a_iCellsX,
             Vorlen::TINT32 a_iCellsZ);

  // Gives the object entries in every cell its circle covers (after taking
  // back those it held); the head of its new chain. Entries past the end of
  // the block are logged and refused.
  CellObject* AssignHash(AHashedObject* a_pObject);
  void RemoveHash(AHashedObject* a_pObject);

  // The objects whose circles overlap the circle (or, in 3D, the sphere)
  // around the centre, each once, at most a_iMaximum of them (never more
  // than 20). a_riCount receives their number.
  AHashedObject** ForEachObjectInRange(const Vorlen::TVector4& a_rCentre, Vorlen::TFLOAT a_fRadius, Vorlen::TINT32& a_riCount, Vorlen::TBOOL a_bThreeD,
                                       Vorlen::TINT32 a_iMaximum);

  // A cell coordinate along an axis, and the table cell of two of them.
  Vorlen::TINT32 GetCellX(Vorlen::TFLOAT a_fX) const { return CellCoord(a_fX, m_fXOffset, m_fInvCellSizeX); }
  Vorlen::TINT32 GetCellZ(Vorlen::TFLOAT a_fZ) const { return CellCoord(a_fZ, m_fZOffset, m_fInvCellSizeZ); }
  static Vorlen::TINT32 GetTableCell(Vorlen::TINT32 a_iX, Vorlen::TINT32 a_iZ) { return ((a_iX & (GRID_SIZE - 1)) << 6) | (a_iZ & (GRID_SIZE - 1)); }

  Vorlen::TFLOAT GetCellSizeX() const { return m_fCellSizeX; }
  Vorlen::TFLOAT GetCellSizeZ() const { return m_fCellSizeZ; }
  Vorlen::TINT32 GetNumFreeEntries() const { return m_oFreeList.Count(); }
  Vorlen::TINT32 GetNumEntriesInCell(Vorlen::TINT32 a_iTableCell) const { return m_aCells[a_iTableCell].Count(); }
  static Vorlen::TUINT32 GetQueryCounter() { return ms_uiQueryCounter; }
  static void SetQueryCounter(Vorlen::TUINT32 a_uiValue) { ms_uiQueryCounter = a_uiValue; }

private:
  static Vorlen::TINT32 CellCoord(Vorlen::TFLOAT a_fValue, Vorlen::TFLOAT a_fOffset, Vorlen::TFLOAT a_fInvCellSize);
  // A range of cell coordinates, no wider than the table.
  void GetRange(Vorlen::TFLOAT a_fCentre, Vorlen::TFLOAT a_fRadius, Vorlen::TFLOAT a_fOffset, Vorlen::TFLOAT a_fInvCellSize, Vorlen::TINT32& a_riFirst,
                Vorlen::TINT32& a_riLast) const;

  CellObject* m_pEntries;
  Vorlen::TINT32 m_iNumEntries;
  Vorlen::TNodeList<CellObject> m_oFreeList;
  Vorlen::TFLOAT m_fXOffset;
  Vorlen::TFLOAT m_fZOffset;
  Vorlen::TFLOAT m_fCellSizeX;
  Vorlen::TFLOAT m_fCellSizeZ;
  Vorlen::TFLOAT m_fInvCellSizeX;
  Vorlen::TFLOAT m_fInvCellSizeZ;
  Vorlen::TNodeList<CellObject> m_aCells[NUM_CELLS];
  AHashedObject* m_apResults[MAX_RESULTS];
  std::thread::id m_oOwner;

  static Vorlen::TUINT32 ms_uiQueryCounter;
};

// The hash of the loaded world.
class AObjectHashMain : public AObjectHash, public Vorlen::TSingleton<AObjectHashMain>
{
public:
  explicit AObjectHashMain(Vorlen::TINT32 a_iNumEntries) : AObjectHash(a_iNumEntries) {}
  ~AObjectHashMain() override = default;
};
