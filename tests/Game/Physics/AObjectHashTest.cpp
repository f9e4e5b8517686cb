// The object hash: cells taken and given back, wrapping, stamps, limits.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "Physics/AObjectHash.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;

namespace {

// Checks how round objects are entered into a wrapping table of 64 x 64 cells and found again by
// distance. AssignHash takes one entry from a fixed pool for each table cell under an object's
// circle and chains them from the object; a query stamps the objects it meets, so that one lying
// in several cells is reported once. TDisc supplies position and radius, and a disc that has moved
// must be assigned again before its cells change. ChainLength counts an object's entries, and
// Query gathers the results for comparison.
class TDisc : public AHashedObjectAuto
{
public:
  TDisc(float a_fX, float a_fZ, float a_fRadius, float a_fY = 0.0f) : m_vPosition(a_fX, a_fY, a_fZ, 1.0f), m_fRadius(a_fRadius) {}
  TFLOAT GetHashRadius() override { return m_fRadius; }
  const TVector4* GetHashPosition() override { return &m_vPosition; }
  TBOOL IsHashIgnored() override { return m_bIgnored; }

  TVector4 m_vPosition;
  TFLOAT m_fRadius;
  TBOOL m_bIgnored = TFALSE;
};

// Follows the object's own chain, which holds one entry for each table cell it occupies; without
// entries the head is null and the length 0.
int ChainLength(const AHashedObject& a_rObject)
{
  int iLength = 0;
  for (const AObjectHashCellObject* p = a_rObject.GetHashHead(); p; p = p->m_pNextOfObject) iLength++;
  return iLength;
}

// Copies the results into a multiset, so their order does not matter but an object reported twice
// would still show as two.
std::multiset<AHashedObject*> Query(AObjectHash& a_rHash, const TVector4& a_rCentre, float a_fRadius, TBOOL a_bThreeD = TFALSE, TINT32 a_iMax = 20)
{
  TINT32 iCount = 0;
  AHashedObject** ppResults = a_rHash.ForEachObjectInRange(a_rCentre, a_fRadius, iCount, a_bThreeD, a_iMax);
  return std::multiset<AHashedObject*>(ppResults, ppResults + iCount);
}

// Cells of 10 x 10 from (0, 0).
class ObjectHash : public testing::Test
{
protected:
  void SetUp() override { m_oHash.Setup(0.0f, 0.0f, 640.0f, 640.0f, 64, 64); }

  AObjectHashMain m_oHash{100};
};

}  // namespace

TEST_F(ObjectHash, AnObjectOverThreeByTwoCellsTakesSixEntriesAndIsFoundOnce)
{
  testsupport::TAssertCounter oCounter;
  TDisc oDisc(25.0f, 20.0f, 9.0f);  // x 16..34 (cells 1-3), z 11..29 (cells 1-2)
  ASSERT_NE(m_oHash.AssignHash(&oDisc), nullptr);
  EXPECT_EQ(ChainLength(oDisc), 6);
  EXPECT_EQ(m_oHash.GetNumFreeEntries(), 94);
  for (int x = 1; x <= 3; x++)
    for (int z = 1; z <= 2; z++) EXPECT_EQ(m_oHash.GetNumEntriesInCell(AObjectHash::GetTableCell(x, z)), 1);

  // A query over all six cells reports it once.
  EXPECT_EQ(Query(m_oHash, TVector4(25.0f, 0.0f, 20.0f, 1.0f), 30.0f), std::multiset<AHashedObject*>({&oDisc}));
  // Moved: its old entries come back first.
  oDisc.m_vPosition.x = 105.0f;
  m_oHash.AssignHash(&oDisc);
  EXPECT_EQ(ChainLength(oDisc), 6);
  EXPECT_EQ(m_oHash.GetNumEntriesInCell(AObjectHash::GetTableCell(1, 1)), 0);
  m_oHash.RemoveHash(&oDisc);
  EXPECT_EQ(oDisc.GetHashHead(), nullptr);
  EXPECT_EQ(m_oHash.GetNumFreeEntries(), 100);
  EXPECT_EQ(oCounter.Count(), 0);
}

TEST_F(ObjectHash, QueriesCompareRealDistances)
{
  // oB lies in column 69, which wraps to 69 - 64 = 5, the column of oA.
  TDisc oA(50.0f, 50.0f, 2.0f), oB(50.0f + 640.0f, 50.0f, 2.0f), oHigh(75.0f, 75.0f, 1.0f, 30.0f);
  for (TDisc* p : {&oA, &oB, &oHigh}) m_oHash.AssignHash(p);
  // 64 cells apart: the same table cells, but only the near one is found.
  EXPECT_EQ(m_oHash.GetNumEntriesInCell(AObjectHash::GetTableCell(5, 5)), 2);
  EXPECT_EQ(Query(m_oHash, TVector4(51.0f, 0.0f, 50.0f, 1.0f), 3.0f), std::multiset<AHashedObject*>({&oA}));
  // Touching circles are not reported; overlapping ones are.
  EXPECT_TRUE(Query(m_oHash, TVector4(55.0f, 0.0f, 50.0f, 1.0f), 3.0f).empty());
  // The centres are 5 apart: 2 + 3 only touches, 2 + 3.01 overlaps.
  EXPECT_EQ(Query(m_oHash, TVector4(55.0f, 0.0f, 50.0f, 1.0f), 3.01f).size(), 1u);
  // In 3D the height counts.
  EXPECT_EQ(Query(m_oHash, TVector4(75.0f, 0.0f, 75.0f, 1.0f), 5.0f).count(&oHigh), 1u);
  // The heights differ by 30, more than the radii 5 + 1, though seen from above the centres
  // coincide.
  EXPECT_EQ(Query(m_oHash, TVector4(75.0f, 0.0f, 75.0f, 1.0f), 5.0f, TTRUE).count(&oHigh), 0u);
  // Ignored objects are passed over.
  oA.m_bIgnored = TTRUE;
  EXPECT_TRUE(Query(m_oHash, TVector4(51.0f, 0.0f, 50.0f, 1.0f), 3.0f).empty());
}

TEST_F(ObjectHash, NegativeCoordinatesWrapToTheLastCells)
{
  // Rounding goes down, not toward zero: -0.5 becomes -1, so the cells on either side of the
  // origin stay apart.
  EXPECT_EQ(m_oHash.GetCellX(-5.0f), -1);
  EXPECT_EQ(m_oHash.GetCellX(-15.0f), -2);
  EXPECT_EQ(m_oHash.GetCellX(5.0f), 0);
  // -1 and -2 wrap to 63 and 62, and the index is x * 64 + z, here 4094.
  EXPECT_EQ(AObjectHash::GetTableCell(-1, -2), 63 * 64 + 62);
  TDisc oDisc(-5.0f, -15.0f, 1.0f);
  m_oHash.AssignHash(&oDisc);
  EXPECT_EQ(m_oHash.GetNumEntriesInCell(AObjectHash::GetTableCell(63, 62)), 1);
  EXPECT_EQ(Query(m_oHash, TVector4(-5.0f, 0.0f, -15.0f, 1.0f), 0.5f).size(), 1u);

  // Far or invalid positions still land in some cell.
  TDisc oFar(3.0e30f, -3.0e30f, 1.0f), oNaN(std::nanf(""), 0.0f, 1.0f);
  m_oHash.AssignHash(&oFar);
  m_oHash.AssignHash(&oNaN);
  EXPECT_GE(ChainLength(oFar), 1);
  EXPECT_GE(ChainLength(oNaN), 1);
}

TEST(ObjectHashWide, ACircleWiderThanTheTableTakesEachTableCellOnce)
{
  // The pool has to cover 64 * 64 = 4096 entries, one for each table cell. The circle spans some
  // 200000 cells a side, so without a limit the wrapped cells would be entered again and again.
  AObjectHashMain oHash(5000);
  oHash.Setup(0.0f, 0.0f, 640.0f, 640.0f, 64, 64);
  TDisc oHuge(0.0f, 0.0f, 1.0e6f);
  oHash.AssignHash(&oHuge);
  EXPECT_EQ(ChainLength(oHuge), AObjectHash::NUM_CELLS);
  EXPECT_EQ(Query(oHash, TVector4(-5000.0f, 0.0f, 123.0f, 1.0f), 1.0f).size(), 1u);
}

TEST(ObjectHashBounds, TheWorldsBoundsStayInsideTheTable)
{
  AObjectHashMain oHash(10);
  oHash.Setup(-400.0f, -200.0f, 400.0f, 200.0f, 18, 18);
  // The size is the upper bound divided by the count, not the whole span: 400 / 18 is about 22.2.
  // Cells are counted from the lower bound, so x = 400 gives 800 / 22.2 = 36, still below 64 and
  // thus not wrapped.
  EXPECT_FLOAT_EQ(oHash.GetCellSizeX(), 400.0f / 18.0f);
  EXPECT_FLOAT_EQ(oHash.GetCellSizeZ(), 200.0f / 18.0f);
  EXPECT_EQ(oHash.GetCellX(-400.0f), 0);
  EXPECT_EQ(oHash.GetCellX(400.0f), 36);
  EXPECT_EQ(oHash.GetCellZ(-200.0f), 0);
  EXPECT_EQ(oHash.GetCellZ(200.0f), 36);

  AObjectHash oKind3(10);
  oKind3.Setup(-1250.0f, -1000.0f, 1150.0f, 1950.0f, 24, 24);
  EXPECT_NEAR(oKind3.GetCellSizeX(), 47.92f, 0.01f);
  EXPECT_NEAR(oKind3.GetCellSizeZ(), 81.25f, 0.01f);
  EXPECT_EQ(oKind3.GetCellX(1150.0f), 50);
  EXPECT_EQ(oKind3.GetCellZ(1950.0f), 36);
}

TEST_F(ObjectHash, TheStampWrapsToOneAndQueriesStopAtTheirMaximum)
{
  TDisc oDisc(50.0f, 50.0f, 2.0f);
  m_oHash.AssignHash(&oDisc);
  // The next query steps past the largest value. It has to skip 0, the stamp of an object no query
  // has met, or new objects would count as visited.
  AObjectHash::SetQueryCounter(0xFFFFFFFFu);
  EXPECT_EQ(Query(m_oHash, TVector4(50.0f, 0.0f, 50.0f, 1.0f), 1.0f).size(), 1u);
  EXPECT_EQ(AObjectHash::GetQueryCounter(), 1u);
  EXPECT_EQ(oDisc.GetQueryStamp(), 1u);
  // A new object (stamp 0) is not taken for visited.
  TDisc oNew(52.0f, 50.0f, 1.0f);
  m_oHash.AssignHash(&oNew);
  EXPECT_EQ(Query(m_oHash, TVector4(50.0f, 0.0f, 50.0f, 1.0f), 3.0f).size(), 2u);

  // 25 objects in one place: 3 asked for, 3 found; never more than 20.
  std::vector<std::unique_ptr<TDisc>> oMany;
  for (int i = 0; i < 25; i++)
  {
    // The hash is given addresses, so each disc is allocated by itself and stays put while the
    // vector grows. Each spans 299 to 301 and wants four entries; with 6 of the 100 already taken,
    // the pool runs out at the 24th disc, which still leaves more than 20 to be found.
    oMany.push_back(std::make_unique<TDisc>(300.0f, 300.0f, 1.0f));
    m_oHash.AssignHash(oMany.back().get());
  }
  EXPECT_EQ(Query(m_oHash, TVector4(300.0f, 0.0f, 300.0f, 1.0f), 1.0f, TFALSE, 3).size(), 3u);
  testsupport::TAssertCounter oCounter;
  EXPECT_EQ(Query(m_oHash, TVector4(300.0f, 0.0f, 300.0f, 1.0f), 1.0f, TFALSE, 50).size(), 20u);
  EXPECT_EQ(oCounter.Count(), 1);
}

TEST(ObjectHashEntries, AnEmptyFreeListIsReportedAndTheObjectKeepsWhatItGot)
{
  AObjectHashMain oHash(4);
  oHash.Setup(0.0f, 0.0f, 640.0f, 640.0f, 64, 64);
  testsupport::TAssertCounter oCounter;
  TDisc oDisc(25.0f, 20.0f, 9.0f);  // wants six
  EXPECT_NE(oHash.AssignHash(&oDisc), nullptr);
  EXPECT_EQ(ChainLength(oDisc), 4);
  // The two texts tell the cases apart: the first reports the empty pool, the second an object
  // that got no entry.
  EXPECT_TRUE(oCounter.Saw("TFALSE"));
  EXPECT_FALSE(oCounter.Saw("pCellObject != TNULL"));

  // With nothing left at all, no entry and a second report.
  TDisc oOther(200.0f, 200.0f, 1.0f);
  oCounter.Clear();
  EXPECT_EQ(oHash.AssignHash(&oOther), nullptr);
  EXPECT_EQ(oOther.GetHashHead(), nullptr);
  EXPECT_TRUE(oCounter.Saw("pCellObject != TNULL"));
}

TEST(ObjectHashLife, AHashThatGoesLeavesItsObjectsWithoutEntries)
{
  TDisc oDisc(25.0f, 20.0f, 9.0f);
  {
    AObjectHashMain oHash(10);
    oHash.Setup(0.0f, 0.0f, 640.0f, 640.0f, 64, 64);
    oHash.AssignHash(&oDisc);
    ASSERT_NE(oDisc.GetHashHead(), nullptr);
  }
  EXPECT_EQ(oDisc.GetHashHead(), nullptr);
  EXPECT_EQ(AObjectHashMain::GetSingleton(), nullptr);

  // A later hash takes the object without touching the old entries.
  AObjectHashMain oHash(10);
  oHash.Setup(0.0f, 0.0f, 640.0f, 640.0f, 64, 64);
  oHash.AssignHash(&oDisc);
  EXPECT_EQ(ChainLength(oDisc), 6);

  // An object that goes leaves the main hash by itself.
  {
    TDisc oBrief(105.0f, 105.0f, 1.0f);
    oHash.AssignHash(&oBrief);
    // Ten entries, less six for oDisc and one for oBrief.
    EXPECT_EQ(oHash.GetNumFreeEntries(), 3);
  }
  EXPECT_EQ(oHash.GetNumFreeEntries(), 4);

  testsupport::TAssertCounter oCounter;
  {
    AObjectHashMain oSecond(1);
    EXPECT_TRUE(oCounter.Saw("Singleton instance is already created"));
  }
}
